#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Db;
}

namespace contracts {

namespace paymentTexts {
// The refusal of an amount the contract's (or an instalment's) balance no longer covers.
inline const QString overPayable = QStringLiteral("超出合同应付总额，请核对");
// The refusal of instalment amounts that together exceed the payment: the
// plan would lose more than the claim pays.
inline const QString moreThanPaid = QStringLiteral("本次付款金额合计超过付款金额，请核对");
// The refusal of an amount with more than two decimals: the plan, the claim
// and its records keep whole cents.
using platform::amountTexts::twoDecimals;
// The refusal of a negative amount paid on an instalment: a payment never
// gives an instalment more than it had.
inline const QString notNegative = QStringLiteral("本次付款金额不能为负数，请核对");
// The refusal of a negative amount on a detail line of the claim.
inline const QString detailNotNegative = QStringLiteral("明细金额不能为负数，请核对");
// The refusal of an amount box whose text is no figure (a minus sign typed
// inside it, a point alone): it is never read as its leading number.
inline const QString notAFigure = QStringLiteral("金额不是有效的数字，请核对");
}

// One instalment of a contract's payment plan with what has been paid on it.
struct PlanInstalment {
    qint64 id = 0;
    QString date;                      // 付款日期 as stored
    QDateTime dateValue;               // the same as a date and time (invalid when Null)
    platform::Money amount;            // 付款金额
    std::optional<platform::Money> balance;   // 余额; nullopt when Null
    platform::Money paid;              // the payments that are not void
};

// The attributes of an account the payment window presets itself from.
struct AccountAttributes {
    QString name;         // 科目名称
    QString accountClass; // the first true flag of 预算, 非预算, 冲成本, 向公司借款, 其他; "" for none
    QString category;     // 费用类别
};

// What the department's approved budget of a year says of an account.
struct BudgetLineFlags {
    bool formula = false;     // 公式 not Null
    bool extracted = false;   // 数据代号 not Null
};

struct PayeeBank {
    QString bank;      // 开户银行
    QString account;   // 银行帐号
};

struct Handler {
    QString code;   // 工号
    QString name;   // 姓名
};

// One payment booked on the contract, void ones too.
struct PaymentRecord {
    QString date;          // 付款日期
    platform::Money amount;
    QString voucher;       // 凭证编号: the claim number
    QString confirmation;  // 支付确认单编号; "" when Null
};

// A staff member's pay card for a cash payment; each part nullopt when Null.
struct PayCard {
    std::optional<QString> bank, cardName, cardNo;
};

// The four budget figures of one detail line.
struct BudgetFigures {
    platform::Money budget;      // budget of the account to date
    platform::Money used;        // used by counted claims
    platform::Money cumulative;  // used including this line
    platform::Money remaining;   // budget - cumulative
};

// One row of the plan grid as the posting reads it.
struct PostedInstalment {
    qint64 planId = 0;         // 0: an instalment not stored yet
    platform::Money planned;   // 计划付款金额 (the new row's amount and balance)
    bool ticked = false;
    std::optional<platform::Money> amount;   // 本次付款金额; nullopt when the cell is empty
};

// One detail line of the one-claim-one-report format.
struct PostedDetail {
    QString account;      // 科目代号; a line without one is skipped
    QString summary;      // 摘要
    platform::Money amount;   // 金额
    BudgetFigures figures;
};

// Everything the payment window hands to the posting.
struct ContractPayment {
    QString contractNo, contractName;
    platform::Money contractTotal, contractPaid;   // read in the one-claim-one-report format only
    platform::Money amount;       // 付款金额 (Text1)
    int methodIndex = -1;         // 0 bank, 1 cash, -1 none chosen
    QString methodText;
    QString kindText;             // 性质: 预算 / 非预算 / 其他
    QString categoryText;         // 类别
    QString handlerText;          // "工号 姓名"
    QString invoiceNo;
    QString payee, payeeBank, payeeAccount;
    QString deptCode, deptCategory;
    QDate paymentDate;
    QString account;              // 科目代号 of the payment
    bool oneClaimOneReport = false;
    QString reason;               // 支付理由
    QString organisationName;     // 甲方 of a one-claim-one-report claim
    BudgetFigures totals;         // the sums over the detail lines
    QList<PostedInstalment> instalments;
    QList<PostedDetail> details;
};

struct PostingResult {
    QString claimNumber;
    qint64 claimId = 0;
    QList<qint64> newPlanIds;   // in the order of the instalments not stored before
    int records = 0;            // payment records written
};

// The 工号 of a handler's entry "工号 姓名" (the whole text without a blank)
// and the 姓名 (the whole text without a blank).
QString handlerCode(const QString& handlerText);
QString handlerName(const QString& handlerText);

// Loading, budget figures and posting of a contract payment.
class ContractPaymentService {
public:
    ContractPaymentService(platform::Db& db, QString userCode) : db_(db), userCode_(std::move(userCode)) {}

    QStringList categories();
    QList<PlanInstalment> plan(const QString& contractNo);
    std::optional<AccountAttributes> account(const QString& code);
    // The first line of the department's approved budget of the year that
    // carries the account; nullopt when there is none.
    std::optional<BudgetLineFlags> budgetLine(const QString& deptCode, int year, const QString& account);
    std::optional<PayeeBank> payeeBank(const QString& payee);
    QList<Handler> handlers(const QString& deptCode);
    // 职能部门类别代号 of a department; nullopt when there is no such department.
    std::optional<QString> deptCategory(const QString& deptCode);
    QList<PaymentRecord> payments(const QString& contractNo);
    std::optional<PayCard> payCard(const QString& staffCode);
    // The refusal of a cash payment whose handler has no usable card; "" when the card will do.
    QString cashCardProblem(const QString& handlerText);

    // Budget figures of one account for a department, as of `today`.
    QString budgetPlanFor(const QString& deptCode, int year, const QString& account);
    platform::Money budgetToDate(const QString& planNo, int month, const QString& account, const QString& deptCode,
                                 int year);
    platform::Money usedBudget(const QString& account, const QString& deptCode);
    BudgetFigures figures(const QString& account, platform::Money lineAmount, const QString& deptCode,
                          const QDate& today);
    // The line's cumulative use and what remains, from its budget and the use before it.
    static BudgetFigures combine(platform::Money budget, platform::Money used, platform::Money lineAmount);

    // Posts the payment as an unsubmitted claim with its payment records, in
    // one transaction: nothing stays written when any step fails. Instalment
    // amounts that together exceed the payment are refused; every ticked
    // instalment with an amount paid now, 0 included, gets its record.
    // `progress` is told when the payment records begin. `now` stamps the rows.
    PostingResult post(const ContractPayment& payment, const QDateTime& now,
                       const std::function<void(const QString&)>& progress = {});

private:
    platform::Db& db_;
    QString userCode_;
};

} // namespace contracts
