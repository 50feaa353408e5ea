/*
 * Applies fee changes to the bills in WYZJ, the standards in WYDJ and the household's name.
 * Crediting, bringing bills to an amount, replacing a standard and renaming each run in one
 * transaction that reads its rows under an update lock before writing. For a new amount, bills()
 * loads the rows in month order, monthsToAmount picks the charge of each month and works out what
 * is missing, and the charge is then repriced or a difference added through addBill. The marks,
 * notes, capitals and numbers written on the way are what billRole later reads to tell charges
 * from corrections, so both sides must change together.
 */
#include "signoff/FeeDataService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "common/ChineseAmount.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using platform::Money;

namespace signoff {

namespace {

// These two end the remark of a bill added under waiverMark, and billRole looks for them there:
// with another wording, bills already stored would no longer match.
const QString oneOffNote = u"一次性减免"_s;
const QString differenceNote = u"减免差额补单"_s;

const QString changeNotePrefix = u"签报文号"_s;
const QString longTermWording = u"元长时减免为"_s;
const QString changeWording = u"元调整为"_s;

} // namespace

// The flag only picks the verb: 120 brought to 100 by sign-off N for item X gives
// 签报文号N对X:实收金额120元调整为100元, or 元长时减免为 for a waiver. changeDifferencePattern has to go on matching
// both forms.
QString changeDifferenceNote(const QString& number, const QString& itemName, Money oldActual, Money newAmount,
                             bool waiver)
{
    return changeNotePrefix + number + u"对"_s + itemName + u":实收金额"_s + oldActual.toPlainText()
         + (waiver ? longTermWording : changeWording) + newAmount.toPlainText() + u"元"_s;
}

// Has no 实收金额 and closes with 一次性减免 and the waived amount, the shape changeOneOffPattern looks
// for; a change here needs the same change there.
QString changeCreditNote(const QString& number, const QString& itemName, Money oldAmount, Money waived)
{
    return changeNotePrefix + number + u"对"_s + itemName + u":"_s + oldAmount.toPlainText() + u"元"_s
         + oneOffNote + waived.toPlainText() + u"元"_s;
}

namespace {

// The waiver window's credit whose remark no longer ends with its note: a
// difference for a paid bill carries no capitals, one for an unpaid bill its
// own key as its number; a credit carries capitals and no number, or one the
// fee side gave it since.
bool waiverCreditByItsColumns(const BillSnapshot& bill)
{
    if (bill.capitals.isEmpty())
        return false;
    // The same ten-digit form bringBillsToAmount writes: bill 4711 numbered 0000004711 is a
    // difference, while without a number it is a credit.
    return bill.number.isEmpty() || bill.number != u"%1"_s.arg(bill.id, 10, 10, QChar(u'0'));
}

// The change application's notes at the beginning or the end of a remark,
// the colon typed either way, the amounts written plainly or with their
// decimals ("120", "120.00").
QRegularExpression changeNotePattern(const QString& note)
{
    const QString amounts = note.arg(u"-?[0-9]{1,15}(?:\\.[0-9]+)?"_s);
    // One arg call fills both places, so the same note is tried at the beginning and at the end; a
    // note with other text on both sides of it does not match.
    return QRegularExpression(u"^(?:%1)|(?:%1)$"_s.arg(amounts));
}

const QRegularExpression& changeOneOffPattern()
{
    static const QRegularExpression pattern(changeNotePattern(u"签报文号.+?对.+[:：]%1元一次性减免%1元"_s));
    return pattern;
}

const QRegularExpression& changeDifferencePattern()
{
    static const QRegularExpression pattern(
        changeNotePattern(u"签报文号.+?对.+[:：]实收金额%1(?:元长时减免为|元调整为)%1元"_s));
    return pattern;
}

} // namespace

// The mark decides first; the remark patterns are tried only on bills that carry none of the three
// marks. Whatever matches nothing is Other, which monthsToAmount treats as a possible charge.
BillRole billRole(const BillSnapshot& bill)
{
    if (bill.mark == earlierCreditMark)
        return BillRole::OneOff;
    if (bill.mark == earlierDifferenceMark)
        return BillRole::Difference;
    if (bill.mark == waiverMark) {
        // Only the end counts, because addBill puts its note after the remark copied from the
        // source bill, and that may hold an older note: a credit made from a difference bill ends
        // with 减免差额补单一次性减免 and is a one-off.
        if (bill.remark.endsWith(oneOffNote))
            return BillRole::OneOff;
        if (bill.remark.endsWith(differenceNote))
            return BillRole::Difference;
        return waiverCreditByItsColumns(bill) ? BillRole::OneOff : BillRole::Difference;
    }
    if (changeOneOffPattern().match(bill.remark).hasMatch())
        return BillRole::OneOff;
    if (changeDifferencePattern().match(bill.remark).hasMatch())
        return BillRole::Difference;
    return BillRole::Other;
}

// Expects the bills sorted by month, since a month is taken as one unbroken run; a month split in
// two would be settled twice. Writes nothing itself, the caller carries out the result.
MonthsToAmount monthsToAmount(const QList<BillSnapshot>& bills, const std::optional<Money>& replaced, Money newAmount,
                              const std::function<bool(const QString& month)>& inPlace)
{
    MonthsToAmount out;
    for (qsizetype i = 0; i < bills.size();) {
        const QString month = bills[i].month;
        QList<BillSnapshot> charges;
        QList<Money> differences;
        // Also moves the outer loop on, which has no step of its own. One-off credits and negative
        // bills of role Other go into neither list, so a one-off waiver stays in force on top of
        // the new amount.
        for (; i < bills.size() && bills[i].month == month; ++i) {
            const BillRole role = billRole(bills[i]);
            if (role == BillRole::Difference)
                differences.append(bills[i].amount);
            else if (role == BillRole::Other && !(bills[i].amount < Money()))
                charges.append(bills[i]);
        }
        // A month with no possible charge is passed over without being reported in
        // leftAsTheyStand.
        if (charges.isEmpty())
            continue;
        // Of several bills that could be the charge, the one billed at the
        // amount replaced.
        const auto billedAtTheAmountReplaced = [&](const BillSnapshot& b) {
            // A charge of 100 with an earlier difference of -20 stood at 80, so it is the one
            // sought when the amount replaced is 80.
            Money billed = b.amount;
            for (const Money& d : std::as_const(differences))
                billed += d;
            return billed == *replaced;
        };
        // A single candidate is taken without comparing amounts. With several, the amount replaced
        // is needed to choose; the lambda dereferences it and so may run only when it is set.
        const auto charge = charges.size() == 1 ? charges.cbegin()
                            : replaced ? std::find_if(charges.cbegin(), charges.cend(), billedAtTheAmountReplaced)
                                       : charges.cend();
        if (charge == charges.cend()) {
            out.leftAsTheyStand.append(month);
            continue;
        }
        MonthToAmount m{*charge, inPlace(month) && !charge->paid, {}};
        // Earlier differences stay in the table and are offset here. With a charge of 100, a
        // difference of -20 and a new amount of 70, a month not in place gets 70 - 100 + 20 = -10;
        // in place the charge itself becomes 70 and the new difference is +20. Both months then
        // add up to 70.
        Money difference = m.inPlace ? Money() : newAmount - charge->amount;
        for (const Money& d : std::as_const(differences))
            difference -= d;
        // In place and without earlier differences, repricing alone is enough and the difference
        // stays unset.
        if (!m.inPlace || !differences.isEmpty())
            m.difference = difference;
        out.moved.append(m);
    }
    return out;
}

// The row is found only while it is still unpaid and holds the amount read before, so a payment or
// edit made in between is not overwritten. The old remark is compared only when a new one replaces
// it.
void repriceCharge(platform::Db& db, const BillSnapshot& charge, Money newAmount,
                   const std::optional<QString>& newRemark)
{
    platform::AsRead asRead;
    asRead.amountOrZero(u"ZJ_JE"_s, charge.amount);
    QString sql = u"UPDATE WYZJ SET ZJ_JE = ?"_s;
    QVariantList values{newAmount.toValue()};
    if (newRemark) {
        sql += u", 备注 = ?"_s;
        values << *newRemark;
        asRead.text(u"备注"_s, charge.remark);
    }
    // The values follow the order of the question marks: the new amount, the new remark if there
    // is one, the key, then those of asRead.
    platform::requireAsRead(db.exec(sql + u" WHERE ZJ_ID = ? AND ZJ_SKRQ IS NULL"_s + asRead.sql(),
                                    values + QVariantList{charge.id} + asRead.values()));
}

// Gives 0 when no number qualifies, and throws rather than return a value to which the caller
// could not add 1. The update lock lasts as long as the transaction, so call it inside the one
// that writes the number.
qint64 largestBillNumber(platform::Db& db)
{
    const platform::Dialect& d = db.dialect();
    const QString key = d.numberKey(u"ZJ_HM"_s);
    // Only numbers that fit a whole number count: a bill number of 19 or 20
    // digits beyond that (keyed all the same) never decides the next one.
    const QString largestFitting = platform::Dialect::numberKeyValue(std::numeric_limits<qint64>::max());
    const auto r = db.first(u"SELECT "_s + d.top(1) + key + u" AS 号码 FROM WYZJ"_s + d.lockForUpdate() + u" WHERE "_s
                                + key + u" <= ? ORDER BY "_s + key + u" DESC"_s + d.limit(1),
                            {largestFitting});
    if (!r)
        return 0;
    bool ok = false;
    const qint64 largest = r->text(u"号码"_s).toLongLong(&ok);
    // The next number would not fit either.
    if (!ok || largest == std::numeric_limits<qint64>::max())
        platform::throwOverflow();
    return largest;
}

// The bill's own row is left out by its key, so a number it already carries does not count as
// taken.
bool billNumberTaken(platform::Db& db, qint64 number, qint64 bill)
{
    const platform::Dialect& d = db.dialect();
    return db.scalar(u"SELECT COUNT(*) FROM WYZJ"_s + d.lockForUpdate() + u" WHERE "_s + d.numberKey(u"ZJ_HM"_s)
                         + u" = ? AND ZJ_ID <> ?"_s,
                     {platform::Dialect::numberKeyValue(number), bill})
               .toLongLong()
           > 0;
}


FeeDataService::FeeDataService(platform::Db& db, platform::Clock& clock) : db_(db), clock_(clock) {}

// Both months are included and compared as text, which works for yyyyMM; an empty toMonth leaves
// the range open. The order by month and key is what monthsToAmount relies on.
QList<BillSnapshot> FeeDataService::bills(qint64 householdId, const QString& item, const QString& fromMonth,
                                          const QString& toMonth, bool unpaidOnly)
{
    QString sql = u"SELECT ZJ_ID, ZH_ID, ZJ_CNY, ZJ_JE, ZJ_LX, FWXZ_DH, 备注, ZJ_SKRQ, ZJ_BZ, ZJ_HM, ZJ_DX FROM WYZJ"_s
                + db_.dialect().lockForUpdate() + u" WHERE ZH_ID = ? AND ZJ_LX = ? AND ZJ_CNY >= ?"_s;
    QVariantList values{householdId, item, fromMonth};
    if (!toMonth.isEmpty()) {
        sql += u" AND ZJ_CNY <= ?"_s;
        values << toMonth;
    }
    if (unpaidOnly)
        sql += u" AND ZJ_SKRQ IS NULL"_s;
    sql += u" ORDER BY ZJ_CNY, ZJ_ID"_s;
    QList<BillSnapshot> out;
    for (const platform::Row& r : db_.query(sql, values))
        out.append({r.integer(u"ZJ_ID"_s), r.integer(u"ZH_ID"_s), r.text(u"ZJ_CNY"_s),
                    Money::fromValue(r[u"ZJ_JE"_s]), r.text(u"ZJ_LX"_s), r.text(u"FWXZ_DH"_s),
                    r.text(u"备注"_s), !r.isNull(u"ZJ_SKRQ"_s), r.text(u"ZJ_BZ"_s), r.text(u"ZJ_HM"_s),
                    r.text(u"ZJ_DX"_s)});
    return out;
}

// The parts add up to the amount exactly, the first one taking the rounding rest: 100.00 over 3
// gives 33.34, 33.33, 33.33, and 0.05 over 2 gives 0.02, 0.03. Zero or fewer parts give an empty
// list.
QList<Money> FeeDataService::spread(Money amount, int n)
{
    QList<Money> parts;
    if (n <= 0)
        return parts;
    // Cents of amount / n, a half away from zero, on the exact value.
    const qint64 units = amount.units();
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 divisor = 100 * qint64(n);
    // Adding half the divisor before the whole-number division rounds to the nearest cent; both
    // sides are doubled so that the half stays whole. For 100.00 over 3: (2000000 + 300) / 600 =
    // 3333 cents.
    const qint64 cents = (2 * magnitude + divisor) / (2 * divisor);
    const Money each = Money::fromUnits((units < 0 ? -cents : cents) * 100);
    Money rest = amount;
    for (int i = 0; i < n; ++i)
        rest -= each;
    for (int i = 0; i < n; ++i)
        parts.append(i == 0 ? each + rest : each);
    return parts;
}

// Copies month, household, nature and item from the source bill and puts the note last in the
// remark, where billRole expects it. Sets neither number nor payment date; a caller that needs a
// number writes it afterwards with the returned key.
qint64 FeeDataService::addBill(const BillSnapshot& s, Money amount, bool billDate, const QString& note,
                               bool capitals, const QString& mark)
{
    // A missing date or text is passed as a null that still has its type.
    const QVariant date = billDate ? QVariant(clock_.today()) : QVariant(QMetaType(QMetaType::QDate));
    const QVariant words = capitals ? QVariant(common::AmountTextToChineseCapitals(amount.toText()))
                                    : QVariant(QMetaType(QMetaType::QString));
    return db_.insert(u"INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZH_ID, FWXZ_DH, ZJ_LX, ZJ_BDRQ, ZJ_BZ, 备注, ZJ_DX)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {s.month, amount.toValue(), s.householdId, s.nature, s.item, date, mark,
                       s.remark + note, words},
                      u"ZJ_ID"_s);
}

int FeeDataService::creditUnpaidBills(qint64 householdId, const QString& item, const QString& fromMonth,
                                      const QString& toMonth, Money waived)
{
    platform::Transaction tx(db_);
    const QList<BillSnapshot> unpaid = bills(householdId, item, fromMonth, toMonth, true);
    if (unpaid.isEmpty())
        throw platform::RuleError(texts::noUnpaidBillLeft);
    const QString thisMonth = clock_.today().toString(u"yyyyMM"_s);
    const QList<Money> credits = spread(waived, int(unpaid.size()));
    // Each unpaid bill gets one negative bill of its own month, dated today only if that month is
    // past: 100.00 over three bills adds -33.34, -33.33 and -33.33.
    for (qsizetype i = 0; i < unpaid.size(); ++i)
        addBill(unpaid[i], -credits[i], unpaid[i].month < thisMonth, oneOffNote, true, waiverMark);
    tx.commit();
    return int(unpaid.size());
}

Money FeeDataService::replaceStandard(qint64 householdId, const QString& item, Money newAmount)
{
    platform::Transaction tx(db_);
    // Has to be read before the update below, after which no row has Histroy = 0; the insert in
    // turn comes last, or the new row would be closed too. Without a current row the old value is
    // zero.
    const auto first = db_.first(u"SELECT ID, BZ FROM WYDJ"_s + db_.dialect().lockForUpdate()
                                     + u" WHERE ZH_ID = ? AND DH = ? AND Histroy = 0 ORDER BY ID"_s,
                                 {householdId, item});
    const Money old = first ? Money::fromValue((*first)[u"BZ"_s]) : Money();
    db_.exec(u"UPDATE WYDJ SET Histroy = 1 WHERE ZH_ID = ? AND DH = ? AND Histroy = 0"_s, {householdId, item});
    // BZ is carried over and only JE takes the new amount: from a BZ of 100 and a new amount of 80
    // comes a row with BZ 100 and JE 80, and 100 is returned.
    db_.exec(u"INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, StDate, Histroy) VALUES (?, ?, ?, ?, ?, 0)"_s,
             {householdId, item, old.toValue(), newAmount.toValue(), clock_.today()});
    tx.commit();
    return old;
}

QStringList FeeDataService::bringBillsToAmount(qint64 householdId, const QString& item, const QString& fromMonth,
                                               const std::optional<Money>& replaced, Money newAmount)
{
    platform::Transaction tx(db_);
    const QDate today = clock_.today();
    const QString thisMonth = today.toString(u"yyyyMM"_s);
    const QString note = u" "_s + today.toString(u"yyyy-MM-dd"_s) + u" 减免修改金额。原有金额"_s;
    bool numbering = false;
    // The current month and later ones are repriced if unpaid; past or paid charges keep their
    // amount and get a difference bill instead.
    const auto inPlace = [&](const QString& month) { return month >= thisMonth; };
    const MonthsToAmount months = monthsToAmount(bills(householdId, item, fromMonth, {}, false), replaced, newAmount,
                                                 inPlace);
    for (const MonthToAmount& m : months.moved) {
        const BillSnapshot& s = m.charge;
        if (m.inPlace)
            repriceCharge(db_, s, newAmount, s.remark + note + s.amount.toPlainText());
        if (!m.difference)
            continue;
        const bool past = s.month < thisMonth;
        // A difference for a paid charge, or one offsetting earlier differences in a repriced
        // month, gets neither capitals nor number; the missing capitals are what
        // waiverCreditByItsColumns goes by.
        if (s.paid || !past) {
            addBill(s, *m.difference, past, differenceNote, false, waiverMark);
            continue;
        }
        // Numbered after the other stations that number bills now.
        if (!numbering)
            largestBillNumber(db_);
        // The call before this is made for its lock and its overflow check, not its result; once
        // per transaction is enough.
        numbering = true;
        const qint64 id = addBill(s, *m.difference, true, differenceNote, true, waiverMark);
        // The bill's key as its number, in ten digits, unless another bill
        // carries that number already: then the one after the largest.
        const qint64 number = billNumberTaken(db_, id, id) ? largestBillNumber(db_) + 1 : id;
        // Key 4711 becomes 0000004711; if another bill has that number and the largest is 5200, it
        // becomes 0000005201.
        db_.exec(u"UPDATE WYZJ SET ZJ_HM = ? WHERE ZJ_ID = ?"_s, {u"%1"_s.arg(number, 10, 10, QChar(u'0')), id});
    }
    tx.commit();
    return months.leftAsTheyStand;
}

// Throws before any write when the room has no current household. The log row takes the caller's
// change date, while updatedate is today; both are written as yyyy-MM-dd text.
void FeeDataService::renameHousehold(qint64 roomId, const QString& newName, const QDate& changeDate,
                                     const QString& number)
{
    platform::Transaction tx(db_);
    const auto household = db_.first(u"SELECT ZH_ID FROM 业主表"_s + db_.dialect().lockForUpdate()
                                         + u" WHERE S_ID = ? AND 说明 = ? ORDER BY ZH_ID"_s,
                                     {roomId, currentHousehold});
    if (!household)
        throw platform::RuleError(texts::noCurrentHousehold);
    db_.exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, updatedate)"
             " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
             {household->integer(u"ZH_ID"_s), roomId, changeDate.toString(u"yyyy-MM-dd"_s), u"更名"_s, number,
              newName, clock_.today().toString(u"yyyy-MM-dd"_s)});
    db_.exec(u"UPDATE 业主表 SET 姓名 = ? WHERE S_ID = ? AND 说明 = ?"_s, {newName, roomId, currentHousehold});
    tx.commit();
}

} // namespace signoff
