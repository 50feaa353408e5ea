#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/ErrorDisplay.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLineEdit;

namespace platform {
class AppError;
}

namespace shell {
class Session;
}

namespace claims {

class PayeeAccountPanel;
struct ClaimDetails;

// Where a claim is paid: the claimant's bank card (Picture2) or a payee
// (Picture5, with the department's payee accounts Picture6). Applying either
// composes the payment details text.
class ClaimPaymentPanel : public QWidget {
    Q_OBJECT
public:
    ClaimPaymentPanel(shell::Session& session, ClaimService& service, QWidget* parent);

    void reset();                                   // a new claim: the stored card, no payee
    void showClaim(const ClaimDetails& details);
    // The claimant's reimbursement card, as a pick in the claimant list loads it.
    void loadCard(const QString& staffNo, const QString& itemText);
    void toggle(bool cash);                         // Command10(2): the card or the payee panel
    void hidePanels();
    void setEditable(bool on);
    // Applies the card ("设置"): offers to store a changed card when `own`.
    void applyCard(bool own);
    void applyPayee();                              // "确定" of the payee panel

    QString cardNo() const;
    QString cardBank() const;
    QString payeeUnit() const;
    QString payeeBank() const;
    QString payeeAccount() const;
    PayeeAccountPanel* payees() const { return payees_; }

signals:
    void detailsComposed(const QString& text);
    void cardApplyRequested();                      // "设置": the editor knows whose card it is

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimService& service_;
    QString storedCardNo_, storedCardBank_;         // Text6's Tags
    // The user's own reimbursement card as read (empty when none): storing
    // the card writes over it only while it is still so stored.
    BankCard ownCardRead_;
    QFrame* Picture2_ = nullptr;
    QLineEdit* cardNo_ = nullptr;                   // Text6(0)
    QLineEdit* cardBank_ = nullptr;                 // Text6(1)
    QFrame* Picture5_ = nullptr;
    QLineEdit* payeeUnit_ = nullptr;                // Text8
    QLineEdit* payeeBank_ = nullptr;                // Text9
    QLineEdit* payeeAccount_ = nullptr;             // Text10
    PayeeAccountPanel* payees_ = nullptr;           // Picture6
};

} // namespace claims
