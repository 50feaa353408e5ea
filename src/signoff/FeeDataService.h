#pragma once

#include "platform/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class Clock;
class Db;
}

namespace signoff {

// The 说明 of the household that lives in a unit now (业主表).
inline const QString currentHousehold = QStringLiteral("新进户");

// Bill numbers (WYZJ.ZJ_HM) are decimal numbers padded with zeros, eight
// places on the change application's bills, ten on the waiver window's. They
// are compared as numbers; a text with a blank or a letter in it is no
// number. The largest number held (0 when none), read through the number
// index under the update lock, so that two stations numbering bills take
// turns until the transaction ends.
qint64 largestBillNumber(platform::Db& db);
// Whether a bill other than `bill` carries the number, whatever its count of
// zeros in front.
bool billNumberTaken(platform::Db& db, qint64 number, qint64 bill);

// A bill as the fee writes read it, before they change anything.
struct BillSnapshot {
    qint64 id = 0;              // ZJ_ID
    qint64 householdId = 0;     // ZH_ID
    QString month;              // ZJ_CNY, "YYYYMM"
    platform::Money amount;     // ZJ_JE
    QString item;               // ZJ_LX
    QString nature;             // FWXZ_DH
    QString remark;             // 备注, Null as ""
    bool paid = false;          // ZJ_SKRQ not Null
    QString mark;               // ZJ_BZ, Null as ""
    QString number;             // ZJ_HM, Null as ""
    QString capitals;           // ZJ_DX, Null as ""
};

// The mark (ZJ_BZ) the waiver window writes on every bill it adds, a
// credit and a difference alike, as the fee side knows its bills; the change
// application writes none.
inline const QString waiverMark = QStringLiteral("减免");
// The marks earlier builds of this client wrote on the bills they added
// beyond what the fee side's bills carry: a one-off waiver's credit (the
// change application's, and the waiver window's for a while), and the change
// application's difference. Bills that carry them keep that role; no bill is
// written with them any more.
inline const QString earlierCreditMark = QStringLiteral("一次性减免");
inline const QString earlierDifferenceMark = QStringLiteral("差额补单");

// What a bill is to a new monthly amount of its item: a charge of the item,
// which takes the new amount (every bill of the item above zero that no
// waiver or change wrote: the waiver and the change bring every bill of the
// item to the new amount, one of several in a month as well); a difference
// that an earlier waiver or change of this client's added to bring its month
// to an amount, which the new amount takes back; a one-off waiver's credit of
// this client's, which stays as it is; or a bill below zero whose role is
// none of these or cannot be told (a refund), which is counted as it stands,
// never re-priced or taken back.
//
// A bill's role is told from what the waiver window and the change
// application write on it, whatever the fee side or a user writes into its
// remark or number since, as far as that tells:
//  - an earlier build's mark;
//  - the waiver window's bills, marked 减免: its note at the end of the
//    remark (一次性减免 on a credit, 减免差额补单 on a difference); where a
//    user rewrote it, the columns: a difference for a paid bill has no
//    amount in capitals (ZJ_DX), one for an unpaid bill is numbered (ZJ_HM)
//    with its own key in ten digits as it is written, a credit has capitals
//    and no number, or a number the fee side gave it since;
//  - the change application's bills, unmarked: its note in the remark (the
//    full-width colon as well, amounts written plainly or with decimals).
//    As the remark's beginning, whatever a user wrote after it, on a bill of
//    the note's sign (or of none); found after other words (a user's prefix,
//    or a remark that cites a change), only on a bill whose amount is the
//    one the note gives: the new amount less the old for a difference, a
//    share of the amount waived for a credit.
enum class BillRole { Charge, Difference, Credit, Foreign };
BillRole roleOf(const BillSnapshot& bill);

// The remarks of the change application's bills: a long-term waiver's or a
// fee-standard change's difference bill ("签报文号<number>对<item>:实收金额
// <old>元长时减免为<new>元", or "…元调整为<new>元"), and a one-off waiver's
// credit bill ("签报文号<number>对<item>:<old>元一次性减免<waived>元").
QString changeDifferenceNote(const QString& number, const QString& itemName, platform::Money oldActual,
                             platform::Money newAmount, bool waiver);
QString changeCreditNote(const QString& number, const QString& itemName, platform::Money oldAmount,
                         platform::Money waived);

// The writes of a household's bills (WYZJ), fee standards (WYDJ) and owner
// name (业主表, 业主信息变更) that approved sign-offs bring. Each call joins
// the caller's transaction, so a caller that finishes the sign-off in the
// same transaction gets all of it or none of it.
class FeeDataService {
public:
    FeeDataService(platform::Db& db, platform::Clock& clock);

    // The bills of an item from a month on (and up to a month when toMonth
    // is not empty), in month order, locked for the rest of the transaction.
    QList<BillSnapshot> bills(qint64 householdId, const QString& item, const QString& fromMonth,
                              const QString& toMonth, bool unpaidOnly);

    // The credits of an amount over n bills: amount / n rounded half away
    // from zero to cents, the remainder on the first; they add up exactly.
    static QList<platform::Money> spread(platform::Money amount, int n);

    // One credit bill per unpaid bill of the month range; RuleError with
    // nothing written when the range has no unpaid bill. Returns the count.
    int creditUnpaidBills(qint64 householdId, const QString& item, const QString& fromMonth,
                          const QString& toMonth, platform::Money waived);

    // Retires every current standard of the item and adds the new one, its
    // BZ the first retired row's (0 without one). Returns that old standard.
    platform::Money replaceStandard(qint64 householdId, const QString& item, platform::Money newAmount);

    // Brings the item's months from a month on to the new amount plus their
    // credits: a charge that is paid, or unpaid in a past month, and every
    // difference get a difference bill to the new amount (to nothing for a
    // difference); an unpaid charge of this month or later is amended in
    // place; credits stay as they are.
    void bringBillsToAmount(qint64 householdId, const QString& item, const QString& fromMonth,
                            platform::Money newAmount);

    // Gives the room's current household the new name and records the
    // change; RuleError with nothing written when the room has none.
    void renameHousehold(qint64 roomId, const QString& newName, const QDate& changeDate, const QString& number);

private:
    qint64 addBill(const BillSnapshot& s, platform::Money amount, bool billDate, const QString& note,
                   bool capitals, const QString& mark);

    platform::Db& db_;
    platform::Clock& clock_;
};

namespace texts {
inline const QString noUnpaidBillLeft =
    QStringLiteral("减免的年月范围内已没有未收的费用，不能处理。请作废该签报后重新拟稿。");
inline const QString noCurrentHousehold = QStringLiteral("该房间没有新进户业主，不能更名。");
}

} // namespace signoff
