/*
 * Reads and writes evaluation systems and their items, and holds the rules for what an editor may
 * store. A save runs the problem check first, then converts the editor's text to column values,
 * then writes. Changes to existing rows carry the user's post in the WHERE clause, so ownership is
 * tested by the write itself, and a row count other than 1 is then explained by a second read.
 * Saving a header, and changing or deleting an item, also compare the stored row under a lock with
 * what the window had read.
 */
#include "evaluation/setup/SetupService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::rt::trimBlanks;

namespace evaluation::setup {

namespace {

// Gives a null that still has the string type, so an empty text is stored as Null rather than as
// "".
QVariant setupTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Unlike setupTextOrNull, this keeps a present but empty text as ""; only a missing one becomes
// Null.
QVariant setupOptionalText(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

const QString setupNotYourSystem = u"这个考评体系不归您的岗位负责，不能修改！"_s;
const QString setupNoSuchSystem = u"这个考评体系已不存在！"_s;
const QString setupNoSuchItem = u"这个考评项目已不存在！"_s;
const QString setupNoPost = u"您没有岗位，不能设置考评体系！"_s;

// items() and readItem() share this list and setupItemFrom, so a listed item and a fresh read of
// the same row are built alike. requireItemAsListed depends on that; a column added here must be
// read in setupItemFrom too.
const QString setupItemColumns =
    u"项目ID, 标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 备注, 直接打分, 等级分值, 满分值, 有小结"_s;

Item setupItemFrom(const platform::Row& r)
{
    Item i;
    i.id = r.integer(u"项目ID"_s);
    i.number = r.text(u"项目编号"_s);
    i.name = r.text(u"项目名称"_s);
    i.dataType = r.text(u"数据类型"_s);
    i.dataCode = r.text(u"数据名称代号"_s);
    i.description = r.text(u"标准描述"_s);
    // A Null weight becomes an empty text, which keeps it apart from a stored 0.
    i.weight = r.isNull(u"权重"_s) ? QString() : platform::rt::format(r.value(u"权重"_s));
    i.remark = r.text(u"备注"_s);
    i.direct = r.flag(u"直接打分"_s);
    // Direct scoring wins when both flags are set in the row, the same precedence as in
    // scoringModeOf.
    i.grade = !i.direct && r.flag(u"等级分值"_s);
    // Null leaves fullMark without a value, so no mark chosen stays distinct from an empty one.
    if (!r.isNull(u"满分值"_s))
        i.fullMark = r.text(u"满分值"_s);
    i.summary = r.flag(u"有小结"_s);
    return i;
}

} // namespace

// Reports the first problem only, the number before the name, so the user gets one message at a
// time.
HeaderProblem headerProblem(const SystemHeader& header)
{
    if (platform::rt::isBlank(header.number))
        return HeaderProblem::NoNumber;
    if (platform::rt::isBlank(header.name))
        return HeaderProblem::NoName;
    return HeaderProblem::None;
}

QString headerProblemText(HeaderProblem problem)
{
    switch (problem) {
    case HeaderProblem::NoNumber: return u"请输入体系编号！"_s;
    case HeaderProblem::NoName: return u"请输入体系名称！"_s;
    case HeaderProblem::None: break;
    }
    return {};
}

QString scoringModeCaption(ScoringMode mode)
{
    switch (mode) {
    case ScoringMode::Band: return u"分值分"_s;
    case ScoringMode::Grade: return u"等级分"_s;
    case ScoringMode::Direct: return u"直接打分"_s;
    }
    return {};
}

// With direct and grade both set the answer is Direct; saving that item again through scoringFlags
// writes 1 and 0, which clears the grade flag.
ScoringMode scoringModeOf(bool direct, bool grade)
{
    if (direct)
        return ScoringMode::Direct;
    return grade ? ScoringMode::Grade : ScoringMode::Band;
}

// The pair is 直接打分, then 等级分值. Band is stored as neither flag, so 0 and 0 is a valid mode and not
// a missing one.
ScoringFlags scoringFlags(ScoringMode mode)
{
    switch (mode) {
    case ScoringMode::Band: return {0, 0};
    case ScoringMode::Grade: return {0, 1};
    case ScoringMode::Direct: return {1, 0};
    }
    return {};
}

// The order of the checks decides which message the user sees: empty boxes first, then the data
// type, the full mark and last the form of the weight. addItem and updateItem both refuse on the
// first problem, before they open a transaction.
ItemProblem itemProblem(const ItemEditor& e)
{
    if (platform::rt::isBlank(e.number))
        return ItemProblem::NoNumber;
    if (platform::rt::isBlank(e.name))
        return ItemProblem::NoName;
    if (platform::rt::isBlank(e.description))
        return ItemProblem::NoDescription;
    if (platform::rt::isBlank(e.weight))
        return ItemProblem::NoWeight;
    if (platform::rt::isBlank(e.dataType))
        return ItemProblem::NoDataType;
    if (platform::rt::isBlank(e.dataCode))
        return ItemProblem::NoDataCode;
    if (e.mode == ScoringMode::Direct) {
        // Kept as typed and read by its leading number: no comma.
        if (!platform::rt::isPlainNumber(e.directFullMark))
            return ItemProblem::DirectFullMarkNotNumber;
    } else if (e.fullMarkEntries > 0 && !e.chosenFullMark) {
        // A choice is demanded only when there are entries to choose from. An item without
        // standards yet passes, and its 满分值 is written as Null.
        return ItemProblem::FullMarkNotChosen;
    }
    // The key filter keeps typed weights numeric; a pasted one may not be,
    // and a pasted comma would cut the stored weight short.
    if (!platform::rt::isPlainNumber(trimBlanks(e.weight)))
        return ItemProblem::WeightNotNumber;
    return ItemProblem::None;
}

QString itemProblemText(ItemProblem problem)
{
    switch (problem) {
    case ItemProblem::NoNumber:
    case ItemProblem::NoName:
    case ItemProblem::NoDescription:
    case ItemProblem::NoWeight: return u"请输入完整！"_s;
    case ItemProblem::NoDataType:
    case ItemProblem::NoDataCode: return u"请选择数据类型！"_s;
    case ItemProblem::DirectFullMarkNotNumber: return u"请输入满分值"_s;
    case ItemProblem::FullMarkNotChosen: return u"请选择满分值"_s;
    case ItemProblem::WeightNotNumber: return u"权重分值必须是数字！"_s;
    case ItemProblem::None: break;
    }
    return {};
}

// Expects an editor that itemProblem has passed, since the weight is converted here without a
// further check. The flags and the full mark both follow from the mode, so a mark left over in the
// box of the other mode is not stored.
ItemValues itemValues(const ItemEditor& e, bool forInsert)
{
    ItemValues v;
    v.number = trimBlanks(e.number);
    v.name = trimBlanks(e.name);
    v.dataType = trimBlanks(e.dataType);
    // Only 客观数据 keeps the chosen code; for other data types 无 is stored, whatever the editor
    // holds.
    v.dataCode = v.dataType == u"客观数据"_s ? trimBlanks(e.dataCode) : u"无"_s;
    // A new item keeps its description as typed, with leading and trailing blanks; an update trims
    // them.
    v.description = forInsert ? e.description : trimBlanks(e.description);
    v.weight = platform::rt::val(trimBlanks(e.weight));
    v.remark = trimBlanks(e.remark);
    const ScoringFlags flags = scoringFlags(e.mode);
    v.direct = flags.direct;
    v.grade = flags.grade;
    // The direct mark goes in as typed text. In the other modes the chosen entry is stored, which
    // for grade scoring is the grade's name and not its score.
    if (e.mode == ScoringMode::Direct)
        v.fullMark = e.directFullMark;
    else
        v.fullMark = e.chosenFullMark;
    v.summary = e.summary ? 1 : 0;
    return v;
}

// Counts the grid lines a description needs when wrapped at the column width. textWidth must
// measure in the same unit as columnWidth. Only "\r\n" separates lines; a lone "\n" stays inside
// its line.
DescriptionLines descriptionLines(const QString& description, int columnWidth,
                                  const std::function<double(const QString&)>& textWidth)
{
    DescriptionLines result;
    const qint64 c = columnWidth;
    const QStringList lines = description.split(u"\r\n"_s);
    // Returns before the divisions below, which a zero width would break.
    if (c <= 0)
        return {true, 0};
    if (lines.size() == 1) {
        const double w = textWidth(description);
        // The text needs its own width plus 90. In a column of 1000, a width of 910 just fits and
        // the row keeps its height.
        if (w + 90 <= c)
            return {true, 0};
        const qint64 m = platform::rt::toWhole(w + 90);
        // Rounds up to whole lines: a width of 1500 in a column of 1000 gives m = 1590, so 1 full
        // line plus 1 for the remaining 590 makes 2.
        result.lines = m / c + (m % c != 0 ? 1 : 0);
        return result;
    }
    for (const QString& line : lines) {
        const double w = textWidth(line);
        if (w + 90 > c)
            result.lines += platform::rt::toWhole(w + 90) / c + (platform::rt::toWhole(w) % c != 0 ? 1 : 0);
        else
            result.lines += 1;
    }
    return result;
}

// No value tells the caller to leave the row height alone. Otherwise the height is the line count
// times charHeight: 3 lines of 200 give 600.
std::optional<int> descriptionRowHeight(const QString& description, int columnWidth, double charHeight,
                                        const std::function<double(const QString&)>& textWidth)
{
    const DescriptionLines l = descriptionLines(description, columnWidth, textWidth);
    if (l.keepHeight)
        return std::nullopt;
    return int(platform::rt::toWhole(charHeight * double(l.lines)));
}

// The weights are added as floats, so the sum is cut to 7 significant digits before it is shown; a
// float 0.1 would otherwise appear as 0.100000001490116.
QString ItemTotals::weightsText() const
{
    return platform::rt::format(QString::number(double(weights), 'g', 7).toDouble());
}

// Fifteen digits hide the tail of double sums: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004.
QString ItemTotals::fullMarksText() const
{
    return platform::rt::format(QString::number(fullMarks, 'g', 15).toDouble());
}

SetupService::SetupService(shell::Session& session) : session_(session) {}

// The writing methods call this before any SQL. An empty post code could otherwise match systems
// stored with an empty 考评岗位代号.
void SetupService::requirePost()
{
    if (session_.user.CurrentPostCode.isEmpty())
        throw platform::RuleError(setupNoPost);
}

QList<SystemEntry> SetupService::systems()
{
    QList<SystemEntry> result;
    const QString post = session_.user.CurrentPostCode;
    // Without a post the list is simply empty; reading does not throw as the writes do.
    if (post.isEmpty())
        return result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT 标识ID, 体系编号, 体系名称, 类型 FROM 考评体系标识"
             " WHERE 终止日期 IS NULL AND 考评岗位代号 = ? ORDER BY 标识ID"_s,
             {post})) {
        SystemEntry e;
        e.id = r.integer(u"标识ID"_s);
        e.number = r.text(u"体系编号"_s);
        e.name = r.text(u"体系名称"_s);
        e.type = r.text(u"类型"_s);
        e.typeCode = systemTypeOf(e.type);
        result.append(e);
    }
    return result;
}

// Finds the system by its id alone, whether or not it is ended or kept by another post.
// updateSystem also uses it for the fresh read under its lock.
SystemHeader SetupService::system(qint64 id)
{
    const std::optional<platform::Row> r = session_.db().first(
        u"SELECT 标识ID, 体系编号, 体系名称, 类型, 被考核岗位类别代号, 启用日期, 考评负责部门代号, 考评岗位代号,"
        " 考评周期要求, 备注 FROM 考评体系标识 WHERE 标识ID = ?"_s,
        {id});
    if (!r)
        throw platform::RuleError(setupNoSuchSystem);
    SystemHeader h;
    h.id = r->integer(u"标识ID"_s);
    h.number = r->text(u"体系编号"_s);
    h.name = r->text(u"体系名称"_s);
    h.type = r->text(u"类型"_s);
    if (!r->isNull(u"被考核岗位类别代号"_s))
        h.categories = r->text(u"被考核岗位类别代号"_s);
    h.startDate = r->date(u"启用日期"_s);
    h.deptCode = r->text(u"考评负责部门代号"_s);
    h.postCode = r->text(u"考评岗位代号"_s);
    h.period = r->text(u"考评周期要求"_s);
    h.remark = r->text(u"备注"_s);
    return h;
}

// Department and post come from the session, not from the header, so a new system belongs to its
// creator's post. The staff categories in the header are not written here; setEmployeeCategories
// stores them. The answer is the new row's 标识ID.
qint64 SetupService::createSystem(const SystemHeader& header)
{
    if (const HeaderProblem p = headerProblem(header); p != HeaderProblem::None)
        throw platform::RuleError(headerProblemText(p));
    requirePost();
    platform::Db& db = session_.db();
    const shell::CurrentUser& u = session_.user;
    return db.insert(
        u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 启用日期, 考评负责部门代号, 考评岗位代号, 考评周期要求, 备注,"
        " czydh, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {trimBlanks(header.number), trimBlanks(header.name), header.type, header.startDate, u.CurrentDeptCode,
         u.CurrentPostCode, setupTextOrNull(header.period), setupTextOrNull(header.remark), u.CurrentUserCode,
         session_.clock().now()},
        u"标识ID"_s);
}

// `read` must be the header as system() returned it, not as last typed: number and name are stored
// trimmed, so a typed " A1" would differ from the stored "A1" and the next save would be refused.
void SetupService::updateSystem(const SystemHeader& header, const SystemHeader& read)
{
    if (const HeaderProblem p = headerProblem(header); p != HeaderProblem::None)
        throw platform::RuleError(headerProblemText(p));
    requirePost();
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    // The header under the row lock, still as the window read it: of two
    // stations saving one header, the second waits and finds the first's.
    if (db.first(u"SELECT 标识ID FROM 考评体系标识"_s + db.dialect().lockForUpdate() + u" WHERE 标识ID = ?"_s,
                 {header.id})) {
        const SystemHeader now = system(header.id);
        // Only the columns written below are compared. Staff categories changed meanwhile
        // therefore do not block the save, and the save does not overwrite them.
        if (now.number != read.number || now.name != read.name || now.type != read.type
            || now.startDate != read.startDate || now.period != read.period || now.remark != read.remark)
            platform::throwChangedByAnotherStation();
    }
    const int changed = db.exec(
        u"UPDATE 考评体系标识 SET 体系编号 = ?, 体系名称 = ?, 类型 = ?, 启用日期 = ?, 考评周期要求 = ?, 备注 = ?,"
        " czydh = ?, Updatedate = ? WHERE 标识ID = ? AND 考评岗位代号 = ?"_s,
        {trimBlanks(header.number), trimBlanks(header.name), header.type, header.startDate, setupTextOrNull(header.period),
         setupTextOrNull(header.remark), session_.user.CurrentUserCode, session_.clock().now(), header.id,
         session_.user.CurrentPostCode});
    // The UPDATE matches nothing both for a deleted system and for one of another post; the extra
    // read tells the two apart for the message.
    if (changed != 1) {
        if (!db.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ?"_s, {header.id}))
            throw platform::RuleError(setupNoSuchSystem);
        throw platform::RuleError(setupNotYourSystem);
    }
    tx.commit();
}

// Ends a system by setting its 终止日期. The row and its items stay in the database, but systems() no
// longer lists it.
void SetupService::voidSystem(qint64 id)
{
    requirePost();
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    // Taken once, so that 终止日期 and Updatedate hold the same moment.
    const QDateTime now = session_.clock().now();
    if (db.exec(u"UPDATE 考评体系标识 SET 终止日期 = ?, czydh = ?, Updatedate = ?"
                " WHERE 标识ID = ? AND 考评岗位代号 = ?"_s,
                {now, session_.user.CurrentUserCode, now, id, session_.user.CurrentPostCode})
        != 1) {
        if (!db.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ?"_s, {id}))
            throw platform::RuleError(setupNoSuchSystem);
        throw platform::RuleError(setupNotYourSystem);
    }
    tx.commit();
}

// Codes "01" and "03" give "01,03". An empty list gives no value, so the column becomes Null
// instead of an empty text.
std::optional<QString> SetupService::joinedCategories(const QStringList& codes)
{
    if (codes.isEmpty())
        return std::nullopt;
    return codes.join(u',');
}

// Replaces the whole stored list with the given codes; it does not add to it. There is no
// comparison with earlier values, so the last save wins.
void SetupService::setEmployeeCategories(qint64 systemId, const QStringList& codes)
{
    requirePost();
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    if (db.exec(u"UPDATE 考评体系标识 SET 被考核岗位类别代号 = ? WHERE 标识ID = ? AND 考评岗位代号 = ?"_s,
                {setupOptionalText(joinedCategories(codes)), systemId, session_.user.CurrentPostCode})
        != 1) {
        if (!db.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ?"_s, {systemId}))
            throw platform::RuleError(setupNoSuchSystem);
        throw platform::RuleError(setupNotYourSystem);
    }
    tx.commit();
}

// Lists the data of the object category that fits the system type. A type outside the four in the
// table gets the data of all categories. The entry "00 无" comes first even when the query finds
// nothing.
QStringList SetupService::objectiveData(const QString& systemType)
{
    static const QHash<SystemType, QString> categoryOf = {
        {SystemType::Department, u"部门"_s},
        {SystemType::Post, u"岗位"_s},
        {SystemType::Supplier, u"供方"_s},
        {SystemType::Contract, u"合同"_s},
    };
    const SystemType type = systemTypeOf(systemType);
    platform::Rows rows;
    if (categoryOf.contains(type))
        rows = session_.db().query(
            u"SELECT K编号, K名称 FROM KG客观数据设置 WHERE 对象类别 = ? ORDER BY K编号"_s, {categoryOf.value(type)});
    else
        rows = session_.db().query(u"SELECT K编号, K名称 FROM KG客观数据设置 ORDER BY K编号"_s);
    QStringList entries{u"00 无"_s};
    // Code, one blank, name: the entry form that entryCode and entryName split again.
    for (const platform::Row& r : rows)
        entries.append(r.text(u"K编号"_s) + u' ' + r.text(u"K名称"_s));
    return entries;
}

QList<Item> SetupService::items(qint64 systemId)
{
    QList<Item> result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT "_s + setupItemColumns + u" FROM 考评项目 WHERE 标识ID = ? ORDER BY 项目ID"_s, {systemId}))
        result.append(setupItemFrom(r));
    return result;
}

// Throws when the item is gone, so callers need not test for an empty result.
Item SetupService::readItem(qint64 itemId)
{
    const std::optional<platform::Row> r =
        session_.db().first(u"SELECT "_s + setupItemColumns + u" FROM 考评项目 WHERE 项目ID = ?"_s, {itemId});
    if (!r)
        throw platform::RuleError(setupNoSuchItem);
    return setupItemFrom(*r);
}

// Gives 0 for a grade without a standard. If a grade occurs twice, the first by 序 and then 标准ID
// counts.
double SetupService::gradeScore(qint64 itemId, const QString& grade)
{
    const std::optional<platform::Row> r = session_.db().first(
        u"SELECT 分值 FROM 项目考评标准 WHERE 项目ID = ? AND 等级 = ? ORDER BY 序, 标准ID"_s, {itemId, grade});
    return r ? r->number(u"分值"_s) : 0.0;
}

// Gives the grade names for grade scoring and the scores as text otherwise, in the order of the
// standards. A name chosen here is what gradeScore later looks up.
QStringList SetupService::fullMarkEntries(qint64 itemId, bool grades)
{
    QStringList entries;
    for (const platform::Row& r : session_.db().query(
             u"SELECT 等级, 分值 FROM 项目考评标准 WHERE 项目ID = ? ORDER BY 序, 标准ID"_s, {itemId}))
        entries.append(grades ? r.text(u"等级"_s) : platform::rt::format(r.value(u"分值"_s)));
    return entries;
}

// Full marks are weighted as percentages: weight 20 with a direct mark of 100 adds 20, and weight
// 30 with a grade worth 90 adds 27. Band items count in the weights only. Each grade item costs
// one query.
ItemTotals SetupService::totals(const QList<Item>& items)
{
    ItemTotals t;
    for (const Item& i : items) {
        const double weight = platform::rt::val(i.weight);
        t.weights += float(weight);
        if (i.direct)
            t.fullMarks += weight * platform::rt::val(i.fullMark.value_or(QString())) / 100.0;
        else if (i.grade)
            t.fullMarks += weight * gradeScore(i.id, i.fullMark.value_or(QString())) / 100.0;
    }
    return t;
}

Item SetupService::addItem(qint64 systemId, const ItemEditor& editor)
{
    if (const ItemProblem p = itemProblem(editor); p != ItemProblem::None)
        throw platform::RuleError(itemProblemText(p));
    requirePost();
    const ItemValues v = itemValues(editor, true);
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    // An INSERT has no WHERE clause to carry the post, so ownership is checked first, inside the
    // same transaction.
    if (!db.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ? AND 考评岗位代号 = ?"_s,
                  {systemId, session_.user.CurrentPostCode})) {
        if (!db.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ?"_s, {systemId}))
            throw platform::RuleError(setupNoSuchSystem);
        throw platform::RuleError(setupNotYourSystem);
    }
    const qint64 id = db.insert(
        u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 备注, 直接打分, 等级分值,"
        " 满分值, 有小结, czydh, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {systemId, v.number, v.name, v.dataType, v.dataCode, v.description, v.weight, v.remark, v.direct, v.grade,
         setupOptionalText(v.fullMark), v.summary, session_.user.CurrentUserCode, session_.clock().now()},
        u"项目ID"_s);
    // Read back before the commit, so the caller gets the row as stored, fit to be passed as
    // `listed` to a later updateItem or deleteItem.
    Item stored = readItem(id);
    tx.commit();
    return stored;
}

// Must run inside the caller's transaction, because the row lock has to last until the write that
// follows. The lock comes before the read; the other way round, another station could change the
// item between the comparison and the write.
void SetupService::requireItemAsListed(const Item& listed)
{
    platform::Db& db = session_.db();
    if (!db.first(u"SELECT 项目ID FROM 考评项目"_s + db.dialect().lockForUpdate() + u" WHERE 项目ID = ?"_s, {listed.id}))
        throw platform::RuleError(setupNoSuchItem);
    if (readItem(listed.id) != listed)
        platform::throwChangedByAnotherStation();
}

// `listed` is the item as the window last received it and `editor` the new content. Use the
// returned item as the next `listed`; the old one no longer matches once the save has changed a
// value.
Item SetupService::updateItem(const Item& listed, const ItemEditor& editor)
{
    const qint64 itemId = listed.id;
    if (const ItemProblem p = itemProblem(editor); p != ItemProblem::None)
        throw platform::RuleError(itemProblemText(p));
    requirePost();
    const ItemValues v = itemValues(editor, false);
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireItemAsListed(listed);
    // An item row holds no post, so ownership is tested through its system in the subquery.
    const int changed = db.exec(
        u"UPDATE 考评项目 SET 项目编号 = ?, 项目名称 = ?, 数据类型 = ?, 数据名称代号 = ?, 标准描述 = ?, 权重 = ?, 备注 = ?,"
        " 直接打分 = ?, 等级分值 = ?, 满分值 = ?, 有小结 = ?, czydh = ?, Updatedate = ?"
        " WHERE 项目ID = ? AND 标识ID IN (SELECT 标识ID FROM 考评体系标识 WHERE 考评岗位代号 = ?)"_s,
        {v.number, v.name, v.dataType, v.dataCode, v.description, v.weight, v.remark, v.direct, v.grade,
         setupOptionalText(v.fullMark), v.summary, session_.user.CurrentUserCode, session_.clock().now(), itemId,
         session_.user.CurrentPostCode});
    if (changed != 1) {
        if (!db.first(u"SELECT 项目ID FROM 考评项目 WHERE 项目ID = ?"_s, {itemId}))
            throw platform::RuleError(setupNoSuchItem);
        throw platform::RuleError(setupNotYourSystem);
    }
    Item stored = readItem(itemId);
    tx.commit();
    return stored;
}

// An item changed since it was listed is refused, so nobody deletes content they have not seen.
void SetupService::deleteItem(const Item& listed)
{
    const qint64 itemId = listed.id;
    requirePost();
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireItemAsListed(listed);
    const int deleted = db.exec(
        u"DELETE FROM 考评项目 WHERE 项目ID = ?"
        " AND 标识ID IN (SELECT 标识ID FROM 考评体系标识 WHERE 考评岗位代号 = ?)"_s,
        {itemId, session_.user.CurrentPostCode});
    // Leaving by either exception skips the commit below.
    if (deleted != 1) {
        if (!db.first(u"SELECT 项目ID FROM 考评项目 WHERE 项目ID = ?"_s, {itemId}))
            throw platform::RuleError(setupNoSuchItem);
        throw platform::RuleError(setupNotYourSystem);
    }
    tx.commit();
}

} // namespace evaluation::setup
