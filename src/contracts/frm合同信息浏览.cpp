/*
 * Shows one contract on three tabs: its basic data, its receipt or payment plan, and its control
 * nodes. The contract number in Text[1] drives everything and has to be there before the window is
 * activated. Activation first fills the type and supplier lists and then reads the record, because
 * the record's codes are looked up in those lists. Plan and nodes are read afterwards with the
 * trimmed number. The fields can be typed in, but no code here stores them; a newly picked term
 * unit merely recalculates the end date on screen.
 */
#include "contracts/frm合同信息浏览.h"

#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

const QDate lowestDate(1000, 1, 1);   // stands for a missing date

const QString paymentLayout = u"序|计划付款日期|计划付款金额|已付金额     |余额        |科目代号|"_s;
const QString receiptLayout = u"序|计划收款日期|计划收款金额|已收金额     |余额        |科目代号|"_s;
const QString nodeLayout = u"<序|<阶段      |<要求                     |<时间节点   |完成情况             |检查人     |检查日期|"_s;
// The columns of paymentLayout and receiptLayout; the last shows the plan
// line's ID, hidden in a payment plan.
enum class RecordPlanCol { No, Date, Amount, Done, Balance, Account, Id };
constexpr int column(RecordPlanCol c) { return int(c); }
// The columns of nodeLayout; the last, hidden, shows the node's ID.
enum class RecordNodeCol { No, Stage, Requirement, Deadline, Completion, Checker, CheckDate, Id };
constexpr int column(RecordNodeCol c) { return int(c); }

// A date picker whose double-click sets it back to the lowest date.
class RecordDate : public QDateEdit {
public:
    using QDateEdit::QDateEdit;
protected:
    // The date is set first, and the event then goes on to the base class for its usual handling.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        setDate(lowestDate);
        QDateEdit::mouseDoubleClickEvent(event);
    }
};

// Enter moves on to the next control, as Tab does.
class EnterMovesOn : public QObject {
public:
    using QObject::QObject;
protected:
    // Returning false lets the key reach the control as well, so its own handling of Enter still
    // takes place. The cast of `watched` holds because the filter is installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                platform::focusNext(static_cast<QWidget*>(watched));
        }
        return false;
    }
};

} // namespace

// Builds the three tabs and the close button and connects the signals. No contract data is read
// here, since the number arrives only after construction; the reading starts in activated().
frm合同信息浏览::frm合同信息浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent, Qt::Window), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db())   // a modal window of its own
{
    setObjectName(u"frm合同信息浏览"_s);
    setWindowTitle(u"合同信息浏览"_s);
    // Qt deletes the window once it is closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);   // every opening starts afresh
    resize(860, 560);

    SSTab1 = platform::named(new QTabWidget(this), u"SSTab1"_s);
    auto* basic = new QWidget(SSTab1);
    auto* form = new QGridLayout(basic);
    auto* filter = new EnterMovesOn(this);
    // Number 11 is left out because the clauses box Text11 is a separate multi-line control.
    // Text[0] and Text[11] therefore stay null, and a loop over the array has to skip them.
    for (int i = 1; i <= 12; ++i) {
        if (i == 11)
            continue;
        Text[i] = platform::named(new QLineEdit(basic), u"Text%1"_s.arg(i));
        Text[i]->installEventFilter(filter);
    }
    Text[7]->setReadOnly(true);
    Text11 = platform::named(new QPlainTextEdit(basic), u"Text11"_s);
    Text11->installEventFilter(filter);
    shell::attachNumberKeyFilter(session, Text[3]);
    shell::attachNumberKeyFilter(session, Text[10]);
    Combo1 = platform::named(new QComboBox(basic), u"Combo1"_s);
    Combo2 = platform::named(new QComboBox(basic), u"Combo2"_s);
    Combo2->setEditable(true);
    platform::chooseOnly(Combo2);
    Combo2->addItems({u"年"_s, u"月"_s, u"日"_s});
    // The first item added to an empty box becomes the current one. Setting -1 keeps 年 from
    // showing as the unit before a record has supplied one.
    Combo2->setCurrentIndex(-1);
    Combo3 = platform::named(new QComboBox(basic), u"Combo3"_s);
    Combo3->addItems({u"签约中"_s, u"履行中"_s, u"中止"_s, u"履行完成"_s});
    // Cleared for the same reason: a state that is missing or not in this list must not appear as
    // 签约中.
    Combo3->setCurrentIndex(-1);
    Combo4 = platform::named(new QComboBox(basic), u"Combo4"_s);
    Combo4->setEditable(true);
    platform::chooseOnly(Combo4);
    for (int i = 1; i <= 4; ++i) {
        DTPicker[i] = platform::named(new RecordDate(basic), u"DTPicker%1"_s.arg(i));
        DTPicker[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        // The default minimum of a QDateEdit is in the year 1752, so without this range the
        // pickers could not hold lowestDate.
        DTPicker[i]->setDateRange(lowestDate, QDate(9999, 12, 31));
    }
    Check1 = platform::named(new QCheckBox(u"合格供方"_s, basic), u"Check1"_s);

    auto label = [basic](const QString& name, const QString& text) {
        return platform::named(new QLabel(text, basic), name);
    };
    int row = 0;
    // Adds up to two label and control pairs to the current grid row and moves on to the next. A
    // null label or control leaves its cell empty, as in the row that has only the check box on
    // the right.
    auto pair = [&](QLabel* l1, QWidget* w1, QLabel* l2, QWidget* w2) {
        form->addWidget(l1, row, 0);
        form->addWidget(w1, row, 1);
        if (l2)
            form->addWidget(l2, row, 2);
        if (w2)
            form->addWidget(w2, row, 3);
        ++row;
    };
    pair(label(u"Label1"_s, u"合同编号"_s), Text[1], label(u"Label7"_s, u"合同名称"_s), Text[2]);
    pair(label(u"Label6"_s, u"合同类别"_s), Combo1, label(u"Label8"_s, u"合同签订日期"_s), DTPicker[1]);
    auto* term = new QHBoxLayout;
    term->addWidget(Text[3]);
    term->addWidget(Combo2);
    auto* termBox = new QWidget(basic);
    termBox->setLayout(term);
    term->setContentsMargins(0, 0, 0, 0);
    pair(label(u"Label9"_s, u"合同生效日期"_s), DTPicker[2], label(u"Label10"_s, u"合同期限"_s), termBox);
    pair(label(u"Label11"_s, u"合同终止日期"_s), DTPicker[3], label(u"Label12"_s, u"合同中止日期"_s), DTPicker[4]);
    pair(label(u"Label16"_s, u"合同状态"_s), Combo3, nullptr, Check1);
    pair(label(u"Label5"_s, u"合格供方名称"_s), Combo4, label(u"Label2"_s, u"对方单位"_s), Text[4]);
    pair(label(u"Label3"_s, u"对方开户行"_s), Text[5], label(u"Label4"_s, u"对方帐号"_s), Text[6]);
    pair(label(u"Label13"_s, u"对应部门"_s), Text[7], label(u"Label14"_s, u"本方签约人"_s), Text[8]);
    pair(label(u"Label15"_s, u"对方签约人"_s), Text[9], label(u"Label19"_s, u"合同金额"_s), Text[10]);
    form->addWidget(label(u"Label18"_s, u"主要条款"_s), row, 0);
    // The clauses box spans three columns, so it is added without pair() and has to advance the
    // row itself. Otherwise the next pair would land on top of it.
    form->addWidget(Text11, row++, 1, 1, 3);
    pair(label(u"Label17"_s, u"对应续约合同编号"_s), Text[12], nullptr, nullptr);
    SSTab1->addTab(basic, u"基本信息"_s);

    auto* planTab = new QWidget(SSTab1);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(planTab), u"MSFlexGrid1"_s);
    setGridLayout(*MSFlexGrid1, paymentLayout);
    Label20 = platform::named(new QLabel(u"合计"_s, planTab), u"Label20"_s);
    auto* planBox = new QVBoxLayout(planTab);
    planBox->addWidget(MSFlexGrid1, 1);
    planBox->addWidget(Label20);
    SSTab1->addTab(planTab, u"付款计划及支付情况"_s);

    auto* nodeTab = new QWidget(SSTab1);
    MSFlexGrid2 = platform::named(new platform::FlexGrid(nodeTab), u"MSFlexGrid2"_s);
    setGridLayout(*MSFlexGrid2, nodeLayout);
    (new QVBoxLayout(nodeTab))->addWidget(MSFlexGrid2);
    SSTab1->addTab(nodeTab, u"节点控制计划"_s);

    Command4 = platform::named(new QPushButton(u"关闭"_s, this), u"Command4"_s);
    // Laid on a page that scrolls when the window is smaller than its
    // layout needs (a small screen).
    auto* whole = new QVBoxLayout(platform::scrolledPage(this));
    whole->addWidget(SSTab1, 1);
    whole->addWidget(Command4, 0, Qt::AlignRight);

    connect(Command4, &QPushButton::clicked, this, [this] { close(); });
    // toggled fires for a change made in code too, so a record that ticks the box also enables the
    // supplier list.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { Combo4->setEnabled(on); });
    // activated fires only when the user picks an entry. Loading a record therefore does not
    // recalculate the end date and overwrite the stored one.
    connect(Combo2, &QComboBox::activated, this, [this] { recomputeEnd(); });
}

// The order matters: the second call selects entries by code in Combo1 and Combo4, which the first
// call fills.
void frm合同信息浏览::activated()
{
    合同类型及供方列表();
    合同记录显示();
}

// Reads the record just for its department, which narrows the supplier list. Without a record the
// service is asked with an empty department. Entry 0 of Combo4 is 无, so real suppliers start at
// index 1.
void frm合同信息浏览::合同类型及供方列表()
{
    errors_.run([&] {
        // The suppliers are those serving the contract's own department.
        record_ = service_.record(Text[1]->text());
        Combo1->clear();
        Combo1->addItems(service_.contractTypes());
        Combo4->clear();
        Combo4->addItem(u"无"_s);
        Combo4->addItems(service_.suppliers(record_ ? record_->department : QString()));
    });
}

// Reads the record again and spreads it over the controls. An error part way through is reported,
// and the controls not yet reached keep their contents.
void frm合同信息浏览::合同记录显示()
{
    errors_.run([&] {
        record_ = service_.record(Text[1]->text());
        // An unknown number gives a message and leaves the sheet and both grids untouched.
        if (!record_) {
            s_.messages().plain(this, u"未找到"_s + Text[1]->text() + u"编号的合同信息"_s);
            return;
        }
        const ContractRecord& c = *record_;
        Text[2]->setText(c.name);
        Text[3]->setText(c.term);
        platform::showStored(Combo2, c.unit);
        Text[4]->setText(c.otherParty);
        Text[5]->setText(c.otherBank);
        Text[6]->setText(c.otherAccount);
        Text[8]->setText(c.ownSigner);
        Text[9]->setText(c.otherSigner);
        Text11->setPlainText(c.clauses);
        // The list entries start with a code followed by a blank, and only that first part is
        // compared. An entry "03 abc" matches the type "03" but not "3". With no match the
        // selection stays as it is.
        for (int i = 0; i < Combo1->count(); ++i)
            if (!c.type.isEmpty() && Combo1->itemText(i).section(u' ', 0, 0) == c.type) {
                Combo1->setCurrentIndex(i);
                break;
            }
        // The empty first element shifts the dates so that index 1 to 4 fits DTPicker[1] to
        // DTPicker[4].
        const QDate dates[] = {{}, c.signed_, c.effective, c.ends, c.suspended};
        for (int i = 1; i <= 4; ++i)
            DTPicker[i]->setDate(dates[i].isValid() ? dates[i] : lowestDate);
        // findText returns -1 for a state that is not in the list, and the box then keeps its
        // selection.
        if (const int state = Combo3->findText(c.state); !c.state.isEmpty() && state >= 0)
            Combo3->setCurrentIndex(state);
        Check1->setChecked(c.qualified);
        // 无 is set first and remains unless the contract is marked as qualified and its supplier
        // code is found in the list. The search starts at 1 to pass over 无.
        Combo4->setCurrentIndex(0);
        if (c.qualified && !c.supplierCode.isEmpty())
            for (int i = 1; i < Combo4->count(); ++i)
                if (Combo4->itemText(i).section(u' ', 0, 0) == c.supplierCode) {
                    Combo4->setCurrentIndex(i);
                    break;
                }
        Text[10]->setText(c.amountText);

        const QString number = platform::rt::trimBlanks(Text[1]->text());
        // Without a plan the first grid and the totals label stay as the constructor left them.
        if (const auto plan = service_.plan(number, c.category, s_.clock().today())) {
            // The layout follows the kind of plan, since receipts and payments have different
            // headings over the same column order. RecordPlanCol therefore serves both.
            setGridLayout(*MSFlexGrid1, plan->receipts ? receiptLayout : paymentLayout);
            int n = 0;
            for (const RecordPlanLine& l : plan->lines) {
                const int row = appendGridRow(*MSFlexGrid1, {QString::number(++n), l.date, l.amount, l.done, l.balance,
                                                             l.account, l.id});
                // The date cell of a line that is due and still open gets the button colour to
                // make it stand out.
                if (l.dueAndOpen)
                    MSFlexGrid1->setCellBackColor(row, column(RecordPlanCol::Date), palette().color(QPalette::Button));
                // Only a receipt plan shows its Id column, so only there does the fitting run up
                // to it.
                fitGridRow(*MSFlexGrid1, row, column(RecordPlanCol::Date),
                           column(plan->receipts ? RecordPlanCol::Id : RecordPlanCol::Account));
            }
            MSFlexGrid1->setColAlignment(column(RecordPlanCol::Date), platform::gridAlign::leftBottom);
            if (!plan->receipts)
                MSFlexGrid1->setColWidth(column(RecordPlanCol::Id), 0);
            Label20->setText(plan->totalsText());
        }

        setGridLayout(*MSFlexGrid2, nodeLayout);
        MSFlexGrid2->setColWidth(column(RecordNodeCol::Id), 0);
        int n = 0;
        for (const ControlNode& node : service_.nodes(number)) {
            const int row = appendGridRow(*MSFlexGrid2, {QString::number(++n), node.stage, node.requirement, node.deadline,
                                                         node.completion, node.checker, node.checkDate, node.id});
            fitGridRow(*MSFlexGrid2, row, column(RecordNodeCol::No), column(RecordNodeCol::CheckDate), true);
        }
        for (int col = column(RecordNodeCol::Stage); col <= column(RecordNodeCol::CheckDate); ++col)
            MSFlexGrid2->setColAlignment(col, platform::gridAlign::leftCentre);
    });
}

// Sets the end date to the effective date plus the term. One 月 from 2024-01-31 gives 2024-02-29,
// because Qt falls back to the last day of a shorter month. One 年 from 2024-03-01 gives
// 2025-03-01, the same day and not the day before.
void frm合同信息浏览::recomputeEnd()
{
    if (Text[3]->text().isEmpty())
        return;
    // The conversion to int drops a fraction, so a term of 1.5 counts as 1. With no unit chosen,
    // none of the branches below applies and the end date stays.
    const int term = int(platform::rt::val(Text[3]->text()));
    const QString unit = Combo2->currentText();
    const QDate from = DTPicker[2]->date();
    if (unit == u"年"_s)
        DTPicker[3]->setDate(from.addYears(term));
    else if (unit == u"月"_s)
        DTPicker[3]->setDate(from.addMonths(term));
    else if (unit == u"日"_s)
        DTPicker[3]->setDate(from.addDays(term));
}

} // namespace contracts
