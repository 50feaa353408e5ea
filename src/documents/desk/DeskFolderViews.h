#pragma once

#include "documents/shared/DeskSettings.h"
#include "documents/desk/FolderListModel.h"
#include "documents/folders/FolderListService.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace platform {
class AppError;
}
namespace shell {
class Session;
}

namespace documents {

class DeskListPanel;
class DeskSearchView;

// The folders of the office desk: the sent box's three lists, the reviewed
// files, the drafts and the review-back list, each a paged grid on the
// desk's content area, and the search view. Row actions go to onAction,
// which the desk fills with the viewer and the actions; until then a click
// on an action cell does nothing.
class DeskFolderViews {
public:
    // Panels are made on `content`; counts go to the desk's labels through
    // `countLabel`; errors go to `report`.
    DeskFolderViews(shell::Session& session, QWidget* content, std::function<QLabel*(int)> countLabel,
                    std::function<void(const platform::AppError&)> report);
    ~DeskFolderViews();

    // The user's posts, as the desk read them.
    void setPosts(const QStringList& posts) { posts_ = posts; }
    const QStringList& posts() const { return posts_; }

    // The refreshes; each throws AppError.
    void 发件箱刷新(const std::optional<FolderSort>& sort = {});
    void 草稿箱刷新();
    void 已审阅文件刷新(const ReviewRange& range, const std::optional<FolderSort>& sort = {});
    void 回看文件刷新(const std::optional<FolderSort>& sort = {});
    // Everything the first activation loads, reporting an error each.
    void refreshAll(const ReviewRange& range);
    // What later activations load: the drafts and the sent box.
    void refreshDraftsAndSent();

    // Brings a folder's panel (or the search view) to the front.
    void showFolder(FolderList list);
    // The folder a navigation caption of the desk shows, if it is one.
    static std::optional<FolderList> folderOfCaption(int labelIndex);

    FolderListModel& model(FolderList list) const;
    DeskListPanel& panel(FolderList list) const;
    DeskSearchView& search() const { return *search_; }
    // A click on a folder's sort picture: ascending first, then each way in turn.
    void sortClick(FolderList list);

    FolderActionHandler onAction;

private:
    void makeFolder(FolderList list);
    void showCounts();
    void dispatch(const FolderActionRequest& request);

    shell::Session& s_;
    FolderListService service_;
    QWidget* content_;
    std::function<QLabel*(int)> countLabel_;
    std::function<void(const platform::AppError&)> report_;
    QStringList posts_;
    ReviewRange range_;
    std::unique_ptr<FolderListModel> models_[7];
    DeskListPanel* panels_[7] = {};
    DeskSearchView* search_ = nullptr;
};

} // namespace documents
