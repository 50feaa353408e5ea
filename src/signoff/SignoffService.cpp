/*
 * Reads and writes sign-offs in the database on behalf of one user, from the lists and pickers to
 * saving, submitting, voiding and progress. A save passes check, reads the new files, and then in
 * one transaction writes header, detail and attachments and reads the record back. That
 * SignoffRead returns with the next draft, and its values become conditions of the UPDATE, so a
 * record changed in between refuses the save. signoffHeaderColumns and signoffDetailColumns fix
 * the order of these values for both the reading and the comparing. The state of a sign-off is
 * worked out by stateOf from its flags and dates.
 */
#include "signoff/SignoffService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::Money;

namespace signoff {

namespace {

bool isSixDigitMonth(const QString& month)
{
    // Only the form is tested, not the calendar: "202599" passes, and so does the "000001" that
    // periodFor gives for 全部.
    static const QRegularExpression sixDigits(u"^[0-9]{6}$"_s);
    return sixDigits.match(month).hasMatch();
}



QString signoffFileName(const QString& path)
{
    // A missing separator gives -1, so with neither in the path the cut starts at 0 and the whole
    // text is the name. "C:\docs/a.pdf" gives "a.pdf".
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

// These texts are stored in 类型详细, and load tells a one-off waiver by comparing with the second, so
// rows already stored depend on the wording.
const QString longTermText = u"长期减免"_s;
const QString oneOffText = u"一次性减免"_s;

} // namespace

const QStringList& signoffHeaderColumns()
{
    // Values are matched to columns by position: readAsStored appends them in this order and save
    // compares them by index. The names go into the SQL text as they stand.
    static const QStringList columns{u"签报标题"_s, u"类型详细"_s, u"部门编号"_s, u"签报事由"_s,
                                     u"拟稿人"_s,   u"拟稿日期"_s, u"签报性质"_s};
    return columns;
}

const QStringList& signoffDetailColumns(Kind kind)
{
    // One list serves both waiver types; a column that the type at hand does not write is compared
    // all the same.
    static const QStringList waiver{u"减免日期"_s,     u"标准金额"_s,     u"OLD应收金额"_s, u"应收金额"_s,
                                    u"减免方式"_s,     u"减免开始日期"_s, u"减免结束日期"_s, u"减免金额"_s};
    static const QStringList rename{u"更改日期"_s, u"现业户姓名"_s};
    return kind == Kind::Waiver ? waiver : rename;
}

QString signoffEntryCode(const QString& entry)
{
    // An entry is a code, a blank and a name: "0012 A B" has the code "0012". Without a blank the
    // whole entry is the code.
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.left(blank);
}

QString signoffEntryName(const QString& entry)
{
    // Only the first blank divides, so "0012 A B" has the name "A B". An entry without a blank has
    // no name.
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? QString() : entry.mid(blank + 1);
}

QString typeName(Kind kind)
{
    // The text is more than a caption: it is stored in 签报类型 and is a condition in the queries by
    // kind, so stored rows are found only while it stays the same.
    switch (kind) {
    case Kind::Waiver: return u"减免签报"_s;
    case Kind::Rename: return u"更名签报"_s;
    case Kind::FeeStandard: return u"收费标准调整签报"_s;
    }
    return {};
}

QString numberPrefixKey(Kind kind)
{
    // For a waiver this gives 减免签报字, the name under which NewSignoffNumber looks up the prefix.
    return typeName(kind) + u'字';
}

QString texts::noRoute(Kind kind)
{
    return typeName(kind) + u"的审批流程未设置，你暂时无法提交审批"_s;
}

QString texts::unreadableFile(const QString& path)
{
    return u"无法读取附件文件 %1，签报未保存。"_s.arg(path);
}

QChar stateOf(bool voided, bool finished, bool submitted, bool decided, const QVariant& agreed)
{
    // The order of the tests decides where several flags are set: voided outweighs every other
    // state.
    if (voided)
        return QChar(states::voided);
    // An approval date without an answer is no verdict. A null answer turned into a bool would
    // read as a refusal, so it is told apart here.
    const bool hasVerdict = decided && !agreed.isNull();
    // Tested before the finished flag, so a refused sign-off counts as refused whether or not it
    // was also finished.
    if (decided && hasVerdict && !agreed.toBool())
        return QChar(states::refused);
    if (decided && hasVerdict && agreed.toBool() && finished)
        return QChar(states::finished);
    // What is finished without an agreeing verdict has no state, and the null character says so.
    if (finished)
        return QChar();
    if (!submitted)
        return QChar(states::notSubmitted);
    if (!decided)
        return QChar(states::inApproval);
    // Submitted, decided, agreed and not finished: approved, with the change still to be applied
    // or voided.
    if (hasVerdict && agreed.toBool())
        return QChar(states::approved);
    return QChar();
}

QStringList periodNames()
{
    // These texts are also the keys periodFor compares with, and the list box starts on the first.
    return {u"今年"_s, u"当月"_s, u"当年一季"_s, u"当年二季"_s, u"当年三季"_s,
            u"当年四季"_s, u"去年"_s, u"前年"_s, u"全部"_s, u"自定义年月"_s};
}

Period periodFor(const QString& name, const QDate& today, const QString& customMonth)
{
    const QString year = QString::number(today.year());
    // Both ends are six-digit months and belong to the period: 2025 gives "202501" to "202512".
    const auto wholeYear = [](int y) {
        return Period{QString::number(y) + u"01"_s, QString::number(y) + u"12"_s};
    };
    if (name == u"当月"_s) {
        const QString month = today.toString(u"yyyyMM"_s);
        return {month, month};
    }
    if (name == u"当年一季"_s)
        return {year + u"01"_s, year + u"03"_s};
    if (name == u"当年二季"_s)
        return {year + u"04"_s, year + u"06"_s};
    if (name == u"当年三季"_s)
        return {year + u"07"_s, year + u"09"_s};
    if (name == u"当年四季"_s)
        return {year + u"10"_s, year + u"12"_s};
    if (name == u"去年"_s)
        return wholeYear(today.year() - 1);
    if (name == u"前年"_s)
        return wholeYear(today.year() - 2);
    // The bounds are compared as text, so they need the same six digits as a real month.
    if (name == u"全部"_s)
        return {u"000001"_s, u"220012"_s};
    // The typed month is passed on unchecked; closedSignoffs lists nothing for one that is not six
    // digits.
    if (name == u"自定义年月"_s)
        return {customMonth, customMonth};
    // Reached for 今年 and for any name not known above.
    return wholeYear(today.year());
}

WaiverTypeCheck waiverTypeFor(const Money& standard, const Money& charged, const Money& newAmount)
{
    // A new amount equal to the standard is allowed. With a standard of 100, 100 passes and 120 is
    // refused.
    if (standard < newAmount)
        return {{}, u"减免后金额不能大于标准金额"_s, WaiverRefusal::AboveStandard};
    // The separate refusal value lets check answer this case with a message of its own.
    if (charged == newAmount)
        return {{}, u"减免后金额不能等于实收金额"_s, WaiverRefusal::EqualToCharged};
    // The words speak of the waiver, not of the charge: with 80 charged, a new amount of 60 makes
    // the waiver larger, 减免(增加), and 90 makes it smaller, 减免(减少).
    return {charged > newAmount ? u"减免(增加)"_s : u"减免(减少)"_s, {}, WaiverRefusal::None};
}

SignoffService::SignoffService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

SignoffNumber SignoffService::NewSignoffNumber(Kind kind)
{
    // Without a setting the prefix is empty and the number starts with the year; of several
    // settings the one with the lowest ID counts.
    const auto setting = db_.first(u"SELECT 值 FROM 系统设置表 WHERE 名称 = ? ORDER BY ID"_s, {numberPrefixKey(kind)});
    const QString prefix = setting ? setting->text(u"值"_s) : QString();
    // The serial is read under an update lock, so a second client saving at
    // the same moment waits for this save and then reads past it.
    // 流水号 is text (other sign-offs keep zero-padded serials there), so the
    // largest serial is compared as a number.
    const QVariant last = db_.scalar(u"SELECT MAX(CAST(流水号 AS INT)) AS LSH FROM 签报情况表"_s
                                     + db_.dialect().lockForUpdate());
    // An empty table has no maximum and starts at 1. The maximum spans all kinds and years, so the
    // serial does not start again in January.
    qint64 serial = last.isNull() ? 1 : last.toLongLong() + 1;
    const QString year = QString::number(clock_.today().year());
    // The lock lasts only as long as the surrounding transaction, so the caller must insert the
    // number before it commits, as save does. A number already in use moves the serial on until
    // one is free.
    for (;;) {
        // With serial 42 in 2025 the number is the prefix followed by "2025-00000042". A serial of
        // more than eight digits is kept whole.
        const QString candidate = prefix + year + u'-' + QString::number(serial).rightJustified(8, u'0');
        if (db_.scalar(u"SELECT COUNT(*) FROM 签报情况表"_s + db_.dialect().lockForUpdate() + u" WHERE 文号字 = ?"_s,
                       {candidate})
                .toLongLong()
            == 0)
            return {candidate, serial};
        ++serial;
    }
}

QList<SignoffNode> SignoffService::nodes(const QString& sql, const QVariantList& values, QChar fixedState)
{
    QList<SignoffNode> result;
    for (const platform::Row& r : db_.query(sql, values)) {
        // With a null fixedState the state is derived from the row, so the query must then select
        // the flags, both dates and the answer; with a given state the first three columns are
        // enough.
        SignoffNode n{r.integer(u"ID"_s), r.text(u"文号字"_s), r.text(u"签报标题"_s), fixedState};
        if (fixedState.isNull())
            n.state = stateOf(r.flag(u"作废"_s), r.flag(u"结束"_s), !r.isNull(u"提交日期"_s),
                              !r.isNull(u"审批日期"_s), r.value(u"同意修改"_s));
        // The open groups list only what is open: C, S and W.
        const bool listed = !fixedState.isNull() || n.state == QChar(states::notSubmitted)
                         || n.state == QChar(states::inApproval) || n.state == QChar(states::approved);
        if (listed)
            result.append(n);
    }
    return result;
}

QList<SignoffNode> SignoffService::openSignoffs(Kind kind)
{
    // A refused sign-off that is not finished also meets these conditions; nodes derives its state
    // and leaves it out, and closedSignoffs lists it instead.
    return nodes(u"SELECT ID, 文号字, 签报标题, 提交日期, 作废, 结束, 审批日期, 同意修改 FROM 签报情况表"
                 " WHERE 作废 = 0 AND 结束 = 0 AND 用户代号 = ? AND 签报类型 = ? ORDER BY ID"_s,
                 {user_.CurrentUserCode, typeName(kind)}, QChar());
}

QList<SignoffNode> SignoffService::closedSignoffs(Kind kind, QChar state, const Period& period)
{
    // A month that is incomplete or mistyped gives an empty list, not an error.
    if (!isSixDigitMonth(period.from) || !isSixDigitMonth(period.to))
        return {};
    QString where;
    // These conditions mirror stateOf: a refusal is taken without regard to 结束, while the finished
    // group needs both the agreement and 结束. Any other state lists nothing.
    if (state == QChar(states::refused))
        where = u"作废 = 0 AND 审批日期 IS NOT NULL AND 同意修改 = 0"_s;
    else if (state == QChar(states::finished))
        where = u"作废 = 0 AND 审批日期 IS NOT NULL AND 同意修改 = 1 AND 结束 = 1"_s;
    else if (state == QChar(states::voided))
        where = u"作废 = 1"_s;
    else
        return {};
    // The drafting date is compared as text with the six-digit months, both ends included. The
    // condition comes from the fixed texts above, and the user code, months and type are bound as
    // values.
    return nodes(u"SELECT ID, 文号字, 签报标题 FROM 签报情况表 WHERE "_s + where
                     + u" AND 用户代号 = ? AND "_s + db_.dialect().dateText(u"拟稿日期"_s, 112, 6)
                     + u" BETWEEN ? AND ? AND 签报类型 = ? ORDER BY 文号字 DESC"_s,
                 {user_.CurrentUserCode, period.from, period.to, typeName(kind)}, state);
}

QList<Estate> SignoffService::estates(const QString& departmentCode)
{
    QList<Estate> result;
    for (const platform::Row& r : db_.query(
             u"SELECT GYD_DH, GYD_Name FROM 设置管理处 WHERE 对应部门代号 = ? ORDER BY GYD_DH"_s, {departmentCode}))
        result.append({r.text(u"GYD_DH"_s), r.text(u"GYD_Name"_s)});
    return result;
}

QStringList SignoffService::natures()
{
    QStringList result;
    for (const platform::Row& r : db_.query(u"SELECT 值 FROM 系统设置表 WHERE 名称 = ? ORDER BY ID"_s, {u"减免性质"_s}))
        result.append(r.text(u"值"_s));
    return result;
}

QList<Household> SignoffService::households(const QString& estateCode, Kind kind)
{
    // Ordering by length before text puts "2" ahead of "10", where text alone would turn them
    // round. The last key, ZH_ID, settles which household of a room comes first.
    const auto rows = db_.query(
        u"SELECT 楼表.L_ID, 楼表.地址1, 楼表.字1, 楼表.地址2, 楼表.字2, 楼表.地址3, 楼表.字3, 楼表.地址4, 楼表.字4,"
        " 室表.S_ID, 室表.室, 室表.字, 业主表.姓名, 业主表.ZH_ID"
        " FROM 楼表 INNER JOIN 室表 ON 楼表.L_ID = 室表.L_ID INNER JOIN 业主表 ON 室表.S_ID = 业主表.S_ID"
        " WHERE 楼表.管理处 = ? AND 业主表.说明 = ?"
        " ORDER BY LEN(地址1), 地址1, LEN(地址2), 地址2, LEN(地址3), 地址3, LEN(地址4), 地址4, LEN(室), 室,"
        " 楼表.L_ID, 业主表.ZH_ID"_s,
        {estateCode, u"新进户"_s});
    QList<Household> result;
    QSet<qint64> rooms;
    for (const platform::Row& r : rows) {
        Household h;
        h.buildingId = r.integer(u"L_ID"_s);
        // The address joins four pairs of number and suffix, 地址1 with 字1 up to 地址4 with 字4.
        for (int part = 1; part <= 4; ++part)
            h.address += r.text(u"地址%1"_s.arg(part)) + r.text(u"字%1"_s.arg(part));
        // Without a room number the suffix is left out too, so it never stands alone.
        h.roomText = r.isNull(u"室"_s) ? QString() : r.text(u"室"_s) + r.text(u"字"_s);
        h.name = r.text(u"姓名"_s);
        h.householdId = r.integer(u"ZH_ID"_s);
        h.roomId = r.integer(u"S_ID"_s);
        // The rename and fee-standard windows choose rooms: a room's first
        // current household stands for it.
        if (kind != Kind::Waiver && rooms.contains(h.roomId))
            continue;
        // For a waiver the set is filled but not asked, so every current household of a room is
        // listed.
        rooms.insert(h.roomId);
        result.append(h);
    }
    return result;
}

QList<FeeItem> SignoffService::feeItems(qint64 householdId)
{
    // The inner join drops a charge whose code SETUPSFXM does not hold, since it would have no
    // name to show.
    QList<FeeItem> result;
    for (const platform::Row& r : db_.query(u"SELECT WYDJ.DH, SETUPSFXM.XM FROM WYDJ INNER JOIN SETUPSFXM"
                                            " ON WYDJ.DH = SETUPSFXM.DH WHERE WYDJ.Histroy = 0 AND WYDJ.ZH_ID = ?"
                                            " ORDER BY WYDJ.ID"_s,
                                            {householdId}))
        result.append({r.text(u"DH"_s), r.text(u"XM"_s)});
    return result;
}

std::optional<Standard> SignoffService::currentStandard(qint64 householdId, const QString& itemCode)
{
    // Should a household have several current rows for an item, the one with the lowest ID is
    // taken.
    const auto r = db_.first(u"SELECT BZ, JE FROM WYDJ WHERE Histroy = 0 AND ZH_ID = ? AND DH = ? ORDER BY ID"_s,
                             {householdId, itemCode});
    if (!r)
        return std::nullopt;
    return Standard{Money::fromValue(r->value(u"BZ"_s)), Money::fromValue(r->value(u"JE"_s))};
}

Money SignoffService::unpaidSum(qint64 householdId, const QString& itemCode, const QString& fromMonth,
                                const QString& toMonth)
{
    // Months are compared as text, which orders YYYYMM correctly, and both ends count. A range
    // that ends before it starts adds up to zero.
    Money sum;
    for (const Bill& b : unpaidBills(householdId, itemCode))
        if (b.month >= fromMonth && b.month <= toMonth)
            sum += b.amount;
    return sum;
}

QList<Bill> SignoffService::unpaidBills(qint64 householdId, const QString& itemCode)
{
    // A bill is unpaid while ZJ_SKRQ is empty. Several bills of one month stay separate entries,
    // next to each other and in the order of their keys.
    QList<Bill> result;
    for (const platform::Row& r : db_.query(u"SELECT ZJ_JE, ZJ_CNY FROM WYZJ WHERE ZH_ID = ? AND ZJ_LX = ?"
                                            " AND ZJ_SKRQ IS NULL ORDER BY ZJ_CNY, ZJ_ID"_s,
                                            {householdId, itemCode}))
        result.append({r.text(u"ZJ_CNY"_s), Money::fromValue(r.value(u"ZJ_JE"_s))});
    return result;
}

std::optional<Refusal> SignoffService::check(const SignoffDraft& d) const
{
    // The first rule broken gives the answer, so the order here is the order in which the user is
    // asked for things. Rename drafts end in this branch; the rules below it are those of a
    // waiver.
    if (d.kind == Kind::Rename) {
        if (platform::rt::trimBlanks(d.reason).isEmpty())
            return Refusal{u"事由不能为空"_s, Field::Reason};
        if (d.estateEntry.isEmpty())
            return Refusal{u"请选择管理处！"_s};
        if (d.rename.oldName.isEmpty())
            return Refusal{u"请选择业户！"_s};
        if (platform::rt::trimBlanks(d.rename.newName).isEmpty())
            return Refusal{u"请输入新业户姓名！"_s, Field::NewName};
        return std::nullopt;
    }
    const WaiverDetail& w = d.waiver;
    if (d.reason.isEmpty())
        return Refusal{u"事由不能为空"_s, Field::Reason};
    // The name alone is not enough: load takes it from the title, so it can be there without a
    // household key.
    if (w.householdName.isEmpty() || w.householdId == 0)
        return Refusal{u"请选择业户信息"_s};
    if (w.itemEntry.isEmpty())
        return Refusal{u"请选择需要减免的收费项目"_s, Field::Item};
    if (w.longTerm) {
        // An amount not entered differs from an amount of zero, which is a valid new charge.
        if (!w.newAmount)
            return Refusal{u"请输入减免后的金额"_s, Field::NewAmount};
        // The box takes digits and one point: a pasted minus sign is no
        // amount of it.
        if (*w.newAmount < Money())
            return Refusal{shell::digitsAndPointText, Field::NewAmount};
        // The new amount is judged on its final value, as the entry does;
        // one that leaves the charge as it is gives no waiver type: there is
        // nothing to sign off.
        const WaiverTypeCheck type = waiverTypeFor(w.standard.value_or(Money()), w.charged.value_or(Money()),
                                                   *w.newAmount);
        if (type.refused == WaiverRefusal::EqualToCharged)
            return Refusal{u"该业户不进行减免,不必签报"_s};
        if (!type.refusal.isEmpty())
            return Refusal{type.refusal, Field::NewAmount};
        // Only a long-term waiver must name its nature; a one-off waiver saves without one.
        if (d.nature.isEmpty())
            return Refusal{u"请选择签报性质!"_s};
        return std::nullopt;
    }
    if (w.fromMonth > w.toMonth)
        return Refusal{u"一次性减免的起始年月必须小于等于截止年月"_s, Field::FromMonth};
    // The amount due is shown as "0.00" when it is nothing (the box only
    // ever shows an amount in that form).
    if (!(w.due.value_or(Money()) > w.paid.value_or(Money())) || (w.due && w.due->isZero()))
        return Refusal{u"不能进行减免"_s};
    // The test above counts a missing payment as zero, so with 100 due and nothing entered it
    // passes and the missing amount is asked for here.
    if (!w.paid)
        return Refusal{u"请输入实收金额"_s, Field::Paid};
    // The box takes digits and one point: a pasted minus sign is no amount
    // of it.
    if (*w.paid < Money())
        return Refusal{shell::digitsAndPointText, Field::Paid};
    return std::nullopt;
}

SavedSignoff SignoffService::save(const SignoffDraft& d)
{
    // The rules are applied again whatever the window checked, and before anything is written.
    if (const auto refusal = check(d))
        throw platform::RuleError(refusal->message);
    // The contents match d.attachments by index. Reading them ahead of the transaction keeps its
    // locks from waiting on the disk.
    const QList<QByteArray> contents = readNewAttachments(d.attachments);

    // Header, detail and attachments belong to one transaction, and the commit at the end is
    // reached only if none of the steps threw.
    platform::Transaction tx(db_);
    SavedSignoff saved;
    const QString type = typeName(d.kind);
    // The empty variant is stored as NULL for a kind without a type detail.
    const QVariant typeDetail = d.kind == Kind::Waiver ? QVariant(d.waiver.longTerm ? longTermText : oneOffText)
                                                       : QVariant();
    // A waiver without a nature stores an empty one, a rename none.
    const QVariant nature = d.kind == Kind::Waiver ? QVariant(d.nature.isNull() ? u""_s : d.nature) : QVariant();
    const QDate today = clock_.today();
    // An empty number marks a sign-off not stored yet; the number is drawn inside the transaction,
    // so its lock holds until the row is in.
    if (d.number.isEmpty()) {
        const SignoffNumber n = NewSignoffNumber(d.kind);
        saved.number = n.number;
        saved.created = true;
        saved.id = db_.insert(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 类型详细, 部门编号, 管理处,"
                              " 签报事由, 用户代号, 拟稿人, 拟稿日期, 签报性质) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                              {n.number, n.serial, d.title, type, typeDetail, user_.CurrentDeptCategoryCode,
                               signoffEntryCode(d.estateEntry), d.reason, user_.CurrentUserCode, d.drafter, today,
                               nature},
                              u"ID"_s);
    } else {
        // Only the drafter's own unsubmitted sign-off is saved again, while
        // its header still holds what the sheet read; its estate, household
        // and fee item stay as first stored.
        saved.number = d.number;
        if (!d.read)
            refuseResave(d.kind, d.number);   // what the sheet read is not known
        // Each header column is added as a further condition that it still holds the value read.
        // The bound values must follow the same sequence as the marks: the new values, the fixed
        // conditions, then these.
        platform::AsRead asRead(db_.dialect());
        for (qsizetype i = 0; i < signoffHeaderColumns().size(); ++i)
            asRead(signoffHeaderColumns()[i], d.read->header.value(i));
        // The number of rows changed is the test. No row means that the sign-off is no longer open
        // or that a value differs, and refuseResave finds out which.
        if (db_.exec(u"UPDATE 签报情况表 SET 签报标题 = ?, 类型详细 = ?, 部门编号 = ?, 签报事由 = ?, 拟稿人 = ?,"
                     " 拟稿日期 = ?, 签报性质 = ? WHERE 文号字 = ? AND 用户代号 = ? AND 签报类型 = ?"
                     " AND 作废 = 0 AND 结束 = 0 AND 提交日期 IS NULL"_s
                         + asRead.sql(),
                     QVariantList{d.title, typeDetail, user_.CurrentDeptCategoryCode, d.reason, d.drafter, today,
                                  nature, d.number, user_.CurrentUserCode, type}
                         + asRead.values())
            != 1)
            refuseResave(d.kind, d.number);
        saved.id = db_.scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = ?"_s, {d.number}).toLongLong();
    }
    // The created flag decides in writeDetail between a plain insert and the comparison with what
    // the sheet read.
    if (d.kind == Kind::Waiver)
        saveWaiverDetail(d, saved.created, saved.number, saved);
    else
        saveRenameDetail(d, saved.created, saved.number);
    saveAttachments(saved.number, d.attachments, d.listedAttachments, contents, saved);
    // Read back inside the transaction, so the next save compares with the values as the database
    // holds them, not as they were sent.
    saved.read = readAsStored(d.kind, saved.number);
    tx.commit();
    return saved;
}

void SignoffService::refuseResave(Kind kind, const QString& number)
{
    // These are the fixed conditions of the UPDATE in save. If they still hold, it was a compared
    // value that had changed; if not, the sign-off was submitted, voided or finished. The function
    // never returns normally, and save relies on that before it uses d.read.
    const bool open = db_.scalar(u"SELECT COUNT(*) FROM 签报情况表 WHERE 文号字 = ? AND 用户代号 = ? AND 签报类型 = ?"
                                 " AND 作废 = 0 AND 结束 = 0 AND 提交日期 IS NULL"_s,
                                 {number, user_.CurrentUserCode, typeName(kind)})
                          .toLongLong()
                      > 0;
    if (open)
        platform::throwChangedByAnotherStation();
    throw platform::RuleError(texts::notOpenForSaving);
}

SignoffRead SignoffService::readAsStored(Kind kind, const QString& number)
{
    // A number that is not found leaves the header empty; asking such a list for a value by index
    // gives a null variant.
    SignoffRead read;
    if (const auto h = db_.first(u"SELECT "_s + signoffHeaderColumns().join(u", "_s)
                                     + u" FROM 签报情况表 WHERE 文号字 = ? AND 签报类型 = ?"_s,
                                 {number, typeName(kind)}))
        for (const QString& c : signoffHeaderColumns())
            read.header << h->value(c);
    const QString table = kind == Kind::Waiver ? u"签报减免信息"_s : u"签报更名信息"_s;
    // The lowest ID is taken, as load does, so the values kept for comparing belong to the detail
    // row shown.
    if (const auto d = db_.first(u"SELECT ID, "_s + signoffDetailColumns(kind).join(u", "_s) + u" FROM "_s + table
                                     + u" WHERE 文号 = ? ORDER BY ID"_s,
                                 {number})) {
        // This key later tells writeDetail which row to update.
        read.detailId = d->integer(u"ID"_s);
        for (const QString& c : signoffDetailColumns(kind))
            read.detail << d->value(c);
    }
    return read;
}

void SignoffService::writeDetail(const SignoffDraft& d, bool created, const QString& number,
                                 const QStringList& columns, const QVariantList& values,
                                 const QStringList& newColumns, const QVariantList& newValues)
{
    // Each kind but the waiver goes to the rename table.
    const QString table = d.kind == Kind::Waiver ? u"签报减免信息"_s : u"签报更名信息"_s;
    // An update writes only columns, never newColumns. That is how the household and fee item of a
    // stored waiver, or the room and old name of a rename, stay as first saved.
    if (!created && d.read && d.read->detailId != 0) {
        // The detail row the sheet showed, while it still holds what was read.
        platform::AsRead asRead(db_.dialect());
        for (qsizetype i = 0; i < signoffDetailColumns(d.kind).size(); ++i)
            asRead(signoffDetailColumns(d.kind)[i], d.read->detail.value(i));
        QStringList set;
        // The assignments follow the order of columns, so values must be given in that same order.
        for (const QString& c : columns)
            set << c + u" = ?"_s;
        // The statement matches one row by its key, and only while its values are as read; the
        // count of changed rows goes to requireAsRead.
        platform::requireAsRead(db_.exec(u"UPDATE "_s + table + u" SET "_s + set.join(u", "_s)
                                             + u" WHERE ID = ? AND 文号 = ?"_s + asRead.sql(),
                                         values + QVariantList{d.read->detailId, number} + asRead.values()));
        return;
    }
    // The sheet read no detail: one another station stored meanwhile stays.
    if (!created && db_.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE 文号 = ?"_s, {number}).toLongLong() > 0)
        platform::throwChangedByAnotherStation();
    // The number is bound last, after all listed columns, which accounts for the extra mark: a
    // long-term waiver has 5 + 3 columns and 9 marks.
    const QStringList all = columns + newColumns;
    db_.exec(u"INSERT INTO "_s + table + u" ("_s + all.join(u", "_s) + u", 文号) VALUES ("_s
                 + platform::boundMarks(all.size() + 1) + u')',
             values + newValues + QVariantList{number});
}

void SignoffService::saveWaiverDetail(const SignoffDraft& d, bool created, const QString& number, SavedSignoff& saved)
{
    const WaiverDetail& w = d.waiver;
    // Handed over as the columns for a new row, so a later save does not touch them.
    const QStringList household{u"ZH_ID"_s, u"项目代号"_s, u"项目名称"_s};
    const QVariantList householdValues{w.householdId, signoffEntryCode(w.itemEntry), signoffEntryName(w.itemEntry)};
    if (w.longTerm) {
        // check has refused each draft without a waiver type before this point, so the type is
        // filled here.
        saved.waiverType = waiverTypeFor(w.standard.value_or(Money()), w.charged.value_or(Money()),
                                         w.newAmount.value_or(Money()))
                               .type;
        // OLD应收金额 takes the charge before the waiver and 应收金额 the charge after it. The values
        // stand in the order of the column names below.
        const QVariantList amounts{w.waiverDate, platform::amountValueOrNull(w.standard), platform::amountValueOrNull(w.charged),
                                   platform::amountValueOrNull(w.newAmount), saved.waiverType};
        writeDetail(d, created, number, {u"减免日期"_s, u"标准金额"_s, u"OLD应收金额"_s, u"应收金额"_s, u"减免方式"_s},
                    amounts, household, householdValues);
        return;
    }
    // The waived amount follows both the amount due and the amount paid.
    const Money waived = w.due.value_or(Money()) - w.paid.value_or(Money());
    // With 500 due and 350 paid, 150 is waived. check lets only a due amount above the paid one
    // through, so the result is positive.
    saved.waivedText = waived.toText();
    // Months are stored as their first day, the end month too: March to May 2025 becomes
    // 2025-03-01 and 2025-05-01. Here OLD应收金额 takes the amount due and 应收金额 the amount paid, and
    // load must read them back by the same rule.
    const QVariantList amounts{w.waiverDate,
                               QDate(w.fromMonth.year(), w.fromMonth.month(), 1),
                               QDate(w.toMonth.year(), w.toMonth.month(), 1),
                               platform::amountValueOrNull(w.due),
                               platform::amountValueOrNull(w.paid),
                               platform::storableAmount(waived).toValue()};
    writeDetail(d, created, number,
                {u"减免日期"_s, u"减免开始日期"_s, u"减免结束日期"_s, u"OLD应收金额"_s, u"应收金额"_s, u"减免金额"_s},
                amounts, household, householdValues);
}

void SignoffService::saveRenameDetail(const SignoffDraft& d, bool created, const QString& number)
{
    const RenameDetail& r = d.rename;
    // updatedate and CzyDH are written at each save but are not among the compared columns, so
    // they cannot cause a refusal. The room and the old name go in with the first row only.
    writeDetail(d, created, number, {u"更改日期"_s, u"现业户姓名"_s, u"updatedate"_s, u"CzyDH"_s},
                {r.changeDate, r.newName, clock_.today(), user_.CurrentUserCode}, {u"S_ID"_s, u"原业户姓名"_s},
                {r.roomId, r.oldName});
}

void SignoffService::saveAttachments(const QString& number, const QList<AttachmentEntry>& entries,
                                     const QList<qint64>& listed, const QList<QByteArray>& contents,
                                     SavedSignoff& saved)
{
    // Listed entries the list no longer holds go; an entry another window
    // added meanwhile, which this list never held, refuses the save.
    QList<qint64> kept;
    for (const AttachmentEntry& e : entries)
        if (e.storedId != 0)
            kept.append(e.storedId);
    // The number comes first because it fills the first mark; the keys follow it.
    QVariantList removed{number};
    for (qint64 id : listed)
        if (!kept.contains(id))
            removed.append(id);
    // A size of 1 means that only the number is in the list. The delete is then skipped, as an
    // empty IN () is not valid SQL.
    if (removed.size() > 1)
        platform::requireAsRead(db_.exec(u"DELETE FROM 签报附件情况表 WHERE 签报文号 = ? AND ID IN ("_s
                                             + platform::boundMarks(int(removed.size()) - 1) + u')',
                                         removed),
                                int(removed.size()) - 1);
    QVariantList unlisted{number};
    for (qint64 id : listed)
        unlisted.append(id);
    // This delete serves as a test and should find nothing. With 5 and 7 listed and 5, 7 and 9
    // stored it would hit 9, and the throw leaves the transaction uncommitted. With nothing
    // listed, any stored attachment counts as a foreign one.
    if (db_.exec(u"DELETE FROM 签报附件情况表 WHERE 签报文号 = ?"_s
                     + (listed.isEmpty() ? QString()
                                         : u" AND ID NOT IN ("_s + platform::boundMarks(int(listed.size())) + u')'),
                 unlisted)
        != 0)
        platform::throwChangedByAnotherStation();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A copy is changed, so the caller's draft keeps its entry as it was if a later step
        // throws.
        AttachmentEntry e = entries[i];
        if (e.storedId == 0) {
            // Only the file's name is stored, without its folder.
            e.name = signoffFileName(e.path);
            e.storedId = db_.insert(u"INSERT INTO 签报附件情况表 (签报文号, 文件名, 内容) VALUES (?, ?, ?)"_s,
                                    {number, e.name, contents[i]}, u"ID"_s);
            // With the path cleared and the key set, the returned entry looks like one read by
            // attachments.
            e.path.clear();
        } else if (!listed.contains(e.storedId)
                   || db_.scalar(u"SELECT COUNT(*) FROM 签报附件情况表"_s + db_.dialect().lockForUpdate()
                                     + u" WHERE ID = ? AND 签报文号 = ?"_s,
                                 {e.storedId, number})
                              .toLongLong()
                          != 1) {
            // A kept entry must have been listed by the sheet and still belong to this sign-off.
            // The row is read under a lock, so that it cannot vanish before the commit.
            throw platform::RuleError(texts::attachmentGone);
        }
        // The result keeps the order of the entries given, which addAttachmentFiles counts on.
        saved.attachments.append(e);
    }
}

QList<QByteArray> SignoffService::readNewAttachments(const QList<AttachmentEntry>& entries)
{
    // Files are read before anything is written: one that cannot be read
    // stops the save with nothing stored.
    QList<QByteArray> contents;
    for (const AttachmentEntry& e : entries) {
        if (e.storedId != 0) {
            // An empty placeholder keeps the contents in step with the entries, since
            // saveAttachments takes both by the same index.
            contents.append(QByteArray());
            continue;
        }
        QFile file(e.path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::RuleError(texts::unreadableFile(e.path));
        // The whole file is held in memory until it is stored.
        contents.append(file.readAll());
    }
    return contents;
}

std::optional<SignoffSheet> SignoffService::load(Kind kind, qint64 id)
{
    // The user and the kind are conditions too, so a key of another user's sign-off or of another
    // kind finds nothing.
    const auto r = db_.first(u"SELECT ID, 文号字, 签报标题, 类型详细, 管理处, 签报事由, 拟稿日期, 作废, 结束, 提交日期,"
                             " 审批日期, 同意修改, 签报性质 FROM 签报情况表 WHERE ID = ? AND 用户代号 = ? AND 签报类型 = ?"_s,
                             {id, user_.CurrentUserCode, typeName(kind)});
    if (!r)
        return std::nullopt;
    SignoffSheet s;
    s.id = id;
    s.kind = kind;
    s.number = r->text(u"文号字"_s);
    s.title = r->text(u"签报标题"_s);
    s.reason = r->text(u"签报事由"_s);
    s.typeDetail = r->text(u"类型详细"_s);
    s.nature = r->text(u"签报性质"_s);
    s.estate = r->text(u"管理处"_s);
    s.drafted = r->date(u"拟稿日期"_s);
    s.state = stateOf(r->flag(u"作废"_s), r->flag(u"结束"_s), !r->isNull(u"提交日期"_s), !r->isNull(u"审批日期"_s),
                      r->value(u"同意修改"_s));
    if (kind == Kind::Waiver) {
        // Any text other than the one-off one, an empty one included, counts as long-term.
        s.waiver.longTerm = s.typeDetail != oneOffText;
        if (const auto w = db_.first(u"SELECT ZH_ID, 项目代号, 项目名称, 标准金额, OLD应收金额, 应收金额, 减免方式,"
                                     " 减免开始日期, 减免结束日期, 减免金额, 减免日期 FROM 签报减免信息 WHERE 文号 = ?"
                                     " ORDER BY ID"_s,
                                     {s.number})) {
            s.hasDetail = true;
            WaiverDetail& d = s.waiver;
            d.householdId = w->integer(u"ZH_ID"_s);
            // Code and name are joined with one blank again, the form that signoffEntryCode and
            // signoffEntryName take apart.
            d.itemEntry = w->text(u"项目代号"_s) + u' ' + w->text(u"项目名称"_s);
            d.waiverDate = w->date(u"减免日期"_s);
            // A NULL stays a missing amount and does not become zero; check and the saving tell
            // the two apart.
            const auto amount = [&](const QString& column) {
                return w->isNull(column) ? std::optional<Money>() : Money::fromValue(w->value(column));
            };
            d.standard = amount(u"标准金额"_s);
            d.fromMonth = w->date(u"减免开始日期"_s);
            d.toMonth = w->date(u"减免结束日期"_s);
            const auto waived = amount(u"减免金额"_s);
            s.waivedText = waived ? waived->toText() : QString();
            s.waiverType = w->text(u"减免方式"_s);
            // The same two columns mean different things by type: the charge before and after for
            // a long-term waiver, the amounts due and paid for a one-off one.
            if (d.longTerm) {
                d.charged = amount(u"OLD应收金额"_s);
                d.newAmount = amount(u"应收金额"_s);
            } else {
                d.due = amount(u"OLD应收金额"_s);
                d.paid = amount(u"应收金额"_s);
            }
        }
        // The household's name as the title shows it: after the first "["
        // without the closing bracket.
        const qsizetype open = s.title.indexOf(u'[');
        // "T[A[1]]" gives "A[1]": the cut is at the first opening bracket, and one closing bracket
        // goes. A title without a bracket is taken whole.
        const QString tail = open < 0 ? s.title : s.title.mid(open + 1);
        s.waiver.householdName = tail.endsWith(u']') ? tail.chopped(1) : tail;
    } else if (const auto n = db_.first(u"SELECT S_ID, 原业户姓名, 现业户姓名, 更改日期 FROM 签报更名信息 WHERE 文号 = ?"
                                        " ORDER BY ID"_s,
                                        {s.number})) {
        s.hasDetail = true;
        s.rename = {n->integer(u"S_ID"_s), n->text(u"原业户姓名"_s), n->text(u"现业户姓名"_s), n->date(u"更改日期"_s)};
    }
    s.attachments = attachments(s.number);
    // Kept with the sheet so that a later save can tell whether the record has changed since it
    // was shown.
    s.read = readAsStored(kind, s.number);
    return s;
}

QList<AttachmentEntry> SignoffService::attachments(const QString& number)
{
    // Only keys and names are fetched; attachment reads the contents of a single file when it is
    // asked for. The path stays empty for a stored entry.
    QList<AttachmentEntry> result;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 文件名 FROM 签报附件情况表 WHERE 签报文号 = ? ORDER BY ID"_s, {number}))
        result.append({r.integer(u"ID"_s), QString(), r.text(u"文件名"_s)});
    return result;
}

QList<AttachmentEntry> SignoffService::addAttachmentFiles(const QString& number, const QStringList& paths)
{
    // The stored entries come first and the new files after them, so the new ones can be cut off
    // the end of the result.
    QList<AttachmentEntry> entries = attachments(number);
    const qsizetype kept = entries.size();
    // Every stored entry is passed as listed and as kept, so the save removes none. One stored by
    // another station after this reading makes it refuse.
    QList<qint64> listed;
    for (const AttachmentEntry& e : entries)
        listed.append(e.storedId);
    for (const QString& path : paths)
        entries.append({0, path, {}});
    const QList<QByteArray> contents = readNewAttachments(entries);
    platform::Transaction tx(db_);
    SavedSignoff saved;
    saveAttachments(number, entries, listed, contents, saved);
    tx.commit();
    // With 2 entries stored and 3 files added, the result holds 5 and the last 3 are returned, now
    // with their keys.
    return saved.attachments.mid(kept);
}

StoredAttachment SignoffService::attachment(const QString& number, qint64 attachmentId)
{
    // The number must match as well as the key, so an attachment is reached only through its own
    // sign-off.
    const auto r = db_.first(u"SELECT 文件名, 内容 FROM 签报附件情况表 WHERE ID = ? AND 签报文号 = ?"_s,
                             {attachmentId, number});
    if (!r)
        throw platform::RuleError(texts::attachmentGone);
    return {r->text(u"文件名"_s), r->bytes(u"内容"_s)};
}

void SignoffService::submit(Kind kind, const QString& number)
{
    // The submission date and the first step are stored together; one without the other would
    // leave a submitted sign-off that no step carries.
    platform::Transaction tx(db_);
    const QDate today = clock_.today();
    // The first step of the routes valid today, as approval reads them.
    const auto step = db_.first(
        u"SELECT "_s + db_.dialect().top(1)
            + u"签报流程设置.部门编号, 签报流程设置.岗位编号, 签报流程设置.顺序 FROM 签报流程设置 INNER JOIN 签报流程"
              " ON 签报流程.流程代号 = 签报流程设置.流程代号 WHERE 签报流程.签报类型名称 = ? AND 签报流程.部门类别 = ?"
              " AND "_s
            + validRoutes() + u" ORDER BY 签报流程设置.顺序"_s + db_.dialect().limit(1),
        QVariantList{typeName(kind), user_.CurrentDeptCategoryCode} + validRouteValues());
    // Tested before the update, so without a route the sign-off remains unsubmitted.
    if (!step)
        throw platform::RuleError(texts::noRoute(kind));
    // The condition that 提交日期 is still empty makes a second submission change no row, so the first
    // step is not inserted twice.
    if (db_.exec(u"UPDATE 签报情况表 SET 提交日期 = ? WHERE 文号字 = ? AND 用户代号 = ? AND 签报类型 = ?"
                 " AND 提交日期 IS NULL AND 作废 = 0 AND 结束 = 0"_s,
                 {today, number, user_.CurrentUserCode, typeName(kind)})
        != 1)
        throw platform::RuleError(texts::notOpenForSubmitting);
    // The step's place in the route is stored twice, as 顺序 and as 流程序.
    const QVariant order = step->value(u"顺序"_s);
    db_.exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序) VALUES (?, ?, ?, ?, ?)"_s,
             {number, step->text(u"部门编号"_s), step->text(u"岗位编号"_s), order, order});
    tx.commit();
}

void SignoffService::voidSignoff(Kind kind, qint64 id)
{
    // Test and change are one statement, so no other station can step in between. A sign-off can
    // be voided before it is submitted or after it was approved, but not while in approval, when
    // refused or when finished.
    if (db_.exec(u"UPDATE 签报情况表 SET 作废 = 1 WHERE ID = ? AND 用户代号 = ? AND 签报类型 = ? AND 作废 = 0"
                 " AND 结束 = 0 AND (提交日期 IS NULL OR (审批日期 IS NOT NULL AND 同意修改 = 1))"_s,
                 {id, user_.CurrentUserCode, typeName(kind)})
        != 1)
        throw platform::RuleError(texts::notOpenForVoiding);
}

// The condition becomes part of the SQL text, so values belong in marks and in the value list. The
// outer join to 员工档案 keeps a step whose post has no known holder; its 姓名 is then NULL.
platform::Rows SignoffService::stepsWithPosts(const QString& condition, const QVariantList& values)
{
    // Only steps whose post and department the organisation tables still know.
    return db_.query(u"SELECT 签报流转情况表.ID, 签报流转情况表.部门编号, 签报流转情况表.岗位编号, 签报流转情况表.审批人,"
                     " 签报流转情况表.意见, 签报流转情况表.日期, 签报流转情况表.同意, 职能部门new.职能部门名称,"
                     " 岗位信息new.岗位名称, 员工档案.姓名"
                     " FROM 岗位信息new INNER JOIN 签报流转情况表 ON 岗位信息new.岗位代号 = 签报流转情况表.岗位编号"
                     " INNER JOIN 职能部门new ON 签报流转情况表.部门编号 = 职能部门new.职能部门编号"
                     " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                     " WHERE "_s
                         + condition + u" ORDER BY 签报流转情况表.顺序, 签报流转情况表.ID"_s,
                     values);
}

QString SignoffService::stepPerson(const platform::Row& r)
{
    // The recorded approver goes first. Without one, the person now holding the post stands for
    // the step, so this name changes when the post changes hands.
    return r.isNull(u"审批人"_s) ? r.text(u"姓名"_s) : r.text(u"审批人"_s);
}

QList<ProgressStep> SignoffService::progress(const QString& number)
{
    QList<ProgressStep> result;
    // The steps arrive ordered by 顺序 and then by key, and showSteps numbers them as they come.
    for (const platform::Row& r : stepsWithPosts(u"签报流转情况表.签报文号 = ?"_s, {number})) {
        ProgressStep s;
        s.department = r.text(u"职能部门名称"_s);
        s.post = r.text(u"岗位名称"_s);
        s.person = stepPerson(r);
        s.opinion = r.text(u"意见"_s);
        // showSteps takes a valid date here as the sign that the step was answered, and only then
        // shows the agreed flag.
        s.answeredAt = r.dateTime(u"日期"_s);
        s.agreed = r.flag(u"同意"_s);
        result.append(s);
    }
    return result;
}

} // namespace signoff
