#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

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

// Whether a bill is a one-off waiver's credit. After any run of standard
// changes and waivers each month of an item nets to its last standard: its
// bills summed, leaving out only these credits, which the month keeps as
// they stand. Charges, the differences the waiver window and the change
// application added, refunds and every other bill count alike, whatever
// their remarks say; so no bill needs telling apart but the credits, and
// the one-off waivers write what tells them:
//  - the waiver window marks its bills 减免 and ends a credit's remark with
//    一次性减免, a difference's with 减免差额补单; where a user rewrote the
//    remark, the columns: a difference for a paid bill has no amount in
//    capitals (ZJ_DX), one for an unpaid bill is numbered (ZJ_HM) with its
//    own key in ten digits as it is written, a credit has capitals and no
//    number, or a number the fee side gave it since;
//  - the change application's one-off waiver writes no mark; its credit
//    carries its note in the remark ("签报文号…:<old>元一次性减免<waived>元",
//    the colon typed either way, the amounts plain or with decimals), a
//    user's words before or after it or not, and takes off (below zero): a
//    charge whose remark cites such a note is a charge;
//  - earlier builds of this client marked their credits 一次性减免.
// A credit whose remark a user rewrote beyond the note, where nothing else
// tells it, counts as the month's other bills do.
bool isOneOffCredit(const BillSnapshot& bill);

// Whether the bill is one of the waiver window's or the change
// application's, as far as its mark or a change's note anywhere in its
// remark tells. Such a bill keeps its amount: a new monthly amount answers
// it with a difference bill rather than re-pricing it in place, so that its
// note keeps saying what it is. The month's total does not depend on this.
bool writtenByAChange(const BillSnapshot& bill);

// What brings one month of an item to a new monthly amount: its bills but
// the one-off credits come to that amount. Where the caller lets the month
// be re-priced in place and every bill counted in it is unpaid, the first
// of them that no waiver or change wrote takes the new amount; whatever the
// month's other counted bills then lack or exceed is one difference bill,
// which answers the first of them. A month with nothing counted (only
// credits) needs nothing.
struct MonthToAmount {
    QString month;
    std::optional<BillSnapshot> repriced;   // takes the new amount in place
    std::optional<BillSnapshot> answered;   // the difference bill answers it; none: no difference bill
    platform::Money difference;             // the difference bill's amount
};
// The bills in month order, as `FeeDataService::bills` gives them.
QList<MonthToAmount> monthsToAmount(const QList<BillSnapshot>& bills, platform::Money newAmount,
                                    const std::function<bool(const QString& month)>& inPlace);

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
    // credits (monthsToAmount): an unpaid bill of this month or later is
    // amended in place, with a note of its old amount; a month's difference
    // answers its bill as the waiver answers one: for a paid bill, or any of
    // this month or later, without capitals, dated today in a past month;
    // for an unpaid bill of a past month with capitals, numbered by its own
    // key.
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
