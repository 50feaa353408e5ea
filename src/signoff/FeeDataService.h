#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// What a bill of an item's month is to a change of the item's monthly
// amount, told from what the client wrote on it (its mark, its note, the
// columns it fills), never by comparing its amount or sign with a note:
//  - Difference: what a long-term waiver or a standard change wrote to
//    bring the month's charge to its amount. The waiver window marks every
//    bill it adds 减免 and ends a difference's remark with 减免差额补单 (a
//    one-off's with 一次性减免); where a user rewrote the remark, the
//    columns tell: a difference for a paid bill has no amount in capitals
//    (ZJ_DX), one for an unpaid bill is numbered (ZJ_HM) with its own key in
//    ten digits as it is written, a one-off's credit has capitals and no
//    number, or a number the fee side gave it since. The change application
//    writes no mark: its difference carries its note ("签报文号…:实收金额
//    <old>元长时减免为<new>元", or "…元调整为<new>元"), the colon typed
//    either way, the amounts plain or with decimals, at the beginning or the
//    end of the remark, whatever a user wrote on its other side; a remark
//    that cites such a note amid words of its own is a user's. Earlier
//    builds of this client marked theirs 差额补单.
//  - OneOff: what a one-off waiver wrote over the month, a credit or, where
//    the waiver raised the amount, a charge: the waiver window's as above;
//    the change application's by its note ("签报文号…:<old>元一次性减免
//    <waived>元"), where a difference's note would stand; earlier builds'
//    by the mark 一次性减免.
//  - Other: every bill no change wrote: the fee side's charge of the month,
//    a refund, a discount, a further bill of the item; and a change's bill
//    whose remark a user rewrote beyond its note, where no mark or column
//    tells it, which stays as it stands as the others do.
enum class BillRole { Other, Difference, OneOff };
BillRole billRole(const BillSnapshot& bill);

// What a change of an item's monthly amount writes into one month: it
// brings the month's charge, with the differences earlier changes wrote for
// it, to the new amount, and leaves every other bill of the month as it
// stands. The charge is the bill the fee side made for the month's standard,
// one of the month's bills of no change's (BillRole::Other) that charge
// rather than take off (not below zero); a month without one needs nothing.
// Where the month holds one such bill, it is the charge. Where it holds more
// (a supplementary charge, a late fee, billed before the charge or after
// it), nothing the fee side writes on a bill tells its charge from its
// others but the amount it billed: the charge is the first, in billing
// order, that with the month's differences holds the amount the change
// replaces (bills of one amount are alike to the change: whichever is
// taken, the month comes to the same figures). Where none of them does, or
// the amount replaced is not known, the month is left as it stands and
// named, for the user to settle: a second bill is never re-priced. Where the
// caller lets the month be re-priced in place and the charge is unpaid, the
// charge takes the new amount and one difference bill takes back what the
// earlier differences add, if there are any; otherwise one difference bill
// brings the charge and its differences to the new amount. The difference
// bill answers the charge.
struct MonthToAmount {
    BillSnapshot charge;
    bool inPlace = false;                        // the charge takes the new amount
    std::optional<platform::Money> difference;   // the difference bill's amount; none: no difference bill
};
struct MonthsToAmount {
    QList<MonthToAmount> moved;
    QStringList leftAsTheyStand;   // "YYYYMM": the months whose charge could not be told
};
// The bills in month order, as `FeeDataService::bills` gives them; `replaced`
// the monthly amount the change replaces, as approved.
MonthsToAmount monthsToAmount(const QList<BillSnapshot>& bills, const std::optional<platform::Money>& replaced,
                              platform::Money newAmount, const std::function<bool(const QString& month)>& inPlace);

// The one write that re-prices a month's charge in place, with a new remark
// where one is given: only while the bill is still unpaid and holds the
// amount, and the remark it is written over, that it was read with; else
// the change is refused as one another station overtook.
void repriceCharge(platform::Db& db, const BillSnapshot& charge, platform::Money newAmount,
                   const std::optional<QString>& newRemark = std::nullopt);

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

    // Brings the charge of each of the item's months from a month on from
    // the replaced amount to the new one (monthsToAmount): an unpaid charge
    // of this month or later is amended in place, with a note of its old
    // amount; a month's difference answers its charge as the waiver answers
    // a bill: for a paid one, or any of this month or later, without
    // capitals, dated today in a past month; for an unpaid one of a past
    // month with capitals, numbered by its own key. Returns the months left
    // as they stand, whose charge could not be told.
    QStringList bringBillsToAmount(qint64 householdId, const QString& item, const QString& fromMonth,
                                   const std::optional<platform::Money>& replaced, platform::Money newAmount);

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
