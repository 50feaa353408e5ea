/*
 * Presents decided budget adjustment requests one at a time in read-only boxes and grids, and
 * sends their lines to the Excel export. The constructor builds the controls, fills the list
 * through service_ and opens the first request at once. Choosing an entry leads to List1_Click,
 * which reads the request by the ID kept on the entry, fills the header and the lines grid, then
 * calls ShowAdjustmentApprovals. shownId_ links those two steps and has to be set before the
 * second. Their reads run inside errors_, so a failed one ends the display early instead of
 * escaping the handler.
 */
#include "approvals/budget/frm预算调整单查询.h"

#include "approvals/budget/BudgetWindows.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "print/frmToExcel.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

// Columns are addressed by position, so the headings must stay in the order of QueryLineCol. Eight
// headings are followed by a trailing bar, which opens the ninth, untitled column that Number (8)
// uses. '<' aligns a column left and '>' right, as the amounts need.
const QString queryLinesLayout = u"<序|<科目代码|<科目名称|<月  份|>原预算额|>当月累计余额|>调整预算额|>增减额|"_s;
const QString queryApprovalsLayout = u"<序|<审批人|<审批意见                            |"_s;
// The columns of queryLinesLayout; the last, hidden, shows the adjustment's
// number.
enum class QueryLineCol { No, Subject, SubjectName, Month, Original, Balance, Adjusted, Change, Number };
// The grid takes plain ints and a scoped enum does not convert by itself. The result is a column
// index only while the enumerators count up from 0 without gaps.
constexpr int column(QueryLineCol c) { return int(c); }
// The columns of queryApprovalsLayout; the last, hidden, shows the opinion's ID.
enum class QueryApprovalCol { No, Approver, Opinion, Id };
constexpr int column(QueryApprovalCol c) { return int(c); }
// Serves as the whole caption until a request is shown, then as its ending after the department's
// name.
const QString fieldsCaption = u"预算调整单信息"_s;

// The page's design height (twips) to the approvals frame's bottom with its
// margin, and what the two grids give up of theirs on a lower page.
constexpr int queryPageBottom = 8960;
constexpr int queryGridsGive = 3000;

// Places a caption and its box as a pair and returns the box. With left 3100 and width 2000 the
// box runs from 4500 to 6500, leaving 200 twips before the next pair at 6700. The caption sits 40
// lower so that it lines up with the text in the box.
QLineEdit* queryBox(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* label = new QLabel(caption, parent);
    platform::placeTwips(label, left, top + 40, 1380, 240);
    auto* edit = platform::namedControl<QLineEdit>(parent, name);
    platform::placeTwips(edit, left + 1400, top, width, 300);
    return edit;
}

// Null is caught first so that an empty amount reads "0.00"; other values go through Money and
// come out as plain text.
QString storedAmount(const QVariant& value)
{
    return value.isNull() ? u"0.00"_s : platform::Money::fromValue(value).toPlainText();
}

} // namespace

// With 1000 originally budgeted, a balance of 300 and 900 proposed, the change is 300 + 900 - 1000
// = 200. A negative result is a cut.
platform::Money adjustmentChange(const QVariant& original, const QVariant& balance, const QVariant& proposed)
{
    return platform::Money::fromValue(balance) + platform::Money::fromValue(proposed)
           - platform::Money::fromValue(original);
}

// The controls have to exist before ListDecidedAdjustments runs, because it already loads the
// first request into them. List1, the two grids and Frame2 get no position here; placeControls
// supplies it.
frm预算调整单查询::frm预算调整单查询(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(session.db(), session.clock(), session.user)
{
    setObjectName(u"frm预算调整单查询"_s);
    setWindowTitle(u"预算调整单查询"_s);
    platform::placeTwips(this, 0, 0, 14400, 9600);

    auto* listLabel = platform::named(new QLabel(u"已经审批的预算调整单"_s, this), u"Label1(0)"_s);
    platform::placeTwips(listLabel, 120, 120, 2400, 240);
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);

    Label1_1 = platform::named(new QLabel(fieldsCaption, this), u"Label1(1)"_s);
    platform::placeTwips(Label1_1, 3100, 120, 6000, 240);
    labID = platform::named(new QLabel(this), u"labID"_s);
    labID->setVisible(false);   // the shown request's key, as the window shows it
    platform::placeTwips(labID, 9200, 120, 800, 240);
    cobYS_Number = queryBox(this, u"cobYS_Number"_s, u"预算计划编号"_s, 3100, 420, 2000);
    txtTZD_Number = queryBox(this, u"txtTZD_Number"_s, u"预算调整单编号"_s, 6700, 420, 2000);
    cobYS_LX = queryBox(this, u"cobYS_LX"_s, u"预算调整类型"_s, 10300, 420, 2000);
    cobTZ_KM = queryBox(this, u"cobTZ_KM"_s, u"拟调整科目"_s, 3100, 780, 2000);
    cobTZ_YF = queryBox(this, u"cobTZ_YF"_s, u"调整月份"_s, 6700, 780, 2000);
    txtZDR = queryBox(this, u"txtZDR"_s, u"制单人"_s, 10300, 780, 2000);
    txtTZD_SY = queryBox(this, u"txtTZD_SY"_s, u"调整事由"_s, 3100, 1140, 5600);
    txtZT = queryBox(this, u"txtZT"_s, u"状态"_s, 10300, 1140, 2000);
    txtTZD_BZ = queryBox(this, u"txtTZD_BZ"_s, u"备    注"_s, 3100, 1500, 5600);
    txtHJ = queryBox(this, u"txtHJ"_s, u"增减额合计"_s, 10300, 1500, 2000);

    auto* linesLabel = new QLabel(u"调整清单"_s, this);
    platform::placeTwips(linesLabel, 3100, 1900, 1200, 240);
    Command1 = platform::named(new QPushButton(u"输出至Excel"_s, this), u"Command1"_s);
    platform::placeTwips(Command1, 11000, 1860, 1400, 315);
    Command2 = platform::named(new QPushButton(u"打印"_s, this), u"Command2"_s);
    platform::placeTwips(Command2, 12450, 1860, 900, 315);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    MSFlexGrid1->setFormatString(queryLinesLayout);
    MSFlexGrid1->setRows(1);
    Frame2 = platform::named(new QGroupBox(u"已审批过的预算调整流转情况"_s, this), u"Frame2"_s);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Frame2, u"MSFlexGrid2"_s);
    MSFlexGrid2->setFormatString(queryApprovalsLayout);
    MSFlexGrid2->setRows(1);

    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s},
                                         {s_.user.CurrentDeptName + u' '},
                                         {u"岗位"_s},
                                         {s_.user.CurrentPostName + u' '},
                                         {u"预算调整单查询"_s, platform::StatusPanel::Text, {}, 0, true},
                                         {{}, platform::StatusPanel::Date},
                                         {{}, platform::StatusPanel::Time}},
                                        s_.clock());
    platform::dockAtBottom(StatusBar1);

    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Form_Load
    shell::CenterFormInMdi(this);
    ListDecidedAdjustments();
    // Mode 2 only locks the boxes against typing; setText still works on them, so later requests
    // can be shown.
    PrepareHeaderFields(2);
    // Laid out at fixed places: where the area is lower than the design,
    // the two grids give up height so that both stay in view; only a window
    // smaller still scrolls.
    fitPageToHeight(this, 14400, queryPageBottom - queryGridsGive,
                    [this](int height, int) { placeControls(height); });
    // The status bar stays along the window's bottom, off the scrolled page.
    StatusBar1->setParent(this);
    layout()->addWidget(StatusBar1);
    // Qt hides a widget when its parent changes, so the bar must be shown again explicitly.
    StatusBar1->show();
}

// The list runs down the left side, the lines grid and the approvals frame
// share the height on its right: where the page is lower than the design,
// each grid gives up half of what is lacking.
void frm预算调整单查询::placeControls(int pageHeight)
{
    // On a page of 7960 the lack is 1000. The lower bound keeps a taller page from stretching the
    // grids, and the upper one stops the shrinking at a page of 5960, the minimum height given to
    // fitPageToHeight.
    const int lack = std::clamp(queryPageBottom - pageHeight, 0, queryGridsGive);
    const int fromLines = lack / 2;
    // Takes the remainder rather than a second half, so an odd lack is still covered in full: 1001
    // splits into 500 and 501.
    const int fromApprovals = lack - fromLines;
    platform::placeTwips(List1, 60, 400, 2900, 8400 - lack);
    platform::placeTwips(MSFlexGrid1, 3100, 2200, 11200, 3500 - fromLines);
    // The frame moves up by what the lines grid gave up and shrinks by its own share. For a lack
    // of 1000 it starts at 5300 and is 2600 high, ending at 7900, within the page of 7960.
    platform::placeTwips(Frame2, 3100, 5800 - fromLines, 11200, 3100 - fromApprovals);
    platform::placeTwips(MSFlexGrid2, 90, 260, 11000, 2750 - fromApprovals);
}

// Mode 1 empties the header boxes and mode 2 makes them read-only; another value changes nothing.
// A new header box has to join this list, or it would keep the previous request's text and stay
// editable.
void frm预算调整单查询::PrepareHeaderFields(int mode)
{
    for (QLineEdit* e : {cobYS_Number, txtTZD_Number, cobYS_LX, cobTZ_KM, cobTZ_YF, txtTZD_SY, txtTZD_BZ, txtHJ,
                         txtZDR, txtZT}) {
        if (mode == 1)
            e->clear();
        else if (mode == 2)
            e->setReadOnly(true);
    }
}

void frm预算调整单查询::ListDecidedAdjustments()
{
    {
        // Clearing and refilling can change the current row, and List1_Click must not run on a
        // half-filled list. The block ends with this scope, before the first row is chosen below.
        const QSignalBlocker quiet(List1);
        List1->clear();
        errors_.run([&] {
            for (const DecidedAdjustment& r : service_.DecidedRequests()) {
                auto* item = new QListWidgetItem(r.itemText(), List1);
                // The request's key travels with the entry, so List1_Click does not depend on the
                // list's order or on the text shown.
                item->setData(Qt::UserRole, r.ID);
            }
        });
    }
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        // Called directly, so the first request is loaded whether or not the row change above
        // reaches the handler.
        List1_Click(0);
    }
}

void frm预算调整单查询::List1_Click(int row)
{
    // item() gives null for a row outside the list, -1 included, and the check below turns that
    // into a message.
    const QListWidgetItem* item = List1->item(row);
    if (List1->count() == 0 || !item) {
        s_.messages().info(this, u"没有可以查询的信息!"_s);
        return;
    }
    labID->clear();
    // Reset before the read, so that a request that cannot be found leaves no earlier ID behind as
    // the one shown.
    shownId_ = 0;
    PrepareHeaderFields(1);
    platform::WaitCursor wait;
    // Yields true once header and lines are complete, false when the request no longer exists, and
    // no value when something was thrown.
    const auto shown = errors_.value([&] {
        const auto request = service_.Request(item->data(Qt::UserRole).toLongLong());
        if (!request)
            return false;
        const qint64 id = request->ID;
        labID->setText(QString::number(id));
        shownId_ = id;
        cobYS_Number->setText(request->预算计划编号);
        cobYS_LX->setText(request->类型);
        cobTZ_KM->setText(request->拟调整科目代号);
        cobTZ_YF->setText(request->拟调整月份);
        txtTZD_Number->setText(request->调整单编号);
        txtTZD_SY->setText(request->事由);
        // The request's own maker, not whoever is looking at it.
        txtZDR->setText(request->制单人);
        // The status is followed by the last step's department in brackets, as in "已批准 (财务部)".
        txtZT->setText(request->状态 + u" ("_s + service_.LastStepDeptName(id) + u')');
        txtTZD_BZ->setText(request->备注);
        Label1_1->setText(service_.DeptName(request->部门代号) + u' ' + fieldsCaption);

        MSFlexGrid1->clear();
        MSFlexGrid1->setFormatString(queryLinesLayout);
        MSFlexGrid1->setRows(1);
        platform::Money total;
        for (const AdjustmentLine& line : service_.Lines(request->调整单编号)) {
            // Row 0 holds the headings, so the row count before growing is both the new row's
            // index and its running number: the first line gets 1.
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            const platform::Money change = adjustmentChange(line.原预算金额, line.累计预算余额, line.拟调整预算额);
            // Sums the Money values rather than the displayed texts; changes of 200 and -50 give a
            // total of 150.
            total += change;
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::No), QString::number(r));
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Subject), line.科目代码);
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::SubjectName),
                                       service_.AccountName(line.科目代码));
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Month), line.月份);
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Original), storedAmount(line.原预算金额));
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Balance), storedAmount(line.累计预算余额));
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Adjusted), storedAmount(line.拟调整预算额));
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Change), change.toPlainText());
            MSFlexGrid1->setTextMatrix(r, column(QueryLineCol::Number), line.调整单编号);
        }
        txtHJ->setText(total.toPlainText());
        shell::AutoFitGridColumns(*MSFlexGrid1);
        for (int c = column(QueryLineCol::Month); c <= column(QueryLineCol::Change); ++c)
            MSFlexGrid1->widenColumnTo(0, c);
        // The fixed widths come after the automatic fitting so that they have the last word; width
        // 0 is what hides the number column.
        MSFlexGrid1->setColWidth(column(QueryLineCol::Number), 0);
        MSFlexGrid1->setColWidth(column(QueryLineCol::Subject), 1200);
        MSFlexGrid1->setColWidth(column(QueryLineCol::SubjectName), 1200);
        return true;
    });
    // A missing request and a failed read both stop here, so approval rows are loaded only for a
    // fully shown request.
    if (!shown.value_or(false))
        return;
    ShowAdjustmentApprovals();
}

// Rebuilds the approvals grid for shownId_, which List1_Click sets beforehand. The approver's name
// is looked up from each row's department and post.
void frm预算调整单查询::ShowAdjustmentApprovals()
{
    errors_.run([&] {
        MSFlexGrid2->clear();
        MSFlexGrid2->setFormatString(queryApprovalsLayout);
        MSFlexGrid2->setRows(1);
        for (const AdjustmentApproval& a : service_.ApprovalRows(shownId_)) {
            const int r = MSFlexGrid2->rows();
            MSFlexGrid2->setRows(r + 1);
            MSFlexGrid2->setTextMatrix(r, column(QueryApprovalCol::No), QString::number(r));
            MSFlexGrid2->setTextMatrix(r, column(QueryApprovalCol::Approver),
                                       service_.PostHolderName(a.部门代号, a.岗位代号));
            MSFlexGrid2->setTextMatrix(r, column(QueryApprovalCol::Opinion), a.审批记录);
            MSFlexGrid2->setTextMatrix(r, column(QueryApprovalCol::Id), QString::number(a.ID));
        }
        shell::AutoFitGridColumns(*MSFlexGrid2);
        for (int c = 0; c <= column(QueryApprovalCol::Opinion); ++c)
            MSFlexGrid2->widenColumnTo(0, c);
        MSFlexGrid2->setColWidth(column(QueryApprovalCol::Id), 0);
    });
}

// Composes the export's texts from the boxes on screen, so they describe the same request as the
// grid handed over with them. Config gets its data before the export window is shown.
void frm预算调整单查询::Command1_Click()
{
    const QString sheet = u"调整类型："_s + cobYS_LX->text() + u" 调整科目："_s + cobTZ_KM->text() + u" 调整月份："_s
                          + cobTZ_YF->text();
    const QString title =
        u"制单人："_s + txtZDR->text() + u" 状态："_s + txtZT->text() + u" 事由："_s + txtTZD_SY->text();
    print::frmToExcel& w = print::frmToExcel::instance(s_, this);
    w.Config(*MSFlexGrid1, sheet, title);
    w.show();
}

} // namespace approvals::budget
