/*
 * Computes, lists, saves and reloads sign-offs that change a fee standard for a set of households.
 * The lookups supply fee items, house natures and the households of chosen rooms, and
 * newStandardText works out an amount from floor area and unit price. Saving checks the draft,
 * writes the header, replaces the lines and stores the attachments, with one commit at the end.
 * Loading returns texts for display together with the raw header and line values. A later save
 * puts those raw values in its conditions, so a row changed in the meantime stops matching and the
 * save is refused.
 */
#include "signoff/SignoffService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"
#include "signoff/FeeDataService.h"

#include <limits>

using namespace Qt::StringLiterals;
using platform::Money;

namespace signoff {

namespace {
// The header columns a fee-standard sheet saves again.
const QStringList feeHeaderColumns{u"签报事由"_s, u"调整日期"_s, u"调整金额"_s, u"精度"_s};
} // namespace

namespace {

// A grid cell for a text column: an empty cell is stored as Null.
QVariant feeLineCell(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

// The order here is a contract: saveFeeStandard builds its insert values in this order, and listed
// lines hold their stored values by the same index. A column added or moved here needs the same
// change in that value list, or values land in the wrong columns.
const QStringList& feeLineColumns()
{
    static const QStringList columns{u"S_ID"_s,    u"ZH_ID"_s,  u"费用项目代号"_s, u"费用项目名称"_s, u"说明"_s,
                                     u"原标准"_s,  u"原实收"_s, u"标准金额"_s,     u"实收金额"_s,     u"调整日期"_s,
                                     u"备注"_s,    u"地址"_s,   u"业户"_s};
    return columns;
}

// Multiplies in whole units and rounds half away from zero at the chosen precision, without
// floating point. For example, area 85.5 is 855000 units and price 1.25 is 12500, giving
// 10687500000. With two decimals the step is 1000000, so kept is 10688 and the text is "106.88"; 角
// gives "106.9" and 元 gives "107".
QString newStandardText(const Money& floorArea, const Money& unitPrice, const QString& precision)
{
    // A precision other than 元 or 角, an empty one included, falls to two decimals.
    const int decimals = precision == u"元"_s ? 0 : precision == u"角"_s ? 1 : 2;
    // Both factors have four decimals, so the product is exact in 10^-8;
    // one too large for that (beyond some 10^10 元) is an invalid value.
    const qint64 area = floorArea.units() < 0 ? -floorArea.units() : floorArea.units();
    const qint64 price = unitPrice.units() < 0 ? -unitPrice.units() : unitPrice.units();
    // The bound covers the rounding below as well as the product: twice the magnitude plus a step
    // of at most 100000000 must still fit in 64 bits. Testing area against zero first avoids
    // dividing by zero.
    if (area != 0 && price > (std::numeric_limits<qint64>::max() / 2 - 100000000) / area)
        platform::throwInvalidValue();
    const qint64 magnitude = area * price;
    const bool negative = magnitude != 0 && ((floorArea.units() < 0) != (unitPrice.units() < 0));
    qint64 step = 100000000;
    for (int i = 0; i < decimals; ++i)
        step /= 10;
    // Adding half a step before the division rounds a half upwards; doubling both sides keeps that
    // in whole numbers. The sign was taken off earlier, so negative amounts round by the same
    // rule.
    const qint64 kept = (2 * magnitude + step) / (2 * step);
    QString digits = QString::number(kept);
    if (decimals > 0) {
        // Padding guarantees a digit before the point: with two decimals, a kept value of 5
        // becomes "005" and then "0.05".
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, u'.');
    }
    // The sign is dropped when rounding leaves zero, so -0.004 at two decimals reads "0.00" and
    // not "-0.00".
    return (negative && kept != 0 ? u"-"_s : QString()) + digits;
}

QList<FeeItem> SignoffService::dailyFeeItems()
{
    QList<FeeItem> result;
    for (const platform::Row& r :
         db_.query(u"SELECT DH, XM FROM SETUPSFXM WHERE 收费类别 = ? ORDER BY DH"_s, {u"日常收费"_s}))
        result.append({r.text(u"DH"_s), r.text(u"XM"_s)});
    return result;
}

QList<FeeItem> SignoffService::houseNatures()
{
    QList<FeeItem> result;
    for (const platform::Row& r : db_.query(u"SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_DH"_s))
        result.append({r.text(u"FWXZ_DH"_s), r.text(u"FWXZ_XZ"_s)});
    return result;
}

// Finds the households of the given rooms and joins the adjustment with the highest TZ_ID for the
// fee item. The outer join keeps a room that has no such adjustment, and hasStandard is then
// false. A room with several matching households yields a row for each.
QList<AdjustmentHousehold> SignoffService::adjustmentHouseholds(const QList<qint64>& roomIds, const QString& itemCode,
                                                                const QString& natureCode)
{
    // An empty list would produce "IN ()", which is not valid SQL.
    if (roomIds.isEmpty())
        return {};
    // Values are bound by position: the item code twice, for the join and its subquery, then the
    // room IDs, then the household status and the house nature. This must follow the order of the
    // marks in the statement.
    QVariantList values{itemCode, itemCode};
    for (qint64 id : roomIds)
        values.append(id);
    values << u"新进户"_s << natureCode;
    // Sorting by length before text puts number-like parts in numeric order, so room "2" comes
    // before "10".
    const auto rows = db_.query(
        u"SELECT 楼表.地址1, 楼表.字1, 楼表.地址2, 楼表.字2, 楼表.地址3, 楼表.字3, 楼表.地址4, 楼表.字4,"
        " 室表.S_ID, 室表.室, 室表.字, 室表.建筑面积, 业主表.姓名, 业主表.ZH_ID, 调整.TZ_ID, 调整.TZ_je, 调整.TZ_sszj"
        " FROM 室表 INNER JOIN 楼表 ON 楼表.L_ID = 室表.L_ID INNER JOIN 业主表 ON 业主表.S_ID = 室表.S_ID"
        " LEFT OUTER JOIN WYZJ_TZ 调整 ON 调整.S_ID = 室表.S_ID AND 调整.TZ_LX = ? AND 调整.TZ_ID ="
        " (SELECT MAX(最近.TZ_ID) FROM WYZJ_TZ 最近 WHERE 最近.S_ID = 室表.S_ID AND 最近.TZ_LX = ?)"
        " WHERE 室表.S_ID IN ("_s
            + platform::boundMarks(roomIds.size())
            + u") AND 业主表.说明 = ? AND 室表.房屋性质 = ?"
              " ORDER BY LEN(地址1), 地址1, LEN(地址2), 地址2, LEN(地址3), 地址3, LEN(地址4), 地址4, LEN(室), 室,"
              " 室表.S_ID, 业主表.ZH_ID"_s,
        values);
    QList<AdjustmentHousehold> result;
    for (const platform::Row& r : rows) {
        AdjustmentHousehold h;
        for (int part = 1; part <= 4; ++part)
            h.address += r.text(u"地址%1"_s.arg(part)) + r.text(u"字%1"_s.arg(part));
        if (!r.isNull(u"室"_s))
            h.address += r.text(u"室"_s) + r.text(u"字"_s);
        h.name = r.text(u"姓名"_s);
        h.householdId = r.value(u"ZH_ID"_s);
        h.roomId = r.value(u"S_ID"_s);
        h.hasStandard = !r.isNull(u"TZ_ID"_s);
        h.standard = Money::fromValue(r.value(u"TZ_je"_s));
        h.charged = Money::fromValue(r.value(u"TZ_sszj"_s));
        h.floorArea = Money::fromValue(r.value(u"建筑面积"_s));
        result.append(h);
    }
    return result;
}

namespace {
constexpr qsizetype signoffEntryLength = 20;   // 签报情况表.收费项目, 房屋性质
} // namespace

// Returns the first refusal found, or nothing when the draft may be saved. saveFeeStandard runs it
// again itself, so its rules hold even if the caller has not asked first. An entry of exactly 20
// characters passes and one of 21 is refused.
std::optional<Refusal> SignoffService::checkFeeStandard(const FeeStandardDraft& d) const
{
    if (d.reason.isEmpty())
        return Refusal{u"事由不能为空"_s, Field::Reason};
    if (d.lines.isEmpty())
        return Refusal{u"未有调整的业户"_s, Field::Households};
    // The sign-off row holds the fee item and the house nature as "code
    // name" in 20 characters; a longer one is refused rather than cut.
    if (d.itemEntry.size() > signoffEntryLength)
        return Refusal{u"收费项目“%1”超过%2个字符，不能保存"_s.arg(d.itemEntry).arg(signoffEntryLength)};
    if (d.natureEntry.size() > signoffEntryLength)
        return Refusal{u"房屋性质“%1”超过%2个字符，不能保存"_s.arg(d.natureEntry).arg(signoffEntryLength)};
    return std::nullopt;
}

// Reads the raw values in the order of feeHeaderColumns. The result is empty when the number has
// no row, and saveFeeStandard treats a list of the wrong length as a header that was never read.
QVariantList SignoffService::feeHeaderOf(const QString& number)
{
    QVariantList values;
    if (const auto r = db_.first(u"SELECT "_s + feeHeaderColumns.join(u", "_s) + u" FROM 签报情况表 WHERE 文号字 = ?"_s,
                                 {number}))
        for (const QString& c : feeHeaderColumns)
            values << r->value(c);
    return values;
}

// An empty number creates a sign-off; otherwise the user's existing one is updated. The steps
// after the branch serve both cases, and any exception on the way leaves before the commit.
SavedSignoff SignoffService::saveFeeStandard(const FeeStandardDraft& d)
{
    if (const auto refusal = checkFeeStandard(d))
        throw platform::RuleError(refusal->message);
    // The attachment contents are fetched before the transaction opens, so a failure here comes
    // before this save has written anything.
    const QList<QByteArray> contents = readNewAttachments(d.attachments);
    platform::Transaction tx(db_);
    SavedSignoff saved;
    const QString type = typeName(Kind::FeeStandard);
    const QVariant amount = d.amount.toValue();
    if (d.number.isEmpty()) {
        const SignoffNumber n = NewSignoffNumber(Kind::FeeStandard);
        saved.number = n.number;
        saved.created = true;
        saved.id = db_.insert(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报类型, 类型详细, 签报标题, 管理处, 签报事由, 拟稿人,"
                              " 拟稿日期, 用户代号, 调整日期, 房屋性质, 调整金额, 计算方式, 收费项目, 精度)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                              {n.number, n.serial, type, d.typeDetail, d.typeDetail, signoffEntryCode(d.estateEntry),
                               d.reason, d.drafter, clock_.today(), user_.CurrentUserCode, d.adjustDate,
                               d.natureEntry, amount, d.method, d.itemEntry, d.precision},
                              u"ID"_s);
    } else {
        // The user's own unsubmitted sign-off keeps its number, estate,
        // fee item, house nature and options; what can still change is kept.
        saved.number = d.number;
        // Written over the header as the sheet read it: one another station
        // saved since refuses the save.
        // (What the sheet read is not known: nothing is written over.)
        const bool read = d.listedHeader.size() == feeHeaderColumns.size();
        platform::AsRead asRead(db_.dialect());
        // The read flag also guards the indexing, since listedHeader may be shorter than the
        // column list.
        for (qsizetype i = 0; read && i < feeHeaderColumns.size(); ++i)
            asRead(feeHeaderColumns[i], d.listedHeader[i]);
        const QString open = u" WHERE 文号字 = ? AND 用户代号 = ? AND 签报类型 = ? AND 作废 = 0 AND 结束 = 0"
                             " AND 提交日期 IS NULL"_s;
        // These three values fill the marks of the shared open condition, in its order, for both
        // the update and the check that follows a failed one.
        const QVariantList own{d.number, user_.CurrentUserCode, type};
        if (!read
            || db_.exec(u"UPDATE 签报情况表 SET 签报事由 = ?, 调整日期 = ?, 调整金额 = ?, 精度 = ?"_s + open + asRead.sql(),
                        QVariantList{d.reason, d.adjustDate, amount, d.precision} + own + asRead.values())
                   != 1) {
            // This tells the two refusals apart: if the row is still open and the user's own, its
            // header no longer matches what the sheet read; otherwise it can no longer be saved at
            // all.
            if (db_.first(u"SELECT ID FROM 签报情况表"_s + open, own))
                platform::throwChangedByAnotherStation();
            throw platform::RuleError(texts::notOpenForSaving);
        }
        saved.id = db_.scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = ?"_s, {d.number}).toLongLong();
    }
    // The lines are written anew: those the sheet listed go while they are
    // as listed, and a line it never listed refuses the save.
    if (!saved.created) {
        for (const ListedFeeLine& l : d.listedLines) {
            platform::AsRead asRead(db_.dialect());
            for (qsizetype i = 0; i < feeLineColumns().size(); ++i)
                asRead(feeLineColumns()[i], l.values.value(i));
            platform::requireAsRead(db_.exec(u"DELETE FROM 签报收费标准情况表 WHERE ID = ? AND 签报文号 = ?"_s
                                                 + asRead.sql(),
                                             QVariantList{l.id, saved.number} + asRead.values()));
        }
    }
    // The listed lines are already gone, so a row deleted here is one the sheet never showed. The
    // throw comes before the commit. The check also runs for a new sign-off, whose number must not
    // have lines yet.
    if (db_.exec(u"DELETE FROM 签报收费标准情况表 WHERE 签报文号 = ?"_s, {saved.number}) != 0)
        platform::throwChangedByAnotherStation();
    // The adjustment date is stored as its cell reads, an empty one included.
    for (const FeeStandardLine& l : d.lines) {
        // Thirteen values, one for each entry of feeLineColumns() and in the same order; the two
        // typed nulls stand for 说明 and 备注.
        const QVariantList values{feeLineCell(l.roomId), feeLineCell(l.householdId),
                                  feeLineCell(signoffEntryCode(d.itemEntry)), feeLineCell(signoffEntryName(d.itemEntry)),
                                  QVariant(QMetaType(QMetaType::QString)), feeLineCell(l.oldStandard),
                                  feeLineCell(l.oldCharged), feeLineCell(l.newStandard), feeLineCell(l.newCharged),
                                  l.adjustDate.isNull() ? u""_s : l.adjustDate, QVariant(QMetaType(QMetaType::QString)),
                                  feeLineCell(l.address), feeLineCell(l.name)};
        const qint64 id = db_.insert(u"INSERT INTO 签报收费标准情况表 (签报文号, "_s + feeLineColumns().join(u", "_s)
                                         + u") VALUES (?, "_s + platform::boundMarks(int(values.size())) + u')',
                                     QVariantList{saved.number} + values, u"ID"_s);
        // The new ID is kept with the values just written, the same pairing that loadFeeStandard
        // builds for its listed lines.
        saved.feeLines.append({id, values});
    }
    saveAttachments(saved.number, d.attachments, d.listedAttachments, contents, saved);
    // The header is read back from the table rather than copied from the draft, so that a later
    // comparison uses the values as the database holds them.
    saved.feeHeader = feeHeaderOf(saved.number);
    tx.commit();
    return saved;
}

namespace {
// A line's adjustment date as its cell shows it. The sheet stores the cell's
// text as it stands, and shows it so; a date another program stored (a date
// column on the server, or the date and time text a date column turns into)
// shows as the runtime shows a date, its time of day only when it has one.
QString feeLineDate(const QVariant& stored)
{
    const int type = stored.metaType().id();
    const QString text = stored.toString();
    // The lengths fit a date and time to the second, as in "2024-03-01 00:00:00", or with
    // milliseconds. Checking the length first keeps at(10) within the text. Other text, such as a
    // plain "2024-03-01", is returned unchanged, as is text that fails to convert.
    const bool dateTimeText = (text.size() == 19 || text.size() == 23) && text.at(10) == u' ';
    if (!stored.isNull() && (type == QMetaType::QDateTime || type == QMetaType::QDate || dateTimeText))
        if (const QDateTime at = platform::toDateTime(stored); at.isValid())
            return platform::rt::format(at, platform::rt::forms::generalDate);
    return text;
}
} // namespace

// Returns nothing unless the ID belongs to a fee-standard sign-off of the current user.
std::optional<FeeStandardSheet> SignoffService::loadFeeStandard(qint64 id)
{
    const auto r = db_.first(u"SELECT 文号字, 管理处, 签报事由, 拟稿日期, 作废, 结束, 提交日期, 审批日期, 同意修改, 类型详细,"
                             " 计算方式, 收费项目, 房屋性质, 调整日期, 精度, 调整金额 FROM 签报情况表"
                             " WHERE ID = ? AND 用户代号 = ? AND 签报类型 = ?"_s,
                             {id, user_.CurrentUserCode, typeName(Kind::FeeStandard)});
    if (!r)
        return std::nullopt;
    FeeStandardSheet s;
    s.id = id;
    s.number = r->text(u"文号字"_s);
    s.estate = r->text(u"管理处"_s);
    s.reason = r->text(u"签报事由"_s);
    s.drafted = r->date(u"拟稿日期"_s);
    // For the submission and approval dates, only whether they are present goes into the state.
    s.state = stateOf(r->flag(u"作废"_s), r->flag(u"结束"_s), !r->isNull(u"提交日期"_s), !r->isNull(u"审批日期"_s),
                      r->value(u"同意修改"_s));
    s.typeDetail = r->text(u"类型详细"_s);
    s.method = r->text(u"计算方式"_s);
    s.itemEntry = r->text(u"收费项目"_s);
    s.natureEntry = r->text(u"房屋性质"_s);
    s.adjustDate = r->date(u"调整日期"_s);
    s.precision = r->text(u"精度"_s);
    s.amountText = Money::fromValue(r->value(u"调整金额"_s)).toPlainText();
    for (const platform::Row& l :
         db_.query(u"SELECT ID, "_s + feeLineColumns().join(u", "_s)
                       + u" FROM 签报收费标准情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                   {s.number})) {
        s.lines.append({l.text(u"地址"_s), l.text(u"业户"_s), l.text(u"原标准"_s), l.text(u"原实收"_s),
                        feeLineDate(l.value(u"调整日期"_s)), l.text(u"标准金额"_s), l.text(u"实收金额"_s), l.text(u"ZH_ID"_s),
                        l.text(u"S_ID"_s)});
        // The raw values are kept beside the display texts because saving compares against the
        // stored columns; a date reformatted by feeLineDate might no longer match its row.
        ListedFeeLine listed{l.integer(u"ID"_s), {}};
        for (const QString& c : feeLineColumns())
            listed.values.append(l.value(c));
        s.listedLines.append(listed);
    }
    s.attachments = attachments(s.number);
    // Taken through the same function that saving uses, so the column order and the unconverted
    // values agree with what the update compares.
    s.listedHeader = feeHeaderOf(s.number);
    return s;
}

} // namespace signoff
