/*
 * Runs the window in which a user answers the claims waiting for approval. A stack holds the
 * pending list, the claim sheet and the answered-claims page; the first show reads the pending
 * steps into steps_ and the grid, and opening a row loads the sheet, its history and the user's
 * own opinion. The opened step is kept in opened_, which approving and rejecting need and which
 * stays empty for a claim opened read-only. A successful answer empties opened_, hides the row and
 * goes back to the list. Grid row r stands for steps_[r - 1], so the two are changed together.
 */
#include "claims/approval/Frm报销审批处理.h"

#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/approval/ClaimQueryPanel.h"
#include "claims/approval/ClaimSheetPanel.h"
#include "documents/phrases/ApprovalPhraseService.h"
#include "documents/phrases/frm常用审批用语设置.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/FocusInSight.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// The columns of a claim's approval history (MSFlexGrid1); the last, hidden,
// shows the step's number.
enum class ClaimHistoryCol { No, Department, Approver, AnsweredAt, Opinion, Agreed, Step };
constexpr int column(ClaimHistoryCol c) { return int(c); }

const QColor historyShade(227, 217, 219);
const QString approvalTitle = u"系统提示"_s;

} // namespace

Frm报销审批处理::Frm报销审批处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Description, approvalTitle}),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"Frm报销审批处理"_s);
    setWindowTitle(u"报销审批处理"_s);
    resize(1100, 680);
    // The client's date is the server's (a failure is shown and changes nothing).
    if (const QDate server = shell::GetServerDate(s_); server > shell::zeroDate().date())
        s_.clock().setServerDate(server);
    // The order of the building counts: the pages need stack_ as their parent, and the query panel
    // is handed MSFlexGrid2, which buildPendingPage makes. The handlers of the top bar use query_
    // although it does not exist yet, which works because they run only on a click.
    buildTopBar();
    stack_ = new QStackedWidget(this);
    buildPendingPage();
    buildSheetPage();
    query_ = new ClaimQueryPanel(s_, service_, MSFlexGrid2, stack_, this);
    stack_->addWidget(query_->answeredPage());
    query_->onShowPending = [this] { stack_->setCurrentWidget(Picture4); };
    query_->onShowAnswered = [this] { stack_->setCurrentWidget(query_->answeredPage()); };
    query_->onOpenAnswered = [this](qint64 claim) { 打开报销单(claim, true); };
    // The bar is found by its object name, so the name set in buildTopBar has to stay the same.
    // Its layout holds the greeting, a space, the count and the stretch at 0 to 3; index 4
    // therefore puts 下一份 right after the stretch, before 查询.
    if (auto* top = findChild<QWidget*>(u"Picture3(1)"_s))
        static_cast<QHBoxLayout*>(top->layout())->insertWidget(4, query_->nextLink());

    QWidget* status = platform::statusPanels(this, u"StatusBar2"_s,
                                             {{u"部门"_s}, {u" "_s + s_.user.CurrentDeptName}, {u"岗位"_s},
                                              {u" "_s + s_.user.CurrentPostName}, {{}, platform::StatusPanel::Date},
                                              {{}, platform::StatusPanel::Time}},
                                             s_.clock());

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 0);
    all->addWidget(query_);
    all->addWidget(stack_, 1);
    all->addWidget(status);
    // The bar goes in at index 0, above the query panel, which keeps its place over the pages
    // whichever of them shows.
    if (auto* top = findChild<QWidget*>(u"Picture3(1)"_s))
        all->insertWidget(0, top);

    // reloadPhrases reads the database and may throw; run reports that, and the window still opens
    // without its phrases.
    errors_.run([&] { reloadPhrases(); });
}

void Frm报销审批处理::buildTopBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(u"Picture3(1)"_s);
    greeting_ = new QLabel(s_.user.CurrentUserName + u" 您好"_s, bar);
    greeting_->setObjectName(u"Label1(47)"_s);
    count_ = new QLabel(bar);
    count_->setObjectName(u"Label1(48)"_s);
    // The search works on the pending list, so the sheet's lower panels are closed and the list
    // brought forward and enabled before the query panel opens.
    auto* query = new platform::ActionLabel(u"查询"_s, [this] {
        Picture2->hide();
        Picture5->hide();
        stack_->setCurrentWidget(Picture4);
        Picture4->setEnabled(true);
        query_->openPanel();
    }, bar);
    query->setObjectName(u"Label1(51)"_s);
    auto* refresh = new platform::ActionLabel(u"审批刷新"_s, [this] {
        需审批报销单列表();
        stack_->setCurrentWidget(Picture4);
    }, bar);
    refresh->setObjectName(u"Label1(50)"_s);
    auto* quit = new platform::ActionLabel(u"退出"_s, [this] { close(); }, bar);
    quit->setObjectName(u"Label1(49)"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(greeting_);
    row->addSpacing(20);
    row->addWidget(count_);
    row->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{query, refresh, quit})
        row->addWidget(w);
}

void Frm报销审批处理::buildPendingPage()
{
    Picture4 = new QWidget(stack_);
    Picture4->setObjectName(u"Picture4"_s);
    byDepartment_ = new QRadioButton(u"按部门排序（默认）"_s, Picture4);
    byDepartment_->setObjectName(u"Option1(0)"_s);
    byDepartment_->setChecked(true);
    byDate_ = new QRadioButton(u"按报批日期排序"_s, Picture4);
    byDate_->setObjectName(u"Option1(1)"_s);
    MSFlexGrid2 = approvalListGrid(Picture4, u"MSFlexGrid2"_s);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"需审批报销单列表"_s, Picture4));
    head->addStretch();
    head->addWidget(byDepartment_);
    head->addWidget(byDate_);
    auto* page = new QVBoxLayout(Picture4);
    page->addLayout(head);
    page->addWidget(MSFlexGrid2, 1);
    stack_->addWidget(Picture4);
    // clicked comes from the user and not from setChecked, so the default set above reads nothing.
    // A click on the order already chosen reads the list again.
    for (QRadioButton* o : {byDepartment_, byDate_})
        connect(o, &QRadioButton::clicked, this, [this] { 需审批报销单列表(); });
    // Two ways open a claim: pendingClicked does so for the 操作 column alone, a double click for
    // whichever column it hits.
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { pendingClicked(row, col); });
    connect(MSFlexGrid2, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { openPendingRow(row); });
}


// The opinion panel and the history lie under the sheet on the same page. Both start hidden, and
// the code that shows one hides the other first, so that the sheet keeps its room.
void Frm报销审批处理::buildSheetPage()
{
    sheetPage_ = new QWidget(stack_);
    sheet_ = new ClaimSheetPanel(sheetPage_);
    sheet_->onAnswer = [this] { openOpinionPanel(); };
    sheet_->onHistory = [this] { Picture2->hide(); Picture5->show(); };
    sheet_->onCancel = [this] { backToList(); };
    // The claim's ID is asked of the sheet at the click, so the handler, set once, follows
    // whichever claim is shown then. The hand-over is the read-only one, also for a claim still to
    // be answered.
    sheet_->onAttachments = [this](qint64 line) {
        errors_.run([&] {
            openClaimAttachments(s_, this, readOnlyAttachmentHandOver(s_.db(), sheet_->claimId(), line), true);
        });
    };

    Picture2 = new QWidget(sheetPage_);
    Picture2->setObjectName(u"Picture2"_s);
    Text5 = new QPlainTextEdit(Picture2);
    Text5->setObjectName(u"Text5"_s);
    platform::limitToColumn(Text5, u"报销单审批"_s, u"审批意见"_s);
    Text5->setMaximumHeight(90);
    Combo1 = new QComboBox(Picture2);
    Combo1->setObjectName(u"Combo1"_s);
    auto* edit = new platform::ActionLabel(u"编 辑"_s, [this] { editPhrases(); }, Picture2);
    edit->setObjectName(u"Label3"_s);
    identity_ = new QLabel(Picture2);
    identity_->setObjectName(u"Label1(65)"_s);
    auto* cancel = new platform::ActionLabel(u"取消"_s, [this] { Picture2->hide(); }, Picture2);
    cancel->setObjectName(u"Label1(58)"_s);
    Command4 = new QPushButton(u"不同意"_s, Picture2);
    Command4->setObjectName(u"Command4"_s);
    Command3 = new QPushButton(u"同意"_s, Picture2);
    Command3->setObjectName(u"Command3"_s);
    Command2 = new QPushButton(u"保存审批意见"_s, Picture2);
    Command2->setObjectName(u"Command2"_s);
    auto* opinion = new QGridLayout(Picture2);
    opinion->addWidget(new QLabel(u"审批意见"_s, Picture2), 0, 0);
    opinion->addWidget(Combo1, 0, 1);
    opinion->addWidget(edit, 0, 2, Qt::AlignLeft);
    opinion->addWidget(cancel, 0, 3, Qt::AlignRight);
    opinion->setColumnStretch(1, 1);
    opinion->addWidget(Text5, 1, 0, 1, 4);
    opinion->addWidget(identity_, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command4, Command3, Command2})
        buttons->addWidget(b);
    opinion->addLayout(buttons, 3, 0, 1, 4);
    Picture2->hide();
    // activated is raised by the user's choice and not by clear or addItem, so refilling the
    // phrases does not write into the opinion. The cursor goes to the end first, so a phrase is
    // added after the text wherever the user was typing, and the same phrase can be picked again.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        Text5->moveCursor(QTextCursor::End);
        Text5->insertPlainText(Combo1->itemText(index));
    });
    connect(Command3, &QPushButton::clicked, this, [this] { 审批同意(); });
    connect(Command4, &QPushButton::clicked, this, [this] { 审批不同意(); });
    connect(Command2, &QPushButton::clicked, this, [this] { 保存审批意见(); });

    Picture5 = new QWidget(sheetPage_);
    Picture5->setObjectName(u"Picture5"_s);
    MSFlexGrid1 = new platform::FlexGrid(Picture5);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(ClaimHistoryCol::Step) + 1);
    MSFlexGrid1->setRows(1);
    const QStringList headers{u"序"_s, u"审批部门"_s, u"审批人"_s, u"审批时间"_s, u"审批意见"_s, u"同意"_s, QString()};
    const QList<int> widths{450, 1800, 1000, 1200, 5200, 500, 0};
    for (int c = 0; c < headers.size(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headers[c]);
        MSFlexGrid1->setColAlignment(c, platform::gridAlign::centreCentre);
        MSFlexGrid1->setColWidth(c, widths[c]);
    }
    MSFlexGrid1->setRowHeight(0, 300);
    // The opinion wraps in its column, each row as high as its lines.
    MSFlexGrid1->setRowsFollow({column(ClaimHistoryCol::Opinion)});
    auto* back = new platform::ActionLabel(u"返回"_s, [this] { Picture5->hide(); }, Picture5);
    back->setObjectName(u"Label1(59)"_s);
    auto* history = new QVBoxLayout(Picture5);
    auto* historyHead = new QHBoxLayout;
    auto* historyTitle = new QLabel(u"审批情况"_s, Picture5);
    historyTitle->setObjectName(u"Label1(60)"_s);
    historyHead->addWidget(historyTitle);
    historyHead->addStretch();
    historyHead->addWidget(back);
    history->addLayout(historyHead);
    history->addWidget(MSFlexGrid1, 1);
    Picture5->hide();
    // Choosing a history row replaces the opinion with the one of that row; the heading is passed
    // over. The opinion panel is hidden meanwhile, but openOpinionPanel leaves Text5 alone, so the
    // copied text is there when it opens.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (MSFlexGrid1->rows() > 1 && row >= 1)
            Text5->setPlainText(MSFlexGrid1->textMatrix(row, column(ClaimHistoryCol::Opinion)));
    });

    auto* page = new QVBoxLayout(sheetPage_);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(sheet_, 1);
    page->addWidget(Picture2);
    page->addWidget(Picture5);
    stack_->addWidget(sheetPage_);
}


// Every activation maximises the window.
void Frm报销审批处理::activated()
{
    maximiseWindow();
}

// The list is read at the first show only; later it changes through 审批刷新, the order buttons or an
// answer. The flag is set before the reading, so that a show arriving while an error message is up
// does not start it again.
void Frm报销审批处理::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (listLoaded_)
        return;
    listLoaded_ = true;
    platform::WaitCursor wait;
    需审批报销单列表();
    stack_->setCurrentWidget(Picture4);
}

// Catches nothing itself, so it has to be called under errors_.run, as the constructor and
// editPhrases do.
void Frm报销审批处理::reloadPhrases()
{
    Combo1->clear();
    for (const documents::ApprovalPhrase& p : documents::ApprovalPhraseService(s_.db(), s_.user).phrases())
        Combo1->addItem(p.text);
}

// The phrases are read again however the editor was closed, since they may have been changed in
// it.
void Frm报销审批处理::editPhrases()
{
    errors_.run([&] {
        documents::frm常用审批用语设置 editor(s_, this);
        platform::showAndWait(&editor);
        reloadPhrases();
    });
}

// Reads the steps in the chosen order and builds the grid from them, so that row i + 1 shows
// steps_[i]. Rows hidden after an answer are gone with this, as the grid starts again from its
// heading.
void Frm报销审批处理::需审批报销单列表()
{
    try {
        // When the call throws, the assignment does not happen and steps_ would still hold the
        // former list beside an emptied grid; that is why the handler clears both.
        steps_ = service_.pending(byDate_->isChecked() ? ListOrder::ByClaimDate : ListOrder::ByDepartment);
    } catch (const platform::AppError& e) {
        // The grid and the steps stay together: both empty.
        steps_.clear();
        MSFlexGrid2->setRows(1);
        count_->setText(u"需要您审批的报销单有 0 份"_s);
        errors_.as({platform::ErrorForm::Piped, platform::programTitle()}).show(e);
        return;
    }
    // Painting is held back until the rows are in and the columns widened, so that the list
    // appears once and not row by row.
    MSFlexGrid2->setRedraw(false);
    MSFlexGrid2->setRows(1);
    for (int i = 0; i < steps_.size(); ++i) {
        const PendingStep& p = steps_[i];
        // The thirteen cells follow ApprovalListCol: 审批 is the text in the 操作 column that opens
        // the claim, and the step number goes to the hidden last column.
        MSFlexGrid2->addItem(QStringList{QString::number(i + 1), p.number, p.deptName,
                                         platform::rt::format(p.submittedAt, platform::rt::forms::generalDate),
                                         p.claimant, p.category, p.type, p.claimKind, p.payment, p.summary,
                                         approvalListAmount(p), u"审批"_s, QString::number(p.stepNo)}
                                 .join(u'\t'));
    }
    showApprovalListNumbersWhole(MSFlexGrid2);
    MSFlexGrid2->setRedraw(true);
    count_->setText(u"需要您审批的报销单有 %1 份"_s.arg(MSFlexGrid2->rows() - 1));
    Picture4->setEnabled(true);
}

// With the heading alone there is nothing to open. A click outside the 操作 column only puts the
// query panel away.
void Frm报销审批处理::pendingClicked(int row, int col)
{
    if (MSFlexGrid2->rows() <= 1)
        return;
    if (col == column(ApprovalListCol::Action)) {
        openPendingRow(row);
        return;
    }
    query_->hide();
}

// Row 0 is the heading, so row 3 opens steps_[2]; a row outside the list is ignored. The step goes
// along with the claim's ID because the answer is given to the step.
void Frm报销审批处理::openPendingRow(int row)
{
    if (row < 1 || row > steps_.size())
        return;
    打开报销单(steps_[row - 1].claimId, false, steps_[row - 1]);
}

// Serves both the pending list, with a step, and the answered claims, read-only and without one.
// The sheet is read before anything is shown, so if that fails the error is reported and the page
// in front stays.
void Frm报销审批处理::打开报销单(qint64 claimId, bool readOnly, const std::optional<PendingStep>& step)
{
    platform::WaitCursor wait;
    Text5->clear();
    Picture2->hide();
    Picture5->hide();
    errors_.run([&] {
        const ClaimSheet sheet = service_.sheet(claimId);
        sheet_->showClaim(sheet);
        // This decides whether the claim can be answered: without a step, openOpinionPanel, 审批同意
        // and 审批不同意 return at once. Hiding the link and disabling the buttons below only makes the
        // same visible.
        opened_ = readOnly ? std::nullopt : step;
        审批情况显示(claimId);
        sheet_->setAnswerLinkVisible(!readOnly);
        // Also gives the buttons back after 审批同意, which disables them and does not enable them
        // again itself.
        for (QPushButton* b : {Command2, Command3, Command4})
            b->setEnabled(!readOnly);
        stack_->setCurrentWidget(sheetPage_);
        query_->hide();
        // The keys go to the sheet now shown, never to the answer panel's
        // buttons hidden with it.
        if (!platform::focusWhereWorkStarts(sheet_))
            platform::FocusInSight::focusFirstIn(sheet_);
    });
}

// Fills the history grid and puts the user's own opinion into Text5, so it has to run after the
// box was cleared for the new claim. The history is read before the grid is emptied. Errors go up
// to the caller, which reports them.
void Frm报销审批处理::审批情况显示(qint64 claimId)
{
    const QList<ClaimHistoryStep> history = service_.history(claimId);
    MSFlexGrid1->setRedraw(false);
    MSFlexGrid1->setRows(1);
    for (int i = 0; i < history.size(); ++i) {
        const ClaimHistoryStep& h = history[i];
        const int row = i + 1;
        // A step without a number leaves the hidden last cell empty, and an answer that is not an
        // agreement leaves the 同意 cell empty.
        MSFlexGrid1->addItem(QStringList{QString::number(row), h.deptName, h.shownApprover(),
                                         platform::rt::format(h.answeredAt, platform::rt::forms::slashDate),
                                         h.opinion, h.agreed ? u"√"_s : QString(),
                                         h.stepNo ? QString::number(*h.stepNo) : QString()}
                                 .join(u'\t'));
        if (row % 2 == 0)
            for (int c = column(ClaimHistoryCol::Department); c <= column(ClaimHistoryCol::Agreed); ++c)
                MSFlexGrid1->setCellBackColor(row, c, historyShade);
    }
    MSFlexGrid1->setRedraw(true);
    Text5->setPlainText(service_.ownOpinion(claimId));
}

// Does nothing without an opened step. The identity line comes from the service for the step's
// post; if that fails, the panel stays closed, so no opinion is asked for under a wrong or empty
// identity.
void Frm报销审批处理::openOpinionPanel()
{
    if (!opened_)
        return;
    if (!errors_.run([&] { identity_->setText(service_.identityLine(opened_->stepPost)); }))
        return;
    Picture5->hide();
    Picture2->show();
}

void Frm报销审批处理::backToList()
{
    Picture2->hide();
    Picture5->hide();
    stack_->setCurrentWidget(Picture4);
    Picture4->setEnabled(true);
    // The keys go back to the list, where the next claim is opened.
    platform::focusWhereWorkStarts(Picture4, true);
}

// Asks first, then answers the opened step. An empty opinion is filled with the default text here,
// whereas 审批不同意 insists on one.
void Frm报销审批处理::审批同意()
{
    if (!opened_)
        return;
    if (s_.messages().show(this, {u"确定通过审批吗？"_s, platform::Icon::Exclamation, platform::Buttons::YesNo,
                                  approvalTitle})
        != platform::Answer::Yes)
        return;
    // Keeps a second press from answering again while this one runs. The buttons stay disabled
    // until 打开报销单 sets them for the next claim.
    for (QPushButton* b : {Command2, Command3, Command4})
        b->setEnabled(false);
    if (platform::storedText(Text5).trimmed().isEmpty())
        Text5->setPlainText(approvalTexts::defaultOpinion);
    // A copy, because opened_ is emptied before hideAnsweredRow still needs the step's ID.
    const PendingStep step = *opened_;
    // A refusal: the window's error box, with nothing to press again; any
    // other failure: the answer may be given again.
    const platform::ErrorReport report =
        errors_
            .as(platform::ErrorLook(platform::ErrorForm::Piped, platform::programTitle())
                    .followedBy(u"\n请重新按[同意]或[确定]按钮"_s))
            .withLook<platform::RuleError>(errors_.look());
    report.run([&] {
        // If the service throws, the two lines after it are skipped: the step stays opened and its
        // row stays in the list, ready for another try.
        service_.approve(step, platform::storedText(Text5));
        opened_.reset();
        hideAnsweredRow(step.stepId);
    });
    // Outside the run, so the window goes back to the list after a failure too; the claim is then
    // opened again from its row.
    backToList();
}

// Removing the row would shift those below it against steps_, and a click would open the wrong
// claim; height 0 keeps the numbering.
void Frm报销审批处理::hideAnsweredRow(qint64 stepId)
{
    // The row stays, without height, until the list is built again.
    for (int i = 0; i < steps_.size(); ++i)
        if (steps_[i].stepId == stepId)
            MSFlexGrid2->setRowHeight(i + 1, 0);
    // The list's current row is one the user sees, so that Space or Enter
    // never opens the claim just answered: the next row shown, else the
    // one before it.
    const int current = MSFlexGrid2->row();
    // A current row that still has height, or none at all, is left as it is.
    if (current < 1 || MSFlexGrid2->rowHeight(current) > 0)
        return;
    // With four rows, row 2 hidden before and row 3 answered now, the search takes row 4; had row
    // 4 been hidden as well, it would go back past row 2 to row 1. If no row has height, shown
    // stays -1 and the current row is not moved.
    int shown = -1;
    for (int r = current + 1; r < MSFlexGrid2->rows() && shown < 0; ++r)
        if (MSFlexGrid2->rowHeight(r) > 0)
            shown = r;
    for (int r = current - 1; r >= 1 && shown < 0; --r)
        if (MSFlexGrid2->rowHeight(r) > 0)
            shown = r;
    if (shown > 0)
        MSFlexGrid2->setRow(shown);
}

// A rejection needs an opinion, so an empty or blank one stops here after the question, with the
// cursor put into the box and nothing sent.
void Frm报销审批处理::审批不同意()
{
    if (!opened_)
        return;
    if (s_.messages().show(this, {u"确定不通过审批吗？"_s, platform::Icon::Exclamation, platform::Buttons::YesNo,
                                  approvalTitle})
        != platform::Answer::Yes)
        return;
    if (platform::storedText(Text5).trimmed().isEmpty()) {
        s_.messages().info(this, approvalTexts::opinionRequired, approvalTitle);
        Text5->setFocus();
        return;
    }
    const PendingStep step = *opened_;
    // Unlike the approval, the way back to the list is inside the run: when the rejection fails,
    // the sheet stays with the opinion typed, and the buttons, not disabled here, can be pressed
    // again.
    errors_.run([&] {
        service_.reject(step, platform::storedText(Text5));
        opened_.reset();
        hideAnsweredRow(step.stepId);
        backToList();
    });
}

// Stores the opinion without answering the step: opened_ and the page stay as they are, so the
// claim can still be approved or rejected. It goes by the claim on the sheet, where ID 0 means
// that none was shown yet.
void Frm报销审批处理::保存审批意见()
{
    if (sheet_->claimId() == 0)
        return;
    if (platform::storedText(Text5).trimmed().isEmpty()) {
        s_.messages().info(this, approvalTexts::opinionRequired, approvalTitle);
        Text5->setFocus();
        return;
    }
    errors_.run([&] {
        service_.saveOpinion(sheet_->claimId(), platform::storedText(Text5));
        s_.messages().info(this, u"数据已保存！"_s, approvalTitle);
        // The last history row is updated in place instead of reading the history again; the test
        // keeps the heading from being overwritten when there are no steps. The cell gets the
        // trimmed text, the service the text as storedText gives it.
        if (MSFlexGrid1->rows() > 1)
            MSFlexGrid1->setTextMatrix(MSFlexGrid1->rows() - 1, column(ClaimHistoryCol::Opinion),
                                       platform::storedText(Text5).trimmed());
    });
}







} // namespace claims
