/*
 * Shows one allocation sheet in a scrolling form and turns what the form holds into a SheetDraft
 * and back. The owning window drives it: clear() and then startNew() or showSheet() fill the
 * fields, and draft() and figures() read them for checking and saving. 金额 has two sources, the box
 * text and a held figure, and showAmount() and the edit flags decide which of them counts. Changes
 * of 数量 or 单价 run through quantityChanged(), which writes the product into 金额 unless a stored
 * sheet is being loaded. The shares live in Frame5, which asks back for the basis and the edit
 * state, while closing, account choice and the payee book are left to actions the window sets.
 */
#include "claims/allocation/AllocationSheetPanel.h"

#include "claims/allocation/AllocationSharePanel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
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
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::named;

namespace claims {

namespace {

const QString cashNote = u"注意：采用现金付款方式，报销审批通过后，报销款将打入报销人的银行卡中，"
                         "如果报销人的银行卡还未设置，请到银行卡设置模块中设置。"_s;
// The position of a text is also the number of its Option2 button. draft() stores the text and
// showSheet() finds the button again by that text, so rewording an entry stops sheets stored under
// the old wording from matching.
const QStringList budgetTypes{u"预算"_s, u"非预算"_s, u"其他"_s};
// The positions matter beyond the captions: Option3_Click() takes 0 as cash and shows the note
// above, 1 as bank payment and shows the payee fields, and 2 as internal settlement. A reordered
// list needs that handler changed with it.
const QStringList paymentModes{u"现金"_s, u"银行-网上银行"_s, u"内部结算"_s};

} // namespace

AllocationSheetPanel::AllocationSheetPanel(shell::Session& session, QWidget* parent)
    : QFrame(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description)
{
    setObjectName(u"Picture2"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // The sheet's fields keep the height they need and scroll where the
    // window gives the panel less, rather than being pressed over each other.
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = named(new QScrollArea(this), u"sheetScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    frameLayout->addWidget(scroll);
    auto* page = page_ = new QWidget;
    auto* top = new QVBoxLayout(page);
    // The boxes start as children of the panel. Adding their rows to the page's layout moves them
    // under the page, or under Picture5 for the payee boxes, so they scroll with the rest.
    auto box = [this](const QString& name) { return named(new QLineEdit(this), name); };

    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(u"费用信息"_s, this), u"Label11(5)"_s));
    head->addStretch(1);
    Image1 = named(new QToolButton(this), u"Image1"_s);
    Image1->setText(u"×"_s);
    // The action is tested first because calling an empty std::function throws. The account and
    // payee buttons guard theirs the same way, so the panel also works before the window has set
    // its actions.
    connect(Image1, &QToolButton::clicked, this, [this] { if (closeAction_) closeAction_(); });
    head->addWidget(Image1);
    top->addLayout(head);

    auto* row1 = new QHBoxLayout;
    Label3 = named(new QLabel(this), u"Label3"_s);
    Label5 = named(new QLabel(this), u"Label5"_s);
    Label13 = named(new QLabel(this), u"Label13"_s);
    Command4 = named(new QPushButton(u"…"_s, this), u"Command4"_s);
    Command4->hide();
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Combo2 = named(new QComboBox(this), u"Combo2"_s);
    Combo2->setEditable(true);   // a mode of its own may be typed; it never joins the list
    platform::chooseOnly(Combo2);
    Combo2->addItems({allocation::byQuantity, allocation::byPercentage});
    // activated comes from the user's choice and not from setCurrentIndex(). Filling the box from
    // code therefore leaves the shares alone, while a choice by hand runs Combo2_Click() and
    // empties them.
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
    platform::onDateChosen(MonthView1, this, [this](QDate d) { MonthView1_Click(d); });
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
        payGroup->addButton(Option3[i], i);
        options->addWidget(Option3[i]);
        // clicked is not sent by setChecked(). Code that checks one of these buttons must call
        // Option3_Click() itself, as the constructor, clear() and showSheet() do, or the payee
        // fields and the note stay those of the earlier mode.
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] { Option3_Click(i); });
    }
    options->addStretch(1);
    payLayout->addLayout(options);
    Picture5 = named(new QFrame(payFrame), u"Picture5"_s);
    auto* payee = new QGridLayout(Picture5);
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
    Combo1->setEditable(true);   // a type of its own may be typed; it never joins the list
    platform::chooseOnly(Combo1);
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
    // The two editable combo boxes are listed through their line edits, since that is where text
    // outside their lists is typed.
    platform::limitToColumns(u"分摊单表"_s, {{Text8, u"对方单位名称"_s}, {Text9, u"对方银行"_s}, {Text10, u"对方帐号"_s},
                                          {Text5, u"对应科目"_s}, {Text17, u"项目"_s}, {Text16, u"出票单位"_s},
                                          {Text18, u"签报号"_s}, {Text19, u"规格型号"_s}, {Text20, u"品名"_s},
                                          {Text11, u"票据编号"_s}, {Text2, u"分摊说明"_s},
                                          {Combo1->lineEdit(), u"附件类型"_s}, {Combo2->lineEdit(), u"分摊方式"_s}});
    // 金额 the panel shows (a stored sheet's, 数量 × 单价) is held as a
    // figure; any other change of the box is the user's.
    connect(Text15, &QLineEdit::textChanged, this, [this] {
        if (!showingAmount_)
            amountEdited_ = true;
    });
    // Each box hands over the other one, because the handler needs to know whether the box that
    // did not change holds a figure. Emptying 数量 beside a filled 单价 thus still gives a product.
    connect(Text21, &QLineEdit::textChanged, this, [this] { quantityChanged(Text22); });
    connect(Text22, &QLineEdit::textChanged, this, [this] { quantityChanged(Text21); });
    const QList<std::pair<QString, QWidget*>> fields{
        {u"附件类型"_s, Combo1}, {u"项目"_s, Text17},   {u"出票单位"_s, Text16}, {u"签报号"_s, Text18},
        {u"规格型号"_s, Text19}, {u"品名"_s, Text20},   {u"数量"_s, Text21},     {u"单价"_s, Text22},
        {u"金额"_s, Text15},     {u"票据数量"_s, Text14}, {u"票据编号"_s, Text11}, {u"分摊说明"_s, Text2}};
    // Four fields stand in a row, each taking a label column and a box column. 数量 is entry 6, so
    // it falls in row 1 with its label in column 4 and its box in column 5.
    for (int i = 0; i < fields.size(); ++i) {
        items->addWidget(new QLabel(fields[i].first, this), i / 4, (i % 4) * 2);
        items->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
    }
    top->addLayout(items);

    Frame5 = new AllocationSharePanel(session, this);
    // Frame5 is given functions and not values, so it gets the edit state, mode, 金额 and 单价 as they
    // stand when it asks, with nothing to keep in step here.
    Frame5->setEditableQuery([this] { return editable(); });
    Frame5->setBasis([this] {
        return ShareBasis{Combo2->currentText() == allocation::byPercentage, amountForShares(), Text22->text()};
    });
    top->addWidget(Frame5, 1);
    // The page goes into the scroll area once its layout is filled, as Qt asks for the layout to
    // be set before setWidget(). The page had no parent until now; from here the scroll area owns
    // it.
    scroll->setWidget(page);

    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);
    Option3_Click(0);
}

// The window sizes the panel from this in its resizeEvent(). A scroll area caps its own hint, so
// the page is asked directly and the frame is added on both sides: a frame 1 pixel wide adds 2 to
// the width and 2 to the height.
QSize AllocationSheetPanel::sizeHint() const
{
    return page_->sizeHint() + QSize(frameWidth() * 2, frameWidth() * 2);
}

// ---------------------------------------------------------------- fill and read

void AllocationSheetPanel::clear()
{
    Label3->clear();
    Label5->clear();
    Label13->clear();
    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);
    Option3_Click(0);
    for (QLineEdit* t : {Text2, Text5, Text6, Text8, Text9, Text10, Text11, Text14, Text16, Text17, Text18,
                         Text19, Text20, Text21, Text22})
        t->clear();
    // This has to follow the loop. loading_ is off here, so emptying 数量 while 单价 still holds a
    // figure runs quantityChanged() and writes a product into 金额. Blanking it last removes that
    // and resets the edit marks.
    showAmount(std::nullopt);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText({});
    Combo2->setCurrentIndex(0);
    // Setting Combo2 from code does not run Combo2_Click(), so the shares are emptied here
    // explicitly.
    Frame5->clear();
}

void AllocationSheetPanel::fillDepartments()
{
    Frame5->fillDepartments();
}

void AllocationSheetPanel::setCategories(const QStringList& categories)
{
    Combo4->clear();
    Combo4->addItems(categories);
    // Filling an empty combo box selects its first entry. The choice is taken back so that the
    // user has to make one; the window's account button refuses to open the picker while the index
    // is below 0.
    Combo4->setCurrentIndex(-1);
}

// Reads the widgets afresh at each call and changes nothing, so the window can also use it to
// compare the sheet with an earlier reading. It may throw on a typed 金额, and callers have to
// expect that.
SheetDraft AllocationSheetPanel::draft() const
{
    SheetDraft d;
    d.number = Label3->text();
    // The label is the sole holder of the sheet's date. startNew() and showSheet() write it in the
    // dashDate form and MonthView1_Click() in shortDate, so both have to stay readable to
    // toDate().
    d.date = platform::rt::toDate(Label5->text()).date();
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
    // This is -1 when the type was typed and is not in the list; the text itself is kept in
    // attachmentType.
    d.attachmentIndex = Combo1->findText(Combo1->currentText());
    d.item = Text17->text();
    d.issuer = Text16->text();
    d.signoff = Text18->text();
    d.model = Text19->text();
    d.product = Text20->text();
    d.quantity = Text21->text();
    d.unitPrice = Text22->text();
    d.billNumbers = Text11->text();
    d.billCount = Text14->text();
    // 金额 comes from one of three places. A text the user changed is parsed again; a product such
    // as 3 × 2.50 is taken from the held 7.50 and still marked as edited; a stored sheet's figure
    // passes through unmarked, without a trip through its text.
    if (amountEdited_) {
        // 金额 as typed: thousands commas read whole, a third decimal
        // refused; a text that is no number by its leading number, for the
        // checks to refuse.
        const QString typed = platform::rt::trimBlanks(Text15->text());
        d.amountEdited = true;
        d.amountIsNumber = platform::rt::isNumeric(platform::rt::trimBlanks(platform::rt::asciiDigits(typed)));
        // A blank box leaves the amount unset and not zero, though amountEdited still tells that
        // the user changed it.
        if (!typed.isEmpty())
            d.amount = platform::typedCents(typed);
    } else if (amountWorkedOut_ && listedAmount_) {
        // 数量 × 单价, worked out from typed figures: within what the
        // database in use keeps exactly, as a typed 金额 is.
        d.amount = platform::storableAmount(*listedAmount_);
        d.amountEdited = true;
    } else {
        d.amount = listedAmount_;   // the stored sheet's, as stored
    }
    d.note = Text2->text();
    d.shares = Frame5->shares();
    return d;
}

// Only the two factor boxes are copied into an otherwise empty draft, so a 金额 the box refuses
// cannot get in the way of reading them. The window calls this before draft() when it saves.
SheetFigures AllocationSheetPanel::figures() const
{
    SheetDraft boxes;
    boxes.quantity = Text21->text();
    boxes.unitPrice = Text22->text();
    return typedFigures(boxes);
}

// setText() sends textChanged before it returns, so showingAmount_ has to be on around it or the
// panel's own writing would count as the user's edit. Afterwards the box text and listedAmount_
// stand for the same figure, and whatever the user had typed is given up.
void AllocationSheetPanel::showAmount(std::optional<Money> amount, bool workedOut)
{
    showingAmount_ = true;
    Text15->setText(amount ? amount->toText() : QString());
    showingAmount_ = false;
    listedAmount_ = amount;
    amountWorkedOut_ = workedOut;
    amountEdited_ = false;
}

// A held figure is returned without parsing the box, and a blank box the user has not touched
// counts as zero.
Money AllocationSheetPanel::amountForShares() const
{
    return amountEdited_ ? platform::typedAmount(Text15->text()) : listedAmount_.value_or(Money());
}

// Differs from amountForShares() in how a typed text is read: this one takes the unchecked
// reading. The window uses it to write the list entry after voiding or submitting.
Money AllocationSheetPanel::amountShown() const
{
    return amountEdited_ ? platform::typedAmountUnchecked(Text15->text()) : listedAmount_.value_or(Money());
}

// Expects clear() to have run, since it writes the stored values over the fields without resetting
// everything first. loading_ stays on until 数量 and 单价 are in, and the shares come last, once title
// and 金额 stand.
void AllocationSheetPanel::showSheet(const StoredSheet& stored)
{
    const SheetDraft& d = stored.sheet;
    loading_ = true;   // the stored amount shows, not quantity × price again
    Label3->setText(d.number);
    Label5->setText(platform::rt::format(d.date, platform::rt::forms::dashDate));
    // A void date outranks the stored state, so a voided sheet shows 作废 whatever state it was in
    // before.
    Label13->setText(stored.voidedAt.isValid() ? u"作废"_s : stored.state);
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
    platform::showStored(Combo1, d.attachmentType);
    platform::showStored(Combo2, d.mode);
    // Just the column title is set. Calling Combo2_Click() would do that too, but it also empties
    // the shares.
    Frame5->setShareTitle(d.mode);
    Text11->setText(d.billNumbers);
    Text14->setText(d.billCount);
    showAmount(d.amount);
    // Copies the text that showAmount() has just written, so the two lines have to stay in this
    // order.
    Frame5->Text3->setText(Text15->text());
    Text2->setText(d.note);
    Text16->setText(d.issuer);
    Text17->setText(d.item);
    Text18->setText(d.signoff);
    Text19->setText(d.model);
    Text20->setText(d.product);
    Text21->setText(d.quantity);
    Text22->setText(d.unitPrice);
    loading_ = false;
    Frame5->showShares(d.shares);
}

void AllocationSheetPanel::setShareIds(const QList<qint64>& ids)
{
    Frame5->setShareIds(ids);
}

// Prepares the controls for a new sheet but does not empty the fields; the window calls clear()
// first, which also leaves the number blank. Date button and Command6 are switched on again
// because an opened sheet that is voided or submitted turns them off.
void AllocationSheetPanel::startNew(const QDate& today)
{
    MonthView1->hide();
    Command4->show();
    Frame5->Command6->setEnabled(true);
    Label5->setText(platform::rt::format(today, platform::rt::forms::dashDate));
    Label13->setText(allocation::stateNew);
    Frame5->clear();
}

void AllocationSheetPanel::setPayee(const QString& unit, const QString& bank, const QString& account)
{
    Text8->setText(unit);
    Text9->setText(bank);
    Text10->setText(account);
}

// Both boxes are read-only, so apart from clear() this is how they get their text, from a stored
// sheet or from the account picker.
void AllocationSheetPanel::setAccount(const QString& code, const QString& name)
{
    Text5->setText(code);
    Text6->setText(name);
}

// None returns before target is used. A value added to SheetField needs its own case here, or
// target is still null at setFocus().
void AllocationSheetPanel::focusField(SheetField field)
{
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
    case SheetField::Quantity: target = Text21; break;
    case SheetField::UnitPrice: target = Text22; break;
    }
    target->setFocus();
}

// ---------------------------------------------------------------- handlers

void AllocationSheetPanel::Combo2_Click()
{
    // Shares entered under one mode are not converted to the other, so a change of mode starts the
    // grid empty under its new title.
    Frame5->setShareTitle(Combo2->currentText());
    Frame5->clearShares();
}

// Hiding the payee fields does not empty them: draft() reads them under any payment mode, and they
// reappear as typed when the user returns to bank payment.
void AllocationSheetPanel::Option3_Click(int index)
{
    Picture5->setVisible(index == 1);
    if (index == 0)
        Label8->setText(cashNote);
    else if (index == 2)
        Label8->setText(u"【内部结算】"_s);
}

// 数量 or 单价 changed: while the other one holds a figure, 金额 is their
// product, 0.00 when the changed box was emptied.
void AllocationSheetPanel::quantityChanged(const QLineEdit* other)
{
    // Without this, loading would replace a stored 金额 by the product. A sheet stored with 100.00
    // for 3 × 33.33 would turn into 99.99 as soon as 单价 was set, and would count as worked out.
    if (loading_)
        return;
    // With the other box blank there is no product, so 金额 stays as it is. The overflow mark is
    // dropped too, and a later overflow is reported afresh.
    if (other->text().trimmed().isEmpty()) {
        productOverflowShown_ = false;
        return;
    }
    try {
        // With 数量 4 and 单价 2.50 this shows 10.00 and marks it as worked out, replacing a 金额 typed
        // before. If reading or multiplying throws, neither 金额 nor the mark below is touched.
        showAmount(productAmount(typedSheetFactor(Text21->text()), typedSheetFactor(Text22->text())), true);
        productOverflowShown_ = false;
    } catch (const platform::AppError& e) {
        // 金额 keeps what it showed. The error shows once when the product
        // leaves the range, not again for each key typed while it stays
        // beyond it; a save then refuses the figures that caused it.
        if (productOverflowShown_)
            return;
        // The mark is set before the message shows and stays until a product succeeds or the other
        // box is found blank.
        productOverflowShown_ = true;
        errors_.show(e);
    }
}

void AllocationSheetPanel::Command4_Click()
{
    MonthView1->setVisible(!MonthView1->isVisible());
    MonthView1->raise();
    const QDate d = platform::rt::toDate(Label5->text()).date();
    // A label that holds no valid date leaves the calendar on the day it had selected.
    if (d.isValid())
        MonthView1->setSelectedDate(d);
}

void AllocationSheetPanel::MonthView1_Click(const QDate& day)
{
    const QString refusal = sheetDateRefusal(day, s_.clock().today());
    // An empty refusal means the day is allowed. Otherwise the label keeps its date and the
    // calendar stays open for another choice.
    if (!refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        return;
    }
    Label5->setText(platform::rt::format(day, platform::rt::forms::shortDate));
    MonthView1->hide();
}

} // namespace claims
