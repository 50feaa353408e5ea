#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/ErrorDisplay.h"

#include <QFrame>
#include <QList>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

class ClaimLinesPanel;
struct ClaimLinesContext;
class ClaimPaymentPanel;

// The editor modes of a claim.
namespace claimModes {
inline const QString fresh = QStringLiteral("新增");
inline const QString refill = QStringLiteral("重新填报");
inline const QString stored = QStringLiteral("新报销单");
} // namespace claimModes

// The claim editor (Picture1): the claim's fields, its payment details with
// their panels (ClaimPaymentPanel), its lines (ClaimLinesPanel), the payment
// state and the approval steps. The command bar's items are signals; the
// window acts on them.
class ClaimEditorPanel : public QFrame {
    Q_OBJECT
public:
    ClaimEditorPanel(shell::Session& session, ClaimService& service, QWidget* parent);

    void resetNew();                                          // 新建报销单
    void showClaim(const ClaimSummary& claim, const QString& mode);   // 报销单显示
    void markSaved(const SavedClaim& saved);                  // the save's number and key
    void prepareRefill();                                     // the editor's part of 重新填报
    void closePanels();                                       // what "返回" hides

    ClaimDraft draft() const;
    bool editable() const;
    bool linesEditable() const;
    // Lines typed into an editable claim and not saved.
    bool linesTypedAndUnsaved() const;
    // A refused claim the user wrote: 重新填报 is offered.
    bool refillOffered() const;
    const QString& mode() const { return mode_; }
    qint64 claimId() const { return claimId_; }
    const QString& writer() const { return writer_; }

    ClaimLinesPanel* lines() const { return lines_; }
    void switchClaimType();                                   // Option2 click
    void chooseCategory(int index);                           // List3_Click
    // The calendar's pick: the date rules; false with the refusal shown.
    bool pickDate(const QDate& date);                         // MonthView1_DateClick
    void applyCard();                                         // "设置": stored only for the user's own card
    ClaimPaymentPanel* payments() const { return payments_; }

signals:
    void saveRequested();
    void submitRequested();
    void voidRequested();
    void refillRequested();
    void printRequested();
    void backRequested();

private:
    void buildFields();
    void buildPanels();
    void applyEditable();
    void fillApprovalSteps(qint64 claimId);
    void fillPaymentState(const ClaimDetails& details);
    ClaimLinesContext linesContext() const;

    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimService& service_;
    QList<ExpenseCategory> categories_;
    void applyBar();
    int storedCategoryItem_ = -1;             // the list entry of an ended category a shown claim holds
    void showCategory(const QString& name);
    QString mode_;
    qint64 claimId_ = 0;
    QString writer_;
    QString linesWriter_;                     // the staff code on the shown claim's lines
    std::optional<ClaimHeaderRead> headerRead_;   // the stored claim's header as read or last saved
    qint64 sourceClaimId_ = 0;                // re-fill: the refused claim written again
    bool refused() const;
    bool ownClaim() const;
    QString chosenCategory_;                  // Text5(1)'s Tag: the category chosen, "" while none

    QLineEdit* number_ = nullptr;             // Text5(0)
    QComboBox* category_ = nullptr;           // Text5(1) with List3
    QLineEdit* date_ = nullptr;               // Text5(2)
    QLineEdit* payment_ = nullptr;            // Text5(3)
    QComboBox* claimant_ = nullptr;           // Text5(4) with List1
    QCalendarWidget* MonthView1_ = nullptr;
    QRadioButton* budget_ = nullptr;          // Option2(0)
    QRadioButton* nonBudget_ = nullptr;       // Option2(1)
    QRadioButton* cash_ = nullptr;            // Option3(0)
    QRadioButton* bank_ = nullptr;            // Option3(1)
    ClaimPaymentPanel* payments_ = nullptr;   // card, payee and payee accounts
    ClaimLinesPanel* lines_ = nullptr;        // MSFlexGrid5 and its tools
    QLabel* notOwn_ = nullptr;                // Label1(41)
    QList<QPushButton*> fieldButtons_;        // Command10(0, 1, 2, 4)
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdSubmit_ = nullptr;        // Label1(33)
    QPushButton* cmdVoid_ = nullptr;          // Label1(34)
    QPushButton* cmdRefill_ = nullptr;        // Label1(37)
    QPushButton* cmdPayState_ = nullptr;      // Label1(38)
    QPushButton* cmdSteps_ = nullptr;         // Label1(39)
    QFrame* Picture9_ = nullptr;              // payment state
    QPlainTextEdit* Text13_ = nullptr;
    QFrame* Picture7_ = nullptr;              // approval steps
    platform::FlexGrid* MSFlexGrid2_ = nullptr;
};

} // namespace claims
