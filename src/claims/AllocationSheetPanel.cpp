/*
 * Builds and runs the form for one allocation sheet: its heading, account, payment, item fields
 * and a grid that splits the amount among departments. showSheet and startNew fill the form, and
 * draft() reads the widgets back into a SheetDraft, so the widgets themselves hold the sheet's
 * state. Closing, account choice and the payee book are handed to callbacks that the owner sets.
 * Share cells are typed in one line edit laid over the grid's current cell, so the grid's row()
 * and col() must name the cell being edited before that box opens. Changes to the share rows by
 * hand end in 重算合计, which derives both totals from the cells.
 */
#include "claims/AllocationSheetPanel.h"

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "platform/UiHelpers.h"
#include "shell/DepartmentTree.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::named;

namespace claims {

namespace {

// The zero-width column that carries each share's ID. An empty cell reads as 0 through toLongLong,
// so a row just added from the department tree leaves draft() with ID 0 until setShareIds or
// showSheet writes one.
constexpr int shareIdCol = 5;
const QString cashNote = u"注意：采用现金付款方式，报销审批通过后，报销款将打入报销人的银行卡中，"
                         "如果报销人的银行卡还未设置，请到银行卡设置模块中设置。"_s;
// The position is the index of the Option2 button and the text is the value draft() puts in the
// sheet. showSheet finds the button by the same text, so a changed word no longer matches sheets
// that hold the old one.
const QStringList budgetTypes{u"预算"_s, u"非预算"_s, u"其他"_s};
// Paired with the Option3 buttons by position in the same way. Option3_Click works on the bare
// index, so a new order here must be followed there: index 1 is the one that shows the payee
// fields.
const QStringList paymentModes{u"现金"_s, u"银行-网上银行"_s, u"内部结算"_s};

} // namespace

// Creates every widget, wires the handlers and leaves the form on 预算 and 现金. The object names are
// set on the way, and the owner's callbacks are looked up only at the click, so they may be set
// after construction.
AllocationSheetPanel::AllocationSheetPanel(shell::Session& session, QWidget* parent)
    : QFrame(parent), s_(session)
{
    setObjectName(u"Picture2"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* top = new QVBoxLayout(this);
    auto box = [this](const QString& name) { return named(new QLineEdit(this), name); };

    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(u"费用信息"_s, this), u"Label11(5)"_s));
    head->addStretch(1);
    Image1 = named(new QToolButton(this), u"Image1"_s);
    Image1->setText(u"×"_s);
    connect(Image1, &QToolButton::clicked, this, [this] { if (closeAction_) closeAction_(); });
    head->addWidget(Image1);
    top->addLayout(head);

    auto* row1 = new QHBoxLayout;
    Label3 = named(new QLabel(this), u"Label3"_s);
    Label5 = named(new QLabel(this), u"Label5"_s);
    Label13 = named(new QLabel(this), u"Label13"_s);
    Command4 = named(new QPushButton(u"…"_s, this), u"Command4"_s);
    // The date button stays hidden until startNew shows it, so a sheet that is only displayed
    // offers no way to open the calendar.
    Command4->hide();
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Combo2 = named(new QComboBox(this), u"Combo2"_s);
    Combo2->setEditable(true);
    Combo2->addItems({allocation::byQuantity, allocation::byPercentage});
    // activated comes only from a choice by the user. clear() and showSheet set this box from code
    // and must not run Combo2_Click, which empties the share and amount cells of every row.
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    row1->addWidget(new QLabel(u"分摊单编号"_s, this));
    row1->addWidget(Label3, 2);
    row1->addWidget(new QLabel(u"分摊日期"_s, this));
    row1->addWidget(Label5, 1);
    row1->addWidget(Command4);
    row1->addWidget(new QLabel(u"状态"_s, this));
    row1->addWidget(Label13, 1);
    row1->addWidget(new QLabel(u"分摊方式"_s, this));
    row1->addWidget(Combo2, 1);
    top->addLayout(row1);
    MonthView1 = named(new QCalendarWidget(this), u"MonthView1"_s);
    MonthView1->hide();
    connect(MonthView1, &QCalendarWidget::clicked, this, [this](const QDate& d) { MonthView1_Click(d); });
    top->addWidget(MonthView1);

    auto* row2 = new QHBoxLayout;
    auto* typeFrame = new QGroupBox(u"分摊类型"_s, this);
    auto* typeLayout = new QHBoxLayout(typeFrame);
    for (int i = 0; i < 3; ++i) {
        Option2[i] = named(new QRadioButton(budgetTypes[i], typeFrame), u"Option2(%1)"_s.arg(i));
        typeLayout->addWidget(Option2[i]);
    }
    auto* categoryFrame = new QGroupBox(u"分摊类别"_s, this);
    Combo4 = named(new QComboBox(categoryFrame), u"Combo4"_s);
    (new QHBoxLayout(categoryFrame))->addWidget(Combo4);
    Text5 = box(u"Text5"_s);
    Text5->setReadOnly(true);
    Text6 = box(u"Text6"_s);
    Text6->setReadOnly(true);
    Command9 = named(new QPushButton(u"…"_s, this), u"Command9"_s);
    connect(Command9, &QPushButton::clicked, this, [this] { if (accountAction_) accountAction_(); });
    row2->addWidget(typeFrame);
    row2->addWidget(categoryFrame);
    row2->addWidget(new QLabel(u"科目代号"_s, this));
    row2->addWidget(Text5);
    row2->addWidget(Command9);
    row2->addWidget(new QLabel(u"科目名称"_s, this));
    row2->addWidget(Text6, 1);
    top->addLayout(row2);

    auto* payFrame = new QGroupBox(u"付款方式"_s, this);
    auto* payLayout = new QVBoxLayout(payFrame);
    auto* options = new QHBoxLayout;
    auto* payGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option3[i] = named(new QRadioButton(paymentModes[i], payFrame), u"Option3(%1)"_s.arg(i));
        // The group makes the three buttons exclusive and gives each its index as ID. The clicked
        // signal below is not sent by setChecked, so code that checks a button has to call
        // Option3_Click itself.
        payGroup->addButton(Option3[i], i);
        options->addWidget(Option3[i]);
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] { Option3_Click(i); });
    }
    options->addStretch(1);
    payLayout->addLayout(options);
    Picture5 = named(new QFrame(payFrame), u"Picture5"_s);
    auto* payee = new QGridLayout(Picture5);
    // The boxes are created as children of the panel, but adding them to the layout of Picture5
    // makes them its children. Hiding Picture5 therefore hides the payee fields along with their
    // labels.
    Text8 = box(u"Text8"_s);
    Text9 = box(u"Text9"_s);
    Text10 = box(u"Text10"_s);
    Command11 = named(new QPushButton(u"…"_s, Picture5), u"Command11"_s);
    connect(Command11, &QPushButton::clicked, this, [this] { if (payeeBookAction_) payeeBookAction_(); });
    payee->addWidget(new QLabel(u"对方单位"_s, Picture5), 0, 0);
    payee->addWidget(Text8, 0, 1);
    payee->addWidget(Command11, 0, 2);
    payee->addWidget(new QLabel(u"开户银行"_s, Picture5), 1, 0);
    payee->addWidget(Text9, 1, 1, 1, 2);
    payee->addWidget(new QLabel(u"银行帐号"_s, Picture5), 2, 0);
    payee->addWidget(Text10, 2, 1, 1, 2);
    payee->addWidget(new QLabel(u"如果采用支票支付，请在开户银行及银行帐号中输入“*”"_s, Picture5), 3, 0, 1, 3);
    payLayout->addWidget(Picture5);
    Label8 = named(new QLabel(payFrame), u"Label8"_s);
    Label8->setWordWrap(true);
    payLayout->addWidget(Label8);
    top->addWidget(payFrame);

    auto* items = new QGridLayout;
    Combo1 = named(new QComboBox(this), u"Combo1"_s);
    Combo1->setEditable(true);
    Combo1->addItems({u"发票"_s, u"收据"_s, u"合同"_s, u"分摊"_s, u"内部结算"_s, u"其他"_s});
    Text17 = box(u"Text17"_s);
    Text16 = box(u"Text16"_s);
    Text18 = box(u"Text18"_s);
    Text19 = box(u"Text19"_s);
    Text20 = box(u"Text20"_s);
    Text21 = box(u"Text21"_s);
    Text22 = box(u"Text22"_s);
    Text15 = box(u"Text15"_s);
    Text14 = box(u"Text14"_s);
    Text11 = box(u"Text11"_s);
    Text2 = box(u"Text2"_s);
    // textChanged also fires when code sets the text, so loading a stored sheet passes through
    // quantityChanged as well; loading_ holds it back there.
    connect(Text21, &QLineEdit::textChanged, this, [this] { quantityChanged(); });
    connect(Text22, &QLineEdit::textChanged, this, [this] { quantityChanged(); });
    const QList<std::pair<QString, QWidget*>> fields{
        {u"附件类型"_s, Combo1}, {u"项目"_s, Text17},   {u"出票单位"_s, Text16}, {u"签报号"_s, Text18},
        {u"规格型号"_s, Text19}, {u"品名"_s, Text20},   {u"数量"_s, Text21},     {u"单价"_s, Text22},
        {u"金额"_s, Text15},     {u"票据数量"_s, Text14}, {u"票据编号"_s, Text11}, {u"分摊说明"_s, Text2}};
    // Four fields to a row, each taking two grid columns, one for the label and one for the box.
    // Field 6 (数量) goes to row 6 / 4 = 1 with its label in column (6 % 4) * 2 = 4 and its box in
    // column 5.
    for (int i = 0; i < fields.size(); ++i) {
        items->addWidget(new QLabel(fields[i].first, this), i / 4, (i % 4) * 2);
        items->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
    }
    top->addLayout(items);

    Frame5 = new QGroupBox(u"分摊信息"_s, this);
    Frame5->setObjectName(u"Frame5"_s);
    auto* shares = new QHBoxLayout(Frame5);
    auto* gridSide = new QVBoxLayout;
    MSFlexGrid2 = named(new platform::FlexGrid(Frame5), u"MSFlexGrid2"_s);
    MSFlexGrid2->setCols(6);
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setRows(1);
    const QStringList titles{u"序"_s, u"部门"_s, u"分摊数量"_s, u"分摊金额"_s, u"报销单编号"_s, QString()};
    for (int c = 0; c < titles.size(); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, titles[c]);
        MSFlexGrid2->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    MSFlexGrid2->setColWidth(shareIdCol, 0);
    connect(MSFlexGrid2, &platform::FlexGrid::clicked, this, [this] { MSFlexGrid2_Click(); });
    // The editor is a child of the grid's viewport because visualRect gives cell positions in
    // viewport coordinates, which openEditor passes straight to setGeometry.
    Text1 = named(new QLineEdit(MSFlexGrid2->viewport()), u"Text1"_s);
    Text1->hide();
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_Enter(); });
    // The column grows with the text while the user types. When the box is still hidden,
    // openEditor sets the old cell text first and shows the box after, so that text does not widen
    // anything.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (Text1->isVisible())
            widenColumn(MSFlexGrid2->col(), t);
    });
    // Scrolling closes the box without writing to the grid. Enter is what takes the typed text
    // into the cell, so text not yet confirmed is dropped here.
    connect(MSFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, Text1, &QWidget::hide);
    connect(MSFlexGrid2->horizontalScrollBar(), &QScrollBar::valueChanged, Text1, &QWidget::hide);
    gridSide->addWidget(MSFlexGrid2, 1);
    auto* totals = new QHBoxLayout;
    Text4 = box(u"Text4"_s);
    Text4->setReadOnly(true);
    Text3 = box(u"Text3"_s);
    Text3->setReadOnly(true);
    Command6 = named(new QPushButton(u"删除行"_s, Frame5), u"Command6"_s);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    totals->addWidget(new QLabel(u"分摊数合计"_s, Frame5));
    totals->addWidget(Text4);
    totals->addWidget(new QLabel(u"分摊金额合计"_s, Frame5));
    totals->addWidget(Text3);
    totals->addWidget(Command6);
    gridSide->addLayout(totals);
    auto* treeSide = new QVBoxLayout;
    TreeView1 = named(new shell::DepartmentTree(session, Frame5), u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    treeSide->addWidget(TreeView1, 1);
    treeSide->addWidget(named(new QLabel(u"* 选择部门双击，将自动增加进左边列表"_s, Frame5), u"Label10"_s));
    shares->addLayout(gridSide, 3);
    shares->addLayout(treeSide, 2);
    top->addWidget(Frame5, 1);

    // setChecked sends no clicked signal, so Option3_Click is called by hand to hide the payee
    // frame and show the cash note that belong to the first payment mode.
    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);
    Option3_Click(0);
}

// ---------------------------------------------------------------- fill and read

void AllocationSheetPanel::clear()
{
    // Empties the form and returns the choices to their defaults. The department tree and the
    // category list are left as they are.
    Label3->clear();
    Label5->clear();
    Label13->clear();
    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);
    Option3_Click(0);
    // Clearing the quantity and price boxes runs quantityChanged, but it stops as soon as either
    // box is empty, so the amount cleared earlier in this loop is not filled again.
    for (QLineEdit* t : {Text2, Text5, Text6, Text8, Text9, Text10, Text11, Text14, Text15, Text16, Text17, Text18,
                         Text19, Text20, Text21, Text22, Text3, Text4})
        t->clear();
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText({});
    Combo2->setCurrentIndex(0);
    // Setting the index from code does not run Combo2_Click, so the heading that goes with the
    // first mode has to be put back here.
    MSFlexGrid2->setTextMatrix(0, 2, u"分摊数量"_s);
    MSFlexGrid2->setRows(1);
    Text1->hide();
    Frame5->setEnabled(true);
}

void AllocationSheetPanel::fillDepartments()
{
    TreeView1->refresh();
    TreeView1->expandAll();
}

void AllocationSheetPanel::setCategories(const QStringList& categories)
{
    // Replaces the whole list. Adding items to an empty combo box selects the first one, so the
    // index is set back to -1 and draft() gives an empty category until one is chosen.
    Combo4->clear();
    Combo4->addItems(categories);
    Combo4->setCurrentIndex(-1);
}

SheetDraft AllocationSheetPanel::draft() const
{
    // Reads the form as it stands and checks nothing. A date label that does not hold yyyy-MM-dd
    // text gives an invalid QDate, which the receiver has to expect.
    SheetDraft d;
    d.number = Label3->text();
    d.date = QDate::fromString(Label5->text(), u"yyyy-MM-dd"_s);
    d.mode = Combo2->currentText();
    for (int i = 0; i < 3; ++i) {
        if (Option2[i]->isChecked() && d.budgetType.isEmpty())
            d.budgetType = budgetTypes[i];
        if (Option3[i]->isChecked() && d.payment.isEmpty())
            d.payment = paymentModes[i];
    }
    d.category = Combo4->currentText();
    d.payeeUnit = Text8->text();
    d.payeeBank = Text9->text();
    d.payeeAccount = Text10->text();
    d.account = Text5->text();
    d.attachmentType = Combo1->currentText();
    // The position of the type in the list, or -1 when the user typed a type of his own: 发票 gives
    // 0, 合同 gives 2.
    d.attachmentIndex = Combo1->findText(Combo1->currentText());
    d.item = Text17->text();
    d.issuer = Text16->text();
    d.signoff = Text18->text();
    d.spec = Text19->text();
    d.product = Text20->text();
    d.quantity = Text21->text();
    d.unitPrice = Text22->text();
    d.billNumbers = Text11->text();
    d.billCount = Text14->text();
    d.amount = Text15->text();
    d.note = Text2->text();
    // Row 0 is the heading, so shares start at 1. Share and claim number are trimmed because
    // showSheet puts a single space into those cells when the stored value is empty.
    for (int r = 1; r < MSFlexGrid2->rows(); ++r)
        d.shares << ShareDraft{MSFlexGrid2->textMatrix(r, shareIdCol).toLongLong(), MSFlexGrid2->textMatrix(r, 1),
                               MSFlexGrid2->textMatrix(r, 2).trimmed(), MSFlexGrid2->textMatrix(r, 3),
                               MSFlexGrid2->textMatrix(r, 4).trimmed()};
    return d;
}

void AllocationSheetPanel::showSheet(const StoredSheet& stored)
{
    const SheetDraft& d = stored.sheet;
    loading_ = true;   // the stored amount shows, not quantity × price again
    Label3->setText(d.number);
    Label5->setText(d.date.toString(u"yyyy-MM-dd"_s));
    // A valid void time outranks the stored state, so a voided sheet reads 作废 whatever state it
    // was in before.
    Label13->setText(stored.voidedAt.isValid() ? u"作废"_s : stored.state);
    // A type that matches none of the buttons leaves the current choice standing; the category and
    // payment lookups below treat an unknown text the same way.
    if (const qsizetype i = budgetTypes.indexOf(d.budgetType); i >= 0)
        Option2[i]->setChecked(true);
    if (const int i = Combo4->findText(d.category, Qt::MatchExactly); i >= 0)
        Combo4->setCurrentIndex(i);
    setAccount(d.account, stored.accountName);
    if (const qsizetype i = paymentModes.indexOf(d.payment); i >= 0) {
        Option3[i]->setChecked(true);
        Option3_Click(int(i));
    }
    setPayee(d.payeeUnit, d.payeeBank, d.payeeAccount);
    Combo1->setEditText(d.attachmentType);
    // The box is editable, so a mode that is not in its list can still be shown. currentText()
    // then returns this edit text, which is how draft() gets the same mode back.
    Combo2->setEditText(d.mode);
    if (d.mode == allocation::byQuantity)
        MSFlexGrid2->setTextMatrix(0, 2, u"分摊数量"_s);
    else if (d.mode == allocation::byPercentage)
        MSFlexGrid2->setTextMatrix(0, 2, u"分摊比例(%)"_s);
    Text11->setText(d.billNumbers);
    Text14->setText(d.billCount);
    Text15->setText(d.amount);
    Text3->setText(d.amount);
    Text2->setText(d.note);
    Text16->setText(d.issuer);
    Text17->setText(d.item);
    Text18->setText(d.signoff);
    Text19->setText(d.spec);
    Text20->setText(d.product);
    Text21->setText(d.quantity);
    Text22->setText(d.unitPrice);
    loading_ = false;
    MSFlexGrid2->setRows(1);
    // Rows are rebuilt from the heading down: rows() is 1 at first, so the first share lands in
    // row 1 and is numbered 1. The ID is written apart from the visible cells so that widenColumn
    // does not open its zero-width column.
    for (const ShareDraft& s : d.shares) {
        const int r = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(r + 1);
        MSFlexGrid2->setRow(r);
        const QStringList cells{QString::number(r), s.department, s.share.isEmpty() ? u" "_s : s.share, s.amount,
                                s.claimNumber.isEmpty() ? u" "_s : s.claimNumber};
        for (int c = 0; c < cells.size(); ++c) {
            MSFlexGrid2->setTextMatrix(r, c, cells[c]);
            widenColumn(c, cells[c]);
        }
        MSFlexGrid2->setTextMatrix(r, shareIdCol, QString::number(s.id));
    }
    重算合计();
}

void AllocationSheetPanel::setShareIds(const QList<qint64>& ids)
{
    // IDs match the rows by order, ids[0] going to row 1, and the loop stops at the shorter of the
    // two. The rows must therefore still be in the order in which draft() listed them.
    for (int i = 0; i < ids.size() && i + 1 < MSFlexGrid2->rows(); ++i)
        MSFlexGrid2->setTextMatrix(i + 1, shareIdCol, QString::number(ids[i]));
}

void AllocationSheetPanel::startNew(const QDate& today)
{
    // Prepares a new sheet dated `today` with no share rows. The other fields keep what they hold;
    // emptying them is the work of clear().
    MonthView1->hide();
    Command4->show();
    Command6->setEnabled(true);
    Label5->setText(today.toString(u"yyyy-MM-dd"_s));
    Label13->setText(allocation::stateNew);
    MSFlexGrid2->setRows(1);
}

void AllocationSheetPanel::setPayee(const QString& unit, const QString& bank, const QString& account)
{
    Text8->setText(unit);
    Text9->setText(bank);
    Text10->setText(account);
}

void AllocationSheetPanel::setAccount(const QString& code, const QString& name)
{
    Text5->setText(code);
    Text6->setText(name);
}

void AllocationSheetPanel::focusField(SheetField field)
{
    // None returns before the pointer is used and every other case sets it. A new SheetField value
    // needs its own case here, or setFocus would be called on a null pointer.
    QWidget* target = nullptr;
    switch (field) {
    case SheetField::None: return;
    case SheetField::Mode: target = Combo2; break;
    case SheetField::AttachmentType: target = Combo1; break;
    case SheetField::BillNumbers: target = Text11; break;
    case SheetField::BillCount: target = Text14; break;
    case SheetField::Amount: target = Text15; break;
    case SheetField::Note: target = Text2; break;
    case SheetField::PayeeUnit: target = Text8; break;
    case SheetField::PayeeBank: target = Text9; break;
    case SheetField::PayeeAccount: target = Text10; break;
    }
    target->setFocus();
}

// ---------------------------------------------------------------- handlers

void AllocationSheetPanel::Combo2_Click()
{
    if (Combo2->currentText() == allocation::byQuantity)
        MSFlexGrid2->setTextMatrix(0, 2, u"分摊数量"_s);
    else if (Combo2->currentText() == allocation::byPercentage)
        MSFlexGrid2->setTextMatrix(0, 2, u"分摊比例(%)"_s);
    // A number typed as a quantity means something else as a percentage, so switching the mode
    // empties the shares and the amounts computed from them. Departments and row IDs stay.
    for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
        MSFlexGrid2->setTextMatrix(r, 2, {});
        MSFlexGrid2->setTextMatrix(r, 3, {});
    }
    重算合计();
}

void AllocationSheetPanel::Option3_Click(int index)
{
    Picture5->setVisible(index == 1);
    if (index == 0)
        Label8->setText(cashNote);
    else if (index == 2)
        Label8->setText(u"【内部结算】"_s);
}

void AllocationSheetPanel::quantityChanged()
{
    if (loading_)
        return;
    // The amount is computed only when both factors are filled in. While either is blank, an
    // amount typed by hand is left alone.
    if (Text21->text().trimmed().isEmpty() || Text22->text().trimmed().isEmpty())
        return;
    Text15->setText(productAmount(Text21->text(), Text22->text()).toText());
}

void AllocationSheetPanel::Command4_Click()
{
    MonthView1->setVisible(!MonthView1->isVisible());
    MonthView1->raise();
    const QDate d = QDate::fromString(Label5->text(), u"yyyy-MM-dd"_s);
    if (d.isValid())
        MonthView1->setSelectedDate(d);
}

void AllocationSheetPanel::MonthView1_Click(const QDate& day)
{
    // An empty refusal means the day is accepted. On a refusal the label keeps its old date and
    // the calendar stays open for another choice.
    const QString refusal = sheetDateRefusal(day, s_.clock().today());
    if (!refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        return;
    }
    Label5->setText(day.toString(u"yyyy-MM-dd"_s));
    MonthView1->hide();
}

void AllocationSheetPanel::Command6_Click()
{
    // The editor is closed first, since the rows move up beneath it. rows() counts the heading, so
    // 2 means a single share, which is removed whichever row is current.
    Text1->hide();
    if (MSFlexGrid2->rows() <= 2) {
        MSFlexGrid2->setRows(1);
    } else if (MSFlexGrid2->row() >= 1) {
        MSFlexGrid2->removeItem(MSFlexGrid2->row());
        // The first column holds the row number, so the rows are counted anew. The last share then
        // becomes the current row; at least one is left in this branch, so that is not the
        // heading.
        for (int r = 1; r < MSFlexGrid2->rows(); ++r)
            MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
        MSFlexGrid2->setRow(MSFlexGrid2->rows() - 1);
    }
    重算合计();   // the totals follow the rows left
}

void AllocationSheetPanel::MSFlexGrid2_Click()
{
    if (MSFlexGrid2->rows() < 2 || !editable())
        return;
    const int col = MSFlexGrid2->col();
    if (col != 2 && col != 3) {
        Text1->hide();
        return;
    }
    openEditor(MSFlexGrid2->row(), col);
}

void AllocationSheetPanel::openEditor(int row, int col)
{
    // The current cell is moved before anything else because Text1_Enter and the widening handler
    // ask the grid which cell the box stands for. The text is trimmed to drop the space that marks
    // an empty share.
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(col);
    const QRect cell = MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(row, col));
    Text1->setGeometry(cell);
    Text1->setText(MSFlexGrid2->textMatrix(row, col).trimmed());
    Text1->show();
    Text1->selectAll();
    Text1->setFocus();
}

void AllocationSheetPanel::widenColumn(int col, const QString& text)
{
    // Columns only grow here. If the editor is open it is laid over its cell again, since a wider
    // column changes the size or place of that cell.
    const int wanted = MSFlexGrid2->textWidth(text) + 90;
    if (wanted > MSFlexGrid2->colWidth(col)) {
        MSFlexGrid2->setColWidth(col, wanted);
        if (Text1->isVisible())
            Text1->setGeometry(
                MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(MSFlexGrid2->row(), MSFlexGrid2->col())));
    }
}

void AllocationSheetPanel::Text1_Enter()
{
    // Enter walks through the cells: with two shares it goes from share 1 to amount 1, share 2 and
    // amount 2, then closes the box. Row and column are read first because openEditor moves the
    // current cell.
    const int row = MSFlexGrid2->row();
    const int col = MSFlexGrid2->col();
    MSFlexGrid2->setTextMatrix(row, col, Text1->text());
    if (col == 2) {
        const bool percent = Combo2->currentText() == allocation::byPercentage;
        // The sheet's amount and unit price both go in, with the mode deciding how the share is
        // read. The result overwrites the amount cell, which opens next so that the user can
        // correct it.
        const Money amount = shareAmount(percent, Text15->text(), Text22->text(), Text1->text());
        MSFlexGrid2->setTextMatrix(row, 3, amount.toText());
        openEditor(row, 3);
    } else if (col == 3 && row < MSFlexGrid2->rows() - 1) {
        openEditor(row + 1, 2);
    } else {
        Text1->hide();
    }
    重算合计();
}

void AllocationSheetPanel::重算合计()
{
    // Adds up the cells rather than keeping running sums, so it is right after any change of rows.
    // Shares of 30 and 70 with amounts of 300 and 700 give 100 and 1000.
    Money shares, amounts;
    for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
        shares += Money::fromText(MSFlexGrid2->textMatrix(r, 2));
        amounts += Money::fromText(MSFlexGrid2->textMatrix(r, 3));
    }
    Text4->setText(shares.toText());
    Text3->setText(amounts.toText());
}

void AllocationSheetPanel::TreeView1_DblClick()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!shell::DepartmentTree::isDepartment(node) || !editable())
        return;
    const QString text = node->text(0);
    // A department is recognised by its shown name, as the row holds no other key for it. One that
    // is already listed is refused, so each name gets a single row from here.
    for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
        if (MSFlexGrid2->textMatrix(r, 1) == text) {
            s_.messages().info(this, u"您选择的部门在列表中已存在！"_s);
            return;
        }
    }
    // The old row count is both the index and the number of the new row: a heading and two shares
    // make rows() 3, so the third share goes to row 3.
    const int r = MSFlexGrid2->rows();
    MSFlexGrid2->setRows(r + 1);
    MSFlexGrid2->setRow(r);
    MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
    MSFlexGrid2->setTextMatrix(r, 1, text);
    widenColumn(1, text);
}

} // namespace claims
