#include "contracts/frm合同收付款计划设置.h"

#include "contracts/ContractGrid.h"
#include "contracts/PlanGenerators.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/FocusInSight.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

// The columns of the plan (MSFlexGrid1); the last, hidden, shows the plan
// row's ID (none for a row not saved yet), which the row carries as its key.
enum class PlanRowCol { No, Contract, Date, Amount, Balance, Condition, Id };
constexpr int column(PlanRowCol c) { return int(c); }

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* d = platform::named(new QDateEdit(parent), name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    d->setDate(QDate(2009, 5, 23));
    return d;
}

QLineEdit* box(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* b = platform::named(new QLineEdit(text, parent), name);
    return b;
}

} // namespace

frm合同收付款计划设置::frm合同收付款计划设置(shell::Session& session, const 收付款计划参数& p, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      p_(p), service_(session.db(), session.user, p.收款)
{
    setObjectName(u"frm合同收付款计划设置"_s);
    setWindowTitle(p.收款 ? u"合同收款计划设置"_s : u"合同付款计划设置"_s);
    resize(900, 620);

    Label1 = platform::named(new QLabel(platform::rt::trimBlanks(p.合同编号) + u' ' + platform::rt::trimBlanks(p.合同名称), this),
                             u"Label1"_s);
    Label13[0] = platform::named(new QLabel(u"合同金额："_s, this), u"Label13(0)"_s);
    Label13[1] = platform::named(new QLabel(p.合同金额, this), u"Label13(1)"_s);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(this), u"MSFlexGrid1"_s);

    Frame1 = platform::named(new QGroupBox(this), u"Frame1"_s);
    DTPicker1 = datePicker(Frame1, u"DTPicker1"_s);
    DTPicker1->setDate(session.clock().today());
    Text1 = box(Frame1, u"Text1"_s);
    Text2 = box(Frame1, u"Text2"_s);
    Text3 = box(Frame1, u"Text3"_s);
    if (p_.收款)
        platform::limitToColumn(Text3, u"合同收款计划表"_s, u"收款条件"_s);
    else
        platform::limitToColumn(Text3, u"合同付款计划表"_s, u"付款条件"_s);
    Label2 = platform::named(new QLabel(Frame1), u"Label2"_s);
    Label3 = platform::named(new QLabel(Frame1), u"Label3"_s);
    Label4 = platform::named(new QLabel(Frame1), u"Label4"_s);
    Label5 = platform::named(new QLabel(Frame1), u"Label5"_s);
    auto* edit = new QGridLayout(Frame1);
    edit->addWidget(Label2, 0, 0);
    edit->addWidget(DTPicker1, 1, 0);
    edit->addWidget(Label3, 0, 1);
    edit->addWidget(Text1, 1, 1);
    edit->addWidget(Label4, 0, 2);
    edit->addWidget(Text2, 1, 2);
    edit->addWidget(Label5, 0, 3);
    edit->addWidget(Text3, 1, 3);
    edit->setColumnStretch(3, 2);

    auto button = [this](const QString& name, const QString& caption) {
        return platform::named(new QPushButton(caption, this), name);
    };
    Command2 = button(u"Command2"_s, u"新增计划"_s);
    Command1 = button(u"Command1"_s, u"计划确定"_s);
    Command3 = button(u"Command3"_s, u"计划删除"_s);
    Command9 = button(u"Command9"_s, u"清空计划"_s);
    Command8 = button(u"Command8"_s, u"计划保存"_s);
    Command5 = button(u"Command5"_s, u"自动生成计划"_s);
    Command4 = button(u"Command4"_s, u"关闭"_s);

    // The generation panel.
    Picture1 = platform::named(new QWidget(this), u"Picture1"_s);
    Text8 = box(Picture1, u"Text8"_s, u"0"_s);
    DTPicker2 = datePicker(Picture1, u"DTPicker2"_s);
    DTPicker3 = datePicker(Picture1, u"DTPicker3"_s);
    if (p.起始日期.isValid())
        DTPicker2->setDate(p.起始日期);
    if (p.终止日期.isValid())
        DTPicker3->setDate(p.终止日期);
    auto* Frame3 = platform::named(new QGroupBox(u"收/付款方式"_s, Picture1), u"Frame3"_s);
    const QStringList methods{u"每次相同金额"_s, u"按比例确定每次金额"_s, u"按周期计算次数和金额"_s, u"长期合同"_s};
    auto* methodGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option4[i] = platform::named(new QRadioButton(methods[i], Frame3), u"Option4(%1)"_s.arg(i));
        methodGroup->addButton(Option4[i], i);
    }
    Label6_0 = platform::named(new QLabel(u"计划次数"_s, Frame3), u"Label6(0)"_s);
    Text4 = box(Frame3, u"Text4"_s, u"1"_s);
    Text10 = box(Frame3, u"Text10"_s, u"25"_s);
    Combo1 = platform::named(new QComboBox(Frame3), u"Combo1"_s);
    Combo1->addItems({u"元"_s, u"角"_s, u"分"_s});
    Check1 = platform::named(new QCheckBox(u"最后一次收/付款补差"_s, Frame3), u"Check1"_s);
    Check2 = platform::named(new QCheckBox(u"先做后付"_s, Frame3), u"Check2"_s);
    frame4 = platform::named(new QGroupBox(u"比例设置"_s, Frame3), u"frame4"_s);
    Text7 = box(frame4, u"Text7"_s);
    auto* ratioHelp = new QLabel(u"示例：如果采用09年1月8日为30%，09年4月10日为40%和09年12月18日为30%的方式支付，"
                                 "则输入30[20090108]/40[20090408]/30[20091218]"_s, frame4);
    ratioHelp->setWordWrap(true);
    auto* f4 = new QVBoxLayout(frame4);
    f4->addWidget(Text7);
    f4->addWidget(ratioHelp);
    Frame2 = platform::named(new QGroupBox(u"周期"_s, Frame3), u"Frame2"_s);
    const QStringList periods{u"按月"_s, u"按季度"_s, u"按年"_s, u"控制节点"_s};
    auto* periodGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option1[i] = platform::named(new QRadioButton(periods[i], Frame2), u"Option1(%1)"_s.arg(i));
        periodGroup->addButton(Option1[i], i);
    }
    Option1[0]->setChecked(true);
    List1 = platform::named(new QListWidget(Frame2), u"List1"_s);
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    Text9 = box(Frame2, u"Text9"_s);
    auto* f2 = new QGridLayout(Frame2);
    for (int i = 0; i < 4; ++i)
        f2->addWidget(Option1[i], 0, i);
    f2->addWidget(List1, 1, 0, 1, 4);
    f2->addWidget(new QLabel(u"请输入所选节点的收付比例"_s, Frame2), 2, 0, 1, 2);
    f2->addWidget(Text9, 2, 2, 1, 2);
    f2->addWidget(new QLabel(u"20/70/10表示三次付款比例为20%、70%和10%"_s, Frame2), 3, 0, 1, 4);
    Frame5 = platform::named(new QGroupBox(u"计划设置"_s, Frame3), u"Frame5"_s);
    DTPicker4 = datePicker(Frame5, u"DTPicker4"_s);
    DTPicker4->setDate(session.clock().today());
    Text6 = box(Frame5, u"Text6"_s, u"1"_s);
    Text5 = box(Frame5, u"Text5"_s);
    auto* longGroup = new QButtonGroup(this);
    const QStringList longPeriods{u"按年"_s, u"按季度"_s, u"按月"_s};   // Option1(5), (6), (7)
    for (int i = 5; i <= 7; ++i) {
        Option1[i] = platform::named(new QRadioButton(longPeriods[i - 5], Frame5), u"Option1(%1)"_s.arg(i));
        longGroup->addButton(Option1[i], i);
    }
    Option1[7]->setChecked(true);
    auto* f5 = new QFormLayout(Frame5);
    f5->addRow(u"起始日期"_s, DTPicker4);
    f5->addRow(u"计划次数"_s, Text6);
    auto* each = new QHBoxLayout;
    each->addWidget(Text5);
    each->addWidget(new QLabel(u"（元）"_s, Frame5));
    f5->addRow(u"计划每次金额"_s, each);
    auto* longPeriodRow = new QHBoxLayout;
    for (int i = 7; i >= 5; --i)
        longPeriodRow->addWidget(Option1[i]);
    f5->addRow(longPeriodRow);

    auto* f3 = new QGridLayout(Frame3);
    f3->addWidget(Option4[0], 0, 0);
    f3->addWidget(Label6_0, 0, 1);
    f3->addWidget(Text4, 0, 2);
    f3->addWidget(new QLabel(u"付款日期"_s, Frame3), 0, 3);
    f3->addWidget(Text10, 0, 4);
    f3->addWidget(Combo1, 0, 5);
    f3->addWidget(Check1, 1, 1, 1, 3);
    f3->addWidget(Check2, 1, 4, 1, 2);
    f3->addWidget(Option4[1], 2, 0);
    f3->addWidget(frame4, 3, 0, 1, 6);
    f3->addWidget(Option4[2], 4, 0);
    f3->addWidget(Frame2, 5, 0, 1, 6);
    f3->addWidget(Option4[3], 6, 0);
    f3->addWidget(Frame5, 7, 0, 1, 6);
    Command6 = platform::named(new QPushButton(u"生成计划"_s, Picture1), u"Command6"_s);
    Command7 = platform::named(new QPushButton(u"取消"_s, Picture1), u"Command7"_s);
    auto* panel = new QGridLayout(Picture1);
    panel->addWidget(new QLabel(u"总金额"_s, Picture1), 0, 0);
    panel->addWidget(Text8, 0, 1);
    panel->addWidget(new QLabel(u"起始"_s, Picture1), 0, 2);
    panel->addWidget(DTPicker2, 0, 3);
    panel->addWidget(new QLabel(u"终止"_s, Picture1), 0, 4);
    panel->addWidget(DTPicker3, 0, 5);
    panel->addWidget(Frame3, 1, 0, 1, 6);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(Command6);
    panelButtons->addWidget(Command7);
    panel->addLayout(panelButtons, 2, 0, 1, 6);
    Picture1->setVisible(false);
    Option4[1]->setChecked(true);
    chooseMethod(1);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Label13[0]);
    top->addWidget(Label13[1]);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command1, Command3, Command9, Command8, Command5})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    // Laid on a page that scrolls when the window is smaller than its
    // layout needs (a small screen).
    auto* whole = new QVBoxLayout(platform::scrolledPage(this));
    whole->addLayout(top);
    whole->addWidget(MSFlexGrid1, 1);
    whole->addWidget(Picture1);
    whole->addWidget(Frame1);
    whole->addLayout(buttons);

    // Choosing a row (click, drag or arrow key) puts it into the edit boxes;
    // "确定" acts on the row the boxes show, "计划删除" on the current row.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { gridClicked(row); });
    connect(Text1, &QLineEdit::textChanged, Text2, &QLineEdit::setText);
    connect(Command1, &QPushButton::clicked, this, [this] { putIntoGrid(); });
    connect(Command2, &QPushButton::clicked, this, [this] { addOrCancel(); });
    connect(Command3, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(Command9, &QPushButton::clicked, this, [this] { clearPlan(); });
    connect(Command8, &QPushButton::clicked, this, [this] { savePlan(); });
    connect(Command5, &QPushButton::clicked, this, [this] { openPanel(); });
    connect(Command6, &QPushButton::clicked, this, [this] { generate(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Picture1->setVisible(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { close(); });
    connect(methodGroup, &QButtonGroup::idClicked, this, [this](int id) { chooseMethod(id); });
    connect(periodGroup, &QButtonGroup::idClicked, this, [this](int id) {
        List1->setEnabled(id >= 3 && !nodes_.isEmpty());
        Text9->setEnabled(id >= 3);
    });
    connect(longGroup, &QButtonGroup::idClicked, this, [this] {
        List1->setEnabled(!nodes_.isEmpty());
        Text9->setEnabled(true);
    });
}

void frm合同收付款计划设置::activated()
{
    // Loaded once per showing: a message box closing must not drop the rows
    // put into the grid and not yet saved.
    if (loaded_)
        return;
    loaded_ = true;
    const QString kind = p_.收款 ? u"收款"_s : u"付款"_s;
    Frame1->setTitle(kind + u"信息"_s);
    Label2->setText(kind + u"日期"_s);
    Label3->setText(kind + u"金额"_s);
    Label4->setText(u"余额"_s);
    Label5->setText(kind + u"条件"_s);
    setGridLayout(*MSFlexGrid1, u"^序|<合同编号    |<%1日期   |>%1金额    |>余额        |<%1条件                      |"_s.arg(kind));
    计划列表();
    控制节点列表();
    MSFlexGrid1->setColWidth(column(PlanRowCol::Id), 0);
    DTPicker1->setDate(s_.clock().today());
    Combo1->setCurrentIndex(0);
}

int frm合同收付款计划设置::planRows() const
{
    return MSFlexGrid1->rows() - 1;
}

bool frm合同收付款计划设置::adding() const
{
    return Command2->text() == u"取消新增"_s;
}

void frm合同收付款计划设置::appendRow(const QString& date, const FigureCell& amount, const FigureCell& balance,
                                       const QString& condition, const QString& id, bool edited)
{
    const int row = appendGridRow(*MSFlexGrid1, {QString::number(MSFlexGrid1->rows()), p_.合同编号.section(u' ', 0, 0),
                                                 date, amount.text, balance.text, condition, id});
    putFigure(row, column(PlanRowCol::Amount), amount, edited);
    putFigure(row, column(PlanRowCol::Balance), balance, edited);
    MSFlexGrid1->setRowKey(row, id);
    fitGridRow(*MSFlexGrid1, row, column(PlanRowCol::No), column(PlanRowCol::Condition));
}

// An amount typed into an edit box as its plan cell takes it: the text as
// typed and the figure it reads as. The box takes any text: one that is no
// figure, or one past what is kept, holds none here, and saving the plan
// refuses it, naming its row.
frm合同收付款计划设置::FigureCell frm合同收付款计划设置::typedCell(const QString& text)
{
    FigureCell cell{text, std::nullopt};
    try {
        cell.value = platform::typedAmountOrNone(text, planTexts::badAmount);
    } catch (const platform::AppError&) {
        cell.value = std::nullopt;   // refused when the plan is saved
    }
    return cell;
}

void frm合同收付款计划设置::putFigure(int row, int col, const FigureCell& figure, bool edited)
{
    MSFlexGrid1->setCell(row, col, figure.text, figure.value ? QVariant::fromValue(*figure.value) : QVariant(), edited);
}

// The figure a plan cell holds, for saving: a stored one as it was listed,
// one the user put there as it was read then. A text that holds no figure is
// refused now, naming its row (one past the range raises the overflow
// error), as is an instalment typed below 0: it would lower what the plan
// adds up to.
PlanFigure frm合同收付款计划设置::figureToSave(int row, int col, const QString& what, bool instalment) const
{
    const QString text = MSFlexGrid1->textMatrix(row, col);
    const QString refusal = planTexts::badAmount.arg(row).arg(what, text);
    PlanFigure f{MSFlexGrid1->figure(row, col), MSFlexGrid1->cellEdited(row, col)};
    if (!f.value) {
        if (!platform::rt::trimBlanks(text).isEmpty())
            f = {platform::typedCents(text, refusal), true};   // refuses what the edit box could not read
        return f;
    }
    if (f.edited && instalment && *f.value < platform::Money())
        throw platform::RuleError(refusal);
    return f;
}

void frm合同收付款计划设置::计划列表()
{
    MSFlexGrid1->setRows(1);
    shownRow_ = 0;
    listed_.clear();
    QString lastAmountInBox;
    errors_.run([&] {
        for (const PlanRow& r : service_.list(p_.合同编号.section(u' ', 0, 0))) {
            appendRow(r.date, {r.amountText, r.amount.value}, {r.balanceText, r.balance.value}, r.condition, r.id,
                      false);
            if (r.listed)
                listed_.insert(r.id, *r.listed);
            lastAmountInBox = r.amountInBox;
        }
    });
    if (planRows() == 0) {
        addOrCancel();
        return;
    }
    // The last row goes into the edit boxes, its amount as "#.00".
    showRowInBoxes(MSFlexGrid1->rows() - 1);
    Text1->setText(lastAmountInBox);
    Text2->setText(MSFlexGrid1->textMatrix(MSFlexGrid1->rows() - 1, column(PlanRowCol::Balance)));
}

void frm合同收付款计划设置::控制节点列表()
{
    List1->clear();
    try {
        nodes_ = service_.nodes(p_.合同编号.section(u' ', 0, 0));
    } catch (const platform::AppError& e) {
        // A failed read leaves no nodes to choose from.
        errors_.show(e);
        nodes_.clear();
    }
    for (const PlanNode& n : nodes_)
        List1->addItem(n.stage);
    List1->setEnabled(!nodes_.isEmpty() && Option1[3]->isChecked());
    Option1[3]->setEnabled(!nodes_.isEmpty());
}

void frm合同收付款计划设置::清空计划编辑()
{
    shownRow_ = 0;
    DTPicker1->setDate(s_.clock().today());
    Text1->clear();
    Text2->clear();
    Text3->clear();
}

void frm合同收付款计划设置::showRowInBoxes(int row)
{
    shownRow_ = row;
    if (const QDateTime d = platform::rt::toDate(MSFlexGrid1->textMatrix(row, column(PlanRowCol::Date))); d.isValid())
        DTPicker1->setDate(d.date());
    Text1->setText(MSFlexGrid1->textMatrix(row, column(PlanRowCol::Amount)));
    Text2->setText(MSFlexGrid1->textMatrix(row, column(PlanRowCol::Balance)));
    Text3->setText(MSFlexGrid1->textMatrix(row, column(PlanRowCol::Condition)));
}

void frm合同收付款计划设置::gridClicked(int row)
{
    if (planRows() < 1 || row < 1 || row >= MSFlexGrid1->rows())
        return;
    showRowInBoxes(row);
    // A click takes the user to the date; a row reached by the arrows keeps
    // the keys on the grid.
    if (!platform::chosenByKeys(MSFlexGrid1))
        DTPicker1->setFocus();
    Command2->setText(u"新增计划"_s);
}

void frm合同收付款计划设置::addOrCancel()
{
    清空计划编辑();
    if (!adding()) {
        DTPicker1->setFocus();
        Command2->setText(u"取消新增"_s);
        return;
    }
    if (planRows() >= 1 && MSFlexGrid1->row() >= 1) {
        showRowInBoxes(MSFlexGrid1->row());
        DTPicker1->setFocus();
    }
    Command2->setText(u"新增计划"_s);
}

void frm合同收付款计划设置::putIntoGrid()
{
    if (platform::rt::trimBlanks(Text1->text()).isEmpty()) {
        s_.messages().info(this, u"请输入"_s + Label3->text() + u"！"_s, platform::programFileTitle());
        Text1->setFocus();
        return;
    }
    // A box left as the row shown in it keeps the row's stored figure.
    const int row = shownRow_;
    const bool onRow = !adding() && planRows() >= 1 && row >= 1 && row < MSFlexGrid1->rows();
    const auto asShown = [&](const QLineEdit* box, PlanRowCol col) {
        return onRow && box->text() == MSFlexGrid1->textMatrix(row, column(col));
    };
    const bool amountAsShown = asShown(Text1, PlanRowCol::Amount);
    const bool balanceAsShown = asShown(Text2, PlanRowCol::Balance);
    // An amount of money has whole cents: one with a third decimal is refused
    // here, before it reaches the grid (it could never be paid). Other texts
    // are read when the plan is saved.
    for (QLineEdit* amountBox : {Text1, Text2}) {
        if ((amountBox == Text1 ? amountAsShown : balanceAsShown))
            continue;
        if (platform::hasMoreThanCents(amountBox->text())) {
            s_.messages().plain(this, platform::amountTexts::twoDecimals);
            amountBox->setFocus();
            amountBox->selectAll();
            return;
        }
    }
    const QString date = platform::rt::format(DTPicker1->date(), platform::rt::forms::dashDate);
    if (adding()) {
        appendRow(date, typedCell(Text1->text()), typedCell(Text2->text()), Text3->text(), QString(), true);
        return;
    }
    if (!onRow)
        return;   // no row in the boxes to change
    MSFlexGrid1->setTextMatrix(row, column(PlanRowCol::Date), date);
    if (!amountAsShown)
        putFigure(row, column(PlanRowCol::Amount), typedCell(Text1->text()), true);
    if (!balanceAsShown)
        putFigure(row, column(PlanRowCol::Balance), typedCell(Text2->text()), true);
    MSFlexGrid1->setTextMatrix(row, column(PlanRowCol::Condition), Text3->text());
    fitGridRow(*MSFlexGrid1, row, column(PlanRowCol::No), column(PlanRowCol::Condition));
}

// 计划删除 deletes the grid's current row: the one a click or the keys
// chose, or the one 计划确定 just appended, highlighted as it is, which the
// edit boxes no longer show.
void frm合同收付款计划设置::deleteRow()
{
    const int row = MSFlexGrid1->row();
    if (planRows() < 1 || row < 1 || row >= MSFlexGrid1->rows())
        return;
    if (s_.messages().show(
            this, {u"确定要删除"_s + MSFlexGrid1->textMatrix(row, column(PlanRowCol::Date)) + u"的收/付款计划吗？"_s,
                   platform::Icon::Exclamation, platform::Buttons::YesNo, platform::programFileTitle()})
        != platform::Answer::Yes)
        return;
    const QString id = MSFlexGrid1->rowKey(row).toString();
    const auto listed = listed_.constFind(id);
    if (!errors_.run([&] {
        if (!id.isEmpty())
            service_.deleteRow(id.toLongLong(), listed != listed_.constEnd() ? std::optional(*listed) : std::nullopt);
    }))
        return;
    listed_.remove(id);
    if (planRows() == 1) {
        MSFlexGrid1->setRows(1);
        addOrCancel();
        return;
    }
    MSFlexGrid1->removeItem(row);
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        MSFlexGrid1->setTextMatrix(r, column(PlanRowCol::No), QString::number(r));
    MSFlexGrid1->setRow(qMin(row, MSFlexGrid1->rows() - 1));
    gridClicked(MSFlexGrid1->row());
}

void frm合同收付款计划设置::clearPlan()
{
    if (planRows() < 1)
        return;
    if (s_.messages().show(this, {u"确定要删除吗？"_s, platform::Icon::Exclamation, platform::Buttons::YesNo,
                                  platform::programFileTitle()})
        != platform::Answer::Yes)
        return;
    if (!errors_.run([&] {
        service_.clear(p_.合同编号.section(u' ', 0, 0), listed_);
    }))
        return;
    MSFlexGrid1->setRows(1);
    listed_.clear();
    清空计划编辑();
    Command2->setText(u"新增计划"_s);
}

void frm合同收付款计划设置::savePlan()
{
    if (planRows() < 1)
        return;
    QList<PlanEntry> rows;
    if (!errors_.run([&] {
        QList<PlanRow> cells;
        for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
            PlanRow p;
            p.id = MSFlexGrid1->rowKey(r).toString();
            p.date = MSFlexGrid1->textMatrix(r, column(PlanRowCol::Date));
            p.amount = figureToSave(r, column(PlanRowCol::Amount), service_.amountColumn(), true);
            p.balance = figureToSave(r, column(PlanRowCol::Balance), u"余额"_s, false);
            p.condition = MSFlexGrid1->textMatrix(r, column(PlanRowCol::Condition));
            if (const auto listed = listed_.constFind(p.id); listed != listed_.constEnd())
                p.listed = *listed;
            cells.append(p);
        }
        rows = readPlanRows(cells);
        service_.save(p_.合同编号.section(u' ', 0, 0), rows);
    }))
        return;
    // What is saved now is what the rows hold as stored.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        const PlanEntry& saved = rows[r - 1];
        MSFlexGrid1->setTextMatrix(r, column(PlanRowCol::Id), saved.id);
        MSFlexGrid1->setRowKey(r, saved.id);
        if (saved.listed)
            listed_.insert(saved.id, *saved.listed);
        for (const auto& [c, value] : {std::pair{column(PlanRowCol::Amount), saved.amount},
                                       std::pair{column(PlanRowCol::Balance), saved.balance}})
            putFigure(r, c, {MSFlexGrid1->textMatrix(r, c), value}, false);
    }
    s_.messages().plain(this, planTexts::saved);
}

void frm合同收付款计划设置::openPanel()
{
    if (planRows() < 1) {
        const bool number = platform::rt::isNumeric(Label13[1]->text());
        if (number)
            Text8->setText(Label13[1]->text());
        for (int i = 0; i < 3; ++i)
            Option4[i]->setEnabled(number);
        Option4[3]->setEnabled(true);
        if (!number) {
            Option4[3]->setChecked(true);
            chooseMethod(3);
        }
    } else {
        if (s_.messages().show(this, {u"本合同是否是长期合同"_s, platform::Icon::None, platform::Buttons::YesNo, {}})
            != platform::Answer::Yes) {
            s_.messages().plain(this, u"你已经设置了至少一条计划，如采用自动生成计划的功能可能会出现数据冲突。\n"
                                      "你可以先清除计划再生成新的计划"_s);
            return;
        }
        for (int i = 0; i < 3; ++i)
            Option4[i]->setEnabled(false);
        Option4[3]->setEnabled(true);
        Option4[3]->setChecked(true);
        chooseMethod(3);
    }
    Picture1->setVisible(!Picture1->isVisible());
    // The page makes room for the panel now, its boxes at their height
    // before a key reaches them. The panel pushes the buttons below it out
    // of sight: its first box takes the focus, brought into view.
    platform::layOutNow();
    if (Picture1->isVisible())
        platform::FocusInSight::focusFirstIn(Picture1);
}

void frm合同收付款计划设置::chooseMethod(int method)
{
    method_ = method;
    for (QWidget* w : {static_cast<QWidget*>(Label6_0), static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text10),
                       static_cast<QWidget*>(Check1)})
        w->setEnabled(method == 0);
    frame4->setEnabled(method == 1);
    Frame2->setEnabled(method == 2);
    Frame5->setEnabled(method == 3);
}

void frm合同收付款计划设置::generate()
{
    MSFlexGrid1->setRows(1);
    shownRow_ = 0;
    QList<GeneratedRow> rows;
    try {
        // The total (or the long-term amount) read once, by the method that
        // uses it, as a typed amount: thousands commas read whole, a third
        // decimal refused; one past what is kept fails the method.
        const auto total = [this] { return platform::typedCents(Text8->text()); };
        switch (method_) {
        case 0:
            rows = equalAmounts({total(), Text4->text(), Combo1->currentIndex(), Text10->text(), DTPicker2->date(),
                                 DTPicker3->date(), Check1->isChecked(), Check2->isChecked()});
            break;
        case 1:
            rows = ratioPlan(Text7->text(), total());
            break;
        case 2:
            if (DTPicker2->date() < QDate(1990, 1, 1) || DTPicker3->date() < QDate(1990, 1, 1))
                throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::badRange);
            if (Option1[3]->isChecked()) {
                QList<QDate> dates;
                for (int i = 0; i < List1->count(); ++i)
                    if (List1->item(i)->isSelected() && i < nodes_.size())
                        dates.append(nodes_[i].deadline);
                rows = nodePlan(dates, Text9->text(), total());
            } else {
                rows = periodPlan(DTPicker2->date(), DTPicker3->date(),
                                  Option1[0]->isChecked() ? 1 : Option1[1]->isChecked() ? 3 : 12, total());
            }
            break;
        default:
            rows = longTermPlan(DTPicker4->date(), Text6->text(), platform::typedCents(Text5->text()),
                                Option1[7]->isChecked() ? 1 : Option1[6]->isChecked() ? 3 : 12);
            break;
        }
    } catch (const platform::AppError& e) {
        // The refusal is worded as the method that refused it gives it.
        refuseGenerating(e);
        return;
    }
    for (const GeneratedRow& r : rows)
        appendRow(r.date, {r.amountText(), r.amount}, {r.amountText(), r.amount}, QString(), QString(), true);
    Picture1->setVisible(false);
}

// A refusal of 生成计划 in the form its method gives it: the checks of the
// panel's own boxes carry the information icon and the program file's name and
// put the focus back into the box; the equal-amount and ratio methods and the
// listed checks show an OK box with the program title; any other error of the
// node, period and long-term methods carries the information icon and the
// program file's name.
void frm合同收付款计划设置::refuseGenerating(const platform::AppError& e)
{
    using Kind = GeneratorRefusal::Kind;
    const auto* refusal = dynamic_cast<const GeneratorRefusal*>(&e);
    const auto is = [refusal](Kind kind) { return refusal && refusal->kind() == kind; };
    QLineEdit* box = nullptr;
    if (method_ == 0 && is(Kind::WholeCount))
        box = Text4;
    else if (method_ == 3 && (dynamic_cast<const AmountEachError*>(&e)
                              || dynamic_cast<const platform::MoreThanCentsError*>(&e)))
        box = Text5;
    else if (method_ == 3 && is(Kind::CountNeeded))
        box = Text6;
    if (!box && (method_ < 2 || is(Kind::Plain))) {
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).show(e);
        return;
    }
    errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programFileTitle(),
                                   platform::Icon::Information))
        .show(e);
    if (box) {
        box->setFocus();
        box->selectAll();
    }
}

} // namespace contracts
