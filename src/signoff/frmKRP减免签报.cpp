#include "signoff/frmKRP减免签报.h"

#include "signoff/SignoffMessages.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using platform::Money;

namespace signoff {

namespace {

// The columns of the household's unpaid bills (MSFlexGrid1).
enum class ArrearsCol { No, Month, Amount, Running };
constexpr int column(ArrearsCol c) { return int(c); }

FrameNames waiverFrameNames()
{
    FrameNames n;
    n.window = u"frmKRP减免签报"_s;
    n.caption = u"减免签报"_s;
    n.newButton = u"Command8"_s;
    n.saveButton = u"Command1"_s;
    n.submitButton = u"Command4"_s;
    n.removeAttachmentButton = u"Command7"_s;
    n.closeButton = u"Command2"_s;
    n.numberBox = u"Text3"_s;
    n.titleLabel = u"Label2"_s;
    n.reasonBox = u"Text1"_s;
    n.reasonCaption = u"事  由"_s;
    n.drafterBox = u"Text7"_s;
    n.datePicker = u"DTPicker1"_s;
    n.pickerHeading = u"请选择业户："_s;
    return n;
}

QLineEdit* waiverLockedBox(QWidget* parent, const QString& name)
{
    auto* box = platform::namedControl<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

// An amount the user typed (实收金额, 减免后金额), read once for the save:
// nothing for an empty box; cents and nothing finer, and no more than the
// database keeps exactly (error 6).
std::optional<Money> waiverTypedAmount(const QLineEdit* box)
{
    if (box->text().isEmpty())
        return std::nullopt;
    // The box takes digits and one point: a text that is no figure is
    // refused with its word, never read as its leading number.
    return platform::typedCents(box->text(), shell::digitsAndPointText);
}

// An amount the window shows from the fee data (标准金额, 实收金额 of the
// register, 应收金额 of the bills), as its "0.00" text shows it.
std::optional<Money> waiverShownAmount(const std::optional<Money>& amount)
{
    return amount ? std::optional<Money>(amount->roundedToCents()) : std::nullopt;
}

// A shown amount for the save: stored only when it reads back the same
// (error 6 otherwise).
std::optional<Money> waiverStorableAmount(const std::optional<Money>& amount)
{
    return amount ? std::optional<Money>(platform::storableAmount(*amount)) : std::nullopt;
}

QString waiverAmountText(const std::optional<Money>& amount)
{
    return amount ? amount->toText() : QString();
}

QDateEdit* waiverPicker(QWidget* parent, const QString& name, const QString& format)
{
    auto* p = platform::namedControl<QDateEdit>(parent, name);
    p->setCalendarPopup(true);
    p->setDisplayFormat(format);
    return p;
}

} // namespace

frmKRP减免签报::frmKRP减免签报(shell::Session& session, QWidget* parent)
    : SignoffWindow(session, Kind::Waiver, waiverFrameNames(), parent)
{
    QWidget* area = kindArea();
    Option2 = new QRadioButton(u"长时减免"_s, area);
    Option2->setObjectName(u"Option2"_s);
    Option1 = new QRadioButton(u"一次性减免"_s, area);
    Option1->setObjectName(u"Option1"_s);
    Option1->setChecked(true);
    Combo5 = platform::namedControl<QComboBox>(area, u"Combo5"_s);

    Frame3 = platform::namedControl<QFrame>(area, u"Frame3"_s);
    Frame3->setFrameShape(QFrame::StyledPanel);
    Text4 = waiverLockedBox(Frame3, u"Text4"_s);
    DTPicker2 = waiverPicker(Frame3, u"DTPicker2"_s, u"yyyy-MM-dd"_s);
    Combo2 = platform::namedControl<QComboBox>(Frame3, u"Combo2"_s);
    Text16 = waiverLockedBox(Frame3, u"Text16"_s);
    Text2 = waiverLockedBox(Frame3, u"Text2"_s);
    Text5 = waiverLockedBox(Frame3, u"Text5"_s);
    Text6 = platform::namedControl<QLineEdit>(Frame3, u"Text6"_s);
    Text8 = waiverLockedBox(Frame3, u"Text8"_s);
    auto* longTerm = new QGridLayout(Frame3);
    longTerm->addWidget(new QLabel(u"长期减免"_s, Frame3), 0, 0, 1, 4);
    longTerm->addWidget(new QLabel(u"业户姓名"_s, Frame3), 1, 0);
    longTerm->addWidget(Text4, 1, 1);
    longTerm->addWidget(new QLabel(u"减免日期"_s, Frame3), 1, 2);
    longTerm->addWidget(DTPicker2, 1, 3);
    longTerm->addWidget(new QLabel(u"费用项目"_s, Frame3), 2, 0);
    longTerm->addWidget(Combo2, 2, 1);
    longTerm->addWidget(Text16, 2, 1);   // lies over the list
    longTerm->addWidget(new QLabel(u"标准金额"_s, Frame3), 2, 2);
    longTerm->addWidget(Text2, 2, 3);
    longTerm->addWidget(new QLabel(u"实收金额"_s, Frame3), 3, 0);
    longTerm->addWidget(Text5, 3, 1);
    longTerm->addWidget(new QLabel(u"减免后金额"_s, Frame3), 3, 2);
    longTerm->addWidget(Text6, 3, 3);
    longTerm->addWidget(new QLabel(u"减免类型"_s, Frame3), 4, 0);
    longTerm->addWidget(Text8, 4, 1);

    Frame4 = platform::namedControl<QFrame>(area, u"Frame4"_s);
    Frame4->setFrameShape(QFrame::StyledPanel);
    Text13 = waiverLockedBox(Frame4, u"Text13"_s);
    DTPicker3 = waiverPicker(Frame4, u"DTPicker3"_s, u"yyyy-MM-dd"_s);
    Combo3 = platform::namedControl<QComboBox>(Frame4, u"Combo3"_s);
    Text15 = waiverLockedBox(Frame4, u"Text15"_s);
    DTPicker5 = waiverPicker(Frame4, u"DTPicker5"_s, u"yyyy-MM"_s);
    DTPicker4 = waiverPicker(Frame4, u"DTPicker4"_s, u"yyyy-MM"_s);
    Text12 = waiverLockedBox(Frame4, u"Text12"_s);
    Text11 = platform::namedControl<QLineEdit>(Frame4, u"Text11"_s);
    Text10 = waiverLockedBox(Frame4, u"Text10"_s);
    Command5 = new QPushButton(u"欠费查询"_s, Frame4);
    Command5->setObjectName(u"Command5"_s);
    auto* oneOff = new QGridLayout(Frame4);
    oneOff->addWidget(new QLabel(u"一次性减免"_s, Frame4), 0, 0, 1, 4);
    oneOff->addWidget(new QLabel(u"业户姓名"_s, Frame4), 1, 0);
    oneOff->addWidget(Text13, 1, 1);
    oneOff->addWidget(new QLabel(u"减免日期"_s, Frame4), 1, 2);
    oneOff->addWidget(DTPicker3, 1, 3);
    oneOff->addWidget(new QLabel(u"费用项目"_s, Frame4), 2, 0);
    oneOff->addWidget(Combo3, 2, 1);
    oneOff->addWidget(Text15, 2, 1);
    oneOff->addWidget(Command5, 2, 3);
    oneOff->addWidget(new QLabel(u"起始年月"_s, Frame4), 3, 0);
    oneOff->addWidget(DTPicker5, 3, 1);
    oneOff->addWidget(new QLabel(u"截止年月"_s, Frame4), 3, 2);
    oneOff->addWidget(DTPicker4, 3, 3);
    oneOff->addWidget(new QLabel(u"应收金额"_s, Frame4), 4, 0);
    oneOff->addWidget(Text12, 4, 1);
    oneOff->addWidget(new QLabel(u"实收金额"_s, Frame4), 4, 2);
    oneOff->addWidget(Text11, 4, 3);
    oneOff->addWidget(new QLabel(u"减免金额"_s, Frame4), 5, 0);
    oneOff->addWidget(Text10, 5, 1);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(Option2);
    kindRow->addWidget(Option1);
    kindRow->addSpacing(20);
    kindRow->addWidget(new QLabel(u"签报性质"_s, area));
    kindRow->addWidget(Combo5);
    kindRow->addStretch();
    layout->addLayout(kindRow);
    layout->addWidget(Frame3);
    layout->addWidget(Frame4);
    layout->addStretch();
    Frame3->hide();

    // The arrears panel over the sheet.
    Frame1 = platform::namedControl<QFrame>(right_, u"Frame1"_s);
    MSFlexGrid1 = new platform::FlexGrid(Frame1);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(ArrearsCol::Running) + 1);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    const QStringList headings{u"序  "_s, u"年月       "_s, u"金额           "_s, u"累计            "_s};
    for (int c = 0; c < headings.size(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headings[c]);
        MSFlexGrid1->setColWidth(c, MSFlexGrid1->captionWidth(headings[c]) + 180);
        MSFlexGrid1->setColAlignment(c, c < column(ArrearsCol::Amount) ? platform::gridAlign::leftCentre
                                                                       : platform::gridAlign::rightCentre);
    }
    Text9 = waiverLockedBox(Frame1, u"Text9"_s);
    Text9->setText(u"0"_s);
    Command6 = new QPushButton(u"关闭"_s, Frame1);
    Command6->setObjectName(u"Command6"_s);
    auto* arrears = new QVBoxLayout(Frame1);
    arrears->addWidget(new QLabel(u"欠交情况查询表"_s, Frame1));
    arrears->addWidget(MSFlexGrid1, 1);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(u"合计金额"_s, Frame1));
    total->addWidget(Text9);
    total->addStretch();
    total->addWidget(Command6);
    arrears->addLayout(total);
    right_->addWidget(Frame1);

    shell::attachDecimalKeyFilter(s_, Text11);
    shell::attachDecimalKeyFilter(s_, Text6);
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(DTPicker5, &QDateEdit::dateChanged, this, [this] { Combo3_Click(); });
    connect(DTPicker4, &QDateEdit::dateChanged, this, [this] { Combo3_Click(); });
    connect(Text11, &QLineEdit::textChanged, this, [this] { Text11_Change(); });
    connect(Text6, &QLineEdit::textEdited, this, [this] { Text6_Change(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { showOverSheet(nullptr); });

    Form_Load();
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        Combo5->clear();
        for (const QString& nature : service_.natures())
            Combo5->addItem(nature);
        Combo5->setCurrentIndex(-1);
    });
}

QList<QDateEdit*> frmKRP减免签报::pickers() const
{
    return {date_, DTPicker2, DTPicker3, DTPicker4, DTPicker5};
}

void frmKRP减免签报::Form_Activate()
{
    // A sheet keeps what it shows across a switch, a new one what the user
    // has drafted on it (its months, and so its amount due): the sheet was
    // dated today when it was started.
    reason_->setFocus();
}

// A new sheet chooses its kind again, whatever the last one shown or saved.
void frmKRP减免签报::newSheetStarted()
{
    Option1->setEnabled(true);
    Option2->setEnabled(true);
}

void frmKRP减免签报::clearKindFields()
{
    filling_ = true;
    for (QLineEdit* box : {Text4, Text2, Text5, Text6, Text8, Text13, Text12, Text11, Text10})
        box->clear();
    standard_ = charged_ = due_ = std::nullopt;
    Combo2->setCurrentIndex(-1);
    Combo3->setCurrentIndex(-1);
    for (QDateEdit* p : pickers())
        p->setDate(s_.clock().today());
    Text15->hide();
    Text16->hide();
    Combo2->show();
    Combo3->show();
    filling_ = false;
}

void frmKRP减免签报::Option1_Click()
{
    Frame3->hide();
    Frame4->show();
}

void frmKRP减免签报::Option2_Click()
{
    Frame3->show();
    Frame4->hide();
}

void frmKRP减免签报::householdChosen(const Household& h)
{
    for (QLineEdit* box : {Text4, Text13})
        box->setText(h.name);
    for (QLineEdit* box : {Text10, Text11, Text12, Text2, Text5, Text6, Text8})
        box->clear();
    standard_ = charged_ = due_ = std::nullopt;
    Combo2->clear();
    Combo3->clear();
    for (const FeeItem& f : service_.feeItems(h.householdId)) {
        Combo2->addItem(f.entry());
        Combo3->addItem(f.entry());
    }
    Combo2->setCurrentIndex(-1);
    Combo3->setCurrentIndex(-1);
    reason_->setFocus();
}

void frmKRP减免签报::Combo2_Click()
{
    if (Combo2->currentIndex() < 0)
        return;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        const auto standard = service_.currentStandard(household_.householdId, Combo2->currentText().section(u' ', 0, 0));
        // An item without a current standard leaves nothing to compare with.
        standard_ = waiverShownAmount(standard ? std::optional<Money>(standard->standard) : std::nullopt);
        charged_ = waiverShownAmount(standard ? std::optional<Money>(standard->charged) : std::nullopt);
        Text2->setText(waiverAmountText(standard_));
        Text5->setText(waiverAmountText(charged_));
        if (!Text6->text().isEmpty())
            Text6_Change();
    });
}

void frmKRP减免签报::Combo3_Click()
{
    if (filling_ || Combo3->currentIndex() < 0)
        return;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        const Money due = service_.unpaidSum(household_.householdId, Combo3->currentText().section(u' ', 0, 0),
                                             platform::rt::format(DTPicker5->date(), platform::rt::forms::monthKey),
                                             platform::rt::format(DTPicker4->date(), platform::rt::forms::monthKey));
        due_ = waiverShownAmount(due);
        Text12->setText(waiverAmountText(due_));
        updateWaived();   // the waived amount follows the amount due too
    });
}

void frmKRP减免签报::updateWaived()
{
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        // 应收金额 as shown; 实收金额 as typed so far (its cents are checked
        // when the sheet is saved).
        Text10->setText((due_.value_or(Money()) - platform::typedAmount(Text11->text())).toText());
    });
}

void frmKRP减免签报::Text11_Change()
{
    if (!filling_)
        updateWaived();
}

void frmKRP减免签报::Text6_Change()
{
    Text8->clear();
    if (Text6->text().isEmpty())
        return;
    // Judged on the amount as it now stands, after the key.
    WaiverTypeCheck c;
    if (!signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        c = waiverTypeFor(standard_.value_or(Money()), charged_.value_or(Money()),
                          platform::typedAmount(Text6->text()));
    }))
        return;
    if (c.refused == WaiverRefusal::None) {
        Text8->setText(c.type);
        return;
    }
    const bool tooHigh = c.refused == WaiverRefusal::AboveStandard;
    s_.messages().show(this, {c.refusal, tooHigh ? platform::Icon::Information : platform::Icon::None,
                              platform::Buttons::Ok, {}});
    if (tooHigh)
        Text6->clear();
}

void frmKRP减免签报::Command5_Click()
{
    if (Combo3->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择减免的项目"_s);
        return;
    }
    errors_.run([&] {
        MSFlexGrid1->setRows(1);
        Money running;
        for (const Bill& b : service_.unpaidBills(household_.householdId, Combo3->currentText().section(u' ', 0, 0))) {
            const int row = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(row + 1);
            MSFlexGrid1->setTextMatrix(row, column(ArrearsCol::No), QString::number(row));
            MSFlexGrid1->setTextMatrix(row, column(ArrearsCol::Month), b.month);
            MSFlexGrid1->setTextMatrix(row, column(ArrearsCol::Amount), b.amount.toText());
            MSFlexGrid1->setTextMatrix(row, column(ArrearsCol::Running), running.toText());
            running += b.amount;
        }
        const int last = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(last + 1);
        MSFlexGrid1->setTextMatrix(last, column(ArrearsCol::Amount), u"合计"_s);
        MSFlexGrid1->setTextMatrix(last, column(ArrearsCol::Running), running.toText());
        // Every bill, running sum and the 合计 read whole.
        for (int r = MSFlexGrid1->fixedRows(); r <= last; ++r)
            for (const ArrearsCol c : {ArrearsCol::Amount, ArrearsCol::Running})
                MSFlexGrid1->widenColumnTo(r, column(c));
        showOverSheet(Frame1);
    });
}

void frmKRP减免签报::fillDraft(SignoffDraft& d) const
{
    d.nature = Combo5->currentIndex() < 0 ? QString() : Combo5->currentText();
    WaiverDetail& w = d.waiver;
    w.longTerm = Option2->isChecked();
    w.householdName = w.longTerm ? Text4->text() : Text13->text();
    w.householdId = household_.householdId;
    if (w.longTerm)
        w.itemEntry = !Text16->isHidden() ? Text16->text() : Combo2->currentText();
    else
        w.itemEntry = !Text15->isHidden() ? Text15->text() : Combo3->currentText();
    w.waiverDate = w.longTerm ? DTPicker2->date() : DTPicker3->date();
    w.fromMonth = DTPicker5->date();
    w.toMonth = DTPicker4->date();
    // Only the boxes of the chosen kind: the other frame's are not saved.
    if (w.longTerm) {
        w.standard = waiverStorableAmount(standard_);
        w.charged = waiverStorableAmount(charged_);
        w.newAmount = waiverTypedAmount(Text6);
    } else {
        w.due = waiverStorableAmount(due_);
        w.paid = waiverTypedAmount(Text11);
    }
}

void frmKRP减免签报::afterSave(const SavedSignoff& saved)
{
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    if (Option2->isChecked()) {
        if (!!Text16->isHidden()) {
            Text16->setText(Combo2->currentText());
            Combo2->hide();
            Text16->show();
        }
        Text8->setText(saved.waiverType);
    } else {
        if (!!Text15->isHidden()) {
            Text15->setText(Combo3->currentText());
            Combo3->hide();
            Text15->show();
        }
        Text10->setText(saved.waivedText);
    }
}

void frmKRP减免签报::showKindFields(const SignoffSheet& s)
{
    filling_ = true;
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    const WaiverDetail& w = s.waiver;
    if (w.longTerm) {
        Option2->setChecked(true);
        Option2_Click();
    } else {
        Option1->setChecked(true);
        Option1_Click();
    }
    const int nature = Combo5->findText(s.nature);
    if (nature >= 0)
        Combo5->setCurrentIndex(nature);
    if (!s.title.isEmpty())
        (w.longTerm ? Text4 : Text13)->setText(w.householdName);
    QLineEdit* item = w.longTerm ? Text16 : Text15;
    (w.longTerm ? Combo2 : Combo3)->hide();
    item->show();
    if (s.hasDetail) {
        item->setText(w.itemEntry);
        if (w.longTerm) {
            DTPicker2->setDate(w.waiverDate);
            standard_ = waiverShownAmount(w.standard);
            charged_ = waiverShownAmount(w.charged);
            Text2->setText(waiverAmountText(standard_));
            Text5->setText(waiverAmountText(charged_));
            Text6->setText(waiverAmountText(w.newAmount));
            Text8->setText(s.waiverType);
        } else {
            DTPicker3->setDate(w.waiverDate);
            DTPicker5->setDate(w.fromMonth);
            DTPicker4->setDate(w.toMonth);
            due_ = waiverShownAmount(w.due);
            Text12->setText(waiverAmountText(due_));
            Text11->setText(waiverAmountText(w.paid));
            Text10->setText(s.waivedText);
        }
    }
    filling_ = false;
}

void frmKRP减免签报::focusField(Field field)
{
    switch (field) {
    case Field::Reason: reason_->setFocus(); break;
    case Field::Item: (Option2->isChecked() ? Combo2 : Combo3)->setFocus(); break;
    case Field::NewAmount: Text6->setFocus(); break;
    case Field::FromMonth: DTPicker5->setFocus(); break;
    case Field::Paid: Text11->setFocus(); break;
    default: break;
    }
}

bool frmKRP减免签报::saveClearsHint() const
{
    return Option2->isChecked();
}

} // namespace signoff
