#pragma once

#include "documents/desk/DeskActions.h"
#include "documents/shared/DraftService.h"
#include "documents/desk/FolderListModel.h"
#include "platform/core/ErrorDisplay.h"

#include <QString>

#include <optional>

namespace shell {
class Session;
}

namespace documents {

class DeskRoutePanel;
class DocumentViewer;
class frmXZQuenlor;

// What ties the desk's parts together: the main viewer's action bar and the
// routing panel run the document actions on the document it shows (the
// seal keeper's answer stamping the body inside the action's transaction);
// an answer refreshes the desk list it came from, the reviewed folder and,
// for a search result, the search; the folder rows open the folder viewer or
// act on a draft; the folder viewer withdraws a sent document and takes an
// answer back for re-review.
class DeskDocumentActions : public DeskActionHost {
public:
    DeskDocumentActions(shell::Session& session, frmXZQuenlor& desk);
    ~DeskDocumentActions() override;

    // Whether a caption index of the desk is one of the document actions.
    static bool handles(int index);
    // 刷新自定义流转路径: reads the user's saved paths, which the custom-path
    // panel then offers for as long as the desk is open.
    void 刷新自定义流转路径();
    // Runs the document action of a caption; errors are shown. False when
    // the user may mend and try again.
    bool run(int index);
    // A row action of a folder list or of the search results.
    void folderAction(const FolderActionRequest& request);
    // The folder viewer's "文件撤回" and "重新审阅".
    void 文件撤回();
    void 重新审阅();

    // DeskActionHost
    std::optional<OpenedDocument> openedDocument() override;
    QString approvalText() override;
    bool approvalReviewBack() override;
    QString replyText() override;
    bool replyReviewBack() override;
    QString replyHeading() override;
    std::optional<BodyEdit> shownBody() override;
    AddStepRequest addStepInput() override;
    AddStepRequest pathInput() override;
    std::optional<StepLine> chosenStep() override;
    void answered(const OpenedDocument& doc) override;
    void routeChanged(qint64 documentId) override;
    void opinionSaved(const OpenedDocument& doc, const QString& text) override;
    void bodySaved(const BodyEdit& body) override;
    void bodyChangedElsewhere() override;

private:
    DocumentViewer& mainViewer() const;
    DeskRoutePanel& routePanel();
    void answerClick(int index);
    void offerAnswerCaptions();
    void sendDraft(qint64 documentId);
    void deleteDraft(qint64 documentId);
    void openDraftingBox(OpenMode mode, qint64 documentId);
    // The search is run again when the view it opened came from it.
    void searchAgain();
    void refreshFolders(bool reviewed);
    bool ask(const QString& question);
    void tell(const QString& text);

    shell::Session& s_;
    frmXZQuenlor& desk_;
    platform::ErrorReport errors_;   // numbered, titled 提示, over the desk
    DeskRoutePanel* routePanel_ = nullptr;
    QList<SavedPath> savedPaths_;
    QStringList routePanelPosts_;
    bool holdingView_ = false;   // "同意" put the view away while it works
    bool refreshed_ = false;     // the desk was refreshed after the last answer
};

namespace texts {
inline const QString deleteDraftQuestion = QStringLiteral("确认要删除这个文件?");
}

} // namespace documents
