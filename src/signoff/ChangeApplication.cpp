#include "signoff/ChangeApplication.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "common/ChineseAmount.h"
#include "shell/Session.h"
#include "signoff/FeeDataService.h"

#include <cstdlib>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::Row;
using platform::RuleError;

namespace signoff {

namespace {

const QString movedOut = u"迁出"_s;
const QString addedStandard = u"新增"_s;
const QString cancelledStandard = u"取消"_s;
const QString autoChanged = u"自动修改"_s;
const QString billNotePrefix = u"签报文号"_s;

// A quotient of ten-thousandths held at four decimals, a half to even.
qint64 divideHalfToEven(qint64 units, qint64 n)
{
    qint64 q = units / n;
    const qint64 r = units % n;
    const qint64 twice = 2 * std::llabs(r);
    const qint64 sign = (units < 0) == (n < 0) ? 1 : -1;
    if (twice > std::llabs(n) || (twice == std::llabs(n) && (q % 2) != 0))
        q += sign;
    return q;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

Money absolute(Money m)
{
    return m < Money() ? -m : m;
}

QString monthText(const QDate& d)
{
    return platform::rt::format(d, platform::rt::forms::monthKey);
}

// A date column read back; a missing one stays Null.
QVariant dateOrNull(const Row& r, const QString& column)
{
    return r.isNull(column) ? QVariant() : QVariant(r.date(column));
}

// The empty text, which is bound as such, not as Null.
QString emptyText()
{
    QString text = u"-"_s;
    text.truncate(0);
    return text;
}

// A missing text read as the empty text.
QVariant textOrEmpty(const Row& r, const QString& column)
{
    const QString text = r.text(column);
    return text.isNull() ? emptyText() : text;
}

void require(bool condition, const QString& text)
{
    if (!condition)
        throw RuleError(text);
}

QString capitals(Money m)
{
    return common::AmountToChineseCapitals(m.toPlainText());
}

// The house-nature code of a text "code name": the part before its first
// blank; the empty text (or none) gives the empty code.
QString natureCode(const QString& text)
{
    if (text.isEmpty())
        return emptyText();
    const qsizetype blank = text.indexOf(u' ');
    require(blank >= 0, texts::badHouseNature);
    return text.left(blank);
}

struct Nature {
    QString code;
    qint64 id = 0;
};

qint64 natureId(platform::Db& db, const QString& code)
{
    const auto r = db.first(u"SELECT FWXZ_ID FROM FWXZK WHERE FWXZ_DH = ?"_s, {code});
    require(r && !r->isNull(u"FWXZ_ID"_s), texts::noHouseNature);
    return r->integer(u"FWXZ_ID"_s);
}

// The unit's house nature as the household's bills carry it.
Nature natureOfHousehold(platform::Db& db, qint64 household)
{
    const auto r = db.first(u"SELECT s.房屋性质 FROM 业主表 h INNER JOIN 室表 s ON h.S_ID = s.S_ID"
                            " WHERE h.ZH_ID = ?"_s,
                            {household});
    Nature n;
    n.code = r ? r->text(u"房屋性质"_s) : QString();
    n.id = natureId(db, n.code);
    return n;
}

QString billNumberText(qint64 number)
{
    return QString::number(number).rightJustified(8, u'0');
}

struct Bill {
    qint64 household = 0;
    QString month;
    Money amount;
    QString item;
    QString capitals;
    Nature nature;
    QString note;
};

// The numbers of one change's bills: the largest number in WYZJ is read
// once, under the update lock, and each bill takes the one after the last.
// Numbers of other widths count by their value, so no two bills carry one
// number.
class BillNumbers {
public:
    explicit BillNumbers(platform::Db& db) : db_(db) {}
    QString next()
    {
        last_ = (last_ < 0 ? largestBillNumber(db_) : last_) + 1;
        return billNumberText(last_);
    }

private:
    platform::Db& db_;
    qint64 last_ = -1;
};

// A bill of a change with the columns the fee side's bills of a change
// carry: no mark (ZJ_BZ), the change's note as the remark, by which a later
// change tells it (billRole).
void addBill(platform::Db& db, BillNumbers& numbers, const QDate& today, const Bill& b)
{
    const QString number = numbers.next();
    db.exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_HM, ZJ_CNY, ZJ_JE, ZJ_LX, ZJ_DX, ZJ_BDRQ, FWXZ_DH, FWXZ_ID, updatedate,"
            " 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {b.household, number, b.month, b.amount.toValue(), b.item, b.capitals, today, b.nature.code,
             b.nature.id, today, b.note});
}

const QString joinedLines = u" FROM 签报业主表 l INNER JOIN 业主表 h ON l.s_ID = h.S_ID"
                            " WHERE h.说明 = ? AND l.签报文号 = ? ORDER BY l.ID"_s;

} // namespace

EvenShares shareEvenly(Money amount, int n)
{
    if (n <= 0)
        throw RuleError(texts::noOpenMonth);
    const qint64 held = divideHalfToEven(amount.units(), n);
    const Money share = Money::fromUnits(floorDiv(held, 100)) * 100;
    return {share, (amount - share * n).roundedToCents()};
}

QString nextBillNumber(platform::Db& db)
{
    return billNumberText(largestBillNumber(db) + 1);
}

ChangeApplication::ChangeApplication(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

QVariant ChangeApplication::operatorCode() const
{
    return user_.CurrentUserCode;
}

// The last write of every change: the sign-off, found once and not yet
// applied or void, is marked as applied. Anything else undoes the change.
void ChangeApplication::stamp(const QString& number)
{
    const QString key = db_.dialect().concat({u"文号字"_s, u"流水号"_s});
    const int marked = db_.exec(u"UPDATE 签报情况表 SET 自动修改 = 1 WHERE "_s + key
                                    + u" = ? AND (自动修改 IS NULL OR 自动修改 <> 1)"
                                      " AND (作废 IS NULL OR 作废 <> 1)"_s,
                                {number});
    require(marked == 1, texts::signoffNotApplicable);
}

QString ChangeApplication::estate(const QString& number, bool needsBlank)
{
    const QString key = db_.dialect().concat({u"文号字"_s, u"流水号"_s});
    const auto r = db_.first(u"SELECT 管理处 FROM 签报情况表 WHERE "_s + key + u" = ?"_s, {number});
    require(r && !r->isNull(u"管理处"_s), texts::noSignoffEstate);
    const QString value = r->text(u"管理处"_s);
    require(!needsBlank || value.contains(u' '), texts::noSignoffEstate);
    return value;
}

// ---- Long-term waiver and fee-standard adjustment ----

QStringList ChangeApplication::长时减免处理(const QString& number)
{
    return adjustStandard(number, Adjustment::LongTermWaiver);
}

QStringList ChangeApplication::收费标准调整处理(const QString& number)
{
    return adjustStandard(number, Adjustment::StandardChange);
}

QStringList ChangeApplication::adjustStandard(const QString& number, Adjustment kind)
{
    platform::Transaction tx(db_);
    BillNumbers numbers(db_);
    const QDate today = clock_.today();
    platform::Rows lines =
        db_.query(u"SELECT l.ID, h.ZH_ID, l.s_ID, h.姓名"_s + joinedLines, {currentHousehold, number});
    require(!lines.isEmpty(), texts::noHouseholdLine);
    if (kind == Adjustment::LongTermWaiver)
        lines = lines.mid(0, 1);
    QStringList left;
    for (const Row& line : std::as_const(lines)) {
        const qint64 lineId = line.integer(u"ID"_s);
        const qint64 household = line.integer(u"ZH_ID"_s);
        const qint64 unit = line.integer(u"s_ID"_s);

        const auto old = db_.first(u"SELECT 费用项目代号, 费用项目名称, 标准金额, 实收金额 FROM 签报原收费标准情况表"
                                   " WHERE 签报业主表ID = ?"_s,
                                   {lineId});
        require(old.has_value(), texts::noFeeStandard);
        for (const QString& column : {u"费用项目代号"_s, u"费用项目名称"_s, u"标准金额"_s, u"实收金额"_s})
            require(!old->isNull(column), texts::noFeeStandard);
        const QString item = old->text(u"费用项目代号"_s);
        const QString itemName = old->text(u"费用项目名称"_s);
        const Money oldStandard = Money::fromValue((*old)[u"标准金额"_s]);
        const Money oldActual = Money::fromValue((*old)[u"实收金额"_s]);
        // The new standard of the same fee item.
        const auto neu = db_.first(u"SELECT 实收金额, 说明, 调整日期 FROM 签报新收费标准情况表"
                                   " WHERE 签报业主表ID = ? AND 费用项目代号 = ?"_s,
                                   {lineId, item});
        require(neu.has_value(), texts::noFeeStandard);
        for (const QString& column : {u"实收金额"_s, u"说明"_s, u"调整日期"_s})
            require(!neu->isNull(column), texts::noFeeStandard);
        const Money newAmount = Money::fromValue((*neu)[u"实收金额"_s]);
        const QDate adjusted = neu->date(u"调整日期"_s);
        const QString fromMonth = monthText(adjusted);
        const Nature nature = natureOfHousehold(db_, household);
        const bool waiver = kind == Adjustment::LongTermWaiver;

        db_.exec(u"UPDATE WYDJ SET Histroy = 1 WHERE ZH_ID = ? AND Histroy = 0 AND DH = ?"_s, {household, item});
        db_.exec(u"INSERT INTO WYDJ (ZH_ID, DH, JE, BZ, CZY_ID, updatedate, Histroy, WenHao, StDate)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {household, item, newAmount.toValue(), (waiver ? oldStandard : newAmount).toValue(), operatorCode(),
                  today, 0, number, adjusted});
        db_.exec(u"INSERT INTO WYZJ_TZ (S_ID, wenhao, TZ_tzrq, TZ_je, TZ_sszj, TZ_LX, tz_sm, tz_bzjetzs, tz_ssjetzs,"
                 " czy_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {unit, number, adjusted, (waiver ? oldStandard : newAmount).toValue(), newAmount.toValue(), item,
                  neu->text(u"说明"_s), (waiver ? Money() : absolute(newAmount - oldStandard)).toValue(),
                  absolute(oldActual - newAmount).toValue(), operatorCode()});

        // From the adjustment month on each month's charge comes to the new
        // amount with the differences earlier changes wrote for it, and the
        // month's other bills stay as they stand (monthsToAmount): before the
        // date has passed, an unpaid charge takes the new amount in place. A
        // month whose charge cannot be told among its bills is left as it
        // stands and named.
        const bool passed = adjusted < today;
        const QString note = changeDifferenceNote(number, itemName, oldActual, newAmount, waiver);
        const auto inPlace = [passed](const QString&) { return !passed; };
        const QList<BillSnapshot> billed = FeeDataService(db_, clock_).bills(household, item, fromMonth, {}, false);
        const MonthsToAmount months = monthsToAmount(billed, oldActual, newAmount, inPlace);
        for (const QString& month : months.leftAsTheyStand)
            left << (lines.size() > 1 ? line.text(u"姓名"_s) + u' ' + month : month);
        for (const MonthToAmount& m : months.moved) {
            if (m.inPlace)
                repriceCharge(db_, m.charge, newAmount);
            if (m.difference)
                addBill(db_, numbers, today,
                        {household, m.charge.month, *m.difference, item, capitals(-*m.difference), nature, note});
        }
    }
    stamp(number);
    tx.commit();
    return left;
}

// ---- One-off waiver ----

void ChangeApplication::一次性减免处理(const QString& number)
{
    platform::Transaction tx(db_);
    BillNumbers numbers(db_);
    const QDate today = clock_.today();
    const auto line = db_.first(u"SELECT l.ID, h.ZH_ID"_s + joinedLines, {currentHousehold, number});
    require(line.has_value(), texts::noHouseholdLine);
    const qint64 household = line->integer(u"ZH_ID"_s);
    const qint64 lineId = line->integer(u"ID"_s);
    const Nature nature = natureOfHousehold(db_, household);

    const auto old = db_.first(u"SELECT 实收金额, 备注, 起收日期, 费用项目代号, 费用项目名称 FROM 签报原收费标准情况表"
                               " WHERE 签报业主表ID = ?"_s,
                               {lineId});
    require(old && !old->isNull(u"实收金额"_s), texts::noFeeStandard);
    const QDateTime first = platform::rt::toDate(old->text(u"备注"_s));
    const QDate last = old->date(u"起收日期"_s);
    require(first.isValid() && last.isValid(), texts::noFeeStandard);
    const auto neu = db_.first(u"SELECT 实收金额 FROM 签报新收费标准情况表 WHERE 签报业主表ID = ?"_s, {lineId});
    require(neu && !neu->isNull(u"实收金额"_s), texts::noFeeStandard);
    const Money oldAmount = Money::fromValue((*old)[u"实收金额"_s]);
    const Money waived = oldAmount - Money::fromValue((*neu)[u"实收金额"_s]);
    const QString item = old->text(u"费用项目代号"_s);

    const platform::Rows months =
        db_.query(u"SELECT ZJ_CNY FROM WYZJ WHERE ZH_ID = ? AND ZJ_LX = ? AND ZJ_CNY <= ? AND ZJ_CNY >= ?"
                  " AND ZJ_SKRQ IS NULL GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s,
                  {household, item, monthText(last), monthText(first.date())});
    require(!months.isEmpty(), texts::noOpenMonth);
    const int n = int(months.size());
    const EvenShares shares = shareEvenly(waived, n);
    const QString note = changeCreditNote(number, old->text(u"费用项目名称"_s), oldAmount, waived);
    for (int j = 0; j < n; ++j) {
        const Money share = j + 1 < n ? shares.share : shares.share + shares.remainder;
        addBill(db_, numbers, today,
                {household, months.at(j).text(u"ZJ_CNY"_s), -share, item, capitals(share), nature, note});
    }
    stamp(number);
    tx.commit();
}

} // namespace signoff

namespace signoff {

// ---- Household rename ----

void ChangeApplication::更名处理(const QString& number)
{
    platform::Transaction tx(db_);
    const QDateTime now = clock_.now();
    const auto line = db_.first(u"SELECT l.新业户, h.ZH_ID, l.s_ID"_s + joinedLines, {currentHousehold, number});
    require(line && !line->isNull(u"新业户"_s) && !line->isNull(u"s_ID"_s), texts::noHouseholdLine);
    const qint64 household = line->integer(u"ZH_ID"_s);
    const qint64 unit = line->integer(u"s_ID"_s);
    const QString name = line->text(u"新业户"_s);
    const QVariant newest =
        db_.scalar(u"SELECT MAX(ID) FROM 业主信息变更 WHERE ZH_ID = ? AND S_ID = ?"_s, {household, unit});
    if (newest.isNull()) {
        db_.exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, czy_ID, updatedate)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {household, unit, now, u"更名"_s, number, name, operatorCode(), now});
    } else {
        // The newest row copied whole, then marked as the rename.
        const QString columns = u"ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, 进户日期, 开始收费日期, 联系方式, 身份证,"
                                " 工作单位, 户籍所在地, 购房日期, 交房日期, 收楼日期, 装修日期, 退户日期, 备注, 迁出备注,"
                                " czy_ID, updatedate, interacted, SC, BG_dkf, BG_dqx, BG_kfglf, BG_kfqx, BG_zt, ZH_LXDH,"
                                " BG_xzh"_s;
        const qint64 copy = db_.insert(u"INSERT INTO 业主信息变更 ("_s + columns + u") SELECT "_s + columns
                                           + u" FROM 业主信息变更 WHERE ID = ?"_s,
                                       {newest}, u"ID"_s);
        db_.exec(u"UPDATE 业主信息变更 SET 变更日期 = ?, 说明 = ?, 姓名 = ?, 签报文号 = ? WHERE ID = ?"_s,
                 {now, u"更名"_s, name, number, copy});
    }
    db_.exec(u"UPDATE 业主表 SET 姓名 = ? WHERE ZH_ID = ?"_s, {name, household});
    stamp(number);
    tx.commit();
}

// ---- Household move-out ----

struct ChangeApplication::MoveOut {
    qint64 household = 0;
    qint64 unit = 0;
    QString name;
    QDate date;
    QString address;   // empty when the building lacks a road, number or unit
};

ChangeApplication::MoveOut ChangeApplication::moveOutLine(const QString& number)
{
    estate(number, false);
    const auto line =
        db_.first(u"SELECT l.ID, l.迁出日期, h.ZH_ID, l.s_ID, h.姓名"_s + joinedLines, {currentHousehold, number});
    require(line && !line->isNull(u"s_ID"_s) && !line->isNull(u"姓名"_s) && !line->isNull(u"迁出日期"_s),
            texts::noHouseholdLine);
    MoveOut m{line->integer(u"ZH_ID"_s), line->integer(u"s_ID"_s), line->text(u"姓名"_s), line->date(u"迁出日期"_s), {}};
    const auto a = db_.first(u"SELECT a.路, a.弄, a.支弄, a.号, b.室 FROM 楼表 a INNER JOIN 室表 b ON b.L_ID = a.L_ID"
                             " WHERE b.S_ID = ?"_s,
                             {m.unit});
    require(a.has_value(), texts::noAddress);
    if (!a->isNull(u"路"_s) && !a->isNull(u"号"_s) && !a->isNull(u"室"_s)) {
        const auto part = [&](const QString& column, const QString& word) {
            return a->isNull(column) || a->text(column) == u"0"_s ? QString() : a->text(column) + word;
        };
        m.address = a->text(u"路"_s) + part(u"弄"_s, u"弄"_s) + part(u"支弄"_s, u"支弄"_s) + a->text(u"号"_s) + u"号"_s
                    + a->text(u"室"_s);
    }
    return m;
}

QString ChangeApplication::迁出提问(const QString& number)
{
    const MoveOut m = moveOutLine(number);
    return u"是否要迁出"_s + m.address + u" "_s + m.name + u"?\n迁出之前最好做好结账处理\n\n是否进行结帐处理?"_s;
}

void ChangeApplication::迁出处理(const QString& number)
{
    platform::Transaction tx(db_);
    const MoveOut m = moveOutLine(number);
    const auto h = db_.first(u"SELECT 联系方式, 工作单位, 购房日期, 身份证, 进户日期, 开始收费日期, 备注 FROM 业主表"
                             " WHERE ZH_ID = ?"_s,
                             {m.household});
    require(h.has_value(), texts::noHouseholdLine);
    db_.exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 姓名, 联系方式, 工作单位, 购房日期, 身份证, 进户日期, 开始收费日期,"
             " 备注, 变更日期, 签报文号, 说明) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {m.household, m.unit, m.name, (*h)[u"联系方式"_s], (*h)[u"工作单位"_s], dateOrNull(*h, u"购房日期"_s),
              (*h)[u"身份证"_s], dateOrNull(*h, u"进户日期"_s), dateOrNull(*h, u"开始收费日期"_s), (*h)[u"备注"_s], m.date,
              number, movedOut});
    db_.exec(u"UPDATE 业主表 SET 签报文号 = ?, 变更日期 = ?, 说明 = ? WHERE ZH_ID = ?"_s,
             {number, m.date, movedOut, m.household});
    const platform::Rows standards =
        db_.query(u"SELECT DH, BZ, JE FROM WYDJ WHERE ZH_ID = ? AND Histroy = 0 ORDER BY DH"_s, {m.household});
    for (const Row& s : standards)
        db_.exec(u"INSERT INTO WYZJ_TZ (S_ID, wenhao, TZ_tzrq, TZ_je, TZ_sszj, TZ_LX, tz_sm, tz_bzjetzs, tz_ssjetzs,"
                 " czy_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {m.unit, number, m.date, Money::fromValue(s[u"BZ"_s]).toValue(), Money().toValue(), s.text(u"DH"_s),
                  cancelledStandard, Money().toValue(), Money::fromValue(s[u"JE"_s]).toValue(), operatorCode()});
    db_.exec(u"UPDATE WYDJ SET Histroy = 1 WHERE ZH_ID = ? AND Histroy = 0"_s, {m.household});
    stamp(number);
    tx.commit();
}

// ---- House-nature change ----

namespace {

QString monthAfter(const QString& month)
{
    bool yearOk = false;
    bool monthOk = false;
    const int y = month.left(4).toInt(&yearOk);
    const int m = month.mid(4, 2).toInt(&monthOk);
    require(month.size() == 6 && yearOk && monthOk && m >= 1 && m <= 12, texts::badBillMonth);
    return monthText(QDate(y, m, 1).addMonths(1));
}

// A standard in force cancelled: its "取消" log row and a zero closing row.
void cancelStandard(platform::Db& db, const QVariant& op, qint64 household, qint64 unit, const QString& number,
                    const QDate& on, const Row& s, const QDateTime& now)
{
    db.exec(u"INSERT INTO WYZJ_TZ (S_ID, wenhao, TZ_tzrq, TZ_je, TZ_sszj, TZ_LX, tz_sm, tz_bzjetzs, tz_ssjetzs,"
            " czy_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {unit, number, on, Money().toValue(), Money().toValue(), s.text(u"DH"_s), cancelledStandard,
             Money::fromValue(s[u"BZ"_s]).toValue(), Money::fromValue(s[u"JE"_s]).toValue(), op});
    db.exec(u"INSERT INTO WYDJ (ZH_ID, DH, JE, BZ, CZY_ID, updatedate, Histroy, WenHao, StDate)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {household, s.text(u"DH"_s), Money().toValue(), Money().toValue(), op, now, 1, number, on});
}

struct NewStandard {
    QString item;
    Money standard;
    Money actual;
    QVariant start;
};

void addStandard(platform::Db& db, const QVariant& op, qint64 household, const QString& number,
                 const NewStandard& s, const QDateTime& now)
{
    db.exec(u"INSERT INTO WYDJ (ZH_ID, DH, JE, BZ, CZY_ID, updatedate, Histroy, WenHao, StDate)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {household, s.item, s.actual.toValue(), s.standard.toValue(), op, now, 0, number, s.start});
}

void logAdded(platform::Db& db, const QVariant& op, qint64 unit, const QString& number, const QVariant& on,
              const NewStandard& s)
{
    db.exec(u"INSERT INTO WYZJ_TZ (S_ID, wenhao, TZ_tzrq, TZ_je, TZ_sszj, TZ_LX, tz_sm, tz_bzjetzs, tz_ssjetzs,"
            " czy_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {unit, number, on, s.standard.toValue(), s.actual.toValue(), s.item, addedStandard,
             s.standard.toValue(), s.actual.toValue(), op});
}

void addNatureHistory(platform::Db& db, const QVariant& op, qint64 unit, const QString& number, const QVariant& from,
                      const Nature& n, const QString& kind, const QDate& today)
{
    db.exec(u"INSERT INTO WYXZ_GG (s_ID, wenhao, GG_GGRQ, fwxz_ID, czy_ID, GG_SM, fwxz_dh, updatedate)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {unit, number, from, n.id, op, kind, n.code, today});
}

} // namespace

void ChangeApplication::房屋性质变更处理(const QString& number)
{
    platform::Transaction tx(db_);
    BillNumbers numbers(db_);
    const QDate today = clock_.today();
    const QDateTime now = clock_.now();
    estate(number, true);
    const auto line = db_.first(u"SELECT l.原房屋性质, l.新房屋性质, l.ID, l.变更日期, h.开始收费日期, h.ZH_ID, l.s_ID,"
                                " h.姓名, h.进户日期"_s
                                    + joinedLines,
                                {currentHousehold, number});
    require(line.has_value(), texts::noHouseholdLine);
    for (const char* column : {"s_ID", "姓名", "变更日期", "开始收费日期", "新房屋性质", "原房屋性质"})
        require(!line->isNull(QString::fromUtf8(column)), texts::noHouseholdLine);
    const qint64 household = line->integer(u"ZH_ID"_s);
    const qint64 unit = line->integer(u"s_ID"_s);
    const qint64 lineId = line->integer(u"ID"_s);
    const QDate changed = line->date(u"变更日期"_s);
    const QString changeMonth = monthText(changed);
    const QString startMonth = monthText(line->date(u"开始收费日期"_s));
    const QString newText = line->text(u"新房屋性质"_s);
    const QString oldText = line->text(u"原房屋性质"_s);
    require(newText.contains(u' ') && oldText.contains(u' '), texts::badHouseNature);
    Nature fresh{natureCode(newText), 0};
    Nature earlier{natureCode(oldText), 0};
    fresh.id = natureId(db_, fresh.code);
    earlier.id = natureId(db_, earlier.code);

    if (db_.scalar(u"SELECT COUNT(*) FROM WYXZ_GG WHERE s_ID = ?"_s, {unit}).toLongLong() == 0)
        addNatureHistory(db_, operatorCode(), unit, number, dateOrNull(*line, u"进户日期"_s), earlier,
                         u"补充原房屋性质记录"_s, today);
    addNatureHistory(db_, operatorCode(), unit, number, changed, fresh, u"公有住房出售"_s, today);
    db_.exec(u"UPDATE 室表 SET 房屋性质 = ? WHERE S_ID = ?"_s, {fresh.code, unit});

    const platform::Rows standards =
        db_.query(u"SELECT DH, JE, BZ FROM WYDJ WHERE ZH_ID = ? AND Histroy = 0 ORDER BY DH"_s, {household});
    for (const Row& s : standards) {
        const QString item = s.text(u"DH"_s);
        const Money amount = Money::fromValue(s[u"JE"_s]);
        // The months not billed yet before the change, at the old amount.
        const QVariant latest =
            db_.scalar(u"SELECT MAX(ZJ_CNY) FROM WYZJ WHERE ZH_ID = ? AND ZJ_LX = ?"_s, {household, item});
        QString month = latest.isNull() ? startMonth : monthAfter(latest.toString());
        while (changeMonth > month) {
            addBill(db_, numbers, today,
                    {household, month, amount, item, capitals(amount), earlier, billNotePrefix + number});
            month = monthAfter(month);
        }
        cancelStandard(db_, operatorCode(), household, unit, number, changed, s, now);
    }
    db_.exec(u"UPDATE WYDJ SET Histroy = 1 WHERE ZH_ID = ? AND Histroy = 0"_s, {household});

    const platform::Rows added = db_.query(u"SELECT 费用项目代号, 标准金额, 实收金额, 调整日期 FROM 签报新收费标准情况表"
                                           " WHERE 签报业主表ID = ?"_s,
                                           {lineId});
    QList<NewStandard> list;
    for (const Row& r : added) {
        for (const char* column : {"费用项目代号", "标准金额", "实收金额", "调整日期"})
            require(!r.isNull(QString::fromUtf8(column)), texts::noFeeStandard);
        list.append({r.text(u"费用项目代号"_s), Money::fromValue(r[u"标准金额"_s]), Money::fromValue(r[u"实收金额"_s]),
                     r.date(u"调整日期"_s)});
    }
    for (const NewStandard& s : std::as_const(list)) {
        addStandard(db_, operatorCode(), household, number, s, now);
        logAdded(db_, operatorCode(), unit, number, changed, s);
    }
    stamp(number);
    tx.commit();
}

} // namespace signoff

namespace signoff {

namespace {

// The standards a household line brings, in the order read, and the start
// date: that of the standard read last (Null without one). A standard
// missing its code, amounts, date or one of the further columns named fails.
struct LineStandards {
    QList<NewStandard> list;
    QVariant start;
};

LineStandards lineStandards(platform::Db& db, const QString& table, const QString& dateColumn, qint64 lineId,
                            const QStringList& alsoRequired = {})
{
    LineStandards s;
    const platform::Rows rows = db.query(u"SELECT 费用项目代号, 费用项目名称, 标准金额, 实收金额, "_s + dateColumn
                                             + u" FROM "_s + table + u" WHERE 签报业主表ID = ?"_s,
                                         {lineId});
    for (const Row& r : rows) {
        for (const QString& column : QStringList{u"费用项目代号"_s, u"标准金额"_s, u"实收金额"_s, dateColumn} + alsoRequired)
            require(!r.isNull(column), texts::noFeeStandard);
        s.list.append({r.text(u"费用项目代号"_s), Money::fromValue(r[u"标准金额"_s]), Money::fromValue(r[u"实收金额"_s]),
                       r.date(dateColumn)});
        s.start = r.date(dateColumn);
    }
    return s;
}

// The unit's new current household from a sign-off line, with its first
// history row; returns its key.
qint64 addHousehold(platform::Db& db, const QVariant& op, const Row& line, const QString& name,
                    const QString& number, const QVariant& start, const QDate& today, const QDateTime& now)
{
    const qint64 unit = line.integer(u"s_ID"_s);
    const qint64 household =
        db.insert(u"INSERT INTO 业主表 (S_ID, 姓名, 开始收费日期, 说明, 签报文号, 备注, updatedate, Czy_ID, 进户日期,"
                  " 联系方式, 身份证, 工作单位, 购房日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {unit, name, start, currentHousehold, number, autoChanged, today, op, dateOrNull(line, u"进户日期"_s),
                   textOrEmpty(line, u"联系电话"_s), textOrEmpty(line, u"身份证"_s), textOrEmpty(line, u"工作单位"_s),
                   dateOrNull(line, u"购房日期"_s)},
                  u"ZH_ID"_s);
    db.exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, 开始收费日期, 备注, updatedate, czy_ID,"
            " 进户日期, 联系方式, 身份证, 工作单位, 购房日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {household, unit, start, currentHousehold, number, name, start, autoChanged, now, op,
             dateOrNull(line, u"进户日期"_s), textOrEmpty(line, u"联系电话"_s), textOrEmpty(line, u"身份证"_s),
             textOrEmpty(line, u"工作单位"_s), dateOrNull(line, u"购房日期"_s)});
    return household;
}

Nature natureOfText(platform::Db& db, const QString& text)
{
    Nature n{natureCode(text), 0};
    if (!n.code.isEmpty())
        n.id = natureId(db, n.code);
    return n;
}

} // namespace

// ---- New household ----

void ChangeApplication::新进户处理(const QString& number)
{
    platform::Transaction tx(db_);
    const QDate today = clock_.today();
    const QDateTime now = clock_.now();
    const auto line = db_.first(u"SELECT * FROM 签报业主表 WHERE 签报文号 = ? ORDER BY ID"_s, {number});
    require(line && !line->isNull(u"s_ID"_s) && !line->isNull(u"原业户"_s), texts::noHouseholdLine);
    const qint64 unit = line->integer(u"s_ID"_s);
    // Under the update lock, so that no other station adds the unit's
    // household between this look and the insert below.
    require(db_.scalar(u"SELECT COUNT(*) FROM 业主表"_s + db_.dialect().lockForUpdate()
                           + u" WHERE S_ID = ? AND 说明 = ?"_s,
                       {unit, currentHousehold})
                    .toLongLong()
                == 0,
            texts::unitHasHousehold);
    const Nature fresh = natureOfText(db_, line->text(u"新房屋性质"_s));
    const Nature earlier = natureOfText(db_, line->text(u"原房屋性质"_s));
    const LineStandards standards =
        lineStandards(db_, u"签报原收费标准情况表"_s, u"起收日期"_s, line->integer(u"ID"_s));

    const qint64 household =
        addHousehold(db_, operatorCode(), *line, line->text(u"原业户"_s), number, standards.start, today, now);
    for (NewStandard s : standards.list) {
        s.start = standards.start;
        addStandard(db_, operatorCode(), household, number, s, now);
    }
    for (const NewStandard& s : standards.list)
        logAdded(db_, operatorCode(), unit, number, standards.start, s);

    const QVariant movedIn = dateOrNull(*line, u"进户日期"_s);
    if (db_.scalar(u"SELECT COUNT(*) FROM WYXZ_GG WHERE s_ID = ?"_s, {unit}).toLongLong() == 0
        && !earlier.code.isEmpty())
        addNatureHistory(db_, operatorCode(), unit, number, movedIn, earlier, u"补充原房屋性质记录"_s, today);
    addNatureHistory(db_, operatorCode(), unit, number, movedIn, fresh, u"新进户房屋性质变更"_s, today);
    db_.exec(u"UPDATE 室表 SET 房屋性质 = ? WHERE S_ID = ?"_s, {fresh.code, unit});
    stamp(number);
    tx.commit();
}

// ---- Ownership change ----

void ChangeApplication::产权变更处理(const QString& number)
{
    platform::Transaction tx(db_);
    const QDate today = clock_.today();
    const QDateTime now = clock_.now();
    const auto line = db_.first(u"SELECT * FROM 签报业主表 WHERE 签报文号 = ? ORDER BY ID"_s, {number});
    require(line.has_value(), texts::noHouseholdLine);
    for (const char* column : {"s_ID", "新业户", "原业户", "迁出日期"})
        require(!line->isNull(QString::fromUtf8(column)), texts::noHouseholdLine);
    const qint64 unit = line->integer(u"s_ID"_s);
    const QDate leaving = line->date(u"迁出日期"_s);
    const LineStandards standards =
        lineStandards(db_, u"签报新收费标准情况表"_s, u"调整日期"_s, line->integer(u"ID"_s), {u"费用项目名称"_s});
    estate(number, true);

    // The outgoing household, under the update lock, as the new-household
    // change takes it: no other station adds or moves out the unit's
    // household until this change ends.
    const auto out = db_.first(u"SELECT ZH_ID, 联系方式, 工作单位, 购房日期, 身份证, 进户日期, 开始收费日期, 备注"
                               " FROM 业主表"_s + db_.dialect().lockForUpdate()
                                   + u" WHERE 说明 = ? AND S_ID = ? ORDER BY ZH_ID"_s,
                               {currentHousehold, unit});
    require(out.has_value(), texts::noHouseholdLine);
    const qint64 outgoing = out->integer(u"ZH_ID"_s);
    db_.exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 姓名, 联系方式, 工作单位, 购房日期, 身份证, 进户日期, 开始收费日期,"
             " 备注, 变更日期, 签报文号, 说明) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {outgoing, unit, line->text(u"原业户"_s), (*out)[u"联系方式"_s], (*out)[u"工作单位"_s],
              dateOrNull(*out, u"购房日期"_s), (*out)[u"身份证"_s], dateOrNull(*out, u"进户日期"_s),
              dateOrNull(*out, u"开始收费日期"_s), (*out)[u"备注"_s], leaving, number, movedOut});
    require(db_.exec(u"UPDATE 业主表 SET 签报文号 = ?, 变更日期 = ?, 说明 = ? WHERE ZH_ID = ? AND 说明 = ?"_s,
                     {number, leaving, movedOut, outgoing, currentHousehold})
                == 1,
            texts::noHouseholdLine);
    const platform::Rows inForce =
        db_.query(u"SELECT DH, BZ, JE FROM WYDJ WHERE ZH_ID = ? AND Histroy = 0 ORDER BY DH"_s, {outgoing});
    for (const Row& s : inForce)
        cancelStandard(db_, operatorCode(), outgoing, unit, number, leaving, s, now);
    db_.exec(u"UPDATE WYDJ SET Histroy = 1 WHERE ZH_ID = ? AND Histroy = 0"_s, {outgoing});

    // The incoming one.
    const qint64 incoming =
        addHousehold(db_, operatorCode(), *line, line->text(u"新业户"_s), number, standards.start, today, now);
    for (NewStandard s : standards.list) {
        s.start = standards.start;
        addStandard(db_, operatorCode(), incoming, number, s, now);
    }
    for (const NewStandard& s : standards.list)
        logAdded(db_, operatorCode(), unit, number, standards.start, s);
    stamp(number);
    tx.commit();
}

} // namespace signoff
