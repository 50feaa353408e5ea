/*
 * Opens documents in three viewers that are built once and refilled for each row: one for rows
 * that can be answered, one for rows opened from folders and searches, one for related documents.
 * An opener checks or fetches its row first, then fills the viewer, and raises it last, so a
 * refused row leaves the screen as it was. The captions worked out from a row also steer later
 * behaviour, since the viewer picks its answer panel by the text of one of them. Printing goes
 * through a preview panel or a hidden view, both made on first use. Openers and prints run inside
 * the shared error display, so a failure ends as a message and an empty or false result.
 */
#include "documents/viewer/DocumentViewers.h"
#include "documents/viewer/ActionBarModel.h"

#include "documents/shared/DeskService.h"
#include "documents/shared/OpinionSheet.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "rtfhtml/RtfToHtml.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace documents {

// The flags are tested in order and the first one set decides: a row marked both notice and
// announcement reads "通知". A row with neither mark falls to the approval flag, so this gives a
// word for any row.
QString documentKindWord(const DocumentRow& row)
{
    if (row.IsNotice)
        return u"通知"_s;
    if (row.IsAnnouncement)
        return u"公告"_s;
    return row.IsApprovalDocument ? u"审批文件"_s : u"传阅文件"_s;
}

// Works out the captions for one row by precedence: an added step first, then a seal step, then
// the list the row came from. A row that is both an added and a seal step therefore reads as an
// added step. The replyAction text is more than a label: the viewer passes it to
// ActionBarModel::panelFor to choose between the approval and the reply panel, so rewording it can
// change which panel opens.
ReplyLabels replyLabels(DeskList list, const DocumentRow& row)
{
    // Starts with the closing bracket because each permission text opens one: "【正文允许修改" plus this
    // gives "【正文允许修改】 文件送达时间 " and then the time sent.
    const QString arrival = u"】 文件送达时间 "_s + platform::rt::format(row.SentTime, platform::rt::forms::dashDateTime);
    const QString locked = u"【正文不允许修改"_s + arrival;
    const bool main = row.IsMainRecipient != 0;
    ReplyLabels l;
    if (row.AddedOrder > 0) {
        l.addedStep = true;
        l.permission = locked;
        l.replyAction = u"阅处"_s;
        if (row.CommonReply) {
            l.asked = u"回复意见"_s;
            l.replyHeading = u"回复意见："_s;
        } else {
            l.asked = u"回复建议"_s;
            l.replyHeading = u"建议："_s;
            // The step tabs are asked for in this one case only: an added step without the common
            // reply, opened from the notices. The other paths leave the field as ReplyLabels sets
            // it.
            l.showStepTabs = list == DeskList::Notices;
        }
        return l;
    }
    // A seal step shows the body as locked whatever EditAllowed says; the flag is read only
    // further down, for ordinary steps.
    if (row.IsSealStep) {
        l.asked = u"盖章审批"_s;
        l.permission = locked;
        l.replyAction = u"盖章"_s;
        l.replyHeading = main ? u"审批意见"_s : u"回复内容"_s;
        return l;
    }
    l.permission = u"【正文"_s + (row.EditAllowed ? u"允许修改"_s : u"不允许修改"_s) + arrival;
    // The default heading, kept by notices, announcements and circulations. Approvals replace it
    // for a main recipient, so the switch has to come after this line.
    l.replyHeading = u"回复内容"_s;
    switch (list) {
    case DeskList::Notices:
    case DeskList::Announcements:
        l.asked = main ? u"需要回复"_s : u"可以不回复"_s;
        l.replyAction = main ? u"回复"_s : u"阅处"_s;
        break;
    case DeskList::Approvals:
        l.asked = main ? u"需要审批"_s : u"回复意见"_s;
        l.replyAction = main ? u"审批"_s : u"阅处"_s;
        l.replyHeading = main ? u"审批意见"_s : u"回复内容"_s;
        break;
    case DeskList::Circulations:
        l.asked = main ? u"需回复意见"_s : u"可不回复意见"_s;
        l.replyAction = u"阅处"_s;
        break;
    }
    return l;
}

// The viewers and the print panel are children of the area, so Qt deletes them along with it, as
// it does this object. The error display gets two looks, one for refusals and one for failures,
// and the viewers report into it too, so messages look alike wherever they arise.
DocumentViewers::DocumentViewers(shell::Session& session, DeskState& state, QWidget* area)
    : QObject(area), area_(area), s_(session),
      // A refusal of the system's rules is a plain message; a failure carries its number.
      errors_(session.messages(), area_, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s),
              platform::ErrorLook(platform::ErrorForm::Description, u"提示"_s)),
      state_(state), service_(session.db(), session.user),
      seals_(session.db(), session.user, session.clock())
{
    // All three viewers get the same callbacks, each bound to its own kind, so a print request
    // comes back with the viewer it started from. The array is indexed by the enum's value.
    for (ViewerKind kind : {ViewerKind::Main, ViewerKind::Folder, ViewerKind::Related}) {
        auto* panel = new DocumentViewer(kind, session, area);
        panels_[int(kind)] = panel;
        panel->report = [this](const platform::AppError& e) { errors_.show(e); };
        panel->onPrintBody = [this, kind] { 正文转HTML(kind); };
        panel->onPrintOpinions = [this, kind, panel] {
            // The tick box for the user's own opinions may be absent from a viewer, hence the null
            // test; without it the print covers all the opinions. Its state is read at the click,
            // not when the callback is set.
            审批意见打印(kind, panel->ownOpinionsOnly() && panel->ownOpinionsOnly()->isChecked());
        };
        // The related viewer has this callback as well, so following a link inside it refills that
        // same viewer instead of opening another.
        panel->onRelated = [this](qint64 id) { 相关关联文件显示(id); };
        panel->posts = [this] { return state_.MyPostsList; };
        // Over the lists the keys go to the document, from its body on.
        platform::coversWhatLiesBeneath(panel, panel->bodyArea());
    }
    Picture38_ = new QFrame(area);
    Picture38_->setObjectName(u"Picture38"_s);
    Picture38_->setFrameShape(QFrame::StyledPanel);
    Picture38_->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Picture38_);
    auto* heading = new QLabel(u"打印"_s, Picture38_);
    heading->setObjectName(u"Label1(156)"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(heading);
    buttons->addStretch();
    for (int i : {0, 1}) {
        auto* b = new QPushButton(i == 0 ? u"打印"_s : u"关闭"_s, Picture38_);
        b->setObjectName(u"Command4(%1)"_s.arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    previewHolder_ = new QWidget(Picture38_);
    // Constructed with the holder as parent, the layout installs itself there, which is why the
    // next line can reach it through layout(). It stays empty until raisePreview adds the view.
    new QVBoxLayout(previewHolder_);
    previewHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(previewHolder_, 1);
    Picture38_->hide();
    platform::coversWhatLiesBeneath(Picture38_, previewHolder_);
}

// The size is taken from the area at each showing, as no layout manages the viewers. The callback
// for the main viewer comes last, when the viewer is already visible and on top.
void DocumentViewers::showPanel(ViewerKind kind)
{
    DocumentViewer* panel = viewer(kind);
    panel->setGeometry(area_->rect());
    panel->show();
    panel->raise();
    if (kind == ViewerKind::Main && onMainShown)
        onMainShown();
}

// ---------------------------------------------------------------- openers

void DocumentViewers::prepareMainViewer(DeskList list, const DocumentRow& row, const QString& listWord, int index)
{
    // The tag packs word, document and position: a notice with id 42 at position 3 gives
    // "通知|42|3". A row opened from a search carries "查询" as its word, so the kind caption below is
    // then taken from the row's flags and not from the list.
    DocumentViewer* v = viewer(ViewerKind::Main);
    v->Tag = listWord + u'|' + QString::number(row.DocumentId) + u'|' + QString::number(index);
    const QString header[7] = {row.Title,
                               row.Number,
                               platform::rt::format(row.SentTime, platform::rt::forms::dashDateTime),
                               row.SenderDepartment,
                               row.SenderName,
                               row.Urgency,
                               row.FlowType};
    for (int i = 0; i < 7; ++i)
        v->header(i)->setText(header[i]);
    v->Label1(4)->setText(listWord == u"查询"_s ? documentKindWord(row)
                          : list == DeskList::Approvals   ? u"审批文件"_s
                          : list == DeskList::Circulations ? u"传阅文件"_s
                                                           : listWord);
    // Both answer boxes start with the row's saved reply; both ticks unticked.
    v->closeAnswerPanels();
    // This also sets the stored texts the boxes are compared with, so the freshly opened row does
    // not count as having an opinion typed and not stored.
    v->showStoredOpinion(row.ReplyText);
    v->reviewBackBox()->setChecked(false);
    v->replyReviewBackBox()->setChecked(false);
    const ReplyLabels labels = replyLabels(list, row);
    v->Label1(66)->setText(labels.asked);
    v->Label1(73)->setText(labels.permission);
    v->Label1(53)->setText(labels.replyAction);
    v->Label1(9)->setText(labels.replyHeading);
    v->Label1(76)->setVisible(labels.showStepTabs);
    v->Label1(77)->setVisible(labels.showStepTabs);
    v->setProperty("当前环节顺序", row.StepOrder);
    openedRow_ = row;
    v->setProperty("当前为附加环节", labels.addedStep);

    // The viewer still carries what the last row hid or disabled, such as the three captions of an
    // answered notice. Showing them all first lets the rules below do nothing but hide; moved
    // after them, this loop would undo their work.
    for (int i : {78, 79, 80, 64}) {
        v->Label1(i)->show();
        v->Label1(i)->setEnabled(true);
    }
    const bool mainStep = !row.IsSealStep && row.AddedOrder <= 0;
    // The approval panel of an approval carries no "保存意见"; a reply (a
    // circulation document, a copy recipient) always does.
    if ((list == DeskList::Approvals || list == DeskList::Circulations)
        && ActionBarModel::panelFor(labels.replyAction) != ActionBarModel::AnswerPanel::Reply)
        v->Label1(80)->hide();
    const bool notice = list == DeskList::Notices || list == DeskList::Announcements;
    v->reviewBackBox()->setVisible(mainStep && row.IsMainRecipient);
    v->replyReviewBackBox()->setVisible(mainStep && row.IsMainRecipient);
    // A notice or announcement already answered and read can only be looked back at. This must
    // follow the general rules above, because it overrides both the tick boxes and the action
    // caption that replyLabels gave.
    if (notice && row.ReplyDate.isValid() && row.IsRead) {
        for (int i : {78, 79, 80})
            v->Label1(i)->hide();
        v->reviewBackBox()->hide();
        v->replyReviewBackBox()->hide();
        v->Label1(53)->setText(u"查看回复"_s);
    }
    const bool editable = row.IsMainRecipient && row.EditAllowed;
    v->display(row.DocumentId, editable, row.IsSealStep != 0);
    v->Label1(73)->setProperty("Tag", editable ? u"1"_s : u"0"_s);
    // Read after display, so that the mark describes the body of this row and not that of the
    // document shown before.
    v->Label1(4)->setProperty("Tag", v->document().isRichText() ? u"RTF"_s : u"HTML"_s);
    v->附件区处理(false);
}

// Returns true only when the main viewer was raised. A changed row and a failure both give false,
// but only the changed row calls onDeskChanged. The check runs before the viewer is touched, so a
// stale row does not disturb the document already in it.
bool DocumentViewers::openFromDesk(DeskList list, const DocumentRow& row, int index)
{
    const auto opened = errors_.value([&] {
        const bool notice = list == DeskList::Notices || list == DeskList::Announcements;
        if (service_.openDeskRow(row, notice, state_.MyPostsList) == OpenCheck::Changed) {
            s_.messages().plain(area_, texts::deskRowChanged);
            if (onDeskChanged)
                onDeskChanged();
            return false;
        }
        // Indexed by the list's value, so the words must stand in the order of DeskList: notices
        // 0, announcements 1, approvals 2, circulations 3. Reordering the enum without this table
        // would put the wrong word in the tag.
        static const QString words[] = {u"通知"_s, u"公告"_s, u"审批"_s, u"传阅"_s};
        prepareMainViewer(list, row, words[int(list)], index);
        showPanel(ViewerKind::Main);
        return true;
    });
    return opened.value_or(false);
}

// Here display runs before the header texts are set, so the row's own texts are the ones that
// stay. Headers 3 and 4, the sender's department and name, are not set from the row.
void DocumentViewers::fillFolderHeader(const DocumentRow& row, const QString& kindWord)
{
    DocumentViewer* v = viewer(ViewerKind::Folder);
    v->Label1(144)->setText(kindWord);
    v->附件区处理(false);
    v->display(row.DocumentId, false);
    // The list's own texts where the row has them.
    v->header(0)->setText(row.Title);
    v->header(1)->setText(row.Number);
    v->header(2)->setText(platform::rt::format(row.SentTime, platform::rt::forms::dashDateTime));
    v->header(5)->setText(row.Urgency);
    v->header(6)->setText(row.FlowType);
}

// The re-review caption: never for a notice or announcement; on a "单级"
// route while it runs; otherwise while the user may still take his reply back.
void DocumentViewers::reReviewRule(const DocumentRow& row, const QString& source)
{
    // Needs the folder viewer's tag already set for this row, since it becomes the end of the
    // caption's own tag. Document 42 at position 5 with added order 2, from the reviewed list,
    // gives "已审阅文件信息|2|42|5"; on a "单级" route the 2 becomes 0.
    DocumentViewer* v = viewer(ViewerKind::Folder);
    QLabel* reReview = v->actionBar()->action(1004);
    reReview->hide();
    reReviewRow_ = row;
    const RecallEntry entry{row.DocumentId, row.StepOrder, row.AddedOrder, source == u"文件查询信息"_s, row.StepId};
    if (!recalls().recallOffered(entry))
        return;
    const bool single = row.FlowType == u"单级"_s;
    reReview->setProperty("Tag", source + u'|' + QString::number(single ? 0 : row.AddedOrder) + u'|' + v->Tag);
    reReview->show();
}

// Built anew for each question, so it works with the user's posts as the desk state holds them at
// that moment.
RecallService DocumentViewers::recalls() const
{
    return RecallService(s_.db(), s_.clock(), s_.user.CurrentUserCode, state_.MyPostsList);
}

// Passes no search scope; openFolderRow would then treat the search list as a search of the desk.
std::optional<ViewerKind> DocumentViewers::openFromFolder(FolderList list, qint64 key, int position)
{
    return openFolderRow(list, std::nullopt, key, position);
}

std::optional<ViewerKind> DocumentViewers::openFromSearch(SearchScope scope, qint64 key, int position)
{
    return openFolderRow(FolderList::SearchResults, scope, key, position);
}

// The common path behind both folder openers. The result names the viewer raised; an empty one
// covers a draft opened in its own window, a row refused or gone, and a failure, so callers can't
// read it as an error.
std::optional<ViewerKind> DocumentViewers::openFolderRow(FolderList list, std::optional<SearchScope> scope, qint64 key,
                                                         int position)
{
    const bool search = list == FolderList::SearchResults;
    const SearchScope where = scope.value_or(SearchScope::Desk);
    const auto shown = errors_.value([&]() -> std::optional<ViewerKind> {
        if (list == FolderList::Drafts || (search && where == SearchScope::Drafts)) {
            const platform::WaitCursor hourglass;
            frmXZ文件草稿箱New::open(s_, area_, u"草稿|"_s + QString::number(key), u"文件起草"_s);
            return std::nullopt;
        }
        if (search && where == SearchScope::Desk) {
            // A delivery found by a desk search is opened for answering, so it must still exist
            // and be unanswered. The tests short-circuit: openDeskRow is reached only for a row
            // that passed the first two.
            const std::optional<DocumentRow> row = service_.deliveryRow(key);
            if (!row || row->ReplyDate.isValid()
                || service_.openDeskRow(*row, false, state_.MyPostsList) == OpenCheck::Changed) {
                s_.messages().plain(area_, texts::deskRowChanged);
                return std::nullopt;
            }
            prepareMainViewer(deskListOf(*row), *row, u"查询"_s, position);
            showPanel(ViewerKind::Main);
            return ViewerKind::Main;
        }
        // What the key identifies depends on the list: a delivery for rows to review back, an
        // answered row for the reviewed list and cabinet searches, a document for the rest. A key
        // from one list must not be passed with another.
        std::optional<DocumentRow> row;
        switch (list) {
        case FolderList::ReviewBack: row = service_.deliveryRow(key); break;
        case FolderList::Reviewed: row = service_.answeredRow(key, state_.MyPostsList); break;
        case FolderList::SearchResults:
            row = where == SearchScope::Cabinet ? service_.answeredRow(key, state_.MyPostsList, s_.user.CurrentUserCode)
                                                : service_.documentRow(key);
            break;
        default: row = service_.documentRow(key); break;
        }
        if (!row) {
            s_.messages().plain(area_, u"文件已不存在。"_s);
            return std::nullopt;
        }
        DocumentViewer* v = viewer(ViewerKind::Folder);
        // Set before the switch below, because reReviewRule copies this tag into the caption's
        // own.
        v->Tag = QString::number(row->DocumentId) + u'|' + QString::number(position);
        QLabel* withdraw = v->actionBar()->action(1002);
        QLabel* reReview = v->actionBar()->action(1004);
        // Both captions start hidden and the withdrawal tag empty, since the viewer is reused.
        // Otherwise a "查询" left by an earlier search of the sent box would mark a withdrawal
        // offered from a folder.
        withdraw->hide();
        reReview->hide();
        withdraw->setProperty("Tag", QString());
        const QString kind = documentKindWord(*row);
        fillFolderHeader(*row, list == FolderList::ReviewBack ? kind + u" (回看文件)"_s : kind);
        // Decides which recall caption the row may show and records that it was looked at. This
        // happens before the viewer is raised, so if a stamp fails, the viewer is not brought up
        // and no list is told of a change.
        switch (list) {
        case FolderList::AllSent:
        case FolderList::InCirculation:
            if (recalls().withdrawalOffered(row->DocumentId, list == FolderList::AllSent ? WithdrawSource::AllSent
                                                                                         : WithdrawSource::InFlight))
                withdraw->show();
            break;
        case FolderList::Finished:
            service_.stampLookedAt(row->DocumentId);
            break;
        case FolderList::SearchResults:
            if (where == SearchScope::SentBox) {
                if (recalls().withdrawalOffered(row->DocumentId, WithdrawSource::Search)) {
                    withdraw->setProperty("Tag", u"查询"_s);
                    withdraw->show();
                }
                service_.stampLookedAt(row->DocumentId);
            } else {
                reReviewRule(*row, u"文件查询信息"_s);
            }
            break;
        case FolderList::Reviewed: reReviewRule(*row, u"已审阅文件信息"_s); break;
        case FolderList::ReviewBack: service_.stampReviewedBack(key, state_.MyPostsList); break;
        default: break;
        }
        showPanel(ViewerKind::Folder);
        // A document looked at leaves 流转完成文件; a row reviewed back leaves 要求回看文件.
        if (onListChanged && (list == FolderList::Finished || (search && where == SearchScope::SentBox)))
            onListChanged(FolderList::Finished);
        else if (onListChanged && list == FolderList::ReviewBack)
            onListChanged(list);
        return ViewerKind::Folder;
    });
    // The value is an optional inside an optional: the outer one is empty after a failure, the
    // inner one when no viewer was raised. Both come out as the same empty result.
    return shown.value_or(std::nullopt);
}

// The viewer is raised only once displayRelated has found something to show; otherwise a message
// appears over whatever was on screen.
void DocumentViewers::相关关联文件显示(qint64 relatedId)
{
    errors_.run([&] {
        DocumentViewer* v = viewer(ViewerKind::Related);
        if (!v->displayRelated(relatedId)) {
            s_.messages().plain(area_, u"关联文件没有流转记录，无法显示。"_s);
            return;
        }
        showPanel(ViewerKind::Related);
    });
}

// ---------------------------------------------------------------- printing

void DocumentViewers::raisePreview()
{
    // The view is created at the first preview and kept, so a later one opens with the previous
    // page until a new one is loaded. Callers must come through here before using previewView_,
    // which is null until then.
    if (!previewView_) {
        previewView_ = s_.bodyViews().create(previewHolder_);
        previewHolder_->layout()->addWidget(previewView_->widget());
    }
    Picture38_->setGeometry(area_->rect());
    Picture38_->show();
    Picture38_->raise();
}

// A rich-text body is printed from a view of its own that is never shown:
// the desk stays as it was.
void DocumentViewers::正文转HTML(ViewerKind kind)
{
    errors_.run([&] {
        DocumentViewer* v = viewer(kind);
        // A body that is not rich text prints straight from the view showing it, and nothing
        // happens if there is no such view. Only rich text needs converting to a page file first.
        if (!v->document().isRichText()) {
            if (v->bodyView())
                v->bodyView()->print(v);
            return;
        }
        const QString file =
            rtfhtml::WritePageFile(s_.paths(), rtfhtml::PageFile::BodyPrint, rtfhtml::RtfToHtml(v->richText()));
        if (!printView_) {
            printHolder_ = new QWidget(area_);
            printHolder_->setObjectName(u"WebBrowser2"_s);
            printHolder_->hide();
            printView_ = s_.bodyViews().create(printHolder_);
        }
        printView_->navigate(file);
        printView_->print(v);
    });
}

// The opinion page on the preview. A failure stops the print and says at
// which step it stopped: 1 reading the settings, 2 building the page (and,
// for the page built from the body, writing and showing it), 3 writing the
// template page, 4 showing it; the preview stays up with what it showed.
void DocumentViewers::审批意见打印(ViewerKind kind, bool ownOnly)
{
    // Gives an error display that puts the step's number before the message. Its run returns false
    // after a failure, which the callers below use to stop.
    const auto atStep = [this](int step) {
        return errors_.as(platform::ErrorLook(platform::ErrorForm::Bracketed, platform::programTitle())
                              .precededBy(QString::number(step)));
    };
    DocumentViewer* v = viewer(kind);
    QString pageTemplate;
    // The preview is raised first, since the second step may already load a page into its view. An
    // empty template is no failure: it selects the page built from the body.
    if (!atStep(1).run([&] {
            raisePreview();
            pageTemplate = service_.opinionTemplate();
        }))
        return;
    QList<OpinionRow> rows;
    for (const OpinionLine& l : v->opinions()) {
        // The user's own rows: those he answered, matched by staff number
        // (not by a namesake's name), and those still waiting at a post he holds.
        const QString& who = l.replyDate.isEmpty() ? l.holderCode : l.answererCode;
        // An empty code is refused before the comparison, so a line without one is not taken for
        // the user's own even if his code were empty too.
        if (!ownOnly || (!who.isEmpty() && who == s_.user.CurrentUserCode))
            rows << OpinionRow{l.reviewer, l.opinion};
    }
    QString page;
    if (!atStep(2).run([&] {
            if (!pageTemplate.isEmpty()) {
                page = opinionTemplatePage(pageTemplate, service_.opinionParticulars(v->documentId()), rows,
                                           service_.opinionSignatures());
                return;
            }
            // The page is as wide as the body's widest box in centimetres, so
            // a converted table takes its true width.
            const QString body = v->document().isRichText()
                ? rtfhtml::RtfToHtml(v->richText(), rtfhtml::DocumentWindow::OfficeDesk, rtfhtml::screenTwipsPerPixel)
                : v->shownBody();
            page = opinionPage(body, rows);
            previewView_->navigate(rtfhtml::WritePageFile(s_.paths(), rtfhtml::PageFile::OpinionPrint, page));
        }))
        return;
    // Without a template the second step has already written and shown the page. Only the template
    // page still needs the two steps below, kept apart so that a failure can tell writing from
    // showing.
    if (pageTemplate.isEmpty())
        return;
    QString file;
    if (!atStep(3).run([&] { file = rtfhtml::WritePageFile(s_.paths(), rtfhtml::PageFile::OpinionPrint, page); }))
        return;
    atStep(4).run([&] { previewView_->navigate(file); });
}

// Button 0 prints, the other one closes. Closing only hides the panel, so the view and its page
// remain for the next preview.
void DocumentViewers::Command4_Click(int index)
{
    if (index != 0) {
        Picture38_->hide();
        return;
    }
    errors_.run([&] {
        if (previewView_)
            previewView_->print(Picture38_);
    });
}

// ---------------------------------------------------------------- seals

void DocumentViewers::answerSeal(SealAnswer answer)
{
    // The answer is taken by value so the body can be filled in here. That happens only if the
    // caller gave none, the main viewer still holds the same document, and the body is not rich
    // text; in the other cases the answer goes on unchanged. There is no error display around it,
    // so a failure passes to the caller.
    DocumentViewer* v = viewer(ViewerKind::Main);
    if (answer.shownBody.isEmpty() && v->documentId() == answer.documentId && !v->document().isRichText())
        answer.shownBody = v->shownBody();
    seals_.answer(answer);
}

} // namespace documents
