/*
 * Lets the user enter where a claim is paid, in a bank card panel or a payee panel with its book
 * of stored accounts, and turns the applied entry into the payment details text it emits. The
 * texts live in the edit boxes, which are filled from the claim, the database or a pick in the
 * book and read back through the getters. Two remembered copies of the card support applying: one
 * tells whether the boxes were changed, the other guards the database row against overwriting. The
 * widget's own visibility follows that of its panels.
 */
#include "claims/entry/ClaimPaymentPanel.h"

#include "claims/entry/ClaimService.h"
#include "claims/entry/PayeeAccountPanel.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

ClaimPaymentPanel::ClaimPaymentPanel(shell::Session& session, ClaimService& service, QWidget* parent)
    : QWidget(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(service)
{
    setObjectName(u"ClaimPaymentPanel"_s);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    // The claimant's bank card.
    Picture2_ = platform::named(new QFrame(this), u"Picture2"_s);
    auto* card = new QHBoxLayout(Picture2_);
    cardBank_ = platform::namedControl<QLineEdit>(Picture2_, u"Text6(1)"_s);
    cardNo_ = platform::namedControl<QLineEdit>(Picture2_, u"Text6(0)"_s);
    auto* setCard = platform::named(new QPushButton(u"设置"_s, Picture2_), u"cmdCardSet"_s);
    auto* closeCard = platform::named(new QPushButton(u"确定"_s, Picture2_), u"Label1(48)"_s);
    // Whose card is in the boxes is not known here, so the click only asks; the receiver is
    // expected to answer with applyCard() and its `own` flag.
    connect(setCard, &QPushButton::clicked, this, &ClaimPaymentPanel::cardApplyRequested);
    // Despite sharing its caption with the payee panel's button, this one only closes: no details
    // are composed and nothing is stored.
    connect(closeCard, &QPushButton::clicked, Picture2_, &QWidget::hide);
    for (QWidget* w : std::initializer_list<QWidget*>{
             platform::named(new QLabel(u"报销银行卡信息设置"_s, Picture2_), u"Label1(47)"_s),
             new QLabel(u"发卡银行"_s, Picture2_), cardBank_, new QLabel(u"卡号"_s, Picture2_), cardNo_, setCard,
             closeCard})
        card->addWidget(w);
    v->addWidget(Picture2_);

    // The payee of a transfer, and the department's payee accounts.
    Picture5_ = platform::named(new QFrame(this), u"Picture5"_s);
    auto* payeeLines = new QVBoxLayout(Picture5_);
    auto* payee = new QHBoxLayout;
    payeeUnit_ = platform::namedControl<QLineEdit>(Picture5_, u"Text8"_s);
    payeeBank_ = platform::namedControl<QLineEdit>(Picture5_, u"Text9"_s);
    payeeAccount_ = platform::namedControl<QLineEdit>(Picture5_, u"Text10"_s);
    // Each box is paired with the 报销单表 column that ClaimService saves its text to; keep the pairs
    // in step with the save.
    platform::limitToColumns(u"报销单表"_s, {{cardBank_, u"发卡银行"_s}, {cardNo_, u"银行卡号"_s}, {payeeUnit_, u"对方单位名称"_s},
                                          {payeeBank_, u"对方银行"_s}, {payeeAccount_, u"对方帐号"_s}});
    auto* apply = platform::named(new QPushButton(u"确定"_s, Picture5_), u"Label1(44)"_s);
    auto* accounts = platform::named(new QPushButton(u"…"_s, Picture5_), u"Command11"_s);
    connect(apply, &QPushButton::clicked, this, &ClaimPaymentPanel::applyPayee);
    // The three boxes share the row; the hint for a cheque stands below
    // them, so the row fits a smaller main window with room to type.
    for (QWidget* w : std::initializer_list<QWidget*>{
             new QLabel(u"对方单位"_s, Picture5_), payeeUnit_, new QLabel(u"开户银行"_s, Picture5_), payeeBank_,
             new QLabel(u"银行帐号"_s, Picture5_), payeeAccount_, accounts, apply})
        payee->addWidget(w, w == payeeUnit_ || w == payeeBank_ || w == payeeAccount_ ? 1 : 0);
    payeeLines->addLayout(payee);
    payeeLines->addWidget(platform::named(
        new QLabel(u"如果采用支票支付，请在开户银行及银行帐号中输入“*”"_s, Picture5_), u"Label1(16)"_s));
    v->addWidget(Picture5_);
    payees_ = new PayeeAccountPanel(session_, service_, this);
    // The book reads the accounts each time it opens: one another station
    // added meanwhile is listed.
    connect(accounts, &QPushButton::clicked, this, [this] {
        payees_->reload();
        payees_->show();
        payees_->raise();
    });
    // A pick only fills the boxes and closes the book. The details text is not composed until
    // applyPayee() runs.
    connect(payees_, &PayeeAccountPanel::chosen, this,
            [this](const QString& unit, const QString& bank, const QString& account) {
                payeeUnit_->setText(unit);
                payeeBank_->setText(bank);
                payeeAccount_->setText(account);
                payees_->hide();
            });
    v->addWidget(payees_);
    // The holder shows while one of its panels does: with none, nothing of
    // it stands between the lines and the buttons.
    for (QWidget* panel : std::initializer_list<QWidget*>{Picture2_, Picture5_, payees_})
        panel->installEventFilter(this);
    // Runs after the filters are installed, so these hides already reach eventFilter() and the
    // holder starts hidden as well.
    hidePanels();
    errors_.run([&] {
        // The user's card as stored, whatever its use.
        if (const auto stored = service_.firstCard(session_.user.CurrentUserCode)) {
            storedCardBank_ = stored->bank;
            storedCardNo_ = stored->cardNo;
        }
        // Kept apart from the card above, which may be one for another use: this is the row
        // storeOwnCard() updates, and its values are what that update expects to find. No such
        // card counts as empty texts.
        ownCardRead_ = service_.reimbursementCard(session_.user.CurrentUserCode).value_or(BankCard{});
    });
}

// The getters read the boxes live, so typed text counts even if it was never applied.
QString ClaimPaymentPanel::cardNo() const { return cardNo_->text(); }
QString ClaimPaymentPanel::cardBank() const { return cardBank_->text(); }
QString ClaimPaymentPanel::payeeUnit() const { return payeeUnit_->text(); }
QString ClaimPaymentPanel::payeeBank() const { return payeeBank_->text(); }
QString ClaimPaymentPanel::payeeAccount() const { return payeeAccount_->text(); }

void ClaimPaymentPanel::hidePanels()
{
    Picture2_->hide();
    Picture5_->hide();
    payees_->hide();
}

// Stops typing only; reset() and showClaim() can still fill disabled boxes.
void ClaimPaymentPanel::setEditable(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cardNo_, cardBank_, payeeUnit_, payeeBank_, payeeAccount_})
        w->setEnabled(on);
}

void ClaimPaymentPanel::reset()
{
    for (QLineEdit* e : {payeeUnit_, payeeBank_, payeeAccount_})
        e->clear();
    cardNo_->setText(storedCardNo_);
    cardBank_->setText(storedCardBank_);
}

// The remembered stored card is left alone, since the card a claim carries need not be the one in
// 银行卡设置.
void ClaimPaymentPanel::showClaim(const ClaimDetails& d)
{
    cardNo_->setText(d.cardNo);
    cardBank_->setText(d.cardBank);
    payeeUnit_->setText(d.payeeUnit);
    payeeBank_->setText(d.payeeBank);
    payeeAccount_->setText(d.payeeAccount);
}

void ClaimPaymentPanel::loadCard(const QString& staffNo, const QString& itemText)
{
    // Cleared before the read, so that a claimant without a card, or a failed read, does not leave
    // the previous claimant's card in the boxes.
    cardNo_->clear();
    cardBank_->clear();
    errors_.run([&] {
        if (const auto card = service_.reimbursementCard(staffNo)) {
            cardBank_->setText(card->bank);
            cardNo_->setText(card->cardNo);
            // The card found becomes the one applyCard() compares with, so applying it unchanged
            // raises no question.
            storedCardBank_ = card->bank;
            storedCardNo_ = card->cardNo;
        } else {
            session_.messages().plain(this, u"注意："_s + itemText + u"的银行卡未设置"_s);
        }
    });
}

void ClaimPaymentPanel::toggle(bool cash)
{
    QWidget* panel = cash ? Picture2_ : Picture5_;
    // isHidden() gives the panel's own state. isVisible() would also be false whenever a parent is
    // hidden, and the toggle could then never close the panel.
    panel->setVisible(panel->isHidden());
    panel->raise();
}

void ClaimPaymentPanel::applyCard(bool own)
{
    const BankCard card{cardBank_->text(), cardNo_->text()};
    // Emitted before the question below, so the claim gets its details whether or not the card is
    // stored. Bank "A" and number "123" give "【发卡银行】A 【卡号】123".
    emit detailsComposed(cashDetailsText(card.bank, card.cardNo));
    // Only the user's own card is offered for storing, and only when it was changed.
    if (own && (card.bank != storedCardBank_ || card.cardNo != storedCardNo_)) {
        if (session_.messages().show(this, {u"是否要保存您刚才输入的银行卡信息？"_s, platform::Icon::None,
                                            platform::Buttons::YesNo, {}})
            == platform::Answer::Yes) {
            // A refusal in its own words, any other failure in the window's error box;
            // the panel stays open.
            const platform::ErrorReport report =
                errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
            // storeOwnCard() throws when the bank or number is blank, or when the stored card no
            // longer matches ownCardRead_.
            if (!report.run([&] { service_.storeOwnCard(card, ownCardRead_); }))
                return;
            // The next store must expect the values just written; with the old ones, a second
            // change in the same window would be refused as another station's.
            ownCardRead_ = card;
        }
    }
    Picture2_->hide();
}

// Nothing is checked here: empty payee texts are refused by ClaimService::checkDraft() when the
// claim is saved. The "*" entered for a cheque is not empty, so it passes.
void ClaimPaymentPanel::applyPayee()
{
    emit detailsComposed(transferDetailsText(payeeUnit_->text(), payeeBank_->text(), payeeAccount_->text()));
    Picture5_->hide();
    payees_->hide();
}

bool ClaimPaymentPanel::eventFilter(QObject* watched, QEvent* event)
{
    // These two events arrive when a panel is shown or hidden explicitly, even while the holder
    // itself is hidden. isVisibleTo(this) likewise ignores the holder's state; with isVisible(), a
    // hidden holder would see no visible panel and never come back.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        setVisible(Picture2_->isVisibleTo(this) || Picture5_->isVisibleTo(this) || payees_->isVisibleTo(this));
    // The event is passed on, not consumed, so the panel still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace claims
