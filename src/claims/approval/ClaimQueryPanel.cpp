/*
 * Lets an approver search claims in two scopes with one set of criteria. A search among pending
 * claims walks the rows of a grid handed in from outside, selects the first match and remembers
 * where to go on; it asks no service. A search among answered claims turns the ticked criteria
 * into a filter, has the service run it and fills a grid on a separate page. Both lists share one
 * column layout, so the free functions that build and fit such a grid stand beside the panel. The
 * window learns which list to show, and which claim to open, through optional callbacks.
 */
#include "claims/approval/ClaimQueryPanel.h"

#include "claims/approval/ClaimSheetPanel.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// Captions, widths and the fields of each added row are matched by position, so a new column has
// to go into all of them and into ApprovalListCol. The last column has no caption and width 0; it
// carries the claim id out of sight.
const QStringList approvalListHeaders{u"序"_s,     u"编号"_s,     u"报销部门"_s, u"报批日期"_s, u"报销人"_s,
                                      u"费用类别"_s, u"报销性质"_s, u"填报方式"_s, u"支付方式"_s, u"摘要"_s,
                                      u"报销金额"_s, u"操作"_s,     QString()};
const QColor answeredShade(191, 199, 253);
// Widths are in twips, one for each caption above.
const QList<int> approvalListWidths{450, 2000, 1400, 2000, 900, 1100, 1000, 1000, 1000, 2400, 1200, 700, 0};
// The summary keeps this width until the other columns leave too little room; only then is its
// limit lowered.
constexpr int summaryLeastTwips = 1200;

} // namespace

// Builds an empty list with just the caption row. The grid belongs to the parent given, and refits
// its columns by itself whenever it is resized; code that fills it must call the fit again, since
// new texts may need wider columns.
platform::FlexGrid* approvalListGrid(QWidget* parent, const QString& name)
{
    auto* g = new platform::FlexGrid(parent);
    g->setObjectName(name);
    g->setCols(int(approvalListHeaders.size()));
    g->setRows(1);
    for (int c = 0; c < approvalListHeaders.size(); ++c) {
        g->setTextMatrix(0, c, approvalListHeaders[c]);
        g->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    for (int c = 0; c < approvalListWidths.size(); ++c)
        g->setColWidth(c, approvalListWidths[c]);
    // The summary and the department give way, so that the amount and 操作
    // stand in view; a long summary or name shows whole in its tip.
    g->setGivingWay(column(ApprovalListCol::Summary), summaryLeastTwips);
    // A least width of 0 sets no floor for the department here; the fit below still reserves room
    // for its caption.
    g->setGivingWay(column(ApprovalListCol::Department), 0);
    QObject::connect(g, &platform::FlexGrid::resized, g, [g] { showApprovalListNumbersWhole(g); });
    return g;
}

// The columns stand at their design widths, 编号, 报批日期 and 报销金额
// widened to their texts; the summary and the department share what they
// leave. Where the summary would go below its least, the other columns give
// up the room their texts do not need first (the grid does so by itself),
// and the summary then gives way down to its caption, the department to its.
void showApprovalListNumbersWhole(platform::FlexGrid* grid)
{
    const int summary = column(ApprovalListCol::Summary);
    const int department = column(ApprovalListCol::Department);
    // Starting again from the design widths lets a column shrink back when a longer text from an
    // earlier fill is gone. The two yielding columns and the hidden id column are passed over.
    for (int c = 0; c < approvalListWidths.size(); ++c)
        if (c != summary && c != department && approvalListWidths[c] > 0 && grid->colWidth(c) != approvalListWidths[c])
            grid->setColWidth(c, approvalListWidths[c]);
    for (int r = 1; r < grid->rows(); ++r)
        for (const int col : {column(ApprovalListCol::Number), column(ApprovalListCol::SubmittedAt),
                              column(ApprovalListCol::Amount)})
            grid->widenColumnTo(r, col);
    // At its least, the others give up the room their texts leave.
    grid->setGivingWay(summary, summaryLeastTwips);
    // Everything but the summary is added up, and what the view has left becomes the summary's
    // least width, held between 0 and 1200. With room for 12000 twips and 11300 taken, the least
    // drops to 700; with 10000 taken it stays 1200; with 12500 taken it is 0.
    int others = 0;
    for (int c = 0; c < grid->cols(); ++c)
        if (c != summary && c != department)
            others += grid->colWidth(c);
    // The department's caption stays.
    others += grid->fittingWidth(0, department);
    // The view's width, less a scroll bar down the side that more rows may
    // bring, as the summary's share is worked out.
    const int room = qRound((grid->maximumViewportSize().width()
                             - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid->verticalScrollBar()))
                            * grid->twipsPerPixelX());
    // Still short, the summary gives way below its least, down to its caption.
    grid->setGivingWay(summary, std::clamp(room - others, 0, summaryLeastTwips));
}

// The pending grid is only borrowed: the panel reads its rows and moves its current cell. The page
// of answered claims is created under pageParent, so hiding this panel does not hide that page.
// The panel itself starts hidden.
ClaimQueryPanel::ClaimQueryPanel(shell::Session& session, ClaimApprovalService& service,
                                 platform::FlexGrid* pendingGrid, QWidget* pageParent, QWidget* parent)
    : QWidget(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(service), MSFlexGrid2(pendingGrid)
{
    setObjectName(u"Picture6"_s);
    // Goes on from the row after the last match. It is shown and enabled apart from the panel,
    // because a match hides the panel while the user may still want the next one.
    next_ = new platform::ActionLabel(u"下一份"_s, [this] { 审批件查询(searchPosition_); }, this);
    next_->setObjectName(u"Label1(62)"_s);
    next_->hide();
    next_->setEnabled(false);
    auto* title = new QLabel(u"报销单查询"_s, this);
    title->setObjectName(u"Label1(14)"_s);
    Check1 = new QCheckBox(u"报销部门"_s, this);
    Check1->setObjectName(u"Check1"_s);
    Check2 = new QCheckBox(u"报销人"_s, this);
    Check2->setObjectName(u"Check2"_s);
    Check4 = new QCheckBox(u"报销单编号"_s, this);
    Check4->setObjectName(u"Check4"_s);
    Check3 = new QCheckBox(u"日期范围"_s, this);
    Check3->setObjectName(u"Check3"_s);
    // The boxes pair with the ticks by index: 0 with Check1 (department), 1 with Check2
    // (claimant), 2 with Check4 (number).
    for (int i = 0; i < 3; ++i) {
        Text1.append(new QLineEdit(this));
        Text1.last()->setObjectName(u"Text1(%1)"_s.arg(i));
    }
    // The range starts as today to one month ahead; where the next month lacks that day, addMonths
    // takes its last day.
    const QDate today = s_.clock().today();
    fromDate_ = new QDateEdit(today, this);
    fromDate_->setObjectName(u"DTPicker1(0)"_s);
    toDate_ = new QDateEdit(today.addMonths(1), this);
    toDate_->setObjectName(u"DTPicker1(1)"_s);
    for (QDateEdit* d : {fromDate_, toDate_}) {
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    // The date criteria apply to answered claims only, and the pending scope is chosen at the
    // start.
    Check3->setEnabled(false);
    inPending_ = new QRadioButton(u"在审批件中查询"_s, this);
    inPending_->setObjectName(u"Option2(0)"_s);
    inPending_->setChecked(true);
    inAnswered_ = new QRadioButton(u"在已审批件中查询"_s, this);
    inAnswered_->setObjectName(u"Option2(1)"_s);
    auto* run = new platform::ActionLabel(u"查询"_s, [this] { runQuery(); }, this);
    run->setObjectName(u"Label1(61)"_s);
    auto* close = new platform::ActionLabel(u"取消"_s, [this] {
        hide();
        next_->hide();
    }, this);
    close->setObjectName(u"Label1(16)"_s);
    auto* g = new QGridLayout(this);
    g->addWidget(title, 0, 0);
    g->addWidget(Check1, 1, 0);
    g->addWidget(Text1[0], 1, 1);
    g->addWidget(Check2, 1, 2);
    g->addWidget(Text1[1], 1, 3);
    g->addWidget(Check4, 1, 4);
    g->addWidget(Text1[2], 1, 5);
    g->addWidget(Check3, 2, 0);
    g->addWidget(fromDate_, 2, 1);
    g->addWidget(new QLabel(u"至"_s, this), 2, 2);
    g->addWidget(toDate_, 2, 3);
    g->addWidget(inPending_, 3, 0, 1, 2);
    g->addWidget(inAnswered_, 3, 2, 1, 2);
    g->addWidget(run, 3, 4);
    g->addWidget(close, 3, 5);
    hide();
    // clicked fires for the button the user presses, after its state has changed; toggled would
    // run the handler for both buttons at each switch.
    for (QRadioButton* o : {inPending_, inAnswered_})
        connect(o, &QRadioButton::clicked, this, [this] { searchScopeChanged(); });
    buildAnsweredPage(pageParent);
}

// The next-match label stays disabled until a search has found something to go on from.
void ClaimQueryPanel::openPanel()
{
    show();
    next_->setVisible(inPending_->isChecked());
    next_->setEnabled(false);
}

void ClaimQueryPanel::buildAnsweredPage(QWidget* pageParent)
{
    Picture7 = new QWidget(pageParent);
    Picture7->setObjectName(u"Picture7"_s);
    answeredByDepartment_ = new QRadioButton(u"按部门排序（默认）"_s, Picture7);
    answeredByDepartment_->setObjectName(u"Option3(0)"_s);
    answeredByDepartment_->setChecked(true);
    answeredByDate_ = new QRadioButton(u"按报批日期排序"_s, Picture7);
    answeredByDate_->setObjectName(u"Option3(1)"_s);
    answeredCount_ = new QLabel(Picture7);
    answeredCount_->setObjectName(u"Label1(64)"_s);
    MSFlexGrid5 = approvalListGrid(Picture7, u"MSFlexGrid5"_s);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"已审批报销单列表"_s, Picture7));
    head->addWidget(answeredCount_);
    head->addStretch();
    head->addWidget(answeredByDepartment_);
    head->addWidget(answeredByDate_);
    auto* page = new QVBoxLayout(Picture7);
    page->addLayout(head);
    page->addWidget(MSFlexGrid5, 1);
    // Changing the order runs the whole query again, with the criteria as they stand in the panel
    // at that moment, rather than sorting the rows in the grid.
    for (QRadioButton* o : {answeredByDepartment_, answeredByDate_})
        connect(o, &QRadioButton::clicked, this, [this] { 已审批报销单列表(); });
    connect(MSFlexGrid5, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { answeredClicked(row, col, false); });
    connect(MSFlexGrid5, &platform::FlexGrid::doubleClicked, this, [this](int row, int col) { answeredClicked(row, col, true); });
}


// Going back to the pending scope starts the search over at row 1, the first below the captions. A
// ticked date range may stay ticked; the pending search does not read it.
void ClaimQueryPanel::searchScopeChanged()
{
    const bool answered = inAnswered_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Check3, fromDate_, toDate_})
        w->setEnabled(answered);
    next_->setVisible(!answered);
    if (!answered)
        searchPosition_ = 1;
}

void ClaimQueryPanel::runQuery()
{
    if (inAnswered_->isChecked()) {
        已审批报销单列表();
        return;
    }
    // The callback comes before the search, so that the match is selected in the list as the
    // callback leaves it.
    if (onShowPending)
        onShowPending();
    审批件查询(1);
}

// Looks from startRow down for the first row that meets all ticked criteria. Texts match as parts
// of the cell, case-sensitively, and a ticked criterion with an empty text matches every row,
// whereas the service refuses a blank one for answered claims.
void ClaimQueryPanel::审批件查询(int startRow)
{
    for (int row = startRow; row < MSFlexGrid2->rows(); ++row) {
        if (!Check1->isChecked() && !Check2->isChecked() && !Check4->isChecked()) {
            s_.messages().plain(this, u"请选择和输入查询条件"_s);
            next_->setEnabled(false);
            return;
        }
        const auto cell = [this, row](ApprovalListCol c) { return MSFlexGrid2->textMatrix(row, column(c)); };
        const bool match = (!Check1->isChecked() || cell(ApprovalListCol::Department).contains(Text1[0]->text()))
                           && (!Check2->isChecked() || cell(ApprovalListCol::Claimant).contains(Text1[1]->text()))
                           && (!Check4->isChecked() || cell(ApprovalListCol::Number).contains(Text1[2]->text()));
        if (match) {
            MSFlexGrid2->setRow(row);
            MSFlexGrid2->setCol(column(ApprovalListCol::Number));
            // After a match in row 4 the next search starts at row 5. After a match in the last
            // row the loop finds nothing to visit and the not-found message follows.
            searchPosition_ = row + 1;
            hide();
            next_->setEnabled(true);
            return;
        }
    }
    next_->hide();
    s_.messages().plain(this, u"未找到符合条件的报销单"_s);
}

void ClaimQueryPanel::已审批报销单列表()
{
    AnsweredFilter f;
    // An unticked criterion leaves its optional empty, which the service takes as no condition; a
    // ticked one is passed even when blank, so that the service can refuse it.
    if (Check1->isChecked())
        f.department = Text1[0]->text();
    if (Check2->isChecked())
        f.claimant = Text1[1]->text();
    if (Check4->isChecked())
        f.number = Text1[2]->text();
    if (Check3->isChecked()) {
        f.from = fromDate_->date();
        f.to = toDate_->date();
    }
    f.order = answeredByDate_->isChecked() ? ListOrder::ByClaimDate : ListOrder::ByDepartment;
    // A refusal of the criteria: its own words, and nothing is listed; any
    // other failure: the window's error box.
    const platform::ErrorReport report =
        errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
    // On failure the method stops before touching the grid, and answered_ keeps its former list
    // because the assignment is never reached. Rows and answered_ therefore still agree.
    if (!report.run([&] {
            platform::WaitCursor wait;
            answered_ = service_.answered(f);
        }))
        return;
    MSFlexGrid5->setRedraw(false);
    MSFlexGrid5->setRows(1);
    for (int i = 0; i < answered_.size(); ++i) {
        const AnsweredClaim& c = answered_[i];
        const int row = i + 1;
        // The cells follow the order of the captions, joined by tabs as addItem expects them.
        MSFlexGrid5->addItem(QStringList{QString::number(row), c.number, c.deptName,
                                         platform::rt::format(c.submittedAt, platform::rt::forms::generalDate),
                                         c.claimant, c.category, c.type, c.claimKind, c.payment, c.summary,
                                         approvalListAmount(c), u"查看"_s, QString::number(c.claimId)}
                                 .join(u'\t'));
        // Even rows are shaded from the number to the amount; the running number and the action
        // cell keep their plain background.
        if (row % 2 == 0)
            for (int col = column(ApprovalListCol::Number); col <= column(ApprovalListCol::Amount); ++col)
                MSFlexGrid5->setCellBackColor(row, col, answeredShade);
        MSFlexGrid5->setCellForeColor(row, column(ApprovalListCol::Action), Qt::blue);
    }
    // Fitted while redrawing is still off, so the rows appear with their final widths.
    showApprovalListNumbersWhole(MSFlexGrid5);
    MSFlexGrid5->setRedraw(true);
    answeredCount_->setText(u"找到 %1 份符合条件的报销单"_s.arg(answered_.size()));
    hide();
    if (onShowAnswered)
        onShowAnswered();
}

// Grid row n belongs to answered_[n - 1], so the rows must stay in the order they were filled; row
// 3 opens the claim at index 2. The caption row and rows past the list are ignored. A double click
// opens from any column, a plain activation only from the action column.
void ClaimQueryPanel::answeredClicked(int row, int col, bool open)
{
    if (MSFlexGrid5->rows() <= 1 || row < 1 || row > answered_.size())
        return;
    if (open || col == column(ApprovalListCol::Action))
        if (onOpenAnswered)
            onOpenAnswered(answered_[row - 1].claimId);
}

} // namespace claims
