/*
 * Builds and runs the editor for one expense claim: its fields, a grid of claim lines with editors
 * laid over the cells, and side panels for card, payee, budget balance, payment state and approval
 * steps. resetNew, showClaim, markSaved and prepareRefill each set mode_ and claimId_, and what
 * may be edited is derived from mode_ and writer_, so applyEditable has to run after either
 * changes. Save, submit, void and the like only emit signals; draft() turns the widgets into a
 * ClaimDraft, and markSaved takes a stored claim's number and ID back. Typed text goes into the
 * grid with each keystroke, so the grid is what draft() and the totals read.
 */
#include "claims/ClaimEditorPanel.h"

#include "claims/BudgetBalanceService.h"
#include "claims/ClaimAttachmentHandOver.h"
#include "claims/PayeeAccountPanel.h"
#include "claims/frm报销财务科目浏览.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "platform/UiHelpers.h"
#include "shell/ChineseAmount.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

// An empty key reads as 0, and linesClick and deleteLine take 0 as a line that is not stored yet.
constexpr int claimLinesKeyCol = 8;      // the hidden line key of MSFlexGrid5
constexpr int claimLinesMaxRows = 8;     // the header and seven lines
// date_ is written and parsed back with this one form. If the two sides differed, fromString would
// return an invalid date in draft(), pickSubject and showBalance.
const QString claimDateForm = QStringLiteral("yyyy/MM/dd");

// The leading number of a text as a plain number: "12.50" reads 12.5, a
// text without one 0.
QString plainNumber(const QString& text)
{
    // Takes an optional sign, digits and one decimal point from the start and ignores what
    // follows. The 'g' format drops trailing zeros, so "7." gives 7 and "-.5" gives -0.5.
    static const QRegularExpression leading(u"^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"_s);
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? QString::number(m.captured(0).trimmed().toDouble(), 'g', 15) : u"0"_s;
}

// Filled by position in the calls of editorPopup, so the order of the fields matters: each object
// name stands before the text shown on that widget.
struct EditorPopupNames {
    QString panel, title, titleText, close, closeText;
};

// A panel of the editor shown by its opener and hidden by its own button:
// its title above its content, hidden at first.
QFrame* editorPopup(QFrame* editor, QPushButton* opener, const EditorPopupNames& names, QWidget* content)
{
    auto* panel = new QFrame(editor);
    panel->setObjectName(names.panel);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(names.titleText, panel);
    title->setObjectName(names.title);
    auto* close = platform::named(new QPushButton(names.closeText, panel), names.close);
    QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    // The panel is the context of the connection, so the lambda goes away with the panel it
    // captures. raise() puts the panel above any sibling that overlaps it.
    QObject::connect(opener, &QPushButton::clicked, panel, [panel] {
        panel->show();
        panel->raise();
    });
    layout->addWidget(title);
    // The content may come without a parent, as it does from buildPanels; adding it to this layout
    // gives it to the panel, which then owns it.
    layout->addWidget(content);
    layout->addWidget(close);
    panel->hide();
    // The cast is unchecked and relies on the editor having a QVBoxLayout, which the constructor
    // installs before anything else is built.
    static_cast<QVBoxLayout*>(editor->layout())->addWidget(panel);
    return panel;
}

} // namespace

// The order of construction matters. The build methods append to the vertical layout made here,
// buildLines moves a button that buildFields creates, and buildPanels connects cmdPayState_ and
// cmdSteps_ as openers, so the button bar comes first. The form has no claim in it until resetNew
// or showClaim runs.
ClaimEditorPanel::ClaimEditorPanel(shell::Session& session, ClaimService& service, QWidget* parent)
    : QFrame(parent), session_(session), service_(service)
{
    setObjectName(u"Picture1"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(u"报销单"_s, this);
    title->setObjectName(u"Label1(7)"_s);
    cmdSave_ = platform::named(new QPushButton(u"保存"_s, this), u"cmdSave"_s);
    cmdSubmit_ = platform::named(new QPushButton(u"提交审批"_s, this), u"Label1(33)"_s);
    cmdVoid_ = platform::named(new QPushButton(u"作废"_s, this), u"Label1(34)"_s);
    cmdRefill_ = platform::named(new QPushButton(u"重新填报"_s, this), u"cmdRefill"_s);
    cmdPayState_ = platform::named(new QPushButton(u"支付情况"_s, this), u"Label1(38)"_s);
    cmdSteps_ = platform::named(new QPushButton(u"审批情况"_s, this), u"Label1(39)"_s);
    auto* print = platform::named(new QPushButton(u"凭证打印"_s, this), u"cmdPrint"_s);
    auto* back = platform::named(new QPushButton(u"返回"_s, this), u"cmdBack"_s);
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
    notOwn_->setObjectName(u"lblNotOwn"_s);
    bar->addWidget(notOwn_);
    bar->addStretch();
    v->addLayout(bar);
    buildFields();
    buildLines();
    buildPanels();
    budget_->setChecked(true);
    cash_->setChecked(true);
    cmdRefill_->hide();
    cmdPayState_->hide();
    cmdSteps_->hide();
    // A failed read is reported and the form still opens, with the lists filled as far as the
    // reading got.
    try {
        categories_ = service_.categories();
        // Ended categories are left out, so a row of the box is not the index in categories_. The
        // index travels as item data instead: if element 1 has ended, element 2 sits in row 1 with
        // data 2.
        for (int i = 0; i < categories_.size(); ++i)
            if (!categories_.at(i).ended)
                category_->addItem(categories_.at(i).name, i);
        // This entry has no element in categories_. Its data of -1 fails the range test in
        // draft(), which then leaves the tax subject unset.
        category_->addItem(u"结账退款"_s, -1);
        category_->setCurrentIndex(-1);
        for (const Claimant& c : service_.claimants())
            claimant_->addItem(c.staffNo + u" "_s + c.name, c.staffNo);
        // The user's card as stored, whatever its use.
        if (const auto card = service_.firstCard(session_.user.CurrentUserCode)) {
            // Kept as the card to compare with: resetNew offers it for a new claim, and applyCard
            // asks about storing only when the boxes differ from it.
            storedCardBank_ = card->bank;
            storedCardNo_ = card->cardNo;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void ClaimEditorPanel::fail(const platform::AppError& e)
{
    // The catch blocks of this panel report through here, so errors look alike. The one exception
    // is a broken rule in applyCard, which is shown as plain text.
    platform::showError(session_.messages(), this, e, platform::ErrorForm::Numbered, u"提示"_s);
}

void ClaimEditorPanel::buildFields()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    number_ = platform::namedControl<QLineEdit>(this, u"Text5(0)"_s);
    number_->setReadOnly(true);
    category_ = new QComboBox(this);
    category_->setObjectName(u"Text5(1)"_s);
    // activated is sent for the user's choice alone, so resetNew and showClaim can set the index
    // without chooseCategory clearing the subjects of the lines.
    connect(category_, &QComboBox::activated, this, &ClaimEditorPanel::chooseCategory);
    date_ = platform::namedControl<QLineEdit>(this, u"Text5(2)"_s);
    date_->setReadOnly(true);
    payment_ = platform::namedControl<QLineEdit>(this, u"Text5(3)"_s);
    payment_->setReadOnly(true);
    claimant_ = new QComboBox(this);
    claimant_->setObjectName(u"Text5(4)"_s);
    claimant_->setEditable(true);
    connect(claimant_, &QComboBox::activated, this, [this](int i) {
        // The item reads staff number, space, name, and its data is the staff number. After the
        // card is looked up only the part behind the first space stays, "1001 ABC" becoming "ABC",
        // because draft() and applyCard use the box's text as the plain name.
        loadCard(claimant_->itemData(i).toString(), claimant_->itemText(i));
        claimant_->setEditText(claimant_->itemText(i).section(u' ', 1));
    });
    MonthView1_ = new QCalendarWidget(this);
    MonthView1_->setObjectName(u"MonthView1"_s);
    MonthView1_->hide();
    connect(MonthView1_, &QCalendarWidget::clicked, this, [this](QDate d) { pickDate(d); });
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
    // Radio buttons exclude each other among the children of one parent. The two frames keep claim
    // type and payment apart; with all four buttons directly on the panel, choosing 现金 would
    // uncheck 预算.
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
    // The index fixes the purpose: 0 opens the category list, 1 the calendar, 2 the payment panel,
    // 3 the subject picker and 4 the claimant list. Button 3 is left out of the row of fields
    // below because buildLines moves it into the grid.
    for (int k = 0; k < 5; ++k) {
        auto* b = platform::named(new QPushButton(u"…"_s, this), u"Command10(%1)"_s.arg(k));
        fieldButtons_ << b;
    }
    connect(fieldButtons_[0], &QPushButton::clicked, this, [this] { category_->showPopup(); });
    connect(fieldButtons_[1], &QPushButton::clicked, this, [this] {
        // isHidden asks about the calendar's own state, whereas isVisible would also be false
        // whenever the editor around it is not on screen.
        MonthView1_->setVisible(MonthView1_->isHidden());
        MonthView1_->raise();
    });
    connect(fieldButtons_[2], &QPushButton::clicked, this, &ClaimEditorPanel::togglePaymentPanel);
    connect(fieldButtons_[3], &QPushButton::clicked, this, &ClaimEditorPanel::pickSubject);
    connect(fieldButtons_[4], &QPushButton::clicked, this, [this] { claimant_->showPopup(); });
    fieldButtons_[3]->setText(u"科目"_s);
    fieldButtons_[3]->hide();
    auto* fields = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{number_, category_, fieldButtons_[0], date_, fieldButtons_[1],
                                                      claimant_, fieldButtons_[4], kindBox, payBox})
        fields->addWidget(w);
    v->addLayout(fields);
    auto* money = new QHBoxLayout;
    money->addWidget(new QLabel(u"付款信息"_s, this));
    money->addWidget(payment_, 1);
    money->addWidget(fieldButtons_[2]);
    v->addLayout(money);
    v->addWidget(MonthView1_);
}

void ClaimEditorPanel::buildLines()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    MSFlexGrid5_ = new platform::FlexGrid(this);
    MSFlexGrid5_->setObjectName(u"MSFlexGrid5"_s);
    MSFlexGrid5_->setCols(claimLinesKeyCol + 1);
    const QStringList heads{u"序"_s, u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"金额"_s, u"税额"_s, u"附件"_s,
                            u"余额"_s, QString()};
    using namespace platform::gridAlign;
    // One alignment per heading, read by the same index in the loop below. A column added to one
    // list has to be added to the other.
    const QList<int> aligns{centreCentre, leftCentre, leftCentre, leftCentre, rightCentre, rightCentre,
                            centreCentre, centreCentre, leftCentre};
    for (int c = 0; c < heads.size(); ++c) {
        MSFlexGrid5_->setTextMatrix(0, c, heads[c]);
        MSFlexGrid5_->setColAlignment(c, aligns[c]);
        MSFlexGrid5_->setFixedAlignment(c, centreCentre);
    }
    MSFlexGrid5_->setColWidth(claimLinesKeyCol, 0);
    // The grid's current cell is set from the clicked index first, because linesClick and the
    // editors' handlers take row and column from the grid and not from the signal.
    connect(MSFlexGrid5_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        MSFlexGrid5_->setRow(at.row());
        MSFlexGrid5_->setCol(at.column());
        linesClick();
    });
    v->addWidget(MSFlexGrid5_, 1);
    // The editors are children of the viewport so that the cell rectangles from visualRect can be
    // used for them unchanged.
    Text1_ = platform::namedControl<QLineEdit>(MSFlexGrid5_->viewport(), u"Text1"_s);
    Text1_->hide();
    connect(Text1_, &QLineEdit::textChanged, this, &ClaimEditorPanel::editSummary);
    connect(Text1_, &QLineEdit::returnPressed, this, &ClaimEditorPanel::summaryEnter);
    Text2_ = platform::namedControl<QLineEdit>(MSFlexGrid5_->viewport(), u"Text2"_s);
    // Lets the user type digits with at most one point, so 12.5 goes in and -5 does not. A
    // validator checks what is typed, not what setText puts in.
    Text2_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*\\.?\\d*"_s), Text2_));
    Text2_->hide();
    connect(Text2_, &QLineEdit::textChanged, this, &ClaimEditorPanel::editAmount);
    connect(Text2_, &QLineEdit::returnPressed, this, &ClaimEditorPanel::amountEnter);
    // The subject button joins the editors inside the viewport, where linesClick places it by cell
    // coordinates. It stays hidden until a subject cell is clicked.
    fieldButtons_[3]->setParent(MSFlexGrid5_->viewport());
    fieldButtons_[3]->hide();

    auto* lineBar = new QHBoxLayout;
    cmdDeleteLine_ = platform::named(new QPushButton(u"删除"_s, this), u"Picture4"_s);
    connect(cmdDeleteLine_, &QPushButton::clicked, this, &ClaimEditorPanel::deleteLine);
    total_ = new QLabel(u"￥0.00"_s, this);
    total_->setObjectName(u"Label1(54)"_s);
    taxTotal_ = new QLabel(u"￥0.00"_s, this);
    taxTotal_->setObjectName(u"Label1(13)"_s);
    capitals_ = new QLabel(u"总计：人民币（零圆）"_s, this);
    capitals_->setObjectName(u"Label1(53)"_s);
    lineBar->addWidget(cmdDeleteLine_);
    lineBar->addStretch();
    lineBar->addWidget(capitals_);
    lineBar->addWidget(total_);
    lineBar->addWidget(taxTotal_);
    v->addLayout(lineBar);
}

void ClaimEditorPanel::buildPanels()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The budget balance of a line's subject.
    Frame2_ = new QFrame(this);
    Frame2_->setObjectName(u"Frame2"_s);
    auto* frame = new QHBoxLayout(Frame2_);
    frame->addWidget(new QLabel(u"对应科目预算金额"_s, Frame2_));
    auto* balanceCaption = new QLabel(u"当前余额"_s, Frame2_);
    balanceCaption->setObjectName(u"Label1(43)"_s);
    frame->addWidget(balanceCaption);
    txtMoney_ = new QLineEdit(Frame2_);
    txtMoney_->setObjectName(u"txtMoney"_s);
    txtMoney_->setReadOnly(true);
    frame->addWidget(txtMoney_);
    auto* closeBalance = platform::named(new QPushButton(u"×"_s, Frame2_), u"Label1(42)"_s);
    connect(closeBalance, &QPushButton::clicked, Frame2_, &QWidget::hide);
    frame->addWidget(closeBalance);
    Frame2_->hide();
    v->addWidget(Frame2_);

    // The claimant's bank card.
    Picture2_ = new QFrame(this);
    Picture2_->setObjectName(u"Picture2"_s);
    auto* card = new QHBoxLayout(Picture2_);
    auto* cardTitle = new QLabel(u"报销银行卡信息设置"_s, Picture2_);
    cardTitle->setObjectName(u"Label1(47)"_s);
    cardBank_ = platform::namedControl<QLineEdit>(Picture2_, u"Text6(1)"_s);
    cardNo_ = platform::namedControl<QLineEdit>(Picture2_, u"Text6(0)"_s);
    auto* setCard = platform::named(new QPushButton(u"设置"_s, Picture2_), u"cmdCardSet"_s);
    auto* closeCard = platform::named(new QPushButton(u"确定"_s, Picture2_), u"Label1(48)"_s);
    // 设置 is the button that takes the card over into the payment text; 确定 on this panel only
    // closes it.
    connect(setCard, &QPushButton::clicked, this, &ClaimEditorPanel::applyCard);
    connect(closeCard, &QPushButton::clicked, Picture2_, &QWidget::hide);
    card->addWidget(cardTitle);
    card->addWidget(new QLabel(u"发卡银行"_s, Picture2_));
    card->addWidget(cardBank_);
    card->addWidget(new QLabel(u"卡号"_s, Picture2_));
    card->addWidget(cardNo_);
    card->addWidget(setCard);
    card->addWidget(closeCard);
    Picture2_->hide();
    v->addWidget(Picture2_);

    // The payee of a transfer, and the department's payee accounts.
    Picture5_ = new QFrame(this);
    Picture5_->setObjectName(u"Picture5"_s);
    auto* payee = new QHBoxLayout(Picture5_);
    payeeUnit_ = platform::namedControl<QLineEdit>(Picture5_, u"Text8"_s);
    payeeBank_ = platform::namedControl<QLineEdit>(Picture5_, u"Text9"_s);
    payeeAccount_ = platform::namedControl<QLineEdit>(Picture5_, u"Text10"_s);
    auto* hint = new QLabel(u"如果采用支票支付，请在开户银行及银行帐号中输入“*”"_s, Picture5_);
    hint->setObjectName(u"Label1(16)"_s);
    auto* applyPayee = platform::named(new QPushButton(u"确定"_s, Picture5_), u"Label1(44)"_s);
    auto* accounts = platform::named(new QPushButton(u"…"_s, Picture5_), u"Command11"_s);
    connect(applyPayee, &QPushButton::clicked, this, &ClaimEditorPanel::applyPayee);
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(u"对方单位"_s, Picture5_), payeeUnit_,
                                                      new QLabel(u"开户银行"_s, Picture5_), payeeBank_,
                                                      new QLabel(u"银行帐号"_s, Picture5_), payeeAccount_, accounts,
                                                      applyPayee, hint})
        payee->addWidget(w);
    Picture5_->hide();
    v->addWidget(Picture5_);
    payees_ = new PayeeAccountPanel(session_, service_, this);
    connect(accounts, &QPushButton::clicked, this, [this] {
        payees_->show();
        payees_->raise();
    });
    // A chosen account fills the three boxes and no more. The payment text follows when the user
    // presses 确定 on the payee panel, which runs applyPayee.
    connect(payees_, &PayeeAccountPanel::chosen, this,
            [this](const QString& unit, const QString& bank, const QString& account) {
                payeeUnit_->setText(unit);
                payeeBank_->setText(bank);
                payeeAccount_->setText(account);
                payees_->hide();
            });
    payees_->hide();
    v->addWidget(payees_);

    // The payment state of a listed claim, and its approval steps.
    Text13_ = new QPlainTextEdit;
    Text13_->setObjectName(u"Text13"_s);
    Text13_->setReadOnly(true);
    Picture9_ = editorPopup(this, cmdPayState_, {u"Picture9"_s, u"Label1(18)"_s, u"支付情况"_s, u"Label1(50)"_s, u"关闭"_s},
                            Text13_);
    MSFlexGrid2_ = new platform::FlexGrid;
    MSFlexGrid2_->setObjectName(u"MSFlexGrid2"_s);
    // The order of these headings is the order in which fillApprovalSteps lays out its cells.
    const QStringList stepHeads{u"序"_s, u"部门"_s, u"审批人"_s, u"审批意见"_s, u"审批日期"_s, u"同意"_s};
    MSFlexGrid2_->setCols(int(stepHeads.size()));
    for (int c = 0; c < stepHeads.size(); ++c) {
        MSFlexGrid2_->setTextMatrix(0, c, stepHeads[c]);
        MSFlexGrid2_->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    Picture7_ = editorPopup(this, cmdSteps_, {u"Picture7"_s, u"Label1(46)"_s, u"审批情况"_s, u"Label1(49)"_s, u"返回"_s},
                            MSFlexGrid2_);
}

// ---------------------------------------------------------------- state

bool ClaimEditorPanel::linesEditable() const
{
    // mode_ holds either one of the claimModes or the name of a claim's status. Only the three
    // modes named here allow changes; a status name makes the claim read-only.
    return mode_ == claimModes::fresh || mode_ == claimModes::refill || mode_ == claimModes::stored;
}

bool ClaimEditorPanel::editable() const
{
    // An empty writer means a claim that nobody has saved yet, which counts as the user's own.
    const bool own = writer_.isEmpty() || writer_ == session_.user.CurrentUserCode;
    return own && linesEditable();
}

void ClaimEditorPanel::applyEditable()
{
    // Brings every control in line with mode_ and writer_. It reads them afresh each time, so it
    // can be called again at no risk of drift, but nothing calls it by itself when they change.
    const bool on = editable();
    for (QWidget* w : std::initializer_list<QWidget*>{category_, claimant_, budget_, nonBudget_, cash_, bank_, cardNo_,
                                                      cardBank_, payeeUnit_, payeeBank_, payeeAccount_,
                                                      cmdDeleteLine_, cmdSave_})
        w->setEnabled(on);
    for (QPushButton* b : std::as_const(fieldButtons_))
        b->setEnabled(on);
    // Submitting and voiding need a claim that is already stored, so a new or refilled claim
    // offers only 保存 until markSaved sets the mode.
    const bool stored = on && mode_ == claimModes::stored;
    cmdSubmit_->setEnabled(stored);
    cmdVoid_->setEnabled(stored);
    // Unlike in editable(), an empty writer does not count as own here: a claim never saved cannot
    // be refilled. The line for 非本人报销单 therefore tests for the empty writer separately.
    const bool own = writer_ == session_.user.CurrentUserCode;
    cmdRefill_->setVisible(own && (mode_ == statusName(ClaimStatus::NotApproved)
                                   || mode_ == statusName(ClaimStatus::CashierRefused)));
    notOwn_->setText(own || writer_.isEmpty() ? QString() : u"非本人报销单  "_s + writer_);
    if (!on)
        hideLineTools();
}

void ClaimEditorPanel::closePanels()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Picture2_, Picture5_, payees_, Picture7_, Picture9_, Frame2_,
                                                      MonthView1_})
        w->hide();
    hideLineTools();
}

void ClaimEditorPanel::hideLineTools()
{
    // Hiding the editors loses no input, since editSummary and editAmount have already written
    // each change into the cell.
    Text1_->hide();
    Text2_->hide();
    fieldButtons_[3]->hide();
}

// ---------------------------------------------------------------- claims

void ClaimEditorPanel::resetNew()
{
    // Mode, ID and writer come first because editable() depends on them at the end. The empty
    // chosenCategory_ lets the first choice of a category pass without the demand to choose the
    // subjects again.
    mode_ = claimModes::fresh;
    claimId_ = 0;
    writer_.clear();
    refillSources_.clear();
    chosenCategory_.clear();
    closePanels();
    MonthView1_->setSelectedDate(session_.clock().today());
    number_->setText(u"【保存时自动生成】"_s);
    category_->setCurrentIndex(-1);
    date_->setText(session_.clock().today().toString(claimDateForm));
    claimant_->setEditText(session_.user.CurrentUserName);
    payment_->clear();
    for (QLineEdit* e : {payeeUnit_, payeeBank_, payeeAccount_})
        e->clear();
    cardNo_->setText(storedCardNo_);
    cardBank_->setText(storedCardBank_);
    Text13_->clear();
    MSFlexGrid2_->setRows(1);
    cmdPayState_->hide();
    cmdSteps_->hide();
    // Dropping to one row leaves the heading alone, then one empty line is added for typing. The
    // totals are computed after that, so they start from the empty line.
    MSFlexGrid5_->setRows(1);
    addEntryRow();
    updateTotals();
    applyEditable();
}

void ClaimEditorPanel::showClaim(const ClaimSummary& c, const QString& mode)
{
    // The three fields are set before the rest because fillPaymentState reads mode_, and
    // refreshLines asks editable() whether to add an entry row.
    mode_ = mode;
    claimId_ = c.id;
    writer_ = c.writer;
    refillSources_.clear();
    closePanels();
    number_->setText(c.number);
    category_->setCurrentIndex(category_->findText(c.category));
    // The claim's own category is remembered even if the list has no entry for it, so picking a
    // different one later still clears the subjects.
    chosenCategory_ = c.category;
    date_->setText(c.date.toString(claimDateForm));
    (c.type == u"预算"_s ? budget_ : nonBudget_)->setChecked(true);
    (c.payment == u"现金"_s ? cash_ : bank_)->setChecked(true);
    // If the details cannot be read, `d` keeps its empty defaults. The boxes are then blanked
    // instead of showing the claim displayed before, and the steps and lines are still attempted.
    ClaimDetails d;
    try {
        d = service_.details(c.id);
    } catch (const platform::AppError& e) {
        fail(e);
    }
    claimant_->setEditText(d.claimant);
    cardNo_->setText(d.cardNo);
    cardBank_->setText(d.cardBank);
    payeeUnit_->setText(d.payeeUnit);
    payeeBank_->setText(d.payeeBank);
    payeeAccount_->setText(d.payeeAccount);
    payment_->setText(c.payment == u"现金"_s ? cashDetailsText(d.cardBank, d.cardNo)
                                             : transferDetailsText(d.payeeUnit, d.payeeBank, d.payeeAccount));
    fillPaymentState(d);
    fillApprovalSteps(c.id);
    // A claim in the stored mode has not been submitted, so it has no approval or payment to show;
    // with a status name as mode both buttons appear.
    const bool submitted = mode != claimModes::stored;
    cmdSteps_->setVisible(submitted);
    cmdPayState_->setVisible(submitted);
    refreshLines(c.id);
    applyEditable();
}

void ClaimEditorPanel::fillPaymentState(const ClaimDetails& d)
{
    // A payment date outweighs the status, which is looked at only for an unpaid claim. A return
    // by the cashier is added below whichever text was chosen, so both can stand together.
    QStringList text;
    if (d.paidAt.isValid())
        text << u"已支付，支付日期："_s + d.paidAt.toString(claimDateForm) << u"报销支付单编号："_s + d.paymentOrderNo;
    else if (mode_ == statusName(ClaimStatus::InApproval))
        text << u"审批尚未结束"_s;
    else if (mode_ == statusName(ClaimStatus::NotApproved))
        text << u"审批未通过"_s;
    else
        text << u"尚未支付"_s;
    if (d.cashierReturnedAt.isValid())
        text << u"出纳退回日期："_s + d.cashierReturnedAt.toString(claimDateForm)
             << u"出纳退回原因："_s + d.cashierReason;
    Text13_->setPlainText(text.join(u'\n'));
}

void ClaimEditorPanel::fillApprovalSteps(qint64 claimId)
{
    MSFlexGrid2_->setRows(1);
    try {
        int r = 1;
        for (const ClaimApprovalStep& s : service_.approvalSteps(claimId)) {
            MSFlexGrid2_->setRows(r + 1);
            // A step without a decision date is still open and shows neither 同意 nor 不同意. The
            // invalid date formats to an empty string, so its date cell stays blank too.
            const QString agreed = !s.decidedAt.isValid() ? QString() : s.agreed ? u"同意"_s : u"不同意"_s;
            const QStringList cells{QString::number(r), s.department, s.approver, s.opinion,
                                    s.decidedAt.toString(u"yyyy/MM/dd HH:mm"_s), agreed};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid2_->setTextMatrix(r, c, cells[c]);
            ++r;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void ClaimEditorPanel::refreshLines(qint64 claimId)
{
    // Drawing is off while the rows are rebuilt. The catch block does not return, so a failed read
    // still reaches the line that turns drawing on again and the totals.
    MSFlexGrid5_->setRedraw(false);
    MSFlexGrid5_->setRows(1);
    Frame2_->hide();
    hideLineTools();
    const QPixmap documents = style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    const QPixmap balance = style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16);
    try {
        int r = 1;
        for (const ClaimLine& l : service_.lines(claimId)) {
            MSFlexGrid5_->setRows(r + 1);
            // The tax arrives as text and goes through Money to get the same form as the amount.
            // Columns 6 and 7 stay empty for the two icons, and the line's ID goes into the hidden
            // column 8.
            const QStringList cells{QString::number(r), l.summary, l.subject, l.subjectName, l.amount.toText(),
                                    Money::fromText(l.tax).toText(), QString(), QString(), QString::number(l.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid5_->setTextMatrix(r, c, cells[c]);
            MSFlexGrid5_->setCellPicture(r, 6, documents);
            MSFlexGrid5_->setCellPicture(r, 7, balance);
            ++r;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
    // Needs room as well as permission: seven stored lines make rows() 8 with the heading, and no
    // empty line is added then.
    if (editable() && MSFlexGrid5_->rows() < claimLinesMaxRows)
        addEntryRow();
    MSFlexGrid5_->setRedraw(true);
    updateTotals();
}

void ClaimEditorPanel::markSaved(const SavedClaim& saved)
{
    // Takes over the result of a save. A new claim had no writer, so the current user is entered,
    // and the mode is set before refreshLines because that method asks editable(). Reading the
    // lines again gives each row its stored key.
    claimId_ = saved.id;
    writer_ = session_.user.CurrentUserCode;
    number_->setText(saved.number);
    mode_ = claimModes::stored;
    refillSources_.clear();
    fieldButtons_[3]->hide();
    refreshLines(saved.id);
    applyEditable();
}

void ClaimEditorPanel::prepareRefill()
{
    // Turns the shown claim into an unsaved copy. Each line's key moves to refillSources_ and its
    // cell is emptied: keys 41 and 42 become the sources {41, 42} with two blank key cells, so
    // draft() sends the rows as new lines that name where they came from.
    mode_ = claimModes::refill;
    refillSources_.clear();
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        refillSources_ << MSFlexGrid5_->textMatrix(r, claimLinesKeyCol).toLongLong();
        MSFlexGrid5_->setTextMatrix(r, claimLinesKeyCol, QString());
    }
    // With ID 0 the draft no longer points at the old claim. The date starts over from today,
    // while the writer stays and keeps the copy editable for him.
    claimId_ = 0;
    date_->setText(session_.clock().today().toString(claimDateForm));
    applyEditable();
}

ClaimDraft ClaimEditorPanel::draft() const
{
    ClaimDraft d;
    d.kind = mode_ == claimModes::fresh    ? DraftKind::New
             : mode_ == claimModes::refill ? DraftKind::Refill
                                           : DraftKind::Stored;
    d.id = claimId_;
    d.category = category_->currentText();
    d.categoryChosen = category_->currentIndex() >= 0;
    // With nothing chosen the data is an invalid variant and toInt gives 0, the same as element 0.
    // That is why categoryChosen is tested before the element is used.
    const int element = category_->currentData().toInt();
    if (d.categoryChosen && element >= 0 && element < categories_.size())
        d.taxSubject = categories_.at(element).taxSubject;
    d.date = QDate::fromString(date_->text(), claimDateForm);
    d.claimant = claimant_->currentText();
    d.budget = budget_->isChecked();
    d.cash = cash_->isChecked();
    d.cardNo = cardNo_->text();
    d.cardBank = cardBank_->text();
    d.payeeUnit = payeeUnit_->text();
    d.payeeBank = payeeBank_->text();
    d.payeeAccount = payeeAccount_->text();
    // Every row goes in, the empty entry row at the end included. Row r takes its source from
    // refillSources_ at r - 1; rows added after the refill lie beyond that list and get 0.
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        d.lines << ClaimLineDraft{MSFlexGrid5_->textMatrix(r, claimLinesKeyCol).toLongLong(),
                                  r - 1 < refillSources_.size() ? refillSources_.at(r - 1) : 0,
                                  MSFlexGrid5_->textMatrix(r, 1), MSFlexGrid5_->textMatrix(r, 2),
                                  MSFlexGrid5_->textMatrix(r, 4), MSFlexGrid5_->textMatrix(r, 5)};
    return d;
}

// ---------------------------------------------------------------- fields

void ClaimEditorPanel::chooseCategory(int index)
{
    // Subjects hang on the category, so a different one clears them. The first choice, or the same
    // category again, leaves the lines alone.
    const QString picked = category_->itemText(index);
    if (!chosenCategory_.isEmpty() && chosenCategory_ != picked) {
        clearSubjects();
        session_.messages().plain(this, u"请重新确定报销明细科目"_s);
    }
    chosenCategory_ = picked;
}

void ClaimEditorPanel::switchClaimType()
{
    // The claim type goes to the subject picker as well, so subjects chosen under the other type
    // are dropped. Before a category is chosen no subject can have been picked, and nothing is
    // asked.
    if (chosenCategory_.isEmpty())
        return;
    clearSubjects();
    session_.messages().plain(this, u"请重新确定报销明细科目"_s);
}

void ClaimEditorPanel::clearSubjects()
{
    // Code and name are cleared together, since they describe one subject. Summary, amount and tax
    // stay, so the user only has to pick subjects again.
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        MSFlexGrid5_->setTextMatrix(r, 2, QString());
        MSFlexGrid5_->setTextMatrix(r, 3, QString());
    }
}

bool ClaimEditorPanel::pickDate(const QDate& date)
{
    // Returns false on a refusal, with the date unchanged and the calendar still open. The
    // session's clock supplies today's date for the check.
    const QString refusal = ClaimService::claimDateRefusal(date, session_.clock().today());
    if (!refusal.isEmpty()) {
        session_.messages().plain(this, refusal);
        return false;
    }
    date_->setText(date.toString(claimDateForm));
    MonthView1_->hide();
    return true;
}

void ClaimEditorPanel::loadCard(const QString& staffNo, const QString& itemText)
{
    // The boxes are emptied before the lookup, so a claimant without a card, or a failed read,
    // does not leave the previous person's card on the form.
    cardNo_->clear();
    cardBank_->clear();
    try {
        if (const auto card = service_.reimbursementCard(staffNo)) {
            cardBank_->setText(card->bank);
            cardNo_->setText(card->cardNo);
            // The card just loaded becomes the one to compare with, so applyCard sees a change
            // only when the user edits the boxes afterwards.
            storedCardBank_ = card->bank;
            storedCardNo_ = card->cardNo;
        } else {
            session_.messages().plain(this, u"注意："_s + itemText + u"的银行卡未设置"_s);
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void ClaimEditorPanel::togglePaymentPanel()
{
    // The payment type decides which panel opens: the card for 现金, the payee for a bank transfer.
    // A second click closes it again.
    QWidget* panel = cash_->isChecked() ? Picture2_ : Picture5_;
    panel->setVisible(panel->isHidden());
    panel->raise();
}

void ClaimEditorPanel::applyCard()
{
    const BankCard card{cardBank_->text(), cardNo_->text()};
    // The payment text is set before the question, so it shows the typed card whether or not the
    // user has it stored.
    payment_->setText(cashDetailsText(card.bank, card.cardNo));
    // Only the user's own card is offered for storing, and only when it was changed.
    const bool own = claimant_->currentText() == session_.user.CurrentUserName;
    if (own && (card.bank != storedCardBank_ || card.cardNo != storedCardNo_)) {
        if (session_.messages().show(this, {u"是否要保存您刚才输入的银行卡信息？"_s, platform::Icon::None,
                                            platform::Buttons::YesNo, {}})
            == platform::Answer::Yes) {
            try {
                // RuleError is caught ahead of the general AppError because the first matching
                // handler wins. Either failure returns before the panel is hidden, so the input
                // can be corrected or tried again.
                service_.storeOwnCard(card);
            } catch (const platform::RuleError& e) {
                session_.messages().plain(this, e.description());
                return;   // the panel stays open
            } catch (const platform::AppError& e) {
                fail(e);
                return;
            }
        }
    }
    Picture2_->hide();
}

void ClaimEditorPanel::applyPayee()
{
    // This text is for display. draft() reads the three payee boxes directly, so the claim carries
    // what they hold.
    payment_->setText(transferDetailsText(payeeUnit_->text(), payeeBank_->text(), payeeAccount_->text()));
    Picture5_->hide();
    payees_->hide();
}

// ---------------------------------------------------------------- lines

void ClaimEditorPanel::addEntryRow()
{
    // The old row count is the new row's index and number: with only the heading rows() is 1, so
    // the first line is row 1. Its key cell stays empty, marking it as not stored.
    const int r = MSFlexGrid5_->rows();
    MSFlexGrid5_->setRows(r + 1);
    MSFlexGrid5_->setTextMatrix(r, 0, QString::number(r));
}

// A text typed into the last row adds an empty row below it, up to seven lines.
void ClaimEditorPanel::growAfterEdit(int row, const QString& text)
{
    // With rows() at 3, the first character typed in row 2 adds row 3; the next one finds row 2 no
    // longer last, so just one row is added. Row 7 is not less than 7 and adds none.
    if (row == MSFlexGrid5_->rows() - 1 && !text.isEmpty() && row < claimLinesMaxRows - 1)
        addEntryRow();
}

void ClaimEditorPanel::updateTotals()
{
    Money sum;
    Money tax;
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        sum += Money::fromText(MSFlexGrid5_->textMatrix(r, 4));
        tax += Money::fromText(MSFlexGrid5_->textMatrix(r, 5));
    }
    // The figure and the capitals are both made from the text of the same sum, so they cannot
    // disagree.
    total_->setText(u"￥"_s + sum.toText());
    taxTotal_->setText(u"￥"_s + tax.toText());
    capitals_->setText(u"总计：人民币（"_s + shell::AmountTextToChineseCapitals(sum.toText()) + u"）"_s);
}

void ClaimEditorPanel::placeOver(QWidget* tool, int row, int col)
{
    const QRect cell = MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, col));
    tool->setGeometry(cell);
    tool->show();
    tool->raise();
}

void ClaimEditorPanel::linesClick()
{
    // Acts on the grid's current cell, whether set by a click or moved there by Enter in an
    // editor. Attachments and balance are handled before the test for editing, so they also open
    // on a claim that is read-only.
    const int row = MSFlexGrid5_->row();
    const int col = MSFlexGrid5_->col();
    hideLineTools();
    if (row < 1)
        return;
    const qint64 line = MSFlexGrid5_->textMatrix(row, claimLinesKeyCol).toLongLong();
    const bool editing = editable();
    if (col == 6) {
        // Attachments belong to a stored line, and a line without a key has nothing to attach them
        // to yet.
        if (line == 0) {
            session_.messages().plain(this, u"请先保存报销单"_s);
            return;
        }
        ClaimAttachmentHandOver h;
        // Attachments can be changed only on the user's own claim in the stored mode; a refilled
        // or submitted claim does not qualify.
        h.mode = editing && mode_ == claimModes::stored ? AttachmentMode::Editable : AttachmentMode::ReadOnly;
        h.lineId = line;
        h.claimId = claimId_;
        openClaimAttachments(session_, this, h, true);
        refreshLines(claimId_);
        return;
    }
    if (col == 7) {
        showBalance(row);
        return;
    }
    if (!editing)
        return;
    // Filling the summary editor fires textChanged, which would run editSummary as if the user had
    // typed. The flag holds the handlers back until the editor is in place.
    placing_ = true;
    if (col == 1) {
        Text1_->setText(MSFlexGrid5_->textMatrix(row, 1));
        placeOver(Text1_, row, 1);
        Text1_->selectAll();
        Text1_->setFocus();
    } else if (col == 2 || col == 3) {
        // The code and name cells share one button, laid over the name cell. It sits at the right
        // edge and is twice as wide as the cell is high: a cell 20 high ending at 300 gets a
        // button 40 wide starting at 260.
        MSFlexGrid5_->setCol(3);
        const QRect cell = MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, 3));
        QPushButton* subject = fieldButtons_[3];
        subject->setGeometry(cell.right() - cell.height() * 2, cell.top(), cell.height() * 2, cell.height());
        subject->show();
        subject->raise();
    } else if (col == 4 || col == 5) {
        const QString text = MSFlexGrid5_->textMatrix(row, col);
        placing_ = false;   // filling the tax editor rewrites the cell in its plain form
        Text2_->setText(col == 5 ? plainNumber(text) : text);
        placeOver(Text2_, row, col);
        Text2_->selectAll();
        Text2_->setFocus();
    }
    placing_ = false;
}

void ClaimEditorPanel::editSummary(const QString& text)
{
    // Besides the flag, a hidden editor is ignored, so text set while it is closed does not reach
    // whichever row is current.
    if (placing_ || Text1_->isHidden())
        return;
    const int row = MSFlexGrid5_->row();
    MSFlexGrid5_->setTextMatrix(row, 1, text);
    growAfterEdit(row, text);
}

void ClaimEditorPanel::editAmount(const QString& text)
{
    // One editor serves both amount and tax, and the grid's current column tells which cell to
    // write. In any other column the text is ignored.
    const int row = MSFlexGrid5_->row();
    const int col = MSFlexGrid5_->col();
    if (placing_ || row < 1 || (col != 4 && col != 5))
        return;
    MSFlexGrid5_->setTextMatrix(row, col, text);
    growAfterEdit(row, text);
    updateTotals();
}

void ClaimEditorPanel::summaryEnter()
{
    // Enter in the summary moves on to the subject: linesClick then hides the editor and shows the
    // subject button on the same row.
    MSFlexGrid5_->setCol(3);
    linesClick();
}

void ClaimEditorPanel::amountEnter()
{
    // Enter in the amount opens the tax of the same line, and Enter in the tax closes the editor.
    // The values need no saving here, as editAmount wrote them while they were typed.
    if (MSFlexGrid5_->col() == 4) {
        MSFlexGrid5_->setCol(5);
        linesClick();
        return;
    }
    Text2_->hide();
}

void ClaimEditorPanel::pickSubject()
{
    const int row = MSFlexGrid5_->row();
    if (!editable() || row < 1)
        return;
    // The picker is given the category, so one has to be chosen before it opens.
    if (category_->currentIndex() < 0) {
        session_.messages().plain(this, claimTexts::categoryRequired);
        return;
    }
    auto* picker = dynamic_cast<frm报销财务科目浏览*>(session_.windows().instance(u"frm报销财务科目浏览"_s, this));
    if (!picker)
        return;
    SubjectPickerHandOver h;
    h.deptCode = session_.user.CurrentDeptCode;
    // The year comes from the claim's date and not from today: 2024/03/05 asks for the subjects of
    // 2024.
    h.year = QString::number(QDate::fromString(date_->text(), claimDateForm).year());
    h.budget = budget_->isChecked();
    h.category = category_->currentText();
    h.currentCode = MSFlexGrid5_->textMatrix(row, 2);
    // setSubject writes to the row that is current when the choice is made. The picker is
    // application-modal, so the user cannot click another row in between.
    h.choose = [this](const QString& code, const QString& name) { setSubject(code, name); };
    // Whatever the picker did, the line shows its balance icon when it closes.
    h.closed = [this, row] {
        if (row < MSFlexGrid5_->rows())
            MSFlexGrid5_->setCellPicture(row, 7, style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
        MSFlexGrid5_->setCol(3);
    };
    picker->setHandOver(h);
    // Window flag and modality are set before show(): changing a flag hides a window, and a new
    // modality takes effect only when the window is next shown.
    picker->setWindowFlag(Qt::Dialog);
    picker->setWindowModality(Qt::ApplicationModal);
    picker->show();
}

void ClaimEditorPanel::setSubject(const QString& code, const QString& name)
{
    const int row = MSFlexGrid5_->row();
    if (!editable() || row < 1)
        return;
    MSFlexGrid5_->setTextMatrix(row, 2, code);
    MSFlexGrid5_->setTextMatrix(row, 3, name);
    // A chosen subject counts as input like typed text, so picking one in the last row also adds
    // an empty line below it.
    growAfterEdit(row, code);
}

void ClaimEditorPanel::showBalance(int row)
{
    const QString subject = MSFlexGrid5_->textMatrix(row, 2);
    if (subject.isEmpty()) {
        session_.messages().info(this, u"没有可以查看的科目代码,请重新输入!"_s);
        return;
    }
    try {
        // The plan is looked up first because the balance is asked for within it. Year and month
        // are taken from the claim's date, and the department is that of the signed-in user.
        BudgetBalanceService budget(session_.db());
        const QDate d = QDate::fromString(date_->text(), claimDateForm);
        const QString dept = session_.user.CurrentDeptCode;
        const QString plan = budget.planFor(dept, d.year(), subject);
        txtMoney_->setText(u" "_s + budget.balanceText(plan, subject, d.year(), d.month(), dept) + u" 元"_s);
        Frame2_->show();
        Frame2_->raise();
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void ClaimEditorPanel::deleteLine()
{
    // rows() includes the heading, so with 2 or fewer there is a single line, which cannot be
    // deleted; the grid keeps at least one line to type in.
    const int row = MSFlexGrid5_->row();
    if (!editable() || row < 1 || MSFlexGrid5_->rows() <= 2)
        return;
    if (session_.messages().show(this, {u"确认要删除"_s + MSFlexGrid5_->textMatrix(row, 1) + u"这个报销内容"_s,
                                        platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    const qint64 line = MSFlexGrid5_->textMatrix(row, claimLinesKeyCol).toLongLong();
    try {
        // A stored line is deleted through the service at once, without waiting for 保存, and the
        // row goes only if that succeeds. A line with key 0 exists only in the grid and skips the
        // call.
        if (line != 0 && !service_.deleteLine(line))
            return;
    } catch (const platform::AppError& e) {
        fail(e);
        return;
    }
    MSFlexGrid5_->removeItem(row);
    hideLineTools();
    // Sources are matched to rows by position, so the list must shrink with the grid. With {41,
    // 42, 43}, deleting row 2 leaves {41, 43}, and the line that moves up to row 2 still finds 43.
    if (row - 1 < refillSources_.size())
        refillSources_.removeAt(row - 1);
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        MSFlexGrid5_->setTextMatrix(r, 0, QString::number(r));
    updateTotals();
}

} // namespace claims
