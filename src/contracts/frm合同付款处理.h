#pragma once

#include "contracts/ContractPaymentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QColor>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// What the opener fills in before the payment window is first shown.
struct 合同付款参数 {
    QString 合同编号;       // Text3(0)
    QString 合同名称;       // Text3(1)
    QString 合同总金额;     // Text3(2)
    QString 合同应付余额;   // Text3(4): 0 or empty leaves 确定 disabled
    QString 科目代号;       // Text10: the payment's default account; may be empty
    QString 经办部门名称;   // Text8
    QString 经办部门编号;   // Text8.Tag
    QString 对方单位;       // Text5: may be empty
};

// 合同付款处理: turns instalments of one contract's payment plan into a
// payment claim, optionally split into detail lines with budget figures;
// lists and prints the payments made on the contract.
class frm合同付款处理 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm合同付款处理(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over; call once before the window is shown.
    void setHandOver(const 合同付款参数& p);

    // The window's budget totals over the detail lines.
    const BudgetFigures& budgetTotals() const { return totals_; }

    // Fills the budget figures of a detail line; false when its own look-up failed.
    bool 填写预算情况数据(int row);

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstActivation();
    void placePanels();
    void appendPlanRow(const QStringList& cells, bool ticked);
    bool ticked(int row) const;
    void setTicked(int row, bool on);
    void sumIntoText1();
    std::optional<platform::Money> paidNow(int row) const;
    platform::Money detailAmount(int row) const;
    void showDetailTotal(platform::Money total);
    void plan1Clicked(int row, int col);
    void commitInstalmentAmount();
    void spread();
    void chooseAccount();
    void showPayments();
    void printPayments();
    void formatSwitched();
    void post();
    bool checksPass(platform::Money& amount);
    ContractPayment paymentFromScreen(platform::Money amount) const;
    void status(const QString& text);

    void showDetails();
    void addDetail();
    void detailChosen(int row);
    void detailClicked(int row, int col);
    void commitDetailCell();
    void chooseDetailAccount();
    void fillDetailBudget();
    void deleteDetail();
    void rebuildReasonAndTotal();
    void recomputeTotals();

    // What the window's files (frm合同付款处理*.cpp) share: the grids' columns,
    // the total's colours and the helpers, members of the window so that no
    // two of its files define them at file scope.
    // Plan grid columns; the last, hidden, shows the instalment's ID, which the
    // row carries as its key (none for a row the payment adds).
    enum class PaymentPlanCol { No, Chosen, Date, Planned, Paid, Balance, Now, Account, Id };
    static constexpr int column(PaymentPlanCol c) { return int(c); }
    // Detail grid columns.
    enum class PaymentDetailCol { No, Account, Name, Summary, Amount, Budget, Used, Cumulative, Remaining };
    static constexpr int column(PaymentDetailCol c) { return int(c); }
    // Payment record grid columns.
    enum class PaymentRecordCol { No, Date, Amount, Voucher, Confirmation };
    static constexpr int column(PaymentRecordCol c) { return int(c); }

    static const QColor differs;     // colour 255
    static const QColor agrees;      // colour 32768

    static QPixmap tickPicture();
    static QString money(const platform::Money& m);
    // The refusal of an amount typed into one of the window's cell editors, read
    // as the posting reads it: a third decimal, or an amount below zero (the key
    // filter lets a minus sign through, a paste anything); empty when the amount
    // passes. One past the range is left to the reading that refuses it.
    static QString typedAmountRefusal(const QString& text, const QString& negative);
    static void setLabelColour(QLabel* label, const QColor& colour);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ContractPaymentService service_;
    bool loaded_ = false;          // the run-once flag of the first activation
    bool posted_ = false;          // the plan shown has been posted; 确定 stays off until it is read again
    合同付款参数 handOver_;         // as the opener handed it over
    platform::Money contractTotal_;   // 合同总金额 (Text3(2)), read from the hand-over once
    platform::Money contractPaid_;    // 合同已付金额 (Text3(3)): the payments on the plan
    platform::Money payable_;         // 合同应付余额 (Text3(4)): the total less the payments
    platform::Money detailPayment_;   // the payment amount the detail panel shows (Label1(22))
    platform::Money detailTotal_;     // the detail lines' total (Label1(24))
    QString text8Tag_;             // the handling department's code
    QString dtPicker1Tag_;         // its category code
    BudgetFigures totals_;
    int editRow_ = -1;             // the plan row under the editor Text2
    int detailRow_ = 0;            // the detail line last chosen: the one 删除 and the cell buttons act on
    int detailCol_ = -1;           // the detail cell under the editor Text15
    QPixmap tick_;                 // Image1(0)'s picture

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text3[5] = {};
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLabel* Label1_5 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QPushButton* Command5 = nullptr;
    QWidget* Picture2 = nullptr;
    QPlainTextEdit* Text11 = nullptr;
    QPushButton* Command8 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label2 = nullptr;

    QFrame* Picture1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLabel* Label1_15 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;

    QFrame* Picture9 = nullptr;
    platform::FlexGrid* MSFlexGrid4 = nullptr;
    QLineEdit* Text15 = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command26 = nullptr;
    QLabel* Label1_22 = nullptr;
    QLabel* Label1_24 = nullptr;
};

} // namespace contracts
