/*
 * Lets the user look up a department's budget plans by year, read one plan's lines in a grid and
 * compare that plan with another. Picking a department, or pressing Enter in the second year box,
 * fills List1; choosing a row there sets SelectedPlanNo and loads the plan's lines. A comparison
 * needs that SelectedPlanNo first, takes the other plan from List2 in the panel Picture1, and puts
 * its rows into the same grid through ShowPlanLines. Export and print therefore work on whatever
 * the grid holds at that moment. The calls to service_ run inside errors_.run, which reports what
 * they throw.
 */
#include "approvals/budget/frm预算计划查询.h"

#include "approvals/budget/frm预算计划审批.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "print/GridPrint.h"
#include "print/frmToExcel.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

const QString queryTitle = u"系统提示"_s;
const QColor planNoColour(255, 100, 100);
const QColor noteText(255, 60, 80);
const QColor noteBack(100, 255, 255);
// The columns of the plan lines (MSFlexGrid1): twelve months from January,
// then the note, the line's control and a blank column, hidden.
enum class QueryPlanCol {
    // Setting December to January + 11 reserves the months between, so January is 5, December 16,
    // Note 17, Control 18 and Blank 19. A month's column is January plus its index counted from
    // zero.
    No, PlanNo, Subject, SubjectName, Annual, January, December = January + 11, Note, Control, Blank
};
constexpr int column(QueryPlanCol c) { return int(c); }
constexpr int firstYearBox = 0;
constexpr int lastYearBox = 1;

// The runtime's error for a text that is no number.
constexpr int typeMismatch = 13;

QPushButton* queryButton(const QString& caption, const QString& name, QWidget* parent)
{
    return platform::named(new QPushButton(caption, parent), name);
}

QLabel* queryLabel(const QString& caption, int index, QWidget* parent)
{
    return platform::named(new QLabel(caption, parent), u"Label1(%1)"_s.arg(index));
}

// Blanks around the year are trimmed and a text that is no number throws, so callers must stand
// inside errors_.run. The length check in Text1_KeyPress lets four letters such as "abcd" pass;
// they are stopped here.
int wholeYear(const QString& text)
{
    const QString t = platform::rt::trimBlanks(text);
    if (!platform::rt::isNumeric(t))
        throw platform::AppError(typeMismatch, u"类型不匹配"_s);
    return int(platform::rt::toWhole(platform::rt::val(t)));
}

} // namespace

frm预算计划查询::frm预算计划查询(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, queryTitle)),
      service_(session.db(), session.clock(), session.user)
{
    setObjectName(u"frm预算计划查询"_s);
    setWindowTitle(u"预算计划查询"_s);
    platform::placeTwips(this, 0, 0, 12825, 8400);

    Combo1 = platform::namedControl<QComboBox>(this, u"Combo1"_s);
    Combo1->setEditable(true);
    platform::chooseOnly(Combo1);
    Combo1->setMinimumWidth(platform::twipsToPixels(this, 2400));
    for (int i = 0; i < 2; ++i) {
        auto* box = platform::named(new QLineEdit(this), u"Text1(%1)"_s.arg(i));
        box->setMaximumWidth(platform::twipsToPixels(this, 900));
        // The form receives the key events of both boxes. eventFilter knows a box by its position
        // in Text1, so the order of appending must agree with firstYearBox and lastYearBox.
        box->installEventFilter(this);
        Text1 << box;
    }
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    List1->setMaximumWidth(platform::twipsToPixels(this, 3600));
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    // Each heading between bars is one column, in the order of QueryPlanCol; the bar at the end
    // makes the empty last column. A heading added or moved here needs the same change in the
    // enum.
    MSFlexGrid1->setFormatString(u"<序|<计划编号|<科目代码|<科目名称|>年度预算|>一月  |>二月  |>三月  |>四月  |>五月  |"
                                 ">六月  |>七月  |>八月  |>九月  |>十月  |>十一月|>十二月|<备注|预算控制|"_s);
    MSFlexGrid1->setRows(2);
    Command1 = queryButton(u"比较"_s, u"Command1"_s, this);
    Command2 = queryButton(u"输出至Excel"_s, u"Command2"_s, this);
    Command3 = queryButton(u"打印"_s, u"Command3"_s, this);
    Command4 = queryButton(u"退出"_s, u"Command4"_s, this);

    Picture1 = platform::namedControl<QFrame>(this, u"Picture1"_s);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setAutoFillBackground(true);
    auto* pickerLayout = new QVBoxLayout(Picture1);
    pickerLayout->addWidget(queryLabel(u"选择对比预算计划"_s, 3, Picture1));
    List2 = platform::namedControl<QListWidget>(Picture1, u"List2"_s);
    pickerLayout->addWidget(List2);
    auto* pickerButtons = new QHBoxLayout;
    Command5 = queryButton(u"确定"_s, u"Command5"_s, Picture1);
    Command6 = queryButton(u"取消"_s, u"Command6"_s, Picture1);
    pickerButtons->addStretch();
    pickerButtons->addWidget(Command5);
    pickerButtons->addWidget(Command6);
    pickerLayout->addLayout(pickerButtons);
    // The panel is in no layout of the form, so it keeps this fixed place and floats over the page
    // when shown.
    Picture1->setGeometry(platform::twipsToPixels(this, 4200), platform::twipsToPixels(this, 900),
                          platform::twipsToPixels(this, 3600), platform::twipsToPixels(this, 4200));
    Picture1->hide();

    auto* search = new QHBoxLayout;
    search->addWidget(queryLabel(u"部门"_s, 0, this));
    search->addWidget(Combo1);
    search->addSpacing(12);
    search->addWidget(queryLabel(u"年度范围"_s, 1, this));
    search->addWidget(queryLabel(u"从"_s, 4, this));
    search->addWidget(Text1[firstYearBox]);
    search->addWidget(queryLabel(u"至"_s, 5, this));
    search->addWidget(Text1[lastYearBox]);
    search->addStretch();
    search->addWidget(Command1);
    search->addWidget(Command2);
    search->addWidget(Command3);
    search->addWidget(Command4);
    auto* left = new QVBoxLayout;
    left->addWidget(queryLabel(u"计划列表"_s, 2, this));
    left->addWidget(List1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(MSFlexGrid1, 1);
    QWidget* status = platform::statusPanels(this, u"StatusBar1"_s,
                                             {{u"部门"_s},
                                              {s_.user.CurrentDeptName + u' '},
                                              {u"岗位"_s},
                                              {s_.user.CurrentPostName + u' '},
                                              {u"预算计划查询"_s, platform::StatusPanel::Text, {}, 0, true},
                                              {{}, platform::StatusPanel::Date},
                                              {{}, platform::StatusPanel::Time}},
                                             s_.clock());
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 0);
    all->addLayout(search);
    all->addLayout(body, 1);
    all->addWidget(status);

    // The signal activated comes only from a choice by the user, so the setCurrentIndex(-1) in
    // ListDepartments starts no search.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { close(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    // Form_Load
    shell::CenterFormInMdi(this);
    ListDepartments();
    SelectedPlanNo.clear();
    MSFlexGrid1->setColWidth(column(QueryPlanCol::Blank), 0);
}

void frm预算计划查询::ListDepartments()
{
    Combo1->clear();
    errors_.run([&] {
        Combo1->addItems(service_.PlanData().FillComboBoxFromSQL(u"职能部门new"_s, u"职能部门名称"_s, u"职能部门ID"_s, {}));
    });
    // Filling an empty combo box can make its first entry current, so the selection is taken away
    // afterwards. Standing outside errors_.run, this also happens when the query fails.
    Combo1->setCurrentIndex(-1);
}

// Turns the name shown in Combo1 into the code that the plan search takes. It catches nothing
// itself; both callers wrap it in errors_.run.
QString frm预算计划查询::deptCodeOf(const QString& name)
{
    return service_.PlanData().GetNumByName(u"职能部门new"_s, u"职能部门名称"_s, name, u"职能部门编号"_s);
}

// A picked department is searched at once over the current year and the next, without reading the
// year boxes: in 2030 the range is 2030 to 2031. Other ranges go through Text1_KeyPress.
void frm预算计划查询::Combo1_Click()
{
    QString code;
    errors_.run([&] { code = deptCodeOf(Combo1->currentText()); });
    const int year = s_.clock().today().year();
    ListDepartmentPlans(year, year + 1, code);
}

// Filters typing in the year boxes by the first character of the key's text. Codes 46 to 57, which
// are the full stop, the slash and the digits, and backspace go on to the box: "7" is 55 and is
// kept. Others, such as "a" with 97, go to Text1_KeyPress and are swallowed by returning true.
// Keys without text, such as the arrows, pass to the base class.
bool frm预算计划查询::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // A watched object that is no line edit casts to null, which Text1 does not hold, so the
        // index becomes -1 and the key is left alone.
        const int index = int(Text1.indexOf(qobject_cast<QLineEdit*>(watched)));
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab move the focus on; they type nothing into a year.
        const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (index >= 0 && !key->text().isEmpty() && !moves) {
            const int code = key->text().at(0).unicode();
            const bool kept = (code >= 46 && code <= 57) || code == shell::keycode::backspace;
            if (kept)
                return false;
            Text1_KeyPress(index, code);
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// Receives the keys that eventFilter held back. Enter in the second year box starts the search;
// the others, Enter in the first box included, only beep. Each failed check puts the focus on the
// box to be filled and ends the search.
void frm预算计划查询::Text1_KeyPress(int index, int key)
{
    if (key != shell::keycode::enter || index != lastYearBox) {
        QApplication::beep();
        return;
    }
    // The department is looked up by the text the box shows, typed or
    // picked: a name that is no department's searches with an empty code
    // and finds nothing.
    if (Combo1->currentText().isEmpty()) {
        s_.messages().info(this, u"请选择部门！"_s, queryTitle);
        Combo1->setFocus();
        return;
    }
    if (platform::rt::trimBlanks(Text1[firstYearBox]->text()).size() != 4) {
        s_.messages().info(this, u"请输入起始年份！"_s, queryTitle);
        Text1[firstYearBox]->setFocus();
        return;
    }
    if (platform::rt::trimBlanks(Text1[lastYearBox]->text()).size() != 4) {
        s_.messages().info(this, u"请输入结束年份！"_s, queryTitle);
        Text1[lastYearBox]->setFocus();
        return;
    }
    // The years and the department's code are worked out before ListDepartmentPlans is entered, so
    // an error in any of them leaves the present list as it is.
    errors_.run([&] {
        const int first = wholeYear(Text1[firstYearBox]->text());
        const int last = wholeYear(Text1[lastYearBox]->text());
        ListDepartmentPlans(first, last, deptCodeOf(Combo1->currentText()));
    });
}

// The item's text is the only link back to the plan: planNoOfItem later reads the number out of
// it, for both lists. A change to the text that itemText builds has to be matched there.
void frm预算计划查询::fillList(QListWidget* list, const QList<BudgetPlan>& plans)
{
    for (const BudgetPlan& p : plans)
        list->addItem(PendingPlan{p.计划编号, p.审核状态}.itemText());
}

// Replaces the contents of List1 only. SelectedPlanNo and the grid stay, so the plan shown last
// remains the one to be compared until another row is chosen.
void frm预算计划查询::ListDepartmentPlans(int firstYear, int lastYear, const QString& deptCode)
{
    platform::WaitCursor wait;
    // Without the block, clearing and filling the list could signal a row change and load a plan
    // that nobody chose.
    const QSignalBlocker quiet(List1);
    List1->clear();
    errors_.run([&] {
        const QList<BudgetPlan> plans = service_.PlanData().GetYSJHInfoByDepNumAndYear(firstYear, lastYear, deptCode);
        if (plans.isEmpty())
            s_.messages().info(this, u"数据库中不存在符合您所选择条件的数据！"_s, queryTitle);
        else
            fillList(List1, plans);
        List1->setCurrentRow(-1);
    });
}

// Offers the plans for comparison without any condition on department or year. No signal of List2
// is connected; its current row is read when Command5 is pressed.
void frm预算计划查询::ListComparablePlans()
{
    platform::WaitCursor wait;
    List2->clear();
    errors_.run([&] {
        const QList<BudgetPlan> plans = service_.PlanData().GetYSJH();
        if (plans.isEmpty())
            s_.messages().info(this, u"数据库中不存在数据！"_s, queryTitle);
        else
            fillList(List2, plans);
    });
}

void frm预算计划查询::List1_Click(int row)
{
    const QListWidgetItem* item = List1->item(row);
    // The item is null for a row outside the list, such as -1 for no selection; the plan chosen
    // before then stays.
    if (!item)
        return;
    SelectedPlanNo = planNoOfItem(item->text());
    ShowPlanLines();
}

// Rebuilds the grid from the given rows, or from the stored lines of SelectedPlanNo. A given list
// that is empty still counts as given, so a comparison without rows shows headings only and does
// not fall back to the selected plan.
void frm预算计划查询::ShowPlanLines(const std::optional<QList<BudgetPlanLine>>& given)
{
    platform::WaitCursor wait;
    // Row 0 holds the headings, so one row means no lines. As this comes before the query, a
    // failed load does not leave the previous plan's lines on show.
    MSFlexGrid1->setRows(1);
    errors_.run([&] {
        const QList<BudgetPlanLine> lines = given ? *given : service_.PlanData().GetYSXX(SelectedPlanNo);
        for (const BudgetPlanLine& line : lines) {
            // The count before growing is the index of the new row: with the headings alone it is
            // 1, so the first line lands in row 1 and is numbered 1.
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            MSFlexGrid1->setRow(r);
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::No), QString::number(r));
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::PlanNo), line.计划编号);
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::Subject), line.科目代码);
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::SubjectName), line.科目名称);
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::Annual), budgetAmount(line.年度预算总额));
            for (int m = 0; m < 12; ++m)
                MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::January) + m, budgetAmount(line.months[size_t(m)]));
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::Note), line.备注);
            MSFlexGrid1->setTextMatrix(r, column(QueryPlanCol::Control), line.预算控制);
            const bool noted = !MSFlexGrid1->textMatrix(r, column(QueryPlanCol::Note)).isEmpty();
            const bool annual = MSFlexGrid1->textMatrix(r, column(QueryPlanCol::Control)) == u"年度控制"_s;
            for (int c = 0; c <= column(QueryPlanCol::Note); ++c) {
                MSFlexGrid1->setCellFontBold(r, c,
                                             c == column(QueryPlanCol::PlanNo) || c == column(QueryPlanCol::Subject));
                MSFlexGrid1->widenColumnTo(r, c);
                if (c == column(QueryPlanCol::PlanNo))
                    MSFlexGrid1->setCellForeColor(r, c, planNoColour);
                // The note's colours begin at column 3, so the plan number in column 1 keeps its
                // own colour on a line with a note.
                if (noted && c >= column(QueryPlanCol::SubjectName)) {
                    MSFlexGrid1->setCellForeColor(r, c, noteText);
                    MSFlexGrid1->setCellBackColor(r, c, noteBack);
                }
                // Must follow widenColumnTo, which may widen the column for this cell. A width
                // belongs to the whole column, so one line under annual control hides the months
                // of the lines above it too.
                if (annual && c >= column(QueryPlanCol::January) && c <= column(QueryPlanCol::December))
                    MSFlexGrid1->setColWidth(c, 0);
            }
        }
    });
}

// The grid as shown (a plan's lines or a comparison) goes out through the
// shared export and print; the blank column at the right is left out.
void frm预算计划查询::Command2_Click()
{
    print::frmToExcel& w = print::frmToExcel::instance(s_, this);
    // The window comes from a shared accessor and may have been used for another grid, so it is
    // configured before it is shown.
    w.Config(*MSFlexGrid1, u"预算计划"_s, windowTitle());
    w.show();
}

void frm预算计划查询::Command3_Click()
{
    errors_.run([&] {
        print::PrintGrid(s_, *MSFlexGrid1, platform::ScaleMode::Twips, windowTitle(), QString(), false, 1);
    });
}

// raise lifts the panel above the widgets it overlaps. The list is read afresh at each opening, so
// an earlier choice in it does not carry over.
void frm预算计划查询::Command1_Click()
{
    Picture1->show();
    Picture1->raise();
    ListComparablePlans();
}

// The panel closes before the checks, so after either message the user has to open it again.
// SelectedPlanNo is not changed by a comparison, and the next one starts from the same plan.
void frm预算计划查询::Command5_Click()
{
    Picture1->hide();
    if (SelectedPlanNo.isEmpty()) {
        s_.messages().info(this, u"请选择预算计划！"_s, queryTitle);
        return;
    }
    const QListWidgetItem* other = List2->currentItem();
    if (!other) {
        s_.messages().info(this, u"请选择对比预算计划！"_s, queryTitle);
        return;
    }
    // ComparePlans runs before ShowPlanLines and the errors_.run inside it begin, so it needs this
    // outer one; if it fails, the grid keeps its rows.
    errors_.run([&] { ShowPlanLines(service_.ComparePlans(SelectedPlanNo, planNoOfItem(other->text()))); });
}

void frm预算计划查询::Command6_Click()
{
    Picture1->hide();
}

} // namespace approvals::budget
