/*
 * Shows the budget adjustments that wait for the user's approval and takes the answers. The posts
 * from ServedPosts decide what ListPendingAdjustments loads into PendingAdjustments and, row for
 * row, into List1; List1_Click then shows one request with its lines and approvals. shownIndex_
 * ties display and actions together: chosen() turns it into the request that an answer or a saved
 * opinion goes to. An answer reloads the list, while a saved opinion keeps it and switches
 * MSFlexGrid2 to a second column layout, which stays until showApprovalRows puts the first one
 * back.
 */
#include "approvals/budget/frm预算调整单审批.h"

#include "approvals/budget/BudgetWindows.h"
#include "documents/phrases/ApprovalPhraseService.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <iterator>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

const QColor incomeColour(221, 230, 255);
const QColor expenseColour(255, 255, 255);
constexpr int centred = 4;

// Seven columns in the order of AdjustApprovalCol, the two bars at the end making the two empty
// ones. savedLayout has four; showApprovalRows tells the layouts apart by this count, so the two
// must never become equal.
const QString approvalsLayout =
    u"<序 |<审批人 |<日期                |<审批意见                                                           |审批结果||"_s;
const QString savedLayout = u"<序|<审批人|<审批意见                            |"_s;
// The columns of the adjustment's lines (MSFlexGrid1); the last, hidden,
// shows the line's ID.
enum class AdjustLineCol { Blank, Subject, SubjectName, Month, Original, Balance, Adjusted, Expense, Income, Id };
constexpr int column(AdjustLineCol c) { return int(c); }
// The columns of MSFlexGrid2 laid out as approvalsLayout; the two at the
// right are hidden, the last showing the step's number.
enum class AdjustApprovalCol { No, Approver, AnsweredAt, Opinion, Result, Blank, Step };
constexpr int column(AdjustApprovalCol c) { return int(c); }
// The columns of MSFlexGrid2 laid out as savedLayout; the last, hidden, shows
// the opinion's ID.
enum class AdjustSavedCol { No, Approver, Opinion, Id };
constexpr int column(AdjustSavedCol c) { return int(c); }

// The page's design height (twips) to the frames' bottom with its margin,
// and what the lines grid and the opinion's boxes give up of theirs on a
// lower page.
constexpr int adjustmentPageBottom = 8880;
// Together with answerBoxesGive this lets the page shrink by 3000 twips, from 8880 to 5880, before
// it has to scroll.
constexpr int linesGridGives = 1500;
constexpr int answerBoxesGive = 1500;

QPushButton* adjustmentButton(const QString& caption, const QString& name, QWidget* parent)
{
    return platform::named(new QPushButton(caption, parent), name);
}

// Puts the caption at the left and the box 1320 twips further on, with the label 40 lower to meet
// the box's text. A field thus takes 1320 plus its width: the one at 2900 with width 1400 ends at
// 5620, just before its neighbour at 5680. Check this sum when a width or a place changes.
QLineEdit* headerBox(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* label = new QLabel(caption, parent);
    platform::placeTwips(label, left, top + 40, 1300, 240);
    auto* edit = platform::namedControl<QLineEdit>(parent, name);
    platform::placeTwips(edit, left + 1320, top, width, 300);
    return edit;
}

// Goes by cols(), so the grid must have its format string first; a new format string can also
// bring alignments of its own. For that reason showApprovalRows calls this again after it changes
// the layout.
void centreColumns(platform::FlexGrid* grid)
{
    for (int c = 0; c < grid->cols(); ++c) {
        grid->setColAlignment(c, centred);
        grid->setFixedAlignment(c, centred);
    }
}

} // namespace

QString adjustmentLineAmount(const QVariant& value)
{
    return value.isNull() ? u"0.00"_s : platform::rt::format(value, u"#.00"_s);
}

// Since a null amount also gives 0.00, an empty amount box means that no request was loaded into
// it, not that the amount is missing.
QString adjustmentHeaderAmount(const QVariant& value)
{
    return value.isNull() ? u"0.00"_s : platform::rt::format(value, u"0.00"_s);
}

frm预算调整单审批::frm预算调整单审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(session.db(), session.clock(), session.user)
{
    setObjectName(u"frm预算调整单审批"_s);
    setWindowTitle(u"预算调整单审批"_s);
    platform::placeTwips(this, 0, 0, 14400, 9600);

    auto* listLabel = platform::named(new QLabel(u"需要您审批的预算调整"_s, this), u"Label1(0)"_s);
    platform::placeTwips(listLabel, 120, 120, 2400, 240);
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);

    Frame1 = platform::named(new QGroupBox(u"预算调整单"_s, this), u"Frame1"_s);
    Label1_13 = platform::named(new QLabel(Frame1), u"Label1(13)"_s);
    platform::placeTwips(Label1_13, 120, 260, 2400, 280);
    // A label paints no background of its own by default; without this the Window colour set below
    // would not be seen.
    Label1_13->setAutoFillBackground(true);
    QPalette highlight = Label1_13->palette();
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    highlight.setColor(QPalette::WindowText, Qt::white);
    Label1_13->setPalette(highlight);
    labXH = platform::named(new QLabel(Frame1), u"labXH"_s);
    platform::placeTwips(labXH, 2640, 260, 800, 280);
    txtTZD_Number = headerBox(Frame1, u"txtTZD_Number"_s, u"预算调整单编号"_s, 120, 600, 2200);
    Text4 = headerBox(Frame1, u"Text4"_s, u"调整类型"_s, 3720, 600, 1800);
    txtZDR = headerBox(Frame1, u"txtZDR"_s, u"制单人"_s, 7000, 600, 2000);
    txtTZD_SY = headerBox(Frame1, u"txtTZD_SY"_s, u"调整事由"_s, 120, 960, 5400);
    txtZT = headerBox(Frame1, u"txtZT"_s, u"提交审批日期"_s, 7000, 960, 2000);
    txtHJ_0 = headerBox(Frame1, u"txtHJ(0)"_s, u"支出增减额合计"_s, 120, 1320, 1400);
    txtHJ_1 = headerBox(Frame1, u"txtHJ(1)"_s, u"收入增减额合计"_s, 2900, 1320, 1400);
    Text3 = headerBox(Frame1, u"Text3"_s, u"调整后年度利润"_s, 5680, 1320, 1400);
    Text2 = headerBox(Frame1, u"Text2"_s, u"利润变动额"_s, 8460, 1320, 1400);
    auto* linesLabel = new QLabel(u"调整方案"_s, Frame1);
    platform::placeTwips(linesLabel, 120, 1720, 1200, 240);
    auto* income = platform::named(new QLabel(u"此颜色的行表示收入项"_s, Frame1), u"Label2(0)"_s);
    auto* expense = platform::named(new QLabel(u"此颜色的行表示支出项"_s, Frame1), u"Label2(2)"_s);
    platform::placeTwips(income, 5000, 1700, 2200, 260);
    platform::placeTwips(expense, 7400, 1700, 2200, 260);
    // The legend uses the same two constants as showLines, so a change of colour reaches the
    // legend and the rows together.
    for (auto [label, colour] : {std::pair{income, incomeColour}, std::pair{expense, expenseColour}}) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, colour);
        label->setPalette(p);
    }
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(Frame1, u"MSFlexGrid1"_s);
    MSFlexGrid1->setFormatString(
        u"|<科目代码      |<科目名称                |<月  份|>原预算额|>当月累计余额|>调整预算额|>支出增减额|>收入增减额|"_s);
    MSFlexGrid1->setRows(1);

    Frame2 = platform::named(new QGroupBox(u"请您审批"_s, this), u"Frame2"_s);
    auto* phraseLabel = new QLabel(u"常用审批用语"_s, Frame2);
    platform::placeTwips(phraseLabel, 120, 300, 1300, 240);
    Combo1 = platform::namedControl<QComboBox>(Frame2, u"Combo1"_s);
    platform::placeTwips(Combo1, 1440, 260, 3800, 300);
    auto* opinionLabel = new QLabel(u"您的审批意见"_s, Frame2);
    platform::placeTwips(opinionLabel, 120, 640, 1300, 240);
    Text1 = platform::namedControl<QPlainTextEdit>(Frame2, u"Text1"_s);
    // Ties the length of the opinion to the column 审批记录 of 预算调整审批. The form reads the box through
    // storedText wherever it checks or sends the opinion, so the checks and the service see the
    // same text.
    platform::limitToColumn(Text1, u"预算调整审批"_s, u"审批记录"_s);
    Command3 = adjustmentButton(u"调阅已审批过的预算调整"_s, u"Command3"_s, Frame2);
    Command6 = adjustmentButton(u"保存审批意见"_s, u"Command6"_s, Frame2);
    Command1 = adjustmentButton(u"同意"_s, u"Command1"_s, Frame2);
    Command2 = adjustmentButton(u"不同意"_s, u"Command2"_s, Frame2);
    auto* othersLabel = new QLabel(u"其他审批人审批情况"_s, Frame2);
    platform::placeTwips(othersLabel, 5400, 300, 2400, 240);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Frame2, u"MSFlexGrid2"_s);
    MSFlexGrid2->setFormatString(approvalsLayout);
    MSFlexGrid2->setRows(1);
    // An opinion wraps in its column, each row as high as its lines.
    MSFlexGrid2->setRowsFollow({column(AdjustApprovalCol::Opinion)});

    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s},
                                         {s_.user.CurrentDeptName + u' '},
                                         {u"岗位"_s},
                                         {s_.user.CurrentPostName + u' '},
                                         {u"预算调整单审批"_s, platform::StatusPanel::Text, {}, 0, true},
                                         {{}, platform::StatusPanel::Date},
                                         {{}, platform::StatusPanel::Time}},
                                        s_.clock());
    platform::dockAtBottom(StatusBar1);

    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    // The signal activated is sent for the user's own choice only. Setting the index to -1 in
    // code, as the constructor and Combo1_Click do, therefore adds no phrase.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    // Form_Load
    shell::CenterFormInMdi(this);
    centreColumns(MSFlexGrid1);
    MSFlexGrid1->setColWidth(column(AdjustLineCol::Id), 0);
    centreColumns(MSFlexGrid2);
    MSFlexGrid2->setColWidth(column(AdjustApprovalCol::Blank), 0);
    MSFlexGrid2->setColWidth(column(AdjustApprovalCol::Step), 0);
    MSFlexGrid2->setGivingWay(column(AdjustApprovalCol::Opinion), 1200);
    // The posts have to be known before ListPendingAdjustments asks for the requests that wait for
    // them. Each loading step has its own errors_.run, so a failure here is reported and the
    // window still opens.
    errors_.run([&] {
        s_.db().reopen();
        ApproverPostList = service_.ServedPosts();
    });
    ListPendingAdjustments();
    PrepareHeaderFields(2);
    errors_.run([&] {
        Combo1->clear();
        for (const documents::ApprovalPhrase& p : documents::ApprovalPhraseService(s_.db(), s_.user).phrases())
            Combo1->addItem(p.text);
        Combo1->setCurrentIndex(-1);
    });
    // Laid out at fixed places: where the area is lower than the design,
    // the lines grid and the opinion's boxes give up height so that the
    // answers' buttons stay in view; only a window smaller still scrolls.
    fitPageToHeight(this, 14400, adjustmentPageBottom - linesGridGives - answerBoxesGive,
                    [this](int height, int seenWidth) { placeControls(height, seenWidth); });
    // The status bar stays along the window's bottom, off the scrolled page.
    StatusBar1->setParent(this);
    layout()->addWidget(StatusBar1);
    // Giving a widget another parent hides it, so it has to be shown again explicitly.
    StatusBar1->show();
}

// The list runs down the left side; the request's frame and the answer's
// frame below it share the height: where the page is lower than the design,
// the lines grid, then the opinion box and the approvals grid, give up what
// is lacking, and the buttons move up with the answer frame's bottom. Where
// less of the page's width is in sight than the answer frame needs beside
// the list, the answer frame runs from the page's left edge under a shorter
// list, so the opinion, the buttons and the other approvers' answers stand
// whole in sight.
void frm预算调整单审批::placeControls(int pageHeight, int seenWidth)
{
    // What is lacking is split in halves, and an odd twip falls to the lines grid. A page of 7080
    // lacks 1800, so the lines grid and the answer's boxes give 900 each; a lack of 1001 is split
    // into 501 and 500. The clamp at 3000 keeps either share within its 1500, and a page higher
    // than the design gives a lack of 0, so nothing grows.
    const int lack = std::clamp(adjustmentPageBottom - pageHeight, 0, linesGridGives + answerBoxesGive);
    const int fromAnswer = std::min(lack / 2, answerBoxesGive);
    const int fromLines = std::min(lack - fromAnswer, linesGridGives);
    const int fromBoxes = lack - fromLines;
    constexpr int answerLeft = 3060, answerWidth = 11200;
    // The answer frame fits beside the list from a seen width of 14260 twips, 3060 for its left
    // edge plus 11200. At 14000 it starts at 60 instead and ends at 11260.
    const bool beside = seenWidth >= answerLeft + answerWidth;
    const int answerTop = 4920 - fromLines;
    // Beside the frames the list runs down the page's height. Above the answer frame it ends 60
    // twips before it: at full height 4920 - 60 - 400 gives 4460, and 400 + 4460 is 4860.
    platform::placeTwips(List1, 60, 400, 2900, beside ? 8400 - lack : answerTop - 60 - 400);
    // The frame's height and answerTop lose the same fromLines, which keeps the gap of 60 between
    // the two frames at any page height.
    platform::placeTwips(Frame1, 3060, 60, 11200, 4800 - fromLines);
    platform::placeTwips(MSFlexGrid1, 120, 2000, 10960, 2700 - fromLines);
    platform::placeTwips(Frame2, beside ? answerLeft : 60, answerTop, answerWidth, 3900 - fromBoxes);
    platform::placeTwips(Text1, 120, 900, 5120, 2400 - fromBoxes);
    platform::placeTwips(MSFlexGrid2, 5400, 560, 5680, 3200 - fromBoxes);
    // The opinion box ends at 3300 in the frame at full height, and both figures drop by
    // fromBoxes, so the buttons always keep 120 twips below it.
    const int buttonsTop = 3420 - fromBoxes;
    platform::placeTwips(Command3, 120, buttonsTop, 2100, 315);
    platform::placeTwips(Command6, 2260, buttonsTop, 1300, 315);
    platform::placeTwips(Command1, 3600, buttonsTop, 800, 315);
    platform::placeTwips(Command2, 4440, buttonsTop, 800, 315);
}

// Gives the request on show, or null when shownIndex_ is -1 or past the end. The pointer leads
// into PendingAdjustments and is no longer valid once that list is reloaded, so callers must not
// hold it across refreshAfterAnswer.
const PendingAdjustment* frm预算调整单审批::chosen() const
{
    const int i = shownIndex_;
    return i >= 0 && i < PendingAdjustments.size() ? &PendingAdjustments[i] : nullptr;
}

// Loads the requests and shows the first one. List1 and PendingAdjustments must keep the same
// order, because a row number of the one serves as the index into the other. If the query fails,
// the error is reported and both stay empty, which the rest of the form treats like having nothing
// to approve.
void frm预算调整单审批::ListPendingAdjustments()
{
    platform::WaitCursor wait;
    {
        // Row changes during the refill must not reach List1_Click, which would look into a list
        // that is half built. The block ends with this scope, before a row is selected.
        const QSignalBlocker quiet(List1);
        List1->clear();
        PendingAdjustments.clear();
        errors_.run([&] { PendingAdjustments = service_.ListPendingAdjustments(ApproverPostList); });
        for (const PendingAdjustment& a : PendingAdjustments) {
            auto* item = new QListWidgetItem(a.itemText(), List1);
            item->setData(Qt::UserRole, a.ID);
        }
    }
    // The old index would point at a different request in the new list, or at none, so it is
    // dropped before anything is shown.
    shownIndex_ = -1;
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1_Click(0);
    }
}

// Mode 1 empties the fields and mode 2 makes them read-only; another value changes nothing.
// Read-only stops typing alone, so List1_Click can still fill the boxes with setText.
void frm预算调整单审批::PrepareHeaderFields(int mode)
{
    for (QLineEdit* e : {txtTZD_Number, txtTZD_SY, txtZDR, txtZT, txtHJ_0, txtHJ_1}) {
        if (mode == 1)
            e->clear();
        else if (mode == 2)
            e->setReadOnly(true);
    }
}

// Text2, Text3, Text4 and the two labels are not cleared here; refreshAfterAnswer does that itself
// when no request is left.
void frm预算调整单审批::ClearAdjustmentDisplay()
{
    for (QLineEdit* e : {txtTZD_Number, txtTZD_SY, txtHJ_0, txtHJ_1, txtZT, txtZDR})
        e->clear();
    Text1->clear();
    MSFlexGrid1->setRows(1);
}

// Makes the row the chosen request and shows it. The answer buttons go off first and come back
// only when the row names a request, so with row -1 there is nothing to press. The boxes are
// emptied before the query, so that a request that cannot be read does not leave the previous
// one's figures in them.
void frm预算调整单审批::List1_Click(int row)
{
    // The request shown is the one every answer and saved opinion acts on.
    shownIndex_ = row;
    MSFlexGrid2->setRows(1);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    const PendingAdjustment* a = chosen();
    if (!a) {
        s_.messages().info(this, u"没有可以审批的调整审批表!"_s);
        return;
    }
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    for (QLineEdit* e : {txtTZD_Number, Text4, txtTZD_SY, txtZDR, txtZT, txtHJ_0, txtHJ_1, Text3, Text2})
        e->clear();
    Text1->clear();
    platform::WaitCursor wait;
    try {
        const auto request = service_.Request(a->ID);
        // Without a stored request the header boxes stay empty, but the step, the lines and the
        // approvals are still loaded, as their keys come from the list's entry.
        if (request) {
            Label1_13->setText(request->预算计划编号);
            Text4->setText(request->类型);
            txtTZD_Number->setText(request->调整单编号);
            txtTZD_SY->setText(request->事由);
            txtZDR->setText(request->制单人);
            txtZT->setText(platform::rt::format(request->提交审批日期.date(), platform::rt::forms::shortDate));
            txtHJ_0->setText(adjustmentHeaderAmount(request->追加支出金额));
            txtHJ_1->setText(adjustmentHeaderAmount(request->追加收入金额));
            Text3->setText(adjustmentHeaderAmount(request->年度利润));
            Text2->setText(adjustmentHeaderAmount(request->年度利润变动额));
        }
        labXH->setText(QString::number(a->审批环节序号));
        showLines(a->调整单编号);
        showApprovalRows(a->ID);
    } catch (const platform::AppError& e) {
        // Both grids show again before the error.
        MSFlexGrid1->setVisible(true);
        MSFlexGrid2->setVisible(true);
        errors_.show(e);
    }
}

// Fills the lines of the adjustment with this number while the grid is hidden. It catches nothing:
// if the service throws, the grid stays hidden until the handler in List1_Click shows it again, so
// another caller would have to do the same.
void frm预算调整单审批::showLines(const QString& number)
{
    MSFlexGrid1->setVisible(false);
    MSFlexGrid1->setRows(1);
    for (const AdjustmentLine& line : service_.Lines(number)) {
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        MSFlexGrid1->setTextMatrix(r, column(AdjustLineCol::Subject), line.科目代码);
        MSFlexGrid1->setTextMatrix(r, column(AdjustLineCol::SubjectName), line.科目名称);
        MSFlexGrid1->setTextMatrix(r, column(AdjustLineCol::Month), line.月份);
        // The amounts stand in the order of the columns Original to Income, so index 0 goes to
        // column 4 and index 4 to column 8. The array and the enum can only be reordered together.
        const QVariant amounts[] = {line.原预算金额, line.累计预算余额, line.拟调整预算额, line.支出增减额,
                                    line.收入增减额};
        for (int i = 0; i < int(std::size(amounts)); ++i)
            MSFlexGrid1->setTextMatrix(r, column(AdjustLineCol::Original) + i, adjustmentLineAmount(amounts[i]));
        MSFlexGrid1->setTextMatrix(r, column(AdjustLineCol::Id), QString::number(line.id));
        const bool incomeLine = !line.支出项;
        for (int c = column(AdjustLineCol::Subject); c <= column(AdjustLineCol::Income); ++c) {
            MSFlexGrid1->setCellBackColor(r, c, incomeLine ? incomeColour : expenseColour);
            MSFlexGrid1->widenColumnTo(r, c);
        }
    }
    // Headings stay readable however narrow the figures are.
    for (int c = column(AdjustLineCol::Subject); c <= column(AdjustLineCol::Income); ++c)
        MSFlexGrid1->widenColumnTo(0, c);
    MSFlexGrid1->setVisible(true);
}

// Lists the approval steps of a request and, where needed, first brings the grid back from the
// layout of saved opinions. Like showLines it hides the grid while filling and leaves errors to
// List1_Click.
void frm预算调整单审批::showApprovalRows(qint64 requestId)
{
    // After ShowAdjustmentApprovals the grid has four columns instead of seven. All that was set
    // for single columns, such as alignment, hidden widths and the wrapping opinion, belongs to
    // the old layout and is set again here.
    if (MSFlexGrid2->cols() != column(AdjustApprovalCol::Step) + 1) {
        MSFlexGrid2->clear();
        MSFlexGrid2->setFormatString(approvalsLayout);
        centreColumns(MSFlexGrid2);
        MSFlexGrid2->setColWidth(column(AdjustApprovalCol::Blank), 0);
        MSFlexGrid2->setColWidth(column(AdjustApprovalCol::Step), 0);
        // The opinion gives way, so that 审批结果 stands in view beside it.
        MSFlexGrid2->setGivingWay(column(AdjustApprovalCol::Opinion), 1200);
        MSFlexGrid2->setRowsFollow({column(AdjustApprovalCol::Opinion)});
    }
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setVisible(false);
    for (const AdjustmentApproval& a : service_.Approvals(requestId)) {
        const int r = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(r + 1);
        MSFlexGrid2->setRow(r);
        const QString opinion = a.审批记录;
        // The answer's date decides whether a step has been answered, because a 是否通过 of false
        // alone fits both a refusal and a step still open. False with a date gives 不同意; false
        // without one leaves the result blank.
        const bool answered = a.审核日期.isValid();
        MSFlexGrid2->setTextMatrix(r, column(AdjustApprovalCol::No), QString::number(r));
        MSFlexGrid2->setTextMatrix(r, column(AdjustApprovalCol::Approver), a.姓名);
        MSFlexGrid2->setTextMatrix(
            r, column(AdjustApprovalCol::AnsweredAt),
            answered ? platform::rt::format(a.审核日期, platform::rt::forms::generalDate) : QString());
        MSFlexGrid2->setTextMatrix(r, column(AdjustApprovalCol::Opinion), opinion);
        // A pending row holding a stored opinion has no result yet; an
        // answered one shows its answer, with or without an opinion.
        MSFlexGrid2->setTextMatrix(r, column(AdjustApprovalCol::Result),
                                   a.是否通过 ? u"同意"_s
                                   : answered            ? u"不同意"_s
                                                         : QString());
        // Only the number, the approver and the date widen to their text. The opinion is left out
        // because it wraps and makes its row higher instead.
        for (int c = 0; c <= column(AdjustApprovalCol::AnsweredAt); ++c)
            MSFlexGrid2->widenColumnTo(r, c);
        MSFlexGrid2->setTextMatrix(r, column(AdjustApprovalCol::Step), QString::number(a.审批环节序号));
    }
    MSFlexGrid2->setVisible(true);
}

// Replaces the approvals in MSFlexGrid2 by the opinions stored for the chosen request, in the
// layout of four columns. The grid keeps this form until a row of List1 is shown again.
void frm预算调整单审批::ShowAdjustmentApprovals()
{
    const PendingAdjustment* a = chosen();
    if (!a)
        return;
    errors_.run([&] {
        MSFlexGrid2->clear();
        MSFlexGrid2->setFormatString(savedLayout);
        MSFlexGrid2->setRowsFollow({column(AdjustSavedCol::Opinion)});
        MSFlexGrid2->setRows(1);
        for (const AdjustmentApproval& row : service_.ApprovalRows(a->ID)) {
            const int r = MSFlexGrid2->rows();
            MSFlexGrid2->setRows(r + 1);
            MSFlexGrid2->setTextMatrix(r, column(AdjustSavedCol::No), QString::number(r));
            // These rows carry only department and post, so the name is looked up for each of
            // them; in showApprovalRows it comes with the row.
            MSFlexGrid2->setTextMatrix(r, column(AdjustSavedCol::Approver),
                                       service_.PostHolderName(row.部门代号, row.岗位代号));
            MSFlexGrid2->setTextMatrix(r, column(AdjustSavedCol::Opinion), row.审批记录);
            MSFlexGrid2->setTextMatrix(r, column(AdjustSavedCol::Id), QString::number(row.ID));
        }
        shell::AutoFitGridColumns(*MSFlexGrid2);
        // Must come after AutoFitGridColumns, which sets column widths and could bring the hidden
        // ID back into sight.
        MSFlexGrid2->setColWidth(column(AdjustSavedCol::Id), 0);
        MSFlexGrid2->setGivingWay(column(AdjustSavedCol::Opinion), 1200);
    });
}

// Adds the phrase to the end of the opinion, with nothing between, and keeps what was typed
// before. An index below 0 stands for no phrase.
void frm预算调整单审批::Combo1_Click(int index)
{
    if (index < 0)
        return;
    Text1->setPlainText(platform::storedText(Text1) + Combo1->itemText(index));
    // Ready for the next phrase, the same one included.
    Combo1->setCurrentIndex(-1);
}

void frm预算调整单审批::Command1_Click()
{
    answer(true);
}

void frm预算调整单审批::Command2_Click()
{
    answer(false);
}

// Carries out both answers. A refusal needs an opinion, while an approval may come without one.
// After the user's yes the service writes the answer. The list is then reloaded on success and
// also on a RuleError, since in both cases the request on show may no longer be waiting; after
// another error it stays as it is.
void frm预算调整单审批::answer(bool agree)
{
    const PendingAdjustment* a = chosen();
    if (!a) {
        s_.messages().info(this, u"请选择预算调整审批单!"_s);
        return;
    }
    if (!agree && platform::storedText(Text1).isEmpty()) {
        s_.messages().info(this, u"您的审批意见不能为空!"_s);
        return;
    }
    const platform::Message confirm{agree ? u"确定要通过审批吗?"_s : u"确定要不通过审批吗?"_s,
                                    platform::Icon::Question, platform::Buttons::YesNo, u"提示框"_s};
    if (s_.messages().show(this, confirm) != platform::Answer::Yes)
        return;
    // Filled in only after the confirmation, so that a No leaves the box empty. The text is then
    // sent as the opinion, just as if it had been typed.
    if (agree && platform::storedText(Text1).isEmpty())
        Text1->setPlainText(u"同意"_s);
    // Keeps a second click from sending a second answer during the write. List1_Click switches the
    // buttons on again for the next request; after an error that does not reload the list they
    // stay off until a row is chosen.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    // Taken as a copy because the pointer leads into PendingAdjustments, which the reload after
    // the answer clears and fills anew.
    const PendingAdjustment row = *a;
    try {
        s_.db().reopen();
        if (agree)
            service_.Agree(row, platform::storedText(Text1));
        else
            service_.Disagree(row, platform::storedText(Text1));
    } catch (const platform::RuleError& e) {
        // Answered meanwhile by the holder or a delegate: nothing was written;
        // show the list as it is now.
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle(),
                                       platform::Icon::Information))
            .show(e);
        refreshAfterAnswer();
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    refreshAfterAnswer();
    s_.messages().info(this, u"审批结束!"_s);
}

// While requests remain, ListPendingAdjustments has already shown the first of them and nothing
// more is needed. With an empty list it never calls List1_Click, so the answered request would
// stay on the page and the clearing has to be done here.
void frm预算调整单审批::refreshAfterAnswer()
{
    ListPendingAdjustments();
    if (List1->count() == 0) {
        MSFlexGrid2->setRows(1);
        ClearAdjustmentDisplay();
        // Nothing waits any more: no figure of the request just answered
        // stays on show (its plan, type, step and profit figures).
        for (QLineEdit* e : {Text2, Text3, Text4})
            e->clear();
        Label1_13->clear();
        labXH->clear();
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    }
}

// Stores the opinion without answering the step: the request stays in the list, and the answer
// buttons are not touched. An empty opinion is turned away before the service is called.
void frm预算调整单审批::Command6_Click()
{
    const PendingAdjustment* a = chosen();
    if (List1->count() == 0 || !a) {
        s_.messages().info(this, u"没有可以审批的调整单!"_s);
        return;
    }
    if (platform::storedText(Text1).isEmpty()) {
        s_.messages().info(this, u"您的审批意见不能为空!"_s);
        return;
    }
    bool saved = false;
    // There are two ways to fail. A thrown error has already been reported by errors_.run, so the
    // method just ends; a false from SaveOpinion is no error and needs the message below.
    if (!errors_.run([&] { saved = service_.SaveOpinion(*a, platform::storedText(Text1)); }))
        return;
    if (!saved) {
        s_.messages().info(this, u"审批意见未能保存：该审批环节已经答复过了，请刷新后再处理！"_s);
        return;
    }
    ShowAdjustmentApprovals();
    s_.messages().info(this, u"审批意见已保存!"_s);
}

// The query window is fetched by its name, so this code needs nothing of its class. If none is
// returned, the click has no effect.
void frm预算调整单审批::Command3_Click()
{
    platform::ChildWindow* query = s_.windows().instance(u"frm预算调整单查询"_s, nullptr);
    if (!query)
        return;
    platform::showInFront(parentWidget(), query);
}

} // namespace approvals::budget
