#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Clock;
class Db;
}

namespace shell {
class Session;
}

namespace common {

// Values of 报销单表.报销单类型 for claims that are not typed in by hand.
namespace claimtypes {
inline const QString allocation = QStringLiteral("分摊");               // the claim of a submitted allocation sheet
inline const QString allocationGenerated = QStringLiteral("分摊自动生成");  // a department's claim made from it
inline const QString contractPayment = QStringLiteral("合同付款");
inline const QString settlementRefund = QStringLiteral("结账退款");
inline const QString materialPurchase = QStringLiteral("物资采购");
}

// What a reversed purchase payment record says afterwards (KC采购付款记录.处理结果).
namespace purchaseresults {
inline const QString voided = QStringLiteral("作废");          // the claim was voided
inline const QString rejected = QStringLiteral("审批未通过");  // the claim was rejected
}

// Claim numbers: the year, "-", the department code, "-" and the serial
// written with at least six digits. The serial runs over the whole 报销单表.
//
// The largest 流水号 of 报销单表 (0 when there is none). Read inside the
// caller's Transaction: the read keeps other writers of claim numbers waiting
// until that transaction ends, so the serial stays free until it is used.
qint64 largestClaimSerial(platform::Db& db);
QString composeClaimNumber(const QString& year, const QString& deptCode, qint64 serial);
// The first serial from `serial` on whose number no claim carries yet.
qint64 firstFreeClaimSerial(platform::Db& db, const QString& year, const QString& deptCode, qint64 serial);

// The business procedures that settle claims made from elsewhere: turning an
// approved allocation sheet into one claim per department, and undoing the
// payment record behind a contract payment, refund or purchase claim when the
// claim is voided or rejected. Each call runs its writes in one Transaction,
// joining the caller's when one is open, and throws DbError / AppError.
class ClaimSettlement {
public:
    // userCode stamps the rows written (CzyDH); clock gives the date and time.
    ClaimSettlement(platform::Db& db, QString userCode, const platform::Clock& clock);

    // Records the end of the route of the "分摊" claim `claimId` on its sheet.
    // Approved: one approved claim of type "分摊自动生成" per share, with one
    // line and one supporting-document row, its number written onto the share,
    // and the sheet marked "审核通过"; answers the new claims' numbers in share
    // order. Nothing is written when no sheet with shares carries the claim.
    // Not approved: the sheet is marked "审核未通过" and nothing else is done.
    // A sheet approved already is left as it is either way: a second call
    // creates nothing and answers no numbers.
    QStringList finaliseAllocation(qint64 claimId, bool approved);

    // The category code (职能部门类别代号) of a department; "" when there is
    // no such department. A department without a category is an error.
    QString deptCategory(const QString& deptCode);

    // Gives the paid amounts of the claim's contract payment records back to
    // their plan rows and marks the records void. Records already void are
    // left alone, so a second call changes nothing. Answers the records voided.
    int voidContractPayments(const QString& voucherNumber);

    // Clears the refund voucher number and the three dates of the household
    // bills that the refund claim refunded. Answers the bills reset.
    int resetRefundByVoucher(const QString& refundVoucherNumber);

    // Takes the claim's purchase payments off their payment plans and writes
    // `resultText` onto the payment records. Records that already carry a
    // reversal's result are left alone. Answers the records reversed.
    int reversePurchasePayments(qint64 claimId, const QString& resultText);

private:
    platform::Db& db_;
    QString userCode_;
    const platform::Clock& clock_;
};

// The entry points the claim windows call, on the session's connection and
// for its current user.
//
// Reports its own failure in a box (the description, the program file's name
// as title) and returns; nothing of a failed call stays written.
void FinaliseAllocation(shell::Session& session, qint64 claimId, bool approved);
// These three pass every failure on to the caller's handler.
void VoidContractPayments(shell::Session& session, const QString& voucherNumber);
void ResetRefundByVoucher(shell::Session& session, const QString& refundVoucherNumber);
bool ReversePurchasePayments(shell::Session& session, qint64 claimId, const QString& resultText);

} // namespace common
