/*
 * Builds the editing panel for one expense claim and moves it between its states: a new claim, a
 * stored claim, a refused claim and the copy made from one. Nearly everything follows from mode_,
 * claimId_, writer_ and linesWriter_. resetNew, showClaim, markSaved and prepareRefill set these
 * first and call applyEditable last, which derives from them what is enabled and what is visible.
 * The buttons for saving, submitting, voiding, refilling, printing and going back only emit
 * signals; draft() gathers the fields, the line panel's drafts and the payment panel's values for
 * a save, and markSaved takes in the result. Service calls made here run inside errors_.run, so a
 * failure is reported and the panel stays usable.
 */
#include "claims/entry/ClaimEditorPanel.h"

#include "claims/entry/ClaimLinesPanel.h"
#include "claims/entry/ClaimPaymentPanel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// The columns of a claim's approval steps (MSFlexGrid2).
enum class ClaimStepCol { No, Department, Approver, Opinion, AnsweredAt, Mark };
constexpr int column(ClaimStepCol c) { return int(c); }

// panel, title and close become Qt object names; titleText and closeText are the captions the user
// reads.
struct EditorPopupNames {
    QString panel, title, titleText, close, closeText;
};

// A panel of the editor shown by its opener and hidden by its own button:
// its title above its content, hidden at first.
QFrame* editorPopup(QFrame* editor, QPushButton* opener, const EditorPopupNames& names, QWidget* content)
{
    // The panel is a child of the editor and is appended to the editor's layout below, so that
    // layout must already exist and be a QVBoxLayout. Adding content to the panel's own layout
    // gives content its parent, which is why callers may create it without one.
    auto* panel = new QFrame(editor);
    panel->setObjectName(names.panel);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(names.titleText, panel);
    title->setObjectName(names.title);
    auto* close = platform::named(new QPushButton(names.closeText, panel), names.close);
    QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    // The panel is the context object of the connection, so the lambda is dropped together with
    // the panel it captures.
    QObject::connect(opener, &QPushButton::clicked, panel, [panel] {
        panel->show();
        panel->raise();
    });
    layout->addWidget(title);
    layout->addWidget(content);
    layout->addWidget(close);
    panel->hide();
    static_cast<QVBoxLayout*>(editor->layout())->addWidget(panel);
    return panel;
}

} // namespace

// The build order matters. The top-level layout comes first because the builders fetch it through
// layout(), and the command buttons must exist before buildPanels, which wires two of them as
// openers. The widgets are also stacked in the order they are added: bar, fields, calendar, lines,
// payment panels, popups.
ClaimEditorPanel::ClaimEditorPanel(shell::Session& session, ClaimService& service, QWidget* parent)
    : QFrame(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(service)
{
    setObjectName(u"Picture1"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(u"报销单"_s, this);
    title->setObjectName(u"Label1(7)"_s);
    cmdSave_ = platform::named(new QPushButton(u"保存"_s, this), u"Label1(32)"_s);
    cmdSubmit_ = platform::named(new QPushButton(u"提交审批"_s, this), u"Label1(33)"_s);
    cmdVoid_ = platform::named(new QPushButton(u"作废"_s, this), u"Label1(34)"_s);
    cmdRefill_ = platform::named(new QPushButton(u"重新填报"_s, this), u"Label1(37)"_s);
    cmdPayState_ = platform::named(new QPushButton(u"支付情况"_s, this), u"Label1(38)"_s);
    cmdSteps_ = platform::named(new QPushButton(u"审批情况"_s, this), u"Label1(39)"_s);
    auto* print = platform::named(new QPushButton(u"凭证打印"_s, this), u"Label1(45)"_s);
    auto* back = platform::named(new QPushButton(u"返回"_s, this), u"Label1(36)"_s);
    connect(cmdSave_, &QPushButton::clicked, this, &ClaimEditorPanel::saveRequested);
    connect(cmdSubmit_, &QPushButton::clicked, this, &ClaimEditorPanel::submitRequested);
    connect(cmdVoid_, &QPushButton::clicked, this, &ClaimEditorPanel::voidRequested);
    connect(cmdRefill_, &QPushButton::clicked, this, &ClaimEditorPanel::refillRequested);
    connect(print, &QPushButton::clicked, this, &ClaimEditorPanel::printRequested);
    connect(back, &QPushButton::clicked, this, &ClaimEditorPanel::backRequested);
    bar->addWidget(title);
    for (QPushButton* b : {cmdSave_, cmdSubmit_, cmdVoid_, cmdRefill_, cmdPayState_, cmdSteps_, print, back})
        bar->addWidget(b);
    notOwn_ = new QLabel(this);
    notOwn_->setObjectName(u"Label1(41)"_s);
    bar->addWidget(notOwn_);
    bar->addStretch();
    v->addLayout(bar);
    buildFields();
    // The line panel gets a callback instead of a copy of the state, so each time it asks it sees
    // the category, date, claim id and editability as they are at that moment.
    lines_ = new ClaimLinesPanel(session_, service_, [this] { return linesContext(); }, this);
    static_cast<QVBoxLayout*>(layout())->addWidget(lines_, 1);
    buildPanels();
    // setChecked does not emit clicked, so setting the defaults here, or a claim's values in
    // showClaim, does not run switchClaimType and clears no subjects.
    budget_->setChecked(true);
    cash_->setChecked(true);
    cmdRefill_->hide();
    cmdPayState_->hide();
    cmdSteps_->hide();
    errors_.run([&] {
        // Each item carries its index in categories_ as data, because ended categories are skipped
        // and list positions drift from it. With A, B (ended) and C, the items hold 0 and 2. The
        // fixed entry 结账退款 holds -1, meaning no element of categories_ stands behind it.
        categories_ = service_.categories();
        for (int i = 0; i < categories_.size(); ++i)
            if (!categories_.at(i).ended)
                category_->addItem(categories_.at(i).name, i);
        category_->addItem(u"结账退款"_s, -1);
        // Adding the first item to an empty combo box selects it, so the selection is taken back:
        // a category has to be chosen deliberately.
        category_->setCurrentIndex(-1);
        for (const Claimant& c : service_.claimants())
            claimant_->addItem(c.staffNo + u" "_s + c.name, c.staffNo);
    });
}

void ClaimEditorPanel::buildFields()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    number_ = platform::namedControl<QLineEdit>(this, u"Text5(0)"_s);
    number_->setReadOnly(true);
    category_ = new QComboBox(this);
    category_->setObjectName(u"Text5(1)"_s);
    // activated fires only when the user picks an item, not on setCurrentIndex, so showCategory
    // can change the selection without asking for the subjects again.
    connect(category_, &QComboBox::activated, this, &ClaimEditorPanel::chooseCategory);
    date_ = platform::namedControl<QLineEdit>(this, u"Text5(2)"_s);
    date_->setReadOnly(true);
    payment_ = platform::namedControl<QLineEdit>(this, u"Text5(3)"_s);
    payment_->setReadOnly(true);
    claimant_ = new QComboBox(this);
    claimant_->setObjectName(u"Text5(4)"_s);
    claimant_->setEditable(true);   // a name may be typed; typed text never joins the list
    platform::chooseOnly(claimant_);
    platform::limitToColumn(claimant_->lineEdit(), u"报销单表"_s, u"报销人"_s);
    // The list shows staff number and name, but the box must end up with the name alone: draft()
    // saves its text as the claimant and applyCard compares it with the user's name. "A01 张三"
    // becomes "张三". payments_ is created only later, in buildPanels, which is fine because this
    // runs on a user's pick.
    connect(claimant_, &QComboBox::activated, this, [this](int i) {
        payments_->loadCard(claimant_->itemData(i).toString(), claimant_->itemText(i));
        claimant_->setEditText(claimant_->itemText(i).section(u' ', 1));
    });
    MonthView1_ = new QCalendarWidget(this);
    MonthView1_->setObjectName(u"MonthView1"_s);
    MonthView1_->hide();
    platform::onDateChosen(MonthView1_, this, [this](QDate d) { pickDate(d); });
    budget_ = new QRadioButton(u"预算"_s, this);
    budget_->setObjectName(u"Option2(0)"_s);
    nonBudget_ = new QRadioButton(u"非预算"_s, this);
    nonBudget_->setObjectName(u"Option2(1)"_s);
    connect(budget_, &QRadioButton::clicked, this, &ClaimEditorPanel::switchClaimType);
    connect(nonBudget_, &QRadioButton::clicked, this, &ClaimEditorPanel::switchClaimType);
    cash_ = new QRadioButton(u"现金"_s, this);
    cash_->setObjectName(u"Option3(0)"_s);
    bank_ = new QRadioButton(u"银行-网上银行"_s, this);
    bank_->setObjectName(u"Option3(1)"_s);
    // Each pair of radio buttons gets a frame of its own because Qt makes radio buttons exclusive
    // among siblings. With all four under one parent, choosing 现金 would uncheck 预算.
    auto* kindBox = new QFrame(this);
    kindBox->setObjectName(u"Picture10"_s);
    auto* kind = new QHBoxLayout(kindBox);
    kind->addWidget(budget_);
    kind->addWidget(nonBudget_);
    auto* payBox = new QFrame(this);
    payBox->setObjectName(u"Picture3"_s);
    auto* pay = new QHBoxLayout(payBox);
    pay->addWidget(cash_);
    pay->addWidget(bank_);
    // Positions in fieldButtons_ and the numbers in the object names part ways after the gap:
    // fieldButtons_[3] is Command10(4). The order is category, date, payment, claimant, and both
    // the connections and the grid below rely on it.
    for (int k : {0, 1, 2, 4})   // Command10(3), the subject button, belongs to the lines
        fieldButtons_ << platform::named(new QPushButton(u"…"_s, this), u"Command10(%1)"_s.arg(k));
    connect(fieldButtons_[0], &QPushButton::clicked, this, [this] { category_->showPopup(); });
    connect(fieldButtons_[1], &QPushButton::clicked, this, [this] {
        // The same button opens and closes the calendar; raise() has no visible effect when it has
        // just been hidden.
        MonthView1_->setVisible(MonthView1_->isHidden());
        MonthView1_->raise();
    });
    connect(fieldButtons_[2], &QPushButton::clicked, this, [this] { payments_->toggle(cash_->isChecked()); });
    connect(fieldButtons_[3], &QPushButton::clicked, this, [this] { claimant_->showPopup(); });
    // Captions beside their fields, each field wide enough for its content.
    const QFontMetrics fm(font());
    number_->setMinimumWidth(fm.horizontalAdvance(u"【保存时自动生成】"_s) + 16);
    date_->setMinimumWidth(fm.horizontalAdvance(u"2000/00/00"_s) + 16);
    category_->setMinimumWidth(fm.horizontalAdvance(u"结账退款费用"_s) + 40);
    claimant_->setMinimumWidth(fm.horizontalAdvance(u"欧阳某某"_s) + 40);
    for (QPushButton* b : std::as_const(fieldButtons_))
        b->setFixedWidth(fm.horizontalAdvance(u"……"_s) + 12);
    auto* fields = new QGridLayout;
    const auto caption = [this, fields](const QString& text, int index, int row, int col) {
        fields->addWidget(platform::named(new QLabel(text, this), u"Label1(%1)"_s.arg(index)), row, col);
    };
    caption(u"报销单编号"_s, 2, 0, 0);
    fields->addWidget(number_, 0, 1, 1, 2);
    caption(u"报销日期"_s, 3, 0, 3);
    fields->addWidget(date_, 0, 4);
    fields->addWidget(fieldButtons_[1], 0, 5);
    caption(u"报销人"_s, 40, 0, 6);
    fields->addWidget(claimant_, 0, 7);
    fields->addWidget(fieldButtons_[3], 0, 8);
    caption(u"费用类别"_s, 4, 1, 0);
    fields->addWidget(category_, 1, 1);
    fields->addWidget(fieldButtons_[0], 1, 2);
    caption(u"报销类型"_s, 1, 1, 3);
    fields->addWidget(kindBox, 1, 4, 1, 2);
    caption(u"付款方式"_s, 5, 1, 6);
    fields->addWidget(payBox, 1, 7, 1, 2);
    caption(u"付款信息"_s, 52, 2, 0);
    fields->addWidget(payment_, 2, 1, 1, 7);
    fields->addWidget(fieldButtons_[2], 2, 8);
    for (int c : {1, 4, 7})
        fields->setColumnStretch(c, 1);
    for (QLayout* l : {kindBox->layout(), payBox->layout()})
        l->setContentsMargins(0, 0, 0, 0);
    v->addLayout(fields);
    v->addWidget(MonthView1_);
}

void ClaimEditorPanel::buildPanels()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    payments_ = new ClaimPaymentPanel(session_, service_, this);
    // The payment line is read-only and filled from here. It is a summary for the eye: draft()
    // takes the card and payee values from payments_, not from this text.
    connect(payments_, &ClaimPaymentPanel::detailsComposed, payment_, &QLineEdit::setText);
    connect(payments_, &ClaimPaymentPanel::cardApplyRequested, this, &ClaimEditorPanel::applyCard);
    v->addWidget(payments_);

    // The payment state of a listed claim, and its approval steps.
    Text13_ = new QPlainTextEdit;
    Text13_->setObjectName(u"Text13"_s);
    Text13_->setReadOnly(true);
    Picture9_ = editorPopup(this, cmdPayState_, {u"Picture9"_s, u"Label1(18)"_s, u"支付情况"_s, u"Label1(50)"_s, u"关闭"_s},
                            Text13_);
    MSFlexGrid2_ = new platform::FlexGrid;
    MSFlexGrid2_->setObjectName(u"MSFlexGrid2"_s);
    // The headings, the enumerators of ClaimStepCol and the cells built in fillApprovalSteps match
    // by position alone, from 0 for the number to 5 for the mark. A new or moved column has to
    // change in all three places.
    const QStringList stepHeads{u"序"_s, u"部门"_s, u"审批人"_s, u"审批意见"_s, u"审批日期"_s, u"同意"_s};
    MSFlexGrid2_->setCols(int(stepHeads.size()));
    for (int c = 0; c < stepHeads.size(); ++c) {
        MSFlexGrid2_->setTextMatrix(0, c, stepHeads[c]);
        MSFlexGrid2_->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    // The opinion takes what the other columns leave and wraps in it, each
    // row as high as its lines: a refused claim's reason reads whole. The
    // department's name narrows to its heading before the opinion goes
    // below its least.
    MSFlexGrid2_->setColWidth(column(ClaimStepCol::Opinion), 3600);
    MSFlexGrid2_->setGivingWay(column(ClaimStepCol::Opinion), 1800);
    MSFlexGrid2_->setNarrowsToCaption(column(ClaimStepCol::Department), true);
    MSFlexGrid2_->setRowsFollow({column(ClaimStepCol::Opinion)});
    Picture7_ = editorPopup(this, cmdSteps_, {u"Picture7"_s, u"Label1(46)"_s, u"审批情况"_s, u"Label1(49)"_s, u"返回"_s},
                            MSFlexGrid2_);
}

// ---------------------------------------------------------------- state

bool ClaimEditorPanel::linesEditable() const
{
    // Looks at the state only, not at who wrote the claim; editable() adds that test. A refused
    // claim is not among these states, so it stays read-only until prepareRefill turns it into a
    // copy.
    return mode_ == claimModes::fresh || mode_ == claimModes::refill || mode_ == claimModes::stored;
}

bool ClaimEditorPanel::linesTypedAndUnsaved() const
{
    // A claim that cannot be edited reports nothing unsaved, whatever the line panel holds.
    return editable() && lines_->typedAndUnsaved();
}

bool ClaimEditorPanel::editable() const
{
    // An empty writer_ means a new claim that nobody has saved yet, and it counts as the user's
    // own.
    const bool own = writer_.isEmpty() || writer_ == session_.user.CurrentUserCode;
    return own && linesEditable();
}

void ClaimEditorPanel::applyEditable()
{
    // Brings every control in line with the current state. Callers must have set mode_, writer_
    // and linesWriter_ before, since nothing here is remembered from the previous claim. Enabling
    // is decided here and visibility in applyBar, which runs last.
    const bool on = editable();
    for (QWidget* w : std::initializer_list<QWidget*>{category_, claimant_, budget_, nonBudget_, cash_, bank_, cmdSave_})
        w->setEnabled(on);
    payments_->setEditable(on);
    for (QPushButton* b : std::as_const(fieldButtons_))
        b->setEnabled(on);
    // Submitting and voiding need a claim that already has a stored row. On a new claim or a
    // refill copy both buttons are visible but disabled until markSaved switches the mode to
    // stored.
    const bool stored = on && mode_ == claimModes::stored;
    cmdSubmit_->setEnabled(stored);
    cmdVoid_->setEnabled(stored);
    const bool own = ownClaim();
    cmdRefill_->setVisible(refillOffered());
    // For a refused claim the name shown is the code found on its lines, because writer_ then
    // holds whoever refused it. writer_ is the fallback when the lines gave no code.
    notOwn_->setText(own || writer_.isEmpty() ? QString() : u"非本人报销单  "_s + (refused() && !linesWriter_.isEmpty() ? linesWriter_ : writer_));
    lines_->setEditable(on);
    applyBar();
}

bool ClaimEditorPanel::refused() const
{
    return mode_ == statusName(ClaimStatus::NotApproved) || mode_ == statusName(ClaimStatus::CashierRefused);
}

// The user's own claim: written by the user. A refused claim goes back to the
// user who wrote it, known by the staff code on its lines: the approver who
// refused it (or the cashier) stamps the claim's own row with theirs. The
// service checks the same when the copy is saved.
bool ClaimEditorPanel::ownClaim() const
{
    // Without a code from the lines, for instance when the details could not be read, ownership
    // cannot be shown and the answer is no, so no refill is offered.
    if (refused())
        return !linesWriter_.isEmpty() && linesWriter_ == session_.user.CurrentUserCode;
    return writer_ == session_.user.CurrentUserCode;
}

bool ClaimEditorPanel::refillOffered() const
{
    return refused() && ownClaim();
}

// The command bar by the claim's state and by whether the user wrote it:
// what the state does not offer is hidden, not merely disabled.
void ClaimEditorPanel::applyBar()
{
    const bool writing = mode_ == claimModes::fresh || mode_ == claimModes::refill;
    // Unlike ownClaim(), an unsaved claim without a writer counts as own here.
    const bool own = writer_.isEmpty() || ownClaim();
    // Mind the local name: fresh stands for claimModes::stored, while claimModes::fresh is covered
    // by writing.
    const bool fresh = mode_ == claimModes::stored;
    const bool returned = refused();
    const bool writes = writing || (fresh && own);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave_, cmdSubmit_, cmdVoid_})
        w->setVisible(writes);
    for (QPushButton* b : std::as_const(fieldButtons_))
        b->setVisible(writes);
    cmdRefill_->setVisible(returned && own && !writer_.isEmpty());
    cmdPayState_->setVisible(mode_ == statusName(ClaimStatus::CashierRefused) || mode_ == statusName(ClaimStatus::Paid));
    // The approval steps are offered in every state other than new, refill and stored, so also for
    // claims still being approved.
    cmdSteps_->setVisible(!writing && !fresh);
    notOwn_->setVisible((fresh || returned) && !own);
    // prepareRefill does not call closePanels, so a payment or approval popup left open on the
    // refused claim is closed here; its opener has just been hidden.
    if (writing) {
        Picture7_->hide();
        Picture9_->hide();
    }
}

void ClaimEditorPanel::closePanels()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Picture7_, Picture9_, MonthView1_})
        w->hide();
    payments_->hidePanels();
    lines_->hideTools();
}

// ---------------------------------------------------------------- claims

void ClaimEditorPanel::resetNew()
{
    // Clears both writers and both claim ids, so the claim counts as own and draft() reports a new
    // one. chosenCategory_ is emptied too, which lets the first category be picked without a
    // prompt to choose the subjects again.
    mode_ = claimModes::fresh;
    claimId_ = 0;
    writer_.clear();
    linesWriter_.clear();
    headerRead_.reset();
    sourceClaimId_ = 0;
    chosenCategory_.clear();
    closePanels();
    MonthView1_->setSelectedDate(session_.clock().today());
    number_->setText(u"【保存时自动生成】"_s);
    showCategory({});
    date_->setText(platform::rt::format(session_.clock().today(), platform::rt::forms::shortDate));
    platform::showStored(claimant_, session_.user.CurrentUserName);
    payment_->clear();
    payments_->reset();
    Text13_->clear();
    // Row 0 holds the headings, so one row means an empty list.
    MSFlexGrid2_->setRows(1);
    cmdPayState_->hide();
    cmdSteps_->hide();
    lines_->startEmpty();
    applyEditable();
}

// A stored claim keeps its category even after the category has ended: it
// is shown, and saved again, as the claim holds it. The entry stays in the
// list only while that claim is shown.
void ClaimEditorPanel::showCategory(const QString& name)
{
    // The temporary entry goes first, before the lookup, so that a previous claim's ended category
    // is neither found nor left selectable. It was appended at the end, so removing it does not
    // shift the other items.
    if (storedCategoryItem_ >= 0) {
        category_->removeItem(storedCategoryItem_);
        storedCategoryItem_ = -1;
    }
    int at = name.isEmpty() ? -1 : category_->findText(name);
    if (at < 0 && !name.isEmpty()) {
        // An ended category still has its element in categories_, and keeping that index lets
        // draft() find its tax subject. A name unknown to categories_ keeps -1 and yields none.
        int element = -1;
        for (int i = 0; i < categories_.size() && element < 0; ++i)
            if (categories_.at(i).name == name)
                element = i;
        category_->addItem(name, element);
        at = storedCategoryItem_ = category_->count() - 1;
    }
    category_->setCurrentIndex(at);
}

void ClaimEditorPanel::showClaim(const ClaimSummary& c, const QString& mode)
{
    // mode_ has to be set before the rest, as fillPaymentState and applyEditable read it.
    mode_ = mode;
    claimId_ = c.id;
    writer_ = c.writer;
    closePanels();
    number_->setText(c.number);
    showCategory(c.category);
    // Taking the stored category as the chosen one makes a later pick of a different category
    // clear the line subjects, which belong to the old one.
    chosenCategory_ = c.category;
    date_->setText(platform::rt::format(c.date, platform::rt::forms::shortDate));
    (c.type == u"预算"_s ? budget_ : nonBudget_)->setChecked(true);
    (c.payment == u"现金"_s ? cash_ : bank_)->setChecked(true);
    ClaimDetails d;
    // headerRead_ keeps the header as it was read and travels with draft(). It is emptied first,
    // so if the details fail to load, the previous claim's values cannot go out with this one.
    headerRead_.reset();
    if (errors_.run([&] { d = service_.details(c.id); }))
        headerRead_ = ClaimHeaderRead{c.category, c.type, c.date, d.claimant, c.payment,
                                      d.cardBank, d.cardNo, d.payeeUnit, d.payeeBank, d.payeeAccount, c.dateUnread};
    // After a failed read d is still default-made, so linesWriter_ holds no code from an earlier
    // claim.
    linesWriter_ = d.writerCode;
    platform::showStored(claimant_, d.claimant);
    payments_->showClaim(d);
    // The payment summary line starts empty for every claim shown; the card
    // and payee panels compose it when the writer applies them.
    payment_->clear();
    fillPaymentState(d);
    fillApprovalSteps(c.id);
    lines_->reload(c.id);
    applyEditable();
}

void ClaimEditorPanel::fillPaymentState(const ClaimDetails& d)
{
    // Covers the same two states in which applyBar shows the button for this popup; in others the
    // text is emptied.
    QString text;
    if (mode_ == statusName(ClaimStatus::CashierRefused))
        text = platform::rt::format(d.cashierReturnedAt) + u" 报销单被出纳退回\n   出纳退回原因:\n"_s + d.cashierReason;
    else if (mode_ == statusName(ClaimStatus::Paid))
        text = u"在 "_s + platform::rt::format(d.paidAt) + u" 支付\n支付单编号 【"_s + d.paymentOrderNo + u"】"_s;
    Text13_->setPlainText(text);
}

void ClaimEditorPanel::fillApprovalSteps(qint64 claimId)
{
    // The grid is hidden while it is filled and shown again only on success. If reading the steps
    // fails it stays hidden, so a partly filled list is not taken for the whole.
    MSFlexGrid2_->hide();
    MSFlexGrid2_->setRows(1);
    if (!errors_.run([&] {
        int r = 1;
        for (const ClaimApprovalStep& s : service_.approvalSteps(claimId)) {
            MSFlexGrid2_->setRows(r + 1);
            // A step without a valid decision time is still open. It reads 在审批中 and has no mark
            // unless agreed is set; a decided step gets √ or ×.
            const bool pending = !s.decidedAt.isValid();
            const QString mark = s.agreed ? u"√"_s : pending ? QString() : u"×"_s;
            const QStringList cells{QString::number(r), s.department, s.approver, s.opinion,
                                    pending ? u"在审批中"_s : platform::rt::format(s.decidedAt), mark};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid2_->setTextMatrix(r, c, cells[c]);
            // The opinion column is left out on purpose: it takes the remaining width and wraps,
            // and widening it to its text would defeat that.
            for (const ClaimStepCol c : {ClaimStepCol::No, ClaimStepCol::Department, ClaimStepCol::Approver,
                                         ClaimStepCol::AnsweredAt, ClaimStepCol::Mark})
                MSFlexGrid2_->widenColumnTo(r, column(c));
            ++r;
        }
    }))
        return;
    MSFlexGrid2_->show();
}

void ClaimEditorPanel::markSaved(const SavedClaim& saved)
{
    // Turns whatever was being edited into a stored claim of the current user. From here on
    // draft() sends the new id as DraftKind::Stored, so another save concerns this claim instead
    // of creating a second one. The lines are read back under the new id, and applyEditable then
    // enables submit and void.
    claimId_ = saved.id;
    writer_ = session_.user.CurrentUserCode;
    linesWriter_ = session_.user.CurrentUserCode;
    sourceClaimId_ = 0;
    // The next draft must carry the header as this save left it, not the one read before.
    headerRead_ = saved.header;
    number_->setText(saved.number);
    mode_ = claimModes::stored;
    lines_->reload(saved.id);
    applyEditable();
}

void ClaimEditorPanel::prepareRefill()
{
    mode_ = claimModes::refill;
    lines_->keepAsRefill();
    // The source id must be copied before claimId_ is zeroed. Refilling claim 57 gives
    // sourceClaimId_ 57 and claimId_ 0, so the draft is a new claim that still names its origin.
    // Fields not touched here keep the refused claim's values as a starting point.
    sourceClaimId_ = claimId_;
    claimId_ = 0;
    headerRead_.reset();
    // The copy is the user's own draft until it is saved as a new claim.
    writer_ = session_.user.CurrentUserCode;
    // Without this the refused claim's codes would remain, and editable() could see the refuser in
    // writer_ and lock the copy.
    linesWriter_ = session_.user.CurrentUserCode;
    date_->setText(platform::rt::format(session_.clock().today(), platform::rt::forms::shortDate));
    applyEditable();
}

ClaimDraft ClaimEditorPanel::draft() const
{
    ClaimDraft d;
    // Any mode other than fresh and refill counts as Stored, so the kind alone does not prove that
    // the claim may be edited.
    d.kind = mode_ == claimModes::fresh    ? DraftKind::New
             : mode_ == claimModes::refill ? DraftKind::Refill
                                           : DraftKind::Stored;
    d.id = claimId_;
    d.sourceClaimId = sourceClaimId_;
    d.category = category_->currentText();
    d.categoryChosen = category_->currentIndex() >= 0;
    // With nothing selected currentData() is invalid and toInt() gives 0, which is a real index.
    // The categoryChosen test below keeps the first category's tax subject from being used in that
    // case.
    const int element = category_->currentData().toInt();
    if (d.categoryChosen && element >= 0 && element < categories_.size())
        d.taxSubject = categories_.at(element).taxSubject;
    // The date box is read-only and filled through the same short date form, so its text serves as
    // the store of the date and is parsed back here.
    d.date = platform::rt::toDate(date_->text()).date();
    d.claimant = claimant_->currentText();
    d.budget = budget_->isChecked();
    d.cash = cash_->isChecked();
    d.cardNo = payments_->cardNo();
    d.cardBank = payments_->cardBank();
    d.payeeUnit = payments_->payeeUnit();
    d.payeeBank = payments_->payeeBank();
    d.payeeAccount = payments_->payeeAccount();
    d.lines = lines_->drafts();
    d.read = headerRead_;
    return d;
}

ClaimLinesContext ClaimEditorPanel::linesContext() const
{
    ClaimLinesContext c;
    c.editable = editable();
    // A new claim or a refill copy has claimId_ 0, so there is no stored claim for documents to
    // belong to until it is saved.
    c.documentsEditable = c.editable && mode_ == claimModes::stored;
    c.claimId = claimId_;
    c.category = category_->currentIndex() >= 0 ? category_->currentText() : QString();
    c.date = platform::rt::toDate(date_->text()).date();
    c.budget = budget_->isChecked();
    return c;
}

// ---------------------------------------------------------------- fields

void ClaimEditorPanel::chooseCategory(int index)
{
    // Subjects depend on the category, so moving from one category to another clears them on the
    // lines and tells the user. The first choice on a new claim, or picking the same category
    // again, changes nothing.
    const QString picked = category_->itemText(index);
    if (!chosenCategory_.isEmpty() && chosenCategory_ != picked) {
        lines_->clearSubjects();
        session_.messages().plain(this, u"请重新确定报销明细科目"_s);
    }
    chosenCategory_ = picked;
}

void ClaimEditorPanel::switchClaimType()
{
    // Before a category is chosen there is nothing to choose again, so no message appears.
    if (chosenCategory_.isEmpty())
        return;
    lines_->clearSubjects();
    session_.messages().plain(this, u"请重新确定报销明细科目"_s);
}

bool ClaimEditorPanel::pickDate(const QDate& date)
{
    // A refused date leaves both the old text and the open calendar in place, so the user can pick
    // again at once. The result tells a caller whether the date was taken.
    const QString refusal = ClaimService::claimDateRefusal(date, session_.clock().today());
    if (!refusal.isEmpty()) {
        session_.messages().plain(this, refusal);
        return false;
    }
    date_->setText(platform::rt::format(date, platform::rt::forms::shortDate));
    MonthView1_->hide();
    return true;
}

void ClaimEditorPanel::applyCard()
{
    // The payment panel is told whether the claimant is the user, judged by name. This depends on
    // the claimant box holding the bare name, without the staff number.
    payments_->applyCard(claimant_->currentText() == session_.user.CurrentUserName);
}

} // namespace claims
