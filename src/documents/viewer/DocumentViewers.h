#pragma once

#include "documents/shared/DeskFolderKinds.h"
#include "documents/shared/DeskState.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/shared/DocumentViewerService.h"
#include "documents/records/RecallService.h"
#include "documents/records/SealService.h"
#include "platform/core/ErrorDisplay.h"

#include <QObject>

#include <functional>
#include <optional>

class QFrame;
class QPushButton;

namespace platform {
class AppError;
class BodyView;
}

namespace documents {

// What the main viewer tells the user about the delivery row opened.
struct ReplyLabels {
    QString asked;          // Label1(66)
    QString permission;     // Label1(73)
    QString replyAction;    // Label1(53)
    QString replyHeading;   // Label1(9)
    bool addedStep = false; // 当前为附加环节
    bool showStepTabs = true;   // Label1(76), Label1(77)
};
ReplyLabels replyLabels(DeskList list, const DocumentRow& row);

// The desk window's document viewers: the three panels laid over the desk's
// lists, the print preview, and the openers the desk lists and the folder
// lists call. The desk creates one and hooks its lists to it.
class DocumentViewers : public QObject {
public:
    DocumentViewers(shell::Session& session, DeskState& state, QWidget* area);

    DocumentViewer* viewer(ViewerKind kind) const { return panels_[int(kind)]; }
    QFrame* preview() const { return Picture38_; }
    platform::BodyView* previewView() const { return previewView_; }

    // Opens the row of a desk list in the main viewer. A row that was
    // answered elsewhere, or whose document was withdrawn, since the list was
    // read says so and asks the desk to refresh (onDeskChanged); false then.
    bool openFromDesk(DeskList list, const DocumentRow& row, int index);
    // Opens a row of a folder list by the list and the row's key (see
    // FolderList). Returns the panel shown; none for a draft (the drafting
    // box opens) or a row that has gone. Opening from 流转完成文件 marks the
    // document looked at, from 要求回看文件 the row reviewed back; the list
    // concerned is then told through onListChanged.
    std::optional<ViewerKind> openFromFolder(FolderList list, qint64 key, int position = 0);
    // The same for a search result of a scope.
    std::optional<ViewerKind> openFromSearch(SearchScope scope, qint64 key, int position = 0);

    // A related document in the related-document viewer.
    void 相关关联文件显示(qint64 relatedId);

    // The body of a panel to the printer: an HTML body from its view, a
    // rich-text body as the converted page.
    void 正文转HTML(ViewerKind kind);
    // The opinion page of a panel on the preview (only the user's own
    // opinions when asked).
    void 审批意见打印(ViewerKind kind, bool ownOnly = false);
    // The preview's two buttons: 0 prints, 1 closes.
    void Command4_Click(int index);

    // The keeper's answer to the seal step of the main viewer's document,
    // stamping the body the viewer shows (joins the caller's transaction).
    void answerSeal(SealAnswer answer);
    // The desk row the main viewer was last opened on.
    const std::optional<DocumentRow>& openedRow() const { return openedRow_; }
    // The folder row the folder view last offered "重新审阅" for.
    const std::optional<DocumentRow>& reReviewRow() const { return reReviewRow_; }

    // Run once the main viewer shows a newly opened row.
    std::function<void()> onMainShown;
    // Run after an opening changed what a list shows.
    std::function<void()> onDeskChanged;
    std::function<void(FolderList)> onListChanged;

private:
    void prepareMainViewer(DeskList list, const DocumentRow& row, const QString& listWord, int index);
    void fillFolderHeader(const DocumentRow& row, const QString& kindWord);
    void reReviewRule(const DocumentRow& row, const QString& source);
    RecallService recalls() const;
    std::optional<ViewerKind> openFolderRow(FolderList list, std::optional<SearchScope> scope, qint64 key,
                                            int position);
    void showPanel(ViewerKind kind);
    // The print preview over the desk, with its view.
    void raisePreview();
    QWidget* area_;
    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    DeskState& state_;
    DocumentViewerService service_;
    SealService seals_;
    std::optional<DocumentRow> openedRow_;
    std::optional<DocumentRow> reReviewRow_;
    DocumentViewer* panels_[3] = {};
    QFrame* Picture38_ = nullptr;
    QWidget* previewHolder_ = nullptr;
    platform::BodyView* previewView_ = nullptr;
    QWidget* printHolder_ = nullptr;            // never shown: a rich-text body prints from it
    platform::BodyView* printView_ = nullptr;
};

// The kind word of a document: "通知", "公告", "审批文件" or "传阅文件".
QString documentKindWord(const DocumentRow& row);

namespace texts {
inline const QString deskRowChanged = QStringLiteral("这个文件已被处理或已撤回，办公桌将重新刷新。");
}

} // namespace documents
