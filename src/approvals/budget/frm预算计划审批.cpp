#include "approvals/budget/frm预算计划审批.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "print/GridPrint.h"
#include "print/frmToExcel.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

const QString boxTitle = u"系统提示"_s;
const QString planCaption = u"预算计划"_s;

const QColor accountColour(255, 100, 100);
const QColor computedText(255, 60, 80);
const QColor computedAnnual(100, 255, 255);
const QColor computedMonthly(208, 255, 248);

// The columns of the plan's lines (MSFlexGrid1): twelve months from January;
// the two at the right, hidden, hold the line's control and formula.
enum class PlanLineCol { No, Subject, SubjectName, Annual, January, December = January + 11, Note, Control, Formula };
constexpr int column(PlanLineCol c) { return int(c); }
// The columns of the plan's approvals (MSFlexGrid2); the three at the right
// are hidden.
enum class PlanApprovalCol { No, Approver, Opinion, Result, Step, Post, Id };
constexpr int column(PlanApprovalCol c) { return int(c); }

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    return platform::named(new QPushButton(caption, parent), name);
}

} // namespace

QString budgetAmount(const QVariant& value)
{
    return value.isNull() ? QString() : platform::rt::format(value, u"#.00"_s);
}

frm预算计划审批::frm预算计划审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, boxTitle)),
      service_(session.db(), session.clock(), session.user)
{
    setObjectName(u"frm预算计划审批"_s);
    setWindowTitle(u"预算计划审批"_s);
    platform::placeTwips(this, 0, 0, 12825, 9240);

    Label1_0 = platform::named(new QLabel(u"需要您审批的预算计划"_s, this), u"Label1(0)"_s);
    platform::placeTwips(Label1_0, 150, 120, 1950, 180);
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    platform::placeTwips(List1, 30, 360, 3615, 7980);
    Check1 = platform::named(new QCheckBox(u"显示已经审批过的计划"_s, this), u"Check1"_s);
    platform::placeTwips(Check1, 150, 8460, 2205, 180);
    Label1_1 = platform::named(new QLabel(planCaption, this), u"Label1(1)"_s);
    platform::placeTwips(Label1_1, 3840, 120, 6500, 180);
    Command4 = button(u"输出至Excel文件"_s, u"Command4"_s, this);
    platform::placeTwips(Command4, 10440, 0, 1605, 315);
    Command5 = button(u"打印预算计划"_s, u"Command5"_s, this);
    platform::placeTwips(Command5, 12060, 0, 1515, 315);

    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    platform::placeTwips(MSFlexGrid1, 3690, 330, 10065, 4695);
    MSFlexGrid1->setFormatString(u"<序|<科目代码     |<科目名称   |>年度预算|>一月  |>二月  |>三月  |>四月  |>五月  |"
                                 ">六月  |>七月  |>八月  |>九月  |>十月  |>十一月|>十二月|<备注|预算控制|"_s);
    MSFlexGrid1->setFixedCols(3);
    MSFlexGrid1->setRowHeight(0, 300);
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(platform::twipsToPixels(this, 300));

    Frame1 = platform::named(new QGroupBox(u"请您审批"_s, this), u"Frame1"_s);
    platform::placeTwips(Frame1, 3690, 5070, 10065, 3795);
    auto* opinionLabel = platform::named(new QLabel(u"您的审批意见"_s, Frame1), u"Label1(2)"_s);
    platform::placeTwips(opinionLabel, 180, 420, 1260, 210);
    Text1 = platform::namedControl<QPlainTextEdit>(Frame1, u"Text1"_s);
    platform::limitToColumn(Text1, u"预算计划审批"_s, u"审批记录"_s);
    platform::placeTwips(Text1, 90, 660, 5205, 2445);
    Command3 = button(u"调阅已审批过的预算"_s, u"Command3"_s, Frame1);
    platform::placeTwips(Command3, 90, 3300, 1875, 315);
    Command6 = button(u"保存审批意见"_s, u"Command6"_s, Frame1);
    platform::placeTwips(Command6, 1980, 3300, 1365, 315);
    Command1 = button(u"同意"_s, u"Command1"_s, Frame1);
    platform::placeTwips(Command1, 3360, 3300, 945, 315);
    Command2 = button(u"不同意"_s, u"Command2"_s, Frame1);
    platform::placeTwips(Command2, 4320, 3300, 945, 315);
    Frame2 = platform::named(new QGroupBox(u"其他审批人审批情况"_s, Frame1), u"Frame2"_s);
    platform::placeTwips(Frame2, 5340, 210, 4665, 3555);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Frame2, u"MSFlexGrid2"_s);
    platform::placeTwips(MSFlexGrid2, 60, 240, 4545, 3255);
    MSFlexGrid2->setFormatString(u"<序|<审批人  |<审批意见                            |审批结果|||"_s);
    // The opinion takes what the others leave, never less than its caption,
    // so that 审批结果 stays in view; an opinion cut shows whole in its tip.
    MSFlexGrid2->setGivingWay(column(PlanApprovalCol::Opinion), 0);
    MSFlexGrid2->setRowHeight(0, 300);
    MSFlexGrid2->verticalHeader()->setMinimumSectionSize(platform::twipsToPixels(this, 300));
    QPalette blue = MSFlexGrid2->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    MSFlexGrid2->setPalette(blue);
    // An opinion wraps in its column, each row as high as its lines.
    MSFlexGrid2->setRowsFollow({column(PlanApprovalCol::Opinion)});
    // The window lays its grids and frames out by its size; it is never
    // narrower than the opinion box with its buttons and the other
    // approvers' frame with its caption whole beside them need.
    setMinimumWidth(Frame1->x() + Frame2->x() + Frame2->minimumSizeHint().width() + 2 * platform::twipsToPixels(this, 30));

    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s},
                                         {u" "_s + s_.user.CurrentDeptName},
                                         {u"岗位"_s},
                                         {u" "_s + s_.user.CurrentPostName},
                                         {u"预算计划审批"_s, platform::StatusPanel::Text, {}, 0, true},
                                         {{}, platform::StatusPanel::Date},
                                         {{}, platform::StatusPanel::Time}},
                                        s_.clock());

    // Form_Load: the hidden columns of both grids.
    MSFlexGrid1->setColWidth(column(PlanLineCol::Control), 0);
    MSFlexGrid1->setColWidth(column(PlanLineCol::Formula), 0);
    for (int c = column(PlanApprovalCol::Step); c <= column(PlanApprovalCol::Id); ++c)
        MSFlexGrid2->setColWidth(c, 0);

    // The plans' list is as wide as its entries need where the window is
    // short of room: the controls are placed again whenever its entries
    // change (listed again after an answer or on coming to the front), not
    // only when the window is resized.
    QAbstractItemModel* plans = List1->model();
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(plans, changed, this, [this] { placeControls(); });
    connect(plans, &QAbstractItemModel::modelReset, this, [this] { placeControls(); });
    connect(plans, &QAbstractItemModel::dataChanged, this, [this] { placeControls(); });
    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid2_Click(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    enableActions();
    shell::CenterFormInMdi(this);
}

// The plans' list's model tells of its rows going as the window's children
// are deleted, when there is nothing left to place.
frm预算计划审批::~frm预算计划审批()
{
    List1->model()->disconnect(this);
}

// The opinion box filled by the window, not typed by the user.
void frm预算计划审批::showOpinion(const QString& text)
{
    Text1->setPlainText(text);
    Text1->document()->setModified(false);
}

// The buttons that act on a plan work only while one is shown.
void frm预算计划审批::enableActions()
{
    const bool shown = !SelectedPlanNo.isEmpty();
    for (QPushButton* b : {Command1, Command2, Command6, Command4, Command5})
        b->setEnabled(shown);
}

void frm预算计划审批::activated()
{
    maximiseWindow();
    ListPendingPlans();
}

void frm预算计划审批::ListPendingPlans()
{
    platform::WaitCursor wait;
    const QSignalBlocker quiet(List1);
    List1->clear();
    errors_.run([&] {
        const QList<PendingPlan> plans = service_.ListPendingPlans();
        if (plans.isEmpty()) {
            s_.messages().info(this, u"没有需要您审批的预算计划！"_s, boxTitle);
            return;
        }
        for (const PendingPlan& p : plans)
            List1->addItem(p.itemText());
        List1->setCurrentRow(-1);
    });
}

void frm预算计划审批::List1_Click(int row)
{
    const QListWidgetItem* item = List1->item(row);
    if (!item)
        return;
    SelectedPlanNo = planNoOfItem(item->text());
    enableActions();
    ShowPlanDetail();
    ShowPlanApprovals();
    errors_.run([&] { IsParallelRoute = service_.IsParallelRoute(SelectedPlanNo); });
}

void frm预算计划审批::ShowPlanDetail()
{
    platform::WaitCursor wait;
    MSFlexGrid1->setVisible(false);
    MSFlexGrid1->setRows(1);
    QList<BudgetPlanLine> lines;
    if (!errors_.run([&] { lines = service_.PlanData().GetYSXX(SelectedPlanNo); }))
        return;
    if (lines.isEmpty())
        return;
    QString deptName, planNo, year;
    for (const BudgetPlanLine& line : lines) {
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::No), QString::number(r));
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::Subject), line.科目代码);
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::SubjectName), line.科目名称);
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::Annual), budgetAmount(line.年度预算总额));
        for (int m = 0; m < 12; ++m)
            MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::January) + m, budgetAmount(line.months[size_t(m)]));
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::Note), line.备注);
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::Control), line.预算控制);
        MSFlexGrid1->setTextMatrix(r, column(PlanLineCol::Formula), line.公式);
        if (deptName.isEmpty()) {
            errors_.run([&] {
                deptName = service_.PlanData().GetNameByNum(u"职能部门new"_s, u"职能部门编号"_s,
                                                            line.部门代号, u"职能部门名称"_s);
            });
        }
        if (planNo.isEmpty())
            planNo = line.计划编号;
        if (year.isEmpty())
            year = line.年度;
        const bool computed = !line.公式.isEmpty();
        const bool annual = line.预算控制 == u"年度控制"_s;
        for (int c = 0; c <= column(PlanLineCol::Note); ++c) {
            MSFlexGrid1->setCellFontBold(r, c,
                                         c == column(PlanLineCol::Subject) || c == column(PlanLineCol::SubjectName));
            MSFlexGrid1->widenColumnTo(r, c);
            if (c == column(PlanLineCol::Subject))
                MSFlexGrid1->setCellForeColor(r, c, accountColour);
            if (computed && c >= column(PlanLineCol::Annual)) {
                MSFlexGrid1->setCellForeColor(r, c, computedText);
                MSFlexGrid1->setCellBackColor(r, c, computedAnnual);
            }
            if (annual) {
                if (c >= column(PlanLineCol::January) && c <= column(PlanLineCol::December))
                    MSFlexGrid1->setColWidth(c, 0);
            } else if (computed && c >= column(PlanLineCol::Annual)) {
                MSFlexGrid1->setCellBackColor(r, c, computedMonthly);
            }
        }
    }
    MSFlexGrid1->setVisible(true);
    Label1_1->setText(planNo + u' ' + deptName + u' ' + year + u"的预算计划"_s);
}

void frm预算计划审批::ShowPlanApprovals()
{
    platform::WaitCursor wait;
    MSFlexGrid2->setRows(1);
    currentStep_.clear();
    errors_.run([&] {
        const QList<PlanApproval> rows = service_.PlanApprovals(SelectedPlanNo);
        for (const PlanApproval& a : rows) {
            const int r = MSFlexGrid2->rows();
            MSFlexGrid2->setRows(r + 1);
            MSFlexGrid2->setRow(r);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::No), QString::number(r));
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Approver), a.approver);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Opinion), a.opinion);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Result), a.result);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Step), a.step);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Post), a.post);
            MSFlexGrid2->setTextMatrix(r, column(PlanApprovalCol::Id), QString::number(a.id));
            MSFlexGrid2->setRowKey(r, a.id);
            currentStep_ = a.step;
            MSFlexGrid2->widenColumnTo(r, column(PlanApprovalCol::No));
            MSFlexGrid2->widenColumnTo(r, column(PlanApprovalCol::Approver));
        }
        if (!rows.isEmpty())
            showOpinion(service_.PlanData().GetYSJHSPByDepNumAndWorkNum(SelectedPlanNo, s_.user.CurrentDeptCode,
                                                                         s_.user.CurrentPostCode));
    });
}

QString frm预算计划审批::FindName(const QDateTime& at, const QString& postCode)
{
    return service_.FindName(at, postCode);
}

void frm预算计划审批::MSFlexGrid1_Click(int row)
{
    MSFlexGrid1->selectRow(row);
}

void frm预算计划审批::MSFlexGrid2_Click(int r)
{
    if (r < 1 || r >= MSFlexGrid2->rows())
        return;
    // A row shows its opinion in the box, unless the user has typed there
    // since the box was last filled or saved: typed text is never thrown away.
    if (!Text1->document()->isModified())
        showOpinion(MSFlexGrid2->textMatrix(r, column(PlanApprovalCol::Opinion)));
    MSFlexGrid2->selectRow(r);
}

QString frm预算计划审批::currentStep() const
{
    return currentStep_;
}

bool frm预算计划审批::opinionGiven()
{
    if (!platform::rt::trimBlanks(platform::storedText(Text1)).isEmpty())
        return true;
    s_.messages().info(this, u"审批意见不能为空！"_s, boxTitle);
    Text1->setFocus();
    return false;
}

void frm预算计划审批::Command1_Click()
{
    answer(true);
}

void frm预算计划审批::Command2_Click()
{
    answer(false);
}

void frm预算计划审批::answer(bool agree)
{
    // Nothing is chosen (before the first choice, or after the last waiting
    // plan was answered): there is nothing to answer.
    if (SelectedPlanNo.isEmpty())
        return;
    const platform::Message confirm{agree ? u"确定通过审批吗？"_s : u"确定不通过审批吗？"_s,
                                    platform::Icon::Exclamation, platform::Buttons::YesNo, boxTitle};
    if (s_.messages().show(this, confirm) != platform::Answer::Yes)
        return;
    if (!opinionGiven())
        return;
    try {
        if (agree)
            service_.Agree(SelectedPlanNo, platform::storedText(Text1), currentStep());
        else
            service_.Disagree(SelectedPlanNo, platform::storedText(Text1), currentStep());
    } catch (const platform::RuleError& e) {
        // Answered meanwhile: the message, then the lists as they stand now.
        errors_.show(e);
        refreshAfterAnswer();
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    s_.messages().info(this, u"操作已完成！"_s, boxTitle);
    refreshAfterAnswer();
}

void frm预算计划审批::refreshAfterAnswer()
{
    ListPendingPlans();
    MSFlexGrid1->setRows(1);
    MSFlexGrid2->setRows(1);
    currentStep_.clear();
    Label1_1->setText(planCaption);
    showOpinion(QString());
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1_Click(0);
    } else {
        SelectedPlanNo.clear();
        enableActions();
    }
}

void frm预算计划审批::Command6_Click()
{
    if (SelectedPlanNo.isEmpty())
        return;
    if (!opinionGiven())
        return;
    QString answer;
    try {
        answer = service_.SaveOpinion(SelectedPlanNo, platform::storedText(Text1), currentStep());
    } catch (const platform::RuleError& e) {
        errors_.show(e);   // the step was answered meanwhile
        refreshAfterAnswer();
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    if (!answer.isEmpty()) {
        s_.messages().info(this, answer, boxTitle);
        return;
    }
    s_.messages().info(this, u"数据已保存！"_s, boxTitle);
    const int last = MSFlexGrid2->rows() - 1;
    if (!IsParallelRoute && last >= 1)
        MSFlexGrid2->setTextMatrix(last, column(PlanApprovalCol::Opinion),
                                   platform::rt::trimBlanks(platform::storedText(Text1)));
    else if (IsParallelRoute)
        ShowPlanApprovals();   // the user's rows show the opinion stored, as a click on them then does
    Text1->document()->setModified(false);
}

// The plan's lines go out through the shared export and print, under the
// plan's caption; the two hidden columns at the right are left out.
void frm预算计划审批::Command4_Click()
{
    if (SelectedPlanNo.isEmpty())
        return;
    print::frmToExcel& w = print::frmToExcel::instance(s_, this);
    w.Config(*MSFlexGrid1, u"预算计划"_s, Label1_1->text());
    w.show();
}

void frm预算计划审批::Command5_Click()
{
    if (SelectedPlanNo.isEmpty())
        return;
    errors_.run([&] {
        print::PrintGrid(s_, *MSFlexGrid1, platform::ScaleMode::Twips, Label1_1->text(), QString(), false,
                         MSFlexGrid1->cols() - column(PlanLineCol::Control));
    });
}

void frm预算计划审批::Command3_Click()
{
    platform::ChildWindow* query = s_.windows().instance(u"frm预算计划查询"_s, nullptr);
    if (!query)
        return;
    platform::showInFront(parentWidget(), query);
}

void frm预算计划审批::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placeControls();
}

// The controls laid out by the window's size and the plans' list's entries.
void frm预算计划审批::placeControls()
{
    const auto px = [this](int twips) { return platform::twipsToPixels(this, twips); };
    const int w = width();
    const int h = height() - StatusBar1->sizeHint().height();
    // The two buttons at the top keep their places while the window is wide
    // enough for them there, and stand at its right edge when it is not; the
    // plan's caption ends short of them.
    Command5->move(std::min(px(12060), w - Command5->width() - px(30)), Command5->y());
    Command4->move(std::min(px(10440), Command5->x() - px(15) - Command4->width()), Command4->y());
    StatusBar1->setGeometry(0, h, w, StatusBar1->sizeHint().height());
    // Short of room, the plans' list gives up its width, down to what its
    // caption, its check box and its entries need, so that the approval
    // frame keeps the other approvers' frame at its designed width: their
    // grid shows each name, opinion and 审批结果 in view.
    const int listLeast = std::max({Label1_0->x() - List1->x() + Label1_0->sizeHint().width(),
                                    Check1->x() - List1->x() + Check1->sizeHint().width(),
                                    List1->sizeHintForColumn(0) + 2 * List1->frameWidth()
                                        + List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent)});
    const int listWidth = std::clamp(w - List1->x() - px(45) - px(5340 + 4665 + 30) - px(30),
                                     std::min(listLeast, px(3615)), px(3615));
    List1->resize(listWidth, List1->height());
    const int right = List1->x() + listWidth + px(45);
    Label1_1->move(right + px(150), Label1_1->y());
    Label1_1->resize(std::max(0, std::min(px(6500), Command4->x() - px(60) - Label1_1->x())), Label1_1->height());
    MSFlexGrid1->move(right, MSFlexGrid1->y());
    Frame1->move(right, Frame1->y());
    if (const int top = h - Frame1->height() - px(30); top > 0)
        Frame1->move(Frame1->x(), top);
    if (const int fw = w - Frame1->x() - px(30); fw > 0)
        Frame1->resize(fw, Frame1->height());
    if (const int f2 = Frame1->width() - Frame2->x() - px(30); f2 > 0)
        Frame2->resize(f2, Frame2->height());
    if (const int top = h - Check1->height() - px(60); top > 0)
        Check1->move(Check1->x(), top);
    if (const int g2 = Frame2->width() - 2 * MSFlexGrid2->x(); g2 > 0)
        MSFlexGrid2->resize(g2, MSFlexGrid2->height());
    if (const int gh = Frame1->y() - MSFlexGrid1->y() - px(30); gh > 0)
        MSFlexGrid1->resize(Frame1->width(), gh);
    if (const int lh = Check1->y() - List1->y() - px(60); lh > 0)
        List1->resize(List1->width(), lh);
}

} // namespace approvals::budget
