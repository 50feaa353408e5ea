/*
 * Connects the main viewer, the folder viewer, the folder lists and the routing panel of the desk.
 * As the host of DeskActions it supplies the open document and the typed input, and brings lists
 * and views up to date after an action. Captions arrive through callbacks set in the constructor,
 * go through run, and come back through the host methods. While 同意 works, two flags link the
 * steps: one keeps the hidden view valid as the open document, the other records that the desk was
 * refreshed. Folder rows and the folder viewer's buttons use services directly, with errors shown
 * over the desk.
 */
#include "documents/desk/DeskDocumentActions.h"

#include "documents/desk/DeskDraftService.h"
#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/desk/DeskRoutePanel.h"
#include "documents/desk/DeskSearchView.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/DocumentViewers.h"
#include "documents/records/RecallService.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
// The captions of the desk that act on the document open in the main viewer.
constexpr int documentActionCaptions[] = {64, 78, 79, 80, 83, 84, 87, 127};
} // namespace

// The callbacks set here capture this object, so it has to live as long as the viewers and folder
// views can still call them.
DeskDocumentActions::DeskDocumentActions(shell::Session& session, frmXZQuenlor& desk)
    : s_(session), desk_(desk),
      errors_(session.messages(), &desk, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s))
{
    DocumentViewers& viewers = desk_.viewers();
    mainViewer().onAnswer = [this](int index) { answerClick(index); };
    // The routing panel is made once the user's posts are known: when it is first shown.
    mainViewer().onRouteShown = [this] {
        // Must come first: routeChanged fills the step list only if the panel already exists.
        routePanel();
        if (const auto doc = openedDocument()) {
            const std::optional<DocumentRow>& row = desk_.viewers().openedRow();
            // Marks the user as a copy recipient when the opened row does not name him as a main
            // recipient.
            routePanel().setCopyRecipient(row && !row->IsMainRecipient);
            routeChanged(doc->documentId);
        }
    };
    viewers.onMainShown = [this] { offerAnswerCaptions(); };
    DocumentViewer* folder = viewers.viewer(ViewerKind::Folder);
    // The captions 1002 and 1004 belong to the folder viewer's bar, so they do not pass through
    // run or handles.
    folder->actionBar()->setAction(1002, [this] { 文件撤回(); });
    folder->actionBar()->setAction(1004, [this] { 重新审阅(); });
    viewers.onListChanged = [this](FolderList list) {
        // The callback comes from the viewers, so a failed reading is reported here instead of
        // travelling back into them.
        errors_.run([&] {
            if (list == FolderList::ReviewBack)
                desk_.folders().回看文件刷新();
            else
                desk_.folders().发件箱刷新();
        });
    };
    desk_.folders().onAction = [this](const FolderActionRequest& r) { folderAction(r); };
}

DeskDocumentActions::~DeskDocumentActions() = default;

bool DeskDocumentActions::handles(int index)
{
    // For example, 79 is in the table and gives true, while 81 is not and gives false.
    return std::find(std::begin(documentActionCaptions), std::end(documentActionCaptions), index)
        != std::end(documentActionCaptions);
}

DocumentViewer& DeskDocumentActions::mainViewer() const
{
    return *desk_.viewers().viewer(ViewerKind::Main);
}

bool DeskDocumentActions::ask(const QString& question)
{
    return s_.messages().show(&desk_, {question, platform::Icon::Question, platform::Buttons::YesNo,
                                       platform::programTitle()})
        == platform::Answer::Yes;
}

void DeskDocumentActions::tell(const QString& text)
{
    s_.messages().show(&desk_, {text, platform::Icon::Information, platform::Buttons::Ok, platform::programTitle()});
}

bool DeskDocumentActions::run(int index)
{
    // Made anew for each press, so it works with the posts the desk holds at that moment.
    DeskActions actions(s_, desk_.state().MyPostsList, *this, &desk_);
    actions.setSealAnswer([this](const SealAnswer& a) { desk_.viewers().answerSeal(a); });
    return actions.run(index);
}

// The answering captions of the viewer's two panels. "同意" first puts the
// view away and greys itself, and gives both back when the answer was not
// given (or the desk could not be refreshed after it); "确定" greys itself
// while it works and comes back when the user may try again.
void DeskDocumentActions::answerClick(int index)
{
    DocumentViewer& v = mainViewer();
    QLabel* caption = v.Label1(index);
    switch (index) {
    case 79: {
        // run checks this again, but the refusal has to come before the view is hidden, or the
        // view would vanish and return around the message.
        if (const auto refusal = ActionBarModel::refusal(index, openedDocument())) {
            tell(*refusal);
            return;
        }
        caption->setEnabled(false);
        // Set before hiding, since openedDocument returns nothing for a hidden view without this
        // flag and run would then stop at once.
        holdingView_ = true;
        refreshed_ = false;
        v.hide();
        const bool done = run(index);
        holdingView_ = false;
        // Two things must both hold for the view to stay away: run reported completion, and
        // answered reached its last line. If the answer is stored but a list fails to reload, run
        // may give true while refreshed_ is still false, and the view comes back.
        if (!done || !refreshed_) {
            v.show();
            v.raise();
            caption->setEnabled(true);
        }
        break;
    }
    case 64:
        caption->setEnabled(false);
        // After a success the caption stays grey, so the same reply is not sent twice.
        if (!run(index))
            caption->setEnabled(true);
        break;
    default: run(index); break;
    }
}

// The seal keeper's approval panel agrees or refuses the seal; it keeps no
// opinion for later. What the opener hid stays hidden.
void DeskDocumentActions::offerAnswerCaptions()
{
    const auto doc = openedDocument();
    if (doc && doc->replyKind == u"盖章"_s)
        mainViewer().Label1(80)->hide();
}

void DeskDocumentActions::刷新自定义流转路径()
{
    savedPaths_ = RouteStepService(s_.db(), s_.clock(), s_.user.CurrentUserCode, s_.user.CurrentPostCode,
                                   desk_.state().MyPostsList)
                      .savedPaths();
    // If the panel does not exist yet, the paths wait in savedPaths_ and routePanel hands them
    // over when it makes the panel.
    if (routePanel_)
        routePanel_->setSavedPaths(savedPaths_);
}

DeskRoutePanel& DeskDocumentActions::routePanel()
{
    // Made on first use and kept afterwards. Its captions go through run directly, without the
    // greying and hiding that answerClick adds.
    if (!routePanel_) {
        routePanel_ = new DeskRoutePanel(s_, desk_.state().MyPostsList, [this](int index) { run(index); }, &mainViewer());
        routePanel_->setSavedPaths(savedPaths_);
        mainViewer().setRoutePanel(routePanel_);
        routePanel_->onReturn = [this] { mainViewer().closeRoute(); };
    }
    return *routePanel_;
}

// ---------------------------------------------------------------- host

std::optional<OpenedDocument> DeskDocumentActions::openedDocument()
{
    DocumentViewer& v = mainViewer();
    // The tag names the document and the list it came from; the row adds the step. Both have to
    // speak of the same document.
    const std::optional<DocumentRow>& row = desk_.viewers().openedRow();
    auto doc = parseViewerContextTag(v.Tag);
    // While "同意" works the view is put away; it still names the document.
    if (!(v.isVisible() || holdingView_) || !doc || !row || row->DocumentId != doc->documentId)
        return std::nullopt;
    doc->stepId = row->StepId;
    doc->stepOrder = row->StepOrder;
    // An AddedOrder of 0 is a regular step; 1 or more marks an auxiliary one.
    doc->auxiliary = row->AddedOrder > 0;
    doc->answered = row->ReplyDate.isValid();
    // The remaining facts are read from the viewer's labels, so they hold as of this call. A
    // caller that needs them later must keep the returned copy.
    doc->replyKind = v.Label1(53)->text();
    doc->bodyEditable = v.Label1(73)->property("Tag").toString() == u"1"_s;
    doc->revisionPending = v.Label1(75)->isVisible();
    return doc;
}

QString DeskDocumentActions::approvalText()
{
    // Goes through storedText so that the services receive the text in the form in which it is
    // stored.
    return platform::storedText(mainViewer().approvalBox());
}

bool DeskDocumentActions::approvalReviewBack()
{
    return mainViewer().reviewBackBox()->isChecked();
}

QString DeskDocumentActions::replyText()
{
    return platform::storedText(mainViewer().replyBox());
}

bool DeskDocumentActions::replyReviewBack()
{
    return mainViewer().replyReviewBackBox()->isChecked();
}

QString DeskDocumentActions::replyHeading()
{
    return mainViewer().Label1(9)->text();
}

std::optional<BodyEdit> DeskDocumentActions::shownBody()
{
    DocumentViewer& v = mainViewer();
    // Carries the document's body as it was read along with the one now shown, so that an edit can
    // be told from an untouched body.
    return BodyEdit{v.shownBody(), !v.document().isRichText(), v.document().body, v.bodyAsShown()};
}

AddStepRequest DeskDocumentActions::addStepInput()
{
    // Like the next two methods, this makes the panel if it was not yet shown, so the call is
    // valid at any time.
    return routePanel().addStepInput();
}

AddStepRequest DeskDocumentActions::pathInput()
{
    return routePanel().pathInput();
}

std::optional<StepLine> DeskDocumentActions::chosenStep()
{
    return routePanel().chosenStep();
}

// The answered document leaves its desk list, a search result is searched
// again, the reviewed folder gains it; then the view closes.
void DeskDocumentActions::answered(const OpenedDocument& doc)
{
    // Errors stop here and do not reach DeskActions::run, which would otherwise tell the user to
    // answer again although the answer is already stored.
    errors_.run([&] {
        desk_.文件审批结束处理(doc.listKind, doc.index);
        if (doc.listKind == u"查询"_s)
            searchAgain();
        desk_.folders().已审阅文件刷新(desk_.state().RangeInForce);
        mainViewer().hide();
        // Stays the last step: a failure in any line above skips it, and answerClick then gives
        // the view back.
        refreshed_ = true;
    });
}

void DeskDocumentActions::routeChanged(qint64 documentId)
{
    // An unmade panel is left unmade, since onRouteShown loads the steps when it is first shown.
    // The opinions are refilled either way.
    if (routePanel_)
        routePanel_->流转环节列表(documentId, mainViewer().header(6)->text());
    mainViewer().fillOpinions();
}

void DeskDocumentActions::opinionSaved(const OpenedDocument& doc, const QString& text)
{
    // The list entry and the viewer each keep the opinion, so both are told; otherwise reopening
    // from the list could show the older text.
    desk_.列表意见保存(doc.listKind, doc.index, text);
    mainViewer().opinionStored(text);
}

void DeskDocumentActions::bodySaved(const BodyEdit& body)
{
    mainViewer().bodyStored(body.text);
}

void DeskDocumentActions::bodyChangedElsewhere()
{
    // Called from the error handling of DeskActions::run, so a failure of the rereading is shown
    // here and not thrown out of that handler.
    errors_.run([&] { mainViewer().rereadBody(); });
}

// ---------------------------------------------------------------- folders

void DeskDocumentActions::searchAgain()
{
    // With no rows on display there is no result to bring up to date, so no query is run.
    if (!desk_.folders().search().model().rows().isEmpty())
        desk_.folders().search().查询条件生成();
}

void DeskDocumentActions::refreshFolders(bool reviewed)
{
    DeskFolderViews& folders = desk_.folders();
    // The posts are set before anything is read, so that the lists below are read for the current
    // ones.
    folders.setPosts(desk_.state().MyPostsList);
    folders.refreshDraftsAndSent();
    // Sending and withdrawing touch drafts and sent documents only; taking an answer back also
    // changes the reviewed and review-back lists.
    if (reviewed) {
        folders.已审阅文件刷新(desk_.state().RangeInForce);
        folders.回看文件刷新();
    }
}

void DeskDocumentActions::openDraftingBox(OpenMode mode, qint64 documentId)
{
    const DraftBoxHandOver h = draftBoxHandOver(mode, documentId);
    // Lives until the end of the method, so the wait cursor covers the opening of the drafting
    // box.
    const platform::WaitCursor hourglass;
    frmXZ文件草稿箱New::open(s_, &desk_, h.tag, h.heading);
}

void DeskDocumentActions::folderAction(const FolderActionRequest& r)
{
    // Covers all row actions with one error report; an error also skips the search that would
    // follow.
    errors_.run([&] {
        const bool search = r.list == FolderList::SearchResults;
        switch (r.action) {
        case FolderAction::Open:
            if (search) {
                // A search row without a scope is treated as one from the desk.
                const SearchScope scope = r.scope.value_or(SearchScope::Desk);
                // Rows of the user's own deliveries open by the delivery row they list.
                const bool byStep = scope == SearchScope::Desk || scope == SearchScope::Cabinet;
                desk_.viewers().openFromSearch(scope, byStep ? r.row.StepId : r.row.DocumentId, r.index);
            } else {
                // Review-back and reviewed rows stand for one step of the user, so they open by
                // StepId; the other folders list whole documents and open by DocumentId.
                const bool byStep = r.list == FolderList::ReviewBack || r.list == FolderList::Reviewed;
                desk_.viewers().openFromFolder(r.list, byStep ? r.row.StepId : r.row.DocumentId, r.index);
            }
            break;
        case FolderAction::Forward: openDraftingBox(OpenMode::Forward, r.row.DocumentId); break;
        case FolderAction::LinkedDraft: openDraftingBox(OpenMode::Linked, r.row.DocumentId); break;
        case FolderAction::Redraft: openDraftingBox(OpenMode::Redraft, r.row.DocumentId); break;
        case FolderAction::SendDraft: sendDraft(r.row.DocumentId); break;
        case FolderAction::DeleteDraft: deleteDraft(r.row.DocumentId); break;
        }
        // A search result may list the draft just sent or deleted. The search also runs again when
        // the user declined the deletion, which changes nothing.
        if (search && (r.action == FolderAction::SendDraft || r.action == FolderAction::DeleteDraft))
            searchAgain();
    });
}

void DeskDocumentActions::sendDraft(qint64 documentId)
{
    DeskDraftService service(s_.db(), s_.clock(), s_.user.CurrentUserCode, desk_.state().MyPostsList);
    const DraftService drafts(s_.db(), s_.paths());
    // The placeholder values are worked out before the sending, from the draft as stored and the
    // session clock.
    const DeskSendResult result =
        service.send(documentId, DeskDraftService::placeholderValues(drafts, documentId, s_.clock().now()));
    // A draft handed to the seal keeper goes on without a word; a refusal
    // comes in a plain box.
    if (!result.ok())
        s_.messages().show(&desk_, {result.message, platform::Icon::None, platform::Buttons::Ok,
                                    platform::programTitle()});
    else if (!result.sealStep)
        tell(texts::sent);
    // Done after a refusal too, so the folders show the draft's present state. The desk itself is
    // read again only after a successful sending.
    refreshFolders(false);
    if (result.ok())
        desk_.桌面刷新();
}

void DeskDocumentActions::deleteDraft(qint64 documentId)
{
    if (!ask(texts::deleteDraftQuestion))
        return;
    DeskDraftService service(s_.db(), s_.clock(), s_.user.CurrentUserCode, desk_.state().MyPostsList);
    // False means that there was no draft left to delete. The list is read again in both cases, so
    // a row that is already gone disappears.
    if (!service.deleteDraft(documentId))
        tell(texts::draftGone);
    desk_.folders().草稿箱刷新();
}

// ---------------------------------------------------------------- folder viewer

void DeskDocumentActions::文件撤回()
{
    DocumentViewer* v = desk_.viewers().viewer(ViewerKind::Folder);
    const qint64 documentId = v->documentId();
    // Read before the view is hidden, because the question and the closing message both name the
    // document by it.
    const QString title = v->header(0)->text();
    if (!ask(texts::withdrawQuestion(title)))
        return;
    errors_.run([&] {
        QLabel* caption = v->actionBar()->action(1002);
        // The caption's tag tells where the view was opened from. It decides both the source given
        // to the service and whether the search runs again.
        const bool fromSearch = caption->property("Tag").toString() == u"查询"_s;
        RecallService recalls(s_.db(), s_.clock(), s_.user.CurrentUserCode, desk_.state().MyPostsList);
        const FlowChange change =
            recalls.withdraw(documentId, fromSearch ? WithdrawSource::Search : WithdrawSource::InFlight);
        // Hidden after a refusal as well, so the same withdrawal cannot be pressed again in this
        // view.
        caption->hide();
        if (!change.done) {
            tell(change.message);
            return;
        }
        // The lists show the document withdrawn before the word comes.
        v->hide();
        refreshFolders(false);
        if (fromSearch)
            searchAgain();
        tell(texts::withdrawn(title));
    });
}

// The user's answer is made pending again; on his word the document then
// opens from his desk for the new answer.
void DeskDocumentActions::重新审阅()
{
    DocumentViewer* v = desk_.viewers().viewer(ViewerKind::Folder);
    QLabel* caption = v->actionBar()->action(1004);
    // Takes the part before the first bar: 文件查询信息|5 gives 文件查询信息, and a tag without a bar is taken
    // whole.
    const QString source = caption->property("Tag").toString().section(u'|', 0, 0);
    if (!ask(texts::recallQuestion))
        return;
    errors_.run([&] {
        const QStringList& posts = desk_.state().MyPostsList;
        // The row the folder view was opened on; the service checks it again.
        const std::optional<DocumentRow> row = desk_.viewers().reReviewRow();
        // A missing row, or one of another document than the view shows, ends in the same message
        // as an answer that can no longer be taken back.
        if (!row || row->DocumentId != v->documentId()) {
            tell(texts::recallTooLate);
            return;
        }
        RecallService recalls(s_.db(), s_.clock(), s_.user.CurrentUserCode, posts);
        // The entry names the step by its order, added order and id, so that just this one answer
        // is made pending again and not others on the same document.
        const FlowChange change =
            recalls.recall(RecallEntry{row->DocumentId, row->StepOrder, row->AddedOrder, source == u"文件查询信息"_s,
                                       row->StepId});
        caption->hide();
        if (!change.done) {
            tell(change.message);
            return;
        }
        v->hide();
        // Has to come before deskPlace below, which looks for the row in the desk's state; before
        // this refresh the pending row would not be there.
        desk_.桌面刷新();
        refreshFolders(true);
        if (source == u"文件查询信息"_s)
            searchAgain();
        // The recall is already stored at this point. A no just leaves the document waiting in its
        // desk list.
        if (!ask(texts::reapproveQuestion))
            return;
        const QString kind = recallKind(row->IsNotice, row->IsAnnouncement, row->IsApprovalDocument);
        // Any kind but the three named ones goes to the circulations list.
        const DeskList list = kind == u"通知"_s ? DeskList::Notices
            : kind == u"公告"_s                 ? DeskList::Announcements
            : kind == u"审批"_s                 ? DeskList::Approvals
                                                 : DeskList::Circulations;
        // The page number depends on the size: with 20 rows a page, the 45th row is on the third
        // page, with 50 on the first. The size is therefore taken from the pager of this very
        // list.
        const int pageSize = desk_.listPanel(list)->pager()->pageSize();
        const auto place = deskPlace(desk_.state(), kind, row->DocumentId, pageSize, row->StepId);
        // Without a place for the row, the desk stays as refreshed and nothing opens.
        if (!place)
            return;
        // The kind's list in front, at the page that holds the row: 返回
        // from the document lands there.
        desk_.showListPage(place->list, place->page);
        // A place may name a page without a row; the list then comes to the front but no document
        // opens.
        if (place->index)
            desk_.viewers().openFromDesk(place->list, desk_.state().rows(place->list).at(*place->index),
                                         *place->index);
    });
}

} // namespace documents
