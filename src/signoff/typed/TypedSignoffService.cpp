/*
 * Drafts, stores, looks up and lists typed sign-offs directly on the database. A drafting window
 * reads estates, buildings and a room's current standards, passes its draft through check and
 * save, and can then add attachments under the number that save returned. The lookup goes from the
 * tree or a search to a sign-off number, and from there detail works out address, progress and
 * state from the stored rows. The summary is driven by a table that pairs each type's grid header
 * with the cells to fill. No method keeps results for the next one, so each call sees the database
 * as it then stands.
 */
#include "signoff/typed/TypedSignoffService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/core/Money.h"
#include "platform/db/DuplicateKey.h"
#include "platform/db/Transaction.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"
#include "signoff/FeeDataService.h"
#include "signoff/SignoffService.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace signoff::typed {

namespace {

// The 说明 value by which the queries here pick a room's current household. It is spelled like the
// name of type 008, but it filters 业主表 and not the sign-offs.
const QString currentHousehold = u"新进户"_s;
// How often a sign-off row is inserted again under a new number after the
// database refused its number as taken.
constexpr int numberRetries = 5;
constexpr int typeMismatch = 13;   // the runtime's 类型不匹配

// 弄 and 支弄 with their words, left out when Null or '0'.
QString lanePart(const platform::Row& r, const QString& column, const QString& word)
{
    if (r.isNull(column) || r.text(column) == u"0"_s)
        return {};
    return r.text(column) + word;
}

// The building's address: 路, 弄, 支弄, 号; none when 路 or 号 is Null.
std::optional<QString> buildingAddress(const platform::Row& r)
{
    if (r.isNull(u"路"_s) || r.isNull(u"号"_s))
        return std::nullopt;
    // With 路 东路, 弄 12, 支弄 0 and 号 5 this gives 东路12弄5号: the 支弄 of 0 drops out together with its
    // word.
    return r.text(u"路"_s) + lanePart(r, u"弄"_s, u"弄"_s) + lanePart(r, u"支弄"_s, u"支弄"_s) + r.text(u"号"_s)
           + u"号"_s;
}

// The room's address: the building's followed by 室 and "室".
std::optional<QString> roomAddress(const platform::Row& r)
{
    const auto building = buildingAddress(r);
    if (!building || r.isNull(u"室"_s))
        return std::nullopt;
    return *building + r.text(u"室"_s) + u"室"_s;
}

// Takes a room's S_ID and yields the columns that buildingAddress and roomAddress read. It has no
// condition on sc, so an old sign-off still finds its address whatever that flag says now.
const QString addressColumns = u"SELECT 楼表.路, 楼表.弄, 楼表.支弄, 楼表.号, 室表.室"
                               " FROM 室表 INNER JOIN 楼表 ON 楼表.L_ID = 室表.L_ID WHERE 室表.S_ID = ?"_s;

// A stored amount as its plain text (106.5, 12), 0 when Null: read as
// stored, whatever its size.
QString plainNumber(const QVariant& value)
{
    return platform::Money::fromValue(value).toPlainText();
}

// An optional field left empty is stored as Null and not as an empty string.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The fee item of a grid cell, split at its first blank into code and name.
std::pair<QString, QString> splitItem(const QString& cell)
{
    // "12 物业费" gives 12 and 物业费, and further blanks stay in the name. This undoes the join made by
    // feeItems and roomStandards, so the separator has to stay the same in all three.
    const qsizetype blank = cell.indexOf(u' ');
    if (blank < 0)
        throw platform::AppError(platform::errnum::generic, texts::badFeeItem + cell);
    return {cell.left(blank), cell.mid(blank + 1)};
}

// Refuses an amount cell that holds no number.
void requireNumber(const QString& cell)
{
    bool ok = false;
    cell.toDouble(&ok);
    if (!ok)
        throw platform::AppError(typeMismatch, texts::badAmount + cell);
}

// An amount cell of the new standards, as typed; an empty one as Null.
QVariant amountValue(const QString& cell)
{
    if (cell.isEmpty())
        return {};
    // Has to come first: amountText hands back text that is no number unchanged, and it would go
    // on to the database.
    requireNumber(cell);
    return amountText(cell);
}

// An amount cell the window filled from the fee data (the old standards):
// read as shown, whatever its size, since no one typed it; an empty one as
// Null.
QVariant shownAmountValue(const QString& cell)
{
    if (cell.isEmpty())
        return {};
    requireNumber(cell);
    return platform::shownAmount(cell).toText();
}

QDate dateValue(const QString& cell)
{
    // 2024-02-30 is refused because there is no such day. An empty cell is refused as well, unlike
    // an empty amount.
    const QDate d = QDate::fromString(cell, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        throw platform::AppError(typeMismatch, texts::badDate + cell);
    return d;
}

// The reverse of typeCodeOf, for the type name that save stores beside the code; an unknown code
// gives an empty name.
QString typeNameOf(const QString& code)
{
    for (const SignoffType& t : signoffTypes())
        if (t.code == code)
            return t.name;
    return {};
}

// The state word of a listed sign-off, the first rule that holds. A Null
// flag is neither set nor clear: it satisfies no rule, so an ended sign-off
// whose 发送 is Null reads "结束".
QString flagsState(const platform::Row& r)
{
    const auto set = [&r](const QString& flag) { return !r.isNull(flag) && r.flag(flag); };
    const auto clear = [&r](const QString& flag) { return !r.isNull(flag) && !r.flag(flag); };
    if (clear(u"发送"_s) && clear(u"作废"_s))
        return u"未发送"_s;
    // Tested before 结束, so a sign-off that is both voided and ended reads 作废.
    if (set(u"作废"_s))
        return u"作废"_s;
    if (clear(u"结束"_s))
        return u"流转中"_s;
    return u"结束"_s;
}

// The columns a summary listing shows after its first four.
enum class Cell { Address, Household, NewHousehold, OldNature, NewNature, Detail, Result, State, Reason, Type,
                  FeeAddress, FeeHousehold };

// One kind of summary, found by its name. The headings in format after the first four and the
// entries in cells must name the same columns in the same order, since the rows are filled by
// position.
struct Listing {
    QString name;
    QString code;   // empty: every type
    QString format;
    QList<Cell> cells;
};

// The formats below start with these columns, which summary fills itself and not through cells, so
// a change here needs one there.
const QString firstColumns = u"^序号|<签报文号|<拟稿人|<拟稿日期"_s;

const QList<Listing>& listings()
{
    using enum Cell;
    // A heading need not be the name of the column it shows: 006 and 008 print 原业户 under 迁出业户姓名
    // and 新进户. 002 takes the fee cells, which can cope with a sign-off of several household lines.
    static const QList<Listing> all = {
        {u"减免"_s, u"001"_s, firstColumns + u"|<地址|<业户姓名|<结果|<状态|<事由"_s,
         {Address, Household, Result, State, Reason}},
        {u"收费标准调整"_s, u"002"_s, firstColumns + u"|<地址|<业户姓名|<结果|<状态|<事由"_s,
         {FeeAddress, FeeHousehold, Result, State, Reason}},
        {u"业户更名"_s, u"003"_s, firstColumns + u"|<地址|<原业户|<新业户|<结果|<状态|<事由"_s,
         {Address, Household, NewHousehold, Result, State, Reason}},
        {u"产权变更"_s, u"004"_s, firstColumns + u"|<地址|<原业户|<新业户|<结果|<状态|<事由"_s,
         {Address, Household, NewHousehold, Result, State, Reason}},
        {u"房屋性质变更"_s, u"005"_s,
         firstColumns + u"|<地址|<原业户|<新业户|<原房屋性质|<新房屋性质|<结果|<状态|<事由"_s,
         {Address, Household, NewHousehold, OldNature, NewNature, Result, State, Reason}},
        {u"报空"_s, u"006"_s, firstColumns + u"|<地址|<迁出业户姓名|<结果|<状态|<事由"_s,
         {Address, Household, Result, State, Reason}},
        {u"其他"_s, u"007"_s, firstColumns + u"|<详细|<结果|<状态|<事由|<地址"_s,
         {Detail, Result, State, Reason, Address}},
        {u"新进户"_s, u"008"_s, firstColumns + u"|<地址|<新进户|<结果|<状态|<事由"_s,
         {Address, Household, Result, State, Reason}},
        {u"全部"_s, QString(), firstColumns + u"|<签报类型|<事由|<地址"_s, {Type, Reason, Address}},
    };
    return all;
}

// The header the summary shows before a run, and keeps for a type it does
// not know.
const QString presetFormat = firstColumns + u"|<地址|<原业户|<新业户|<结果|<状态"_s;

} // namespace

// The codes become part of the stored sign-off numbers, and the listings above repeat both code
// and name, so a change here has to be carried over there and would not reach rows already saved.
const QList<SignoffType>& signoffTypes()
{
    static const QList<SignoffType> types = {
        {u"001"_s, u"减免"_s},         {u"002"_s, u"收费标准调整"_s}, {u"003"_s, u"业户更名"_s},
        {u"004"_s, u"产权变更"_s},     {u"005"_s, u"房屋性质变更"_s}, {u"006"_s, u"报空"_s},
        {u"007"_s, u"其他"_s},         {u"008"_s, u"新进户"_s},
    };
    return types;
}

QString typeCodeOf(const QString& name)
{
    for (const SignoffType& t : signoffTypes())
        if (t.name == name)
            return t.code;
    return {};
}

// "01 东苑" gives 01; an entry without a blank gives an empty code and not the whole text.
QString estateCodeOf(const QString& entry)
{
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? QString() : entry.left(blank);
}

// Brings a typed amount into its stored form. Text that is no number is returned as it stands
// without an error, so this does not replace requireNumber.
QString amountText(const QString& text)
{
    if (text.isEmpty())
        return text;
    bool ok = false;
    text.toDouble(&ok);
    // The digits as typed, read as every typed amount is, so an amount
    // beyond the range raises the overflow error (6) instead of turning
    // into a rounded double.
    return ok ? platform::typedAmount(text).toText() : text;
}

TypedSignoffService::TypedSignoffService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

// ---------------------------------------------------------------------------
// Drafting windows

QList<Estate> TypedSignoffService::userEstates()
{
    QList<Estate> result;
    for (const platform::Row& r :
         db_.query(u"SELECT GYD_DH, GYD_Name FROM 设置管理处 WHERE GYD_DH IN"
                   " (SELECT gyddh FROM 操作员小区对照表 WHERE czyid = ?) ORDER BY GYD_DH"_s,
                   {user_.CurrentUserCode}))
        result.append({r.text(u"GYD_DH"_s), r.text(u"GYD_Name"_s)});
    return result;
}

QString TypedSignoffService::userName()
{
    const auto r = db_.first(u"SELECT 用户名 FROM 用户 WHERE 用户代号 = ?"_s, {user_.CurrentUserCode});
    return r ? r->text(u"用户名"_s) : QString();
}

QStringList TypedSignoffService::houseNatures()
{
    QStringList result;
    for (const platform::Row& r : db_.query(u"SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK"_s))
        result.append(r.text(u"FWXZ_DH"_s) + u' ' + r.text(u"FWXZ_XZ"_s));
    return result;
}

// Written as code, blank and name because splitItem later cuts the chosen item at its first blank;
// a code that held a blank itself would be cut short.
QStringList TypedSignoffService::feeItems()
{
    QStringList result;
    for (const platform::Row& r : db_.query(u"SELECT DH, XM FROM SETUPSFXM"_s))
        result.append(r.text(u"DH"_s) + u' ' + r.text(u"XM"_s));
    return result;
}

QList<BuildingNode> TypedSignoffService::buildings(const QString& estateCode)
{
    QList<BuildingNode> result;
    // Holds positions in result and not pointers, because appending further buildings may move the
    // nodes in memory.
    QHash<qint64, qsizetype> at;
    // Sorting by length before text puts 2 ahead of 10, which a plain text order would turn round.
    for (const platform::Row& r :
         db_.query(u"SELECT L_ID, 路, 弄, 支弄, 号 FROM 楼表 WHERE sc = 0 AND 管理处 = ?"
                   " ORDER BY 路, LEN(弄), 弄, LEN(支弄), 支弄, LEN(号), 号"_s,
                   {estateCode})) {
        // The tree's address leaves out a 号 of '0' as it does 弄 and 支弄.
        QString address;
        if (!r.isNull(u"路"_s))
            address = r.text(u"路"_s) + lanePart(r, u"弄"_s, u"弄"_s) + lanePart(r, u"支弄"_s, u"支弄"_s)
                      + lanePart(r, u"号"_s, u"号"_s);
        // Taken before the append, so the size is the index that the new node is about to get.
        at.insert(r.integer(u"L_ID"_s), result.size());
        result.append({r.integer(u"L_ID"_s), address, {}});
    }
    // A room with two current households is listed once, under the first.
    QSet<qint64> listed;
    // The inner join leaves out rooms without a current household, so the tree does not offer
    // them. Ordering by ZH_ID last settles which of two households counts as the first.
    for (const platform::Row& r :
         db_.query(u"SELECT s.L_ID, s.S_ID, s.室, yz.姓名 FROM 室表 s INNER JOIN 业主表 yz ON s.S_ID = yz.S_ID"
                   " INNER JOIN 楼表 l ON l.L_ID = s.L_ID"
                   " WHERE yz.说明 = ? AND yz.sc = 0 AND s.sc = 0 AND l.sc = 0 AND l.管理处 = ?"
                   " ORDER BY LEN(s.室), s.室, yz.ZH_ID"_s,
                   {currentHousehold, estateCode})) {
        const qint64 roomId = r.integer(u"S_ID"_s);
        const auto building = at.constFind(r.integer(u"L_ID"_s));
        // The two queries run one after the other, so a room may belong to a building that
        // appeared in between and has no node here; it is passed over.
        if (building == at.constEnd() || listed.contains(roomId))
            continue;
        listed.insert(roomId);
        result[*building].rooms.append({roomId, r.text(u"室"_s) + u"室 "_s + r.text(u"姓名"_s)});
    }
    return result;
}

RoomStandards TypedSignoffService::roomStandards(qint64 roomId, const QString& typeCode)
{
    RoomStandards result;
    // A room whose 房屋性质 matches no code in FWXZK finds no row, and nature then stays empty.
    if (const auto n = db_.first(u"SELECT FWXZK.FWXZ_DH, FWXZK.FWXZ_XZ FROM 室表 INNER JOIN FWXZK"
                                 " ON 室表.房屋性质 = FWXZK.FWXZ_DH WHERE 室表.S_ID = ?"_s,
                                 {roomId});
        n && !n->isNull(u"FWXZ_XZ"_s))
        result.nature = n->text(u"FWXZ_DH"_s) + u' ' + n->text(u"FWXZ_XZ"_s);
    // The house-nature change shows amounts as Money's toText writes them, the other types as
    // toPlainText does.
    const bool formatted = typeCode == houseNatureCode;
    // Histroy is spelled the way the table has it, so the statement depends on this spelling.
    for (const platform::Row& r :
         db_.query(u"SELECT a.DH, a.XM, b.BZ, b.JE, c.开始收费日期 FROM SETUPSFXM a"
                   " INNER JOIN WYDJ b ON a.DH = b.DH INNER JOIN 业主表 c ON b.ZH_ID = c.ZH_ID"
                   " WHERE c.说明 = ? AND b.Histroy = 0 AND c.S_ID = ? ORDER BY a.DH"_s,
                   {currentHousehold, roomId})) {
        const auto amount = [&](const QString& column) {
            return formatted ? platform::Money::fromValue(r.value(column)).toText() : plainNumber(r.value(column));
        };
        // A household without a start of charging gets today's date, so that the cell holds a
        // date: dateValue refuses an empty one when old standards are saved.
        const QDate start = r.isNull(u"开始收费日期"_s) ? clock_.today() : r.date(u"开始收费日期"_s);
        result.rows.append({r.text(u"DH"_s) + u' ' + r.text(u"XM"_s), amount(u"BZ"_s), amount(u"JE"_s),
                            platform::rt::format(start, platform::rt::forms::dashDate)});
    }
    return result;
}

// Reports the first rule that fails, in the order written here, with the control concerned where
// there is one. save runs the same check again, so a draft that a window did not test is still
// refused before anything is written.
std::optional<Refusal> TypedSignoffService::check(const HouseholdChangeDraft& d) const
{
    const bool natureChange = d.typeCode == houseNatureCode;
    if (d.reason.isEmpty())
        return Refusal{texts::noReason, natureChange ? u"Text10"_s : QString()};
    if (d.oldHousehold.isEmpty())
        return Refusal{natureChange ? u"住户名称不能为空"_s : u"原住户名称不能为空"_s};
    if (d.newHousehold.isEmpty())
        return natureChange ? Refusal{u"住户名称不能为空 "_s} : Refusal{u"新住户名称不能为空 "_s, u"Text4"_s};
    // The identity card is optional: an empty one passes, and a house-nature change is not tested
    // for it.
    if (!natureChange && !d.idCard.isEmpty() && !shell::IsValidIdCardNo(d.idCard))
        return Refusal{texts::badIdCard, {}, true};
    const qsizetype rows = d.newStandards.size();
    // A draft without new standards passes, as the loop then has nothing to test.
    for (qsizetype i = 0; i < rows; ++i) {
        const NewStandardRow& row = d.newStandards[i];
        const bool last = i == rows - 1;
        // The last row may be the one still open for entry, so it alone can lack an item. With two
        // filled rows and an empty third, the first two are tested in full and the third goes to
        // the branch below.
        if (!last || !row.item.isEmpty()) {
            if (!last && row.item.isEmpty())
                return Refusal{texts::noFeeItem};
            // The tests here cover presence and sign. Text that is no number gets through and is
            // refused by amountValue when save writes the row, before the commit.
            if (row.standard.isEmpty())
                return Refusal{texts::noStandard};
            if (row.charged.isEmpty())
                return Refusal{texts::noCharged};
            // The amount editor takes digits and one point: a pasted minus
            // sign makes no standard.
            for (const QString* amount : {&row.standard, &row.charged})
                if (platform::rt::trimBlanks(*amount).startsWith(u'-'))
                    return Refusal{shell::digitsAndPointText};
        } else if (d.newGridCurrentRow == 1) {
            // An empty last row is refused while the grid's current row is 1 and let through
            // otherwise; save then leaves it out.
            return Refusal{texts::noFeeItem};
        }
    }
    if (d.estateEntry.isEmpty())
        return Refusal{texts::noEstate, u"Combo1"_s};
    if (natureChange && d.newNature.isEmpty())
        return Refusal{texts::noNewNature, u"Combo2"_s};
    return std::nullopt;
}

QString TypedSignoffService::nextNumber(const QString& prefix, int width, qint64 after, qint64& serial)
{
    // Read under an update lock: a second client saving at the same moment
    // waits for this save and then reads past it.
    const QVariant last = db_.scalar(u"SELECT MAX(CAST(流水号 AS INT)) AS LSH FROM 签报情况表"_s
                                         + db_.dialect().lockForUpdate() + u" WHERE 文号字 = ?"_s,
                                     {prefix});
    // A prefix without sign-offs gives Null, which reads as 0, so its first serial is 1. The after
    // value lifts the result past a serial just refused: with a maximum of 7 and an after of 8 the
    // next one is 9.
    serial = std::max(last.toLongLong(), after) + 1;
    // A width of zero or less makes the bare prefix the number, without a serial behind it.
    if (width <= 0)
        return prefix;
    // With a width of 4, serial 37 becomes 0037. Serial 10000 stays five digits long and is
    // refused, because save cuts the number into its two columns by this width.
    const QString text = QString::number(serial).rightJustified(width, u'0');
    if (text.size() > width)
        throw platform::RuleError(texts::numbersUsedUp);
    return prefix + text;
}

QString TypedSignoffService::save(const HouseholdChangeDraft& d, const std::function<void(const QString&)>& taken)
{
    if (const auto refusal = check(d))
        throw platform::RuleError(refusal->text);
    const bool natureChange = d.typeCode == houseNatureCode;
    // A room key that is no number becomes Null and skips the estate test; the read-back of the
    // household line further down then stops the save.
    bool roomOk = false;
    const qint64 room = d.roomKey.toLongLong(&roomOk);
    const QVariant roomValue = roomOk ? QVariant(room) : QVariant();

    // Sign-off, household line, standards and route are written in this one transaction and
    // committed after the last step, so a refusal on the way files nothing.
    platform::Transaction tx(db_);
    // A room chosen before another estate was picked is not the new
    // estate's: the sign-off would file it there.
    if (roomOk
        && db_.scalar(u"SELECT COUNT(*) FROM 室表 s INNER JOIN 楼表 l ON l.L_ID = s.L_ID WHERE s.S_ID = ? AND l.管理处 = ?"_s,
                      {room, estateCodeOf(d.estateEntry)})
                   .toLongLong()
               == 0)
        throw platform::RuleError(texts::roomNotInEstate);
    const auto rule = db_.first(u"SELECT 流水号位数 FROM 签报文号规则"_s);
    if (!rule)
        throw platform::RuleError(texts::noNumberRule);
    const int width = int(rule->integer(u"流水号位数"_s));
    // The prefix is the drafting year and the type code; the serial the next
    // free one of that prefix, written with the rule's number of digits.
    const QString prefix = QString::number(d.draftDate.year()) + d.typeCode;
    // A draft dated 2024 of type 005 with serial 12 and a width of 4 is numbered 20240050012.
    qint64 serial = 0;
    QString number;
    for (int attempt = 0;; ++attempt) {
        // serial goes in as the one to get past and comes out as the one being tried, so a retry
        // moves on even when the maximum read from the table has not changed.
        number = nextNumber(prefix, width, serial, serial);
        // Told before the insert, and told again when a refused number is replaced, so a caller
        // has to let the latest number stand. The number that was stored is the return value.
        if (taken)
            taken(number);
        // An optional hook, run inside the open transaction between choosing a number and
        // inserting it.
        if (beforeSignoffInsert)
            beforeSignoffInsert(number);
        try {
            // 文号字 and 流水号 are the number cut in two. Joined again they must give exactly what the
            // other tables hold in 签报文号, because the lookups compare the two. With a width of 0,
            // 文号字 takes the whole number and 流水号 stays empty.
            db_.exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报类型代号, 签报类型, 管理处, 签报事由, 用户代号, 拟稿人,"
                     " 拟稿日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {number.left(number.size() - std::max(width, 0)), number.mid(prefix.size()), d.typeCode,
                      typeNameOf(d.typeCode), d.estateEntry, d.reason, user_.CurrentUserCode, d.drafter,
                      d.draftDate});
            break;
        } catch (const platform::DbError& e) {
            // Errors other than a taken number are passed on at once. attempt runs from 0 to 5, so
            // six inserts are tried at most and the sixth refusal reaches the caller.
            if (!platform::isDuplicateKey(e) || attempt == numberRetries)
                throw;
        }
    }

    if (natureChange) {
        db_.exec(u"INSERT INTO 签报业主表 (签报文号, s_ID, 原业户, 新业户, 原房屋性质, 新房屋性质, 变更日期)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 {number, roomValue, d.oldHousehold, d.newHousehold, d.oldNature, d.newNature, d.changeDate});
    } else {
        // For these types the old nature is read from the room at the moment of saving and not
        // taken from the draft; a room without a matching nature leaves it empty.
        QString oldNature;
        if (const auto n = db_.first(u"SELECT FWXZK.FWXZ_DH, FWXZK.FWXZ_XZ FROM 室表 INNER JOIN FWXZK"
                                     " ON 室表.房屋性质 = FWXZK.FWXZ_DH WHERE 室表.S_ID = ?"_s,
                                     {roomValue}))
            oldNature = n->text(u"FWXZ_DH"_s) + u' ' + n->text(u"FWXZ_XZ"_s);
        db_.exec(u"INSERT INTO 签报业主表 (签报文号, s_ID, 原业户, 新业户, 联系电话, 工作单位, 身份证, 购房日期, 进户日期,"
                 " 起收日期, 迁出日期, 原房屋性质) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {number, roomValue, d.oldHousehold, d.newHousehold, textOrNull(d.phone), textOrNull(d.workUnit),
                  textOrNull(d.idCard), d.purchaseDate, d.moveInDate, d.chargeStartDate, d.moveOutDate, oldNature});
    }
    // The standards are tied to the line's own ID and not to the number, so the ID that the
    // database gave the line is read back here.
    const auto line = db_.first(u"SELECT ID FROM 签报业主表 WHERE 签报文号 = ? AND s_ID = ?"_s, {number, roomValue});
    // In SQL a comparison with Null holds for no row, so a draft whose room key was no number ends
    // here and is not filed without a room.
    if (!line)
        throw platform::RuleError(texts::noHouseholdLine);
    const qint64 lineId = line->integer(u"ID"_s);

    // The old standards are copied from the draft, so the sign-off goes on showing what was in
    // force when it was drafted, even after the fee records change.
    for (const CurrentStandardRow& row : d.oldStandards) {
        const auto [code, name] = splitItem(row.item);
        db_.exec(u"INSERT INTO 签报原收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 起收日期)"
                 " VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {lineId, code, name, shownAmountValue(row.standard), shownAmountValue(row.charged),
                  dateValue(row.startDate)});
    }
    // check may have let an empty last row through, and splitItem would refuse it for its missing
    // blank. Three rows with an empty last one store two.
    qsizetype newRows = d.newStandards.size();
    if (newRows > 0 && d.newStandards.last().item.isEmpty())
        --newRows;
    const QDate adjusted = natureChange ? d.changeDate : d.chargeStartDate;
    for (qsizetype i = 0; i < newRows; ++i) {
        const NewStandardRow& row = d.newStandards[i];
        const auto [code, name] = splitItem(row.item);
        db_.exec(u"INSERT INTO 签报新收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 调整日期)"
                 " VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {lineId, code, name, amountValue(row.standard), amountValue(row.charged), adjusted});
    }

    // The type's steps are copied to the sign-off, so later changes to the list do not reroute one
    // that is already filed.
    const platform::Rows route = db_.query(
        u"SELECT 顺序, 用户代号, 用户名 FROM 签报流转列表 WHERE 签报类型代号 = ? ORDER BY 顺序"_s, {d.typeCode});
    // Without steps there would be no one to answer the sign-off, so the whole save is refused.
    if (route.empty())
        throw platform::RuleError(texts::noRoute);
    for (const platform::Row& r : route)
        db_.exec(u"INSERT INTO 签报流转情况表 (签报文号, 用户代号, 用户名, 顺序) VALUES (?, ?, ?, ?)"_s,
                 {number, r.value(u"用户代号"_s), r.value(u"用户名"_s), r.value(u"顺序"_s)});
    tx.commit();
    return number;
}

// Each file is named after itself: the lookup lists 附件名称, a blank and
// 文件名, so the name is the file name without its extension.
void TypedSignoffService::addAttachments(const QString& number, const QStringList& paths)
{
    platform::Transaction tx(db_);
    // completeBaseName drops just the last extension: 合同.v2.pdf is named 合同.v2.
    for (const AttachmentEntry& e : SignoffService(db_, user_, clock_).addAttachmentFiles(number, paths))
        db_.exec(u"UPDATE 签报附件情况表 SET 附件名称 = ? WHERE ID = ?"_s,
                 {QFileInfo(e.name).completeBaseName(), e.storedId});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Lookup

bool TypedSignoffService::isAdministrator()
{
    // A user code without a row in 用户 counts as no administrator.
    const auto r = db_.first(u"SELECT 管理员 FROM 用户 WHERE 用户代号 = ?"_s, {user_.CurrentUserCode});
    return r && r->flag(u"管理员"_s);
}

QStringList TypedSignoffService::userEstateCodes()
{
    QStringList codes;
    for (const platform::Row& r :
         db_.query(u"SELECT gyddh FROM 操作员小区对照表 WHERE czyid = ?"_s, {user_.CurrentUserCode}))
        codes.append(r.text(u"gyddh"_s));
    return codes;
}

QList<Estate> TypedSignoffService::lookupEstates()
{
    if (!isAdministrator())
        return userEstates();
    QList<Estate> result;
    for (const platform::Row& r : db_.query(u"SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY GYD_DH"_s))
        result.append({r.text(u"GYD_DH"_s), r.text(u"GYD_Name"_s)});
    return result;
}

QList<SignoffEntry> TypedSignoffService::visibleSignoffs()
{
    // An administrator's tree holds every sign-off; any other user's those
    // the user drafted whose 管理处 begins with one of the user's estate
    // codes (its first two characters).
    const bool everyone = isAdministrator();
    QString sql = u"SELECT 文号字, 流水号, 签报类型, 管理处 FROM 签报情况表"_s;
    QVariantList values;
    if (!everyone) {
        // The first two characters of 管理处 are compared with the whole gyddh, so an estate code has
        // to be two characters long to match. The user code is bound twice, for the drafter and
        // for the subquery.
        sql += u" WHERE 用户代号 = ? AND "_s + db_.dialect().left(u"管理处"_s, u"2"_s)
               + u" IN (SELECT gyddh FROM 操作员小区对照表 WHERE czyid = ?)"_s;
        values = {user_.CurrentUserCode, user_.CurrentUserCode};
    }
    QList<SignoffEntry> result;
    for (const platform::Row& r : db_.query(sql + u" ORDER BY 文号字, 流水号"_s, values))
        result.append({r.text(u"文号字"_s) + r.text(u"流水号"_s), r.text(u"签报类型"_s),
                       estateCodeOf(r.text(u"管理处"_s))});
    return result;
}

// An address or household search lists a sign-off only when the current
// user drafted it, administrator or not; others' sign-offs are passed over.
QList<SignoffEntry> TypedSignoffService::ownAmong(const QStringList& numbers)
{
    QList<SignoffEntry> result;
    QSet<QString> seen;
    // The number lies in two columns here but in one piece in the tables that refer to it, so it
    // is joined within the statement before comparing.
    const QString joined = db_.dialect().asServerText(db_.dialect().concat({u"文号字"_s, u"流水号"_s}));
    for (const QString& number : numbers) {
        // A sign-off comes in once for each of its household lines that matched, so repeats are
        // dropped before they cost a query.
        if (seen.contains(number))
            continue;
        seen.insert(number);
        const auto r = db_.first(u"SELECT 文号字, 流水号, 签报类型, 管理处, 用户代号 FROM 签报情况表 WHERE "_s + joined
                                     + u" = ? ORDER BY ID"_s,
                                 {number});
        if (!r || r->text(u"用户代号"_s) != user_.CurrentUserCode)
            continue;
        result.append({r->text(u"文号字"_s) + r->text(u"流水号"_s), r->text(u"签报类型"_s),
                       estateCodeOf(r->text(u"管理处"_s))});
    }
    return result;
}

SignoffSearch TypedSignoffService::findByNumber(const QString& number)
{
    // Any user finds any sign-off by its number, whoever drafted it.
    SignoffSearch found;
    const QString joined = db_.dialect().asServerText(db_.dialect().concat({u"文号字"_s, u"流水号"_s}));
    if (const auto r = db_.first(u"SELECT 文号字, 流水号, 签报类型, 管理处 FROM 签报情况表 WHERE "_s + joined
                                     + u" = ? ORDER BY ID"_s,
                                 {number}))
        found.visible.append({r->text(u"文号字"_s) + r->text(u"流水号"_s), r->text(u"签报类型"_s),
                              estateCodeOf(r->text(u"管理处"_s))});
    found.matched = !found.visible.isEmpty();
    return found;
}

SignoffSearch TypedSignoffService::findByAddress(const QString& text)
{
    QStringList numbers;
    // The statement fetches the lines unfiltered; the matching is done below on the address as
    // roomAddress writes it. Searching 东路12弄 finds 东路12弄5号301室, and an empty text matches each
    // room that has a complete address.
    for (const platform::Row& r :
         db_.query(u"SELECT a.签报文号, 楼表.路, 楼表.弄, 楼表.支弄, 楼表.号, 室表.室 FROM 签报业主表 a"
                   " INNER JOIN 室表 ON a.s_ID = 室表.S_ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                   " ORDER BY a.签报文号"_s)) {
        const auto address = roomAddress(r);
        if (address && address->contains(text, Qt::CaseInsensitive))
            numbers.append(r.text(u"签报文号"_s));
    }
    // The first value is taken before ownAmong narrows the list, so the caller can tell no match
    // at all from matches that other users drafted.
    return {!numbers.isEmpty(), ownAmong(numbers)};
}

SignoffSearch TypedSignoffService::findByHousehold(const QString& name)
{
    QStringList numbers;
    // Asks for the whole name, old or new, where the address search is content with a part.
    for (const platform::Row& r :
         db_.query(u"SELECT 签报文号 FROM 签报业主表 WHERE 原业户 = ? OR 新业户 = ? ORDER BY ID"_s, {name, name}))
        numbers.append(r.text(u"签报文号"_s));
    return {!numbers.isEmpty(), ownAmong(numbers)};
}

SignoffDetail TypedSignoffService::detail(const QString& number)
{
    const QString joined = db_.dialect().asServerText(db_.dialect().concat({u"文号字"_s, u"流水号"_s}));
    // Whatever the tree or a search lists: a number found is shown to any user.
    const auto s = db_.first(u"SELECT 拟稿人, 拟稿日期, 签报类型, 签报事由, 结束, 作废, 发送, 结果 FROM 签报情况表 WHERE "_s
                                 + joined + u" = ? ORDER BY ID"_s,
                             {number});
    if (!s)
        throw platform::RuleError(texts::signoffNotFound);
    SignoffDetail d;
    d.title = u"关于"_s + s->text(u"签报类型"_s) + u"的签报"_s;
    d.reason = s->text(u"签报事由"_s);
    d.drafter = s->text(u"拟稿人"_s);
    d.draftDate = platform::rt::format(s->dateTime(u"拟稿日期"_s), platform::rt::forms::generalDate);
    d.ended = s->flag(u"结束"_s);

    const platform::Rows lines =
        db_.query(u"SELECT s_ID, 原业户 FROM 签报业主表 WHERE 签报文号 = ? ORDER BY ID"_s, {number});
    if (!lines.empty()) {
        if (const auto place = db_.first(addressColumns, {lines.front().value(u"s_ID"_s)})) {
            // Several lines share the building address of the first one, without a room or a
            // household. A single line needs both its full room address and 原业户, or the address
            // stays empty.
            if (lines.size() > 1)
                d.address = buildingAddress(*place).value_or(QString());
            else if (const auto room = roomAddress(*place); room && !lines.front().isNull(u"原业户"_s))
                d.address = *room + u' ' + lines.front().text(u"原业户"_s);
        }
    }

    // With an empty 附件名称 the joined text would begin with a blank, so the file name then stands
    // alone.
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 附件名称, 文件名 FROM 签报附件情况表 WHERE 签报文号 = ? ORDER BY ID"_s, {number}))
        d.attachments.append({r.integer(u"ID"_s), r.text(u"附件名称"_s).isEmpty()
                                                      ? r.text(u"文件名"_s)
                                                      : r.text(u"附件名称"_s) + u' ' + r.text(u"文件名"_s)});

    const platform::Rows steps =
        db_.query(u"SELECT ID, 用户代号, 用户名, 日期, 顺序 FROM 签报流转情况表 WHERE 签报文号 = ? ORDER BY 顺序, ID"_s,
                  {number});
    QStringList names;
    std::optional<qint64> pending;
    for (const platform::Row& r : steps) {
        names.append(r.text(u"用户名"_s));
        // A step without 日期 is still open, and pending ends as the lowest 顺序 among the open ones.
        // With step 1 answered and steps 2 and 3 open it is 2, and step 1 goes to the answered
        // list.
        if (r.isNull(u"日期"_s)) {
            if (!pending || r.integer(u"顺序"_s) < *pending)
                pending = r.integer(u"顺序"_s);
        } else {
            d.answeredSteps.append(
                {r.integer(u"ID"_s),
                 r.text(u"用户代号"_s) + u' ' + r.text(u"用户名"_s) + u" 会签日期:"_s
                     + platform::rt::format(r.dateTime(u"日期"_s), platform::rt::forms::generalDate)});
        }
    }
    const QString route = names.join(u"→"_s);
    // The order of the tests decides: a voided sign-off reads 作废 even if it has ended or was sent,
    // and it shows no route.
    if (s->flag(u"作废"_s)) {
        d.state = u"作废"_s;
    } else if (s->flag(u"结束"_s)) {
        d.route = u"结束"_s;
        d.state = s->text(u"结果"_s);
    } else if (s->flag(u"发送"_s)) {
        // When no step is open, the position falls back to the step numbered 1. Where several
        // steps share the 顺序, the one with the lowest ID gives the name.
        const qint64 current = pending.value_or(1);
        QString who;
        for (const platform::Row& r : steps)
            if (r.integer(u"顺序"_s) == current) {
                who = r.text(u"用户名"_s);
                break;
            }
        d.route = route + u"\r\n当前位置："_s + who;
        d.state = u"流转中"_s;
    } else {
        // Until it is sent, the sign-off lies with its drafter, whatever steps are already stored
        // for it.
        d.route = route + u"\r\n当前位置："_s + d.drafter;
        d.state = u"未发送"_s;
    }
    return d;
}

StoredFile TypedSignoffService::attachment(const QString& number, qint64 id)
{
    const StoredAttachment a = SignoffService(db_, user_, clock_).attachment(number, id);
    return {a.fileName, a.content};
}

// ---------------------------------------------------------------------------
// Summary

QStringList TypedSignoffService::typeEntries()
{
    QStringList result;
    for (const platform::Row& r : db_.query(u"SELECT 类型代号, 类型名称 FROM 签报类型列表 ORDER BY 类型代号"_s))
        result.append(r.text(u"类型代号"_s) + u' ' + r.text(u"类型名称"_s));
    return result;
}

SummaryGrid TypedSignoffService::summary(const SummaryFilter& f)
{
    const auto listing = std::find_if(listings().begin(), listings().end(),
                                      [&](const Listing& l) { return l.name == f.typeName; });
    if (listing == listings().end())
        return {presetFormat, {}};
    SummaryGrid grid{listing->format, {}};

    const QString chosenCode = estateCodeOf(f.estateEntry);
    const bool allTypes = listing->code.isEmpty();
    // Bound in the order of the question marks. The type code is appended later because its
    // condition comes last in the statement.
    QVariantList values{f.voidOnly ? 1 : 0, f.from, f.to};
    QString sql = u"SELECT 文号字, 流水号, 拟稿人, 拟稿日期, 签报类型, 签报事由, 类型详细, 结果, 发送, 作废, 结束, 管理处"
                  " FROM 签报情况表 WHERE 作废 = ? AND 拟稿日期 >= ? AND 拟稿日期 <= ?"_s;
    if (allTypes) {
        sql += u" ORDER BY 签报类型代号, 拟稿日期, 文号字, 流水号"_s;
    } else {
        sql += u" AND 签报类型代号 = ? ORDER BY 拟稿日期, 文号字, 流水号"_s;
        values.append(listing->code);
    }

    for (const platform::Row& s : db_.query(sql, values)) {
        // The estate is read from 管理处 here rather than in the statement,
        // so an entry without a blank cannot stop the run.
        const QString entry = s.text(u"管理处"_s);
        const QString code = estateCodeOf(entry);
        // Every estate takes the type condition alone, the user's own estates or not.
        if (!f.allEstates) {
            // 其他 compares the whole entry, so "01 东苑" and "01 东苑二期" count as two estates here,
            // while the other single types compare codes and take them as one.
            if (listing->code == u"007"_s) {
                if (entry != f.estateEntry)
                    continue;
            } else if (allTypes) {
                // In the listing of all types, an entry with a blank is matched by its code. One
                // without a blank has no code, so it is matched as a whole, and a run for voided
                // sign-offs leaves it out.
                const bool blank = entry.contains(u' ');
                if (!(blank ? code == chosenCode : !f.voidOnly && entry == f.estateEntry))
                    continue;
            } else if (code != chosenCode) {
                continue;
            }
        }

        const QString number = s.text(u"文号字"_s) + s.text(u"流水号"_s);
        // Read after the estate test, so a sign-off that was passed over costs no further query.
        // The lowest ID comes first, and that line fills the cells that show a single household.
        const platform::Rows lines = db_.query(
            u"SELECT s_ID, 原业户, 新业户, 原房屋性质, 新房屋性质 FROM 签报业主表 WHERE 签报文号 = ? ORDER BY ID"_s,
            {number});
        const auto lineText = [&](const QString& column) {
            return lines.empty() ? QString() : lines.front().text(column);
        };
        // A room that is not found, or whose address is incomplete, gives an empty cell; the
        // sign-off stays in the listing.
        const auto roomOf = [&](const platform::Row& line) {
            const auto place = db_.first(addressColumns, {line.value(u"s_ID"_s)});
            return place ? roomAddress(*place).value_or(QString()) : QString();
        };
        // The row begins at 签报文号; the 序号 column gets no text from here.
        QStringList row{number, s.text(u"拟稿人"_s),
                        platform::rt::format(s.dateTime(u"拟稿日期"_s), platform::rt::forms::generalDate)};
        // Each case appends exactly one text, an empty one if need be. A case that appended none
        // would move the cells after it under the wrong headings.
        for (Cell cell : listing->cells) {
            switch (cell) {
            case Cell::Address:
                row.append(lines.empty() ? QString() : roomOf(lines.front()));
                break;
            case Cell::Household: row.append(lineText(u"原业户"_s)); break;
            case Cell::NewHousehold: row.append(lineText(u"新业户"_s)); break;
            case Cell::OldNature: row.append(lineText(u"原房屋性质"_s)); break;
            case Cell::NewNature: row.append(lineText(u"新房屋性质"_s)); break;
            case Cell::Detail: row.append(s.text(u"类型详细"_s)); break;
            case Cell::Result: row.append(s.text(u"结果"_s)); break;
            case Cell::State: row.append(flagsState(s)); break;
            case Cell::Reason: row.append(s.text(u"签报事由"_s)); break;
            case Cell::Type: row.append(s.text(u"签报类型"_s)); break;
            case Cell::FeeAddress: {
                if (lines.size() == 1) {
                    row.append(roomOf(lines.front()));
                    // Leaves the switch, so the list for several lines below is not built. A
                    // sign-off without lines does reach that loop and gets an empty cell from it.
                    break;
                }
                // Several lines: each building's address once per run of
                // lines in it, each followed by ";".
                QString list, remembered;
                for (const platform::Row& line : lines) {
                    const auto place = db_.first(addressColumns, {line.value(u"s_ID"_s)});
                    if (!place)
                        continue;
                    const QString building = buildingAddress(*place).value_or(QString());
                    if (building != remembered && !building.isEmpty())
                        list += building + u';';
                    // Holds just the building of the line before. Lines in A, A, B and A give
                    // "A;B;A;", so a building that returns after another is listed again. A line
                    // whose room is not found is skipped and does not break a run, while a
                    // building without an address does.
                    remembered = building;
                }
                row.append(list);
                break;
            }
            // Several lines have no one household to name, so the cell is filled for a single line
            // alone.
            case Cell::FeeHousehold: row.append(lines.size() == 1 ? lineText(u"原业户"_s) : QString()); break;
            }
        }
        grid.rows.append(row);
    }
    return grid;
}

} // namespace signoff::typed
