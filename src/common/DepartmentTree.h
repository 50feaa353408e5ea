#pragma once

#include "common/DepartmentTreeService.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace platform {
class AppError;
}

namespace shell {
class Session;
}

namespace common {

// A post picked in the tree, with the department it belongs to.
struct PickedPost {
    QString departmentCode;
    QString departmentName;
    QString postCode;
    QString postName;
    QString holderName;
    QString holderEnglishName;
    QString holderCode;
    bool operator==(const PickedPost&) const = default;
};

// The department and post picker tree: the current departments, each under
// its current superior, and under a department its current posts, added the
// first time the user clicks (or ticks) that department. A department's
// text is its code, a blank and its name; a post's its code, a blank, its
// name and the holder's name in brackets. Node keys: "$" + department
// code, "G" + post code. A department whose superior is no node of the
// tree (ended, or no department) is not shown, nor anything below it.
//
// With check boxes (setCheckable), ticking or unticking a department gives
// every post and department below it the same mark, adding missing posts on
// the way, unless the ticks are set not to spread (setTicksSpread).
class DepartmentTree : public QTreeWidget {
    Q_OBJECT
public:
    // Item types: the node's kind.
    static constexpr int DepartmentItem = QTreeWidgetItem::UserType + 1;
    static constexpr int PostItem = QTreeWidgetItem::UserType + 2;
    // Item data (column 0).
    static constexpr int KeyRole = Qt::UserRole;            // "$0101", "GGW002"
    static constexpr int CodeRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;
    static constexpr int HolderRole = Qt::UserRole + 3;     // posts: the holder's name
    static constexpr int HolderEnglishRole = Qt::UserRole + 4;
    static constexpr int PostsLoadedRole = Qt::UserRole + 5;  // departments: posts added
    static constexpr int HolderCodeRole = Qt::UserRole + 6;   // posts: the holder's staff number

    explicit DepartmentTree(shell::Session& session, QWidget* parent = nullptr);

    void setOrder(DepartmentOrder order) { order_ = order; }
    DepartmentOrder order() const { return order_; }
    void setPostScope(PostScope scope) { postScope_ = scope; }
    // Whether a click on a department adds its posts (the default).
    void setShowsPosts(bool shows) { showsPosts_ = shows; }
    void setCheckable(bool checkable);
    // Whether a department's tick goes to what lies below it (the default);
    // when not, posts are added unticked.
    void setTicksSpread(bool spread) { ticksSpread_ = spread; }
    // How a post node reads: code, name and holder's name in brackets (the
    // default), or name, the holder's staff number in brackets and the
    // holder's name ("主任 [0001] 王芳").
    enum class PostText { CodeNameHolder, NameNumberHolder };
    void setPostText(PostText text) { postText_ = text; }
    bool isCheckable() const { return checkable_; }

    // Where a failure to read posts in a click handler goes; by default it is
    // shown with its description through the session's message service.
    void setErrorHandler(std::function<void(const platform::AppError&)> handler);

    // Removes every node and builds the department nodes again. Throws AppError.
    void refresh();
    // Adds the posts of a department node once; later calls do nothing.
    // Throws AppError.
    void loadPosts(QTreeWidgetItem* department);

    QTreeWidgetItem* itemByKey(const QString& key) const;
    static QString departmentKey(const QString& code) { return u'$' + code; }
    static QString postKey(const QString& code) { return u'G' + code; }
    static bool isDepartment(const QTreeWidgetItem* item) { return item && item->type() == DepartmentItem; }
    static bool isPost(const QTreeWidgetItem* item) { return item && item->type() == PostItem; }
    static bool postsLoaded(const QTreeWidgetItem* item);
    // The post of a post node; nothing for any other node.
    static std::optional<PickedPost> pickedPost(const QTreeWidgetItem* item);
    // The post node selected now, if any.
    std::optional<PickedPost> selectedPost() const;
    // The ticked posts, department by department in the order in which
    // their posts were added, each department's posts by code.
    QList<PickedPost> checkedPosts() const;

private:
    QTreeWidgetItem* newDepartmentItem(const PlacedDepartment& d, QTreeWidgetItem* parent, const QIcon& icon);
    void clicked(QTreeWidgetItem* item);
    void changed(QTreeWidgetItem* item);
    void spreadCheck(QTreeWidgetItem* department, Qt::CheckState state);
    void report(const platform::AppError& e);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    DepartmentTreeService service_;
    DepartmentOrder order_ = DepartmentOrder::DisplayPosition;
    PostScope postScope_ = PostScope::Categorised;
    bool showsPosts_ = true;
    bool checkable_ = false;
    bool spreading_ = false;
    bool ticksSpread_ = true;
    PostText postText_ = PostText::CodeNameHolder;
    QHash<QString, QTreeWidgetItem*> byKey_;
    QList<QTreeWidgetItem*> loadOrder_;   // departments in the order their posts were added
    std::function<void(const platform::AppError&)> onError_;
};

} // namespace common
