/*
 * Reads and writes the scoring set-up of an evaluation item: its group weights, scorer rows, peer
 * and self settings, and regions of departments. The item and scorer reads leave a copy of the
 * column values in itemRead_ or scorerRead_, and update() turns that copy into conditions on the
 * later write, so a value another station has changed in the meantime is refused instead of
 * overwritten. A write checks its input, opens a transaction, calls requireOwnItem(), writes, and
 * commits. Values written through update() wait in itemWritten_ and scorerWritten_ until commit()
 * moves them into the read copies. The functions at the end only calculate, from rows and texts
 * the caller passes in.
 */
#include "evaluation/scorers/ScorerService.h"

#include "evaluation/setup/SetupAccess.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace evaluation::scorers {

namespace {

const QString scorerGone = u"该评分人已不存在，请重新打开评分设置"_s;
const QString regionGone = u"该区域已不存在，请重新打开区域设置"_s;
const QString needWeight = u"必须设置权重"_s;

QString notANumber(const QString& text)
{
    return u"权重“"_s + text + u"”不是有效的数字，请重新输入"_s;
}

// A null that still carries its type, so that the insert binds NULL as a number here and as text
// in nullText().
QVariant nullNumber() { return QVariant(QMetaType(QMetaType::LongLong)); }
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// A group's listed scorers, joined to their department and post: a row whose
// department or post is gone is not listed.
const QString scorerColumns =
    u"Select 项目考评打分部门或岗位.权重, 项目考评打分部门或岗位.考评打分部门代号, 项目考评打分部门或岗位.考评打分岗位代号,"
    " 职能部门new.职能部门名称, 岗位信息new.岗位名称, 项目考评打分部门或岗位.对象选择, 项目考评打分部门或岗位.ID,"
    " 项目考评打分部门或岗位.对象组ID, 项目考评打分部门或岗位.对象"
    " From 项目考评打分部门或岗位 Inner JOIN 岗位信息new ON 项目考评打分部门或岗位.考评打分岗位代号 = 岗位信息new.岗位代号"
    " Inner JOIN 职能部门new ON 项目考评打分部门或岗位.考评打分部门代号 = 职能部门new.职能部门编号"
    " Where 项目考评打分部门或岗位.项目ID = ? AND 项目考评打分部门或岗位.组别 = ?"
    " Order By 项目考评打分部门或岗位.对象选择, 项目考评打分部门或岗位.考评打分部门代号"_s;

} // namespace

// Turns the caption of an object range into its stored form. Any other text gives an empty string,
// which saveScorer() refuses as a missing range.
QString choices::stored(const QString& shown)
{
    if (shown == 全部对象)
        return A;
    if (shown == 本部门对象)
        return B;
    if (shown == 区域对象)
        return C;
    return {};
}

// Returns what follows the first blank of a stored choice: "1 甲 乙" gives "甲 乙". A text without a
// blank, the empty one included, gives an empty string.
QString choices::shown(const QString& stored)
{
    const qsizetype blank = stored.indexOf(u' ');
    return blank < 0 ? QString() : stored.mid(blank + 1);
}

// These two types work with two group weights, 上评 and 独评, where the others have five.
// checkedGroupWeights() and writeGroupWeights() both ask this function, so the number of weights
// checked and the number written stay equal.
bool isSupplierOrContract(const QString& typeText)
{
    return typeText == u"针对供方测评"_s || typeText == u"合同执行情况考评"_s;
}

ScorerService::ScorerService(shell::Session& session) : session_(session) {}

// ------------------------------------------------------------------ reading

GroupWeights ScorerService::groupWeights(qint64 item)
{
    GroupWeights g;
    const std::optional<platform::Row> r = session_.db().first(
        u"SELECT 上评, 互评, 下评, 自评, 独评, 项目ID, 有互评, 本部门互评, 有自评, 标识ID From 考评项目 Where 项目ID = ?"_s,
        {item});
    if (!r)
        return g;
    g.exists = true;
    // Remembers the columns as the database returned them, before conversion, for update() to
    // compare with. The two composition columns are not among them; composition() remembers those.
    for (const QString& c : {u"上评"_s, u"独评"_s, u"互评"_s, u"自评"_s, u"下评"_s, u"有互评"_s, u"本部门互评"_s, u"有自评"_s})
        itemRead_[item].insert(c, r->value(c));
    g.标识ID = r->integer(u"标识ID"_s);
    g.上评 = r->number(u"上评"_s);
    g.独评 = r->number(u"独评"_s);
    g.互评 = r->number(u"互评"_s);
    g.自评 = r->number(u"自评"_s);
    g.下评 = r->number(u"下评"_s);
    g.有互评 = r->flag(u"有互评"_s);
    g.本部门互评 = r->flag(u"本部门互评"_s);
    g.有自评 = r->flag(u"有自评"_s);
    return g;
}

// Counts the plain rows without the joins of scorerColumns, so the result can exceed the length of
// the scorers() list when a row's department or post is gone.
int ScorerService::scorerCount(qint64 item, const QString& group)
{
    return session_.db()
        .scalar(u"Select Count(ID) AS Count From 项目考评打分部门或岗位 Where 项目ID = ? AND 组别 = ?"_s, {item, group})
        .toInt();
}

QList<ScorerRow> ScorerService::scorers(qint64 item, const QString& group)
{
    QList<ScorerRow> result;
    for (const platform::Row& r : session_.db().query(scorerColumns, {item, group})) {
        ScorerRow s;
        s.id = r.integer(u"ID"_s);
        // Replaces what was known of this row. These four columns are the ones writeScorer() can
        // update, so an edit of a listed row has a read value for each column it sets.
        scorerRead_[s.id] = {{u"考评打分岗位代号"_s, r.value(u"考评打分岗位代号"_s)},
                             {u"权重"_s, r.value(u"权重"_s)},
                             {u"对象组ID"_s, r.value(u"对象组ID"_s)},
                             {u"对象"_s, r.value(u"对象"_s)}};
        s.部门代号 = r.text(u"考评打分部门代号"_s);
        s.部门名称 = r.text(u"职能部门名称"_s);
        s.岗位代号 = r.text(u"考评打分岗位代号"_s);
        s.岗位名称 = r.text(u"岗位名称"_s);
        // A weight that is NULL stays an invalid QVariant, which lets the caller tell "no weight"
        // from a weight of 0.
        s.权重 = r.isNull(u"权重"_s) ? QVariant() : QVariant(r.number(u"权重"_s));
        s.对象选择 = r.text(u"对象选择"_s);
        s.对象 = r.text(u"对象"_s);
        if (!r.isNull(u"对象组ID"_s))
            s.对象组ID = r.integer(u"对象组ID"_s);
        result.append(s);
    }
    return result;
}

// Splits the stored weight composition into exactly three parts: "40|60" gives 40, 60, 0, and
// "10|20|30|40" gives 10, 20, 30. No item row, or a NULL column, gives nullopt. Any group other
// than 下评 reads the 上评 column.
std::optional<QStringList> ScorerService::composition(qint64 item, const QString& group)
{
    const QString column = group == groups::下评 ? u"下评权重组成"_s : u"上评权重组成"_s;
    const std::optional<platform::Row> r =
        session_.db().first(u"SELECT 项目ID, "_s + column + u" From 考评项目 Where 项目ID = ?"_s, {item});
    // Stored before the NULL test below, so that a NULL composition also counts as read and a
    // later save is conditioned on it still being NULL.
    if (r)
        itemRead_[item].insert(column, r->value(column));
    if (!r || r->isNull(column))
        return std::nullopt;
    QStringList parts = r->text(column).split(u'|');
    while (parts.size() < 3)
        parts.append(u"0"_s);
    return parts.mid(0, 3);
}

// Finds the departments behind a system's evaluated objects. The objects are the departments
// themselves, or posts that lead to their department, or suppliers that lead to theirs through
// 供方对应部门. Distinct is needed in the last two because several posts or suppliers can share one
// department. Each statement takes the system as its single parameter, so one query call serves
// the three.
QList<Department> ScorerService::evaluatedDepartments(qint64 system, const QString& typeText)
{
    QString sql;
    if (typeText == u"针对部门考核"_s)
        sql = u"SELECT 对象编号 As 部门编号, 对象名称 as 部门名称, 体系ID From 考评对象设置 Where 体系ID = ?"_s;
    else if (typeText == u"针对岗位考核"_s)
        sql = u"SELECT Distinct 职能部门new.职能部门编号 As 部门编号, 职能部门new.职能部门名称 as 部门名称"
              " FROM 考评对象设置 INNER JOIN 岗位信息new ON 考评对象设置.对象编号 = 岗位信息new.岗位代号"
              " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
              " Where 考评对象设置.体系ID = ?"_s;
    else if (typeText == u"针对供方测评"_s)
        sql = u"SELECT Distinct 供方对应部门.职能部门编号 As 部门编号, 职能部门new.职能部门名称 as 部门名称"
              " FROM 考评对象设置 Inner Join 供方对应部门 On 考评对象设置.对象编号 = 供方对应部门.供应商编号"
              " INNER JOIN 职能部门new ON 供方对应部门.职能部门编号 = 职能部门new.职能部门编号"
              " Where 考评对象设置.体系ID = ?"_s;
    else
        return {};   // no statement gives a contract-performance system's departments
    QList<Department> result;
    for (const platform::Row& r : session_.db().query(sql, {system}))
        result.append({r.text(u"部门编号"_s), r.text(u"部门名称"_s)});
    return result;
}

// The Left Join keeps a post whose 工号 matches no employee; its 姓名 is then NULL. A post matching
// several employee names comes back once per name.
QList<PostEntry> ScorerService::posts(const QString& departmentCode)
{
    QList<PostEntry> result;
    for (const platform::Row& r : session_.db().query(
             u"Select Distinct 岗位信息new.岗位名称, 岗位信息new.岗位代号, 员工档案.姓名"
             " From 岗位信息new Left Join 员工档案 On 岗位信息new.工号 = 员工档案.工号"
             " Where 岗位信息new.职能部门代号 = ? Order By 岗位信息new.岗位代号"_s,
             {departmentCode}))
        result.append({r.text(u"岗位代号"_s), r.text(u"岗位名称"_s), r.text(u"姓名"_s)});
    return result;
}

// Sorted by serial number, with 对象ID deciding between equal serials so that the order is the same
// on each read. applyRegionsToAll() also uses this list as its source.
QList<Region> ScorerService::regions(qint64 item)
{
    QList<Region> result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT 对象ID, 项目ID, 对象, 流水号 From 考评项目区域对象 Where 项目ID = ? Order By 流水号, 对象ID"_s, {item}))
        result.append({r.integer(u"对象ID"_s), int(r.integer(u"流水号"_s)), r.text(u"对象"_s)});
    return result;
}

QList<SystemEntry> ScorerService::systems()
{
    QList<SystemEntry> result;
    for (const platform::Row& r :
         session_.db().query(u"Select 标识ID, 体系编号, 体系名称 From 考评体系标识 Order By 标识ID"_s))
        result.append({r.integer(u"标识ID"_s), r.text(u"体系编号"_s), r.text(u"体系名称"_s)});
    return result;
}

QList<ItemEntry> ScorerService::items(qint64 system)
{
    QList<ItemEntry> result;
    for (const platform::Row& r : session_.db().query(
             u"Select 项目ID, 项目编号, 项目名称 From 考评项目 Where 标识ID = ? Order By 项目ID"_s, {system}))
        result.append({r.integer(u"项目ID"_s), r.text(u"项目编号"_s), r.text(u"项目名称"_s)});
    return result;
}

PeerSetting ScorerService::peer(qint64 item)
{
    PeerSetting p;
    if (const std::optional<platform::Row> r = session_.db().first(
            u"SELECT 项目ID, 有互评, 互评, 本部门互评 From 考评项目 Where 项目ID = ?"_s, {item})) {
        // Refreshes only the peer columns of the remembered item; what groupWeights() or
        // composition() remembered of the other columns stays.
        for (const QString& c : {u"有互评"_s, u"互评"_s, u"本部门互评"_s})
            itemRead_[item].insert(c, r->value(c));
        p.有互评 = r->flag(u"有互评"_s);
        p.互评 = r->number(u"互评"_s);
        p.本部门互评 = r->flag(u"本部门互评"_s);
    }
    return p;
}

SelfSetting ScorerService::self(qint64 item)
{
    SelfSetting s;
    if (const std::optional<platform::Row> r =
            session_.db().first(u"SELECT 项目ID, 有自评, 自评 From 考评项目 Where 项目ID = ?"_s, {item})) {
        for (const QString& c : {u"有自评"_s, u"自评"_s})
            itemRead_[item].insert(c, r->value(c));
        s.有自评 = r->flag(u"有自评"_s);
        s.自评 = r->number(u"自评"_s);
    }
    return s;
}

// ------------------------------------------------------------------ checks

void ScorerService::requireOwnItem(qint64 item)
{
    // What a write that failed before had stored is not stored.
    itemWritten_.clear();
    // The clearing has to come before the first updateItem() or updateScorer() of a transaction.
    // Done later, it would drop values already written, and commit() would leave the read copies
    // outdated.
    scorerWritten_.clear();
    setup::requireOwnItem(session_, item);
}

// Writes columns of the item row, conditioned on what was last read of them. For an item not read
// before, the remembered set is empty and the update carries no such conditions.
void ScorerService::updateItem(qint64 item, const Values& values)
{
    update(u"考评项目"_s, u"项目ID"_s, item, {}, {}, values, itemRead_.value(item), itemWritten_[item]);
}

// The extra condition starts with " AND" because it is appended to the key condition. Callers use
// it to tie the row to its item, and writeScorer() to its group as well.
int ScorerService::updateScorer(qint64 id, const QString& where, const QVariantList& whereValues, const Values& values)
{
    return update(u"项目考评打分部门或岗位"_s, u"ID"_s, id, where, whereValues, values, scorerRead_.value(id),
                  scorerWritten_[id]);
}

// Updates one row only while the columns being set still hold the values last read. Returns 1 when
// the row was written and 0 when nothing differed; a row that cannot be matched ends in an
// exception. Columns outside values are not compared, so another station's change to a different
// column does not block this write.
int ScorerService::update(const QString& table, const QString& key, qint64 id, const QString& where,
                          const QVariantList& whereValues, const Values& values, const Columns& read, Columns& written)
{
    QStringList sets;
    QVariantList setValues;
    platform::AsRead asRead;
    bool changes = false;
    for (const auto& [column, value] : values) {
        sets << column + u" = ?"_s;
        setValues << value;
        // A column without a read value has nothing to compare with: it adds no condition and
        // counts as a change, so the update is sent.
        if (!read.contains(column)) {
            changes = true;
            continue;
        }
        // The condition is added even when this column keeps its value. If one column of the set
        // differs, the others in the set must also be as they were read.
        asRead(column, read.value(column));
        changes = changes || !platform::sameAsRead(read.value(column), value);
    }
    // With nothing to change, no statement is sent and nothing goes into written. The row is then
    // not checked for changes by others either.
    if (!changes)
        return 0;
    platform::Db& db = session_.db();
    // The bound values follow the placeholders from left to right: the new values, the key, the
    // extra condition, then the values as read. A change to the order of the statement needs the
    // same change here.
    if (db.exec(u"Update "_s + table + u" Set "_s + sets.join(u", "_s) + u" Where "_s + key + u" = ?"_s + where
                    + asRead.sql(),
                setValues + QVariantList{id} + whereValues + asRead.values())
        != 1) {
        // For a scorer row, a second look by key and extra condition separates a row that is gone
        // from one that holds other values, since the user needs a different message. A missed
        // item row is reported as changed by another station without that look.
        if (table != u"考评项目"_s
            && !db.first(u"Select ID From 项目考评打分部门或岗位 Where ID = ?"_s + where, QVariantList{id} + whereValues))
            throw platform::RuleError(scorerGone);
        platform::throwChangedByAnotherStation();
    }
    for (const auto& [column, value] : values)
        written.insert(column, value);
    return 1;
}

// Commits first and only then takes the written values over as read. If the commit throws, the
// read copies still describe what the database held before. Without the takeover, the next save
// would be conditioned on the old values and be refused because of the user's own last save.
void ScorerService::commit(platform::Transaction& tx)
{
    tx.commit();
    for (auto i = itemWritten_.cbegin(); i != itemWritten_.cend(); ++i)
        itemRead_[i.key()].insert(i.value());
    for (auto i = scorerWritten_.cbegin(); i != scorerWritten_.cend(); ++i)
        scorerRead_[i.key()].insert(i.value());
    itemWritten_.clear();
    scorerWritten_.clear();
}

// Reads a plain decimal number strictly; empty or unreadable text gives nullopt.
std::optional<double> ScorerService::number(const QString& text)
{
    const QString t = platform::rt::asciiDigits(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t) {
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+')
            return std::nullopt;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double ScorerService::value(const QString& text) { return platform::rt::val(text); }

// Shows a number without an exponent and with as few digits as still identify it: 0.1 gives "0.1"
// and 0.0000001 gives "0.0000001", not "1e-07".
QString ScorerService::plain(double number)
{
    if (number == 0)
        return u"0"_s;   // -0 too
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

// Rounding to 15 significant digits removes the residue of binary addition. The sum 0.1 + 0.2 is
// 0.30000000000000004 as a double and would be shown in full by plain(); here it becomes "0.3".
QString ScorerService::plainTotal(double number) { return plain(QString::number(number, 'g', 15).toDouble()); }

// Blank text counts as 0 here, so savePeer() can answer it with its own request for a weight
// instead of the message about an invalid number.
double ScorerService::typedWeight(const QString& text)
{
    // An empty box is no weight; anything else is a number or refused.
    if (platform::rt::trimBlanks(text).isEmpty())
        return 0.0;
    const std::optional<double> n = number(text);
    if (!n)
        throw platform::RuleError(notANumber(text));
    return *n;
}

// Zero is tested first, through value(), so text it reads as 0 gets the "weight required" message
// and only the rest is judged by number(). The result always holds a value, because each failure
// throws; the callers dereference it without a test.
std::optional<double> ScorerService::checkedWeight(const QString& text)
{
    if (value(platform::rt::asciiDigits(text)) == 0)
        throw platform::RuleError(needWeight);
    const std::optional<double> n = number(text);
    if (!n)
        throw platform::RuleError(notANumber(text));
    return n;
}

// Checks the weight cells in the order 上评, 独评, 互评, 自评, 下评, of which the two-weight types need the
// first two. Too few cells are refused, extra ones are ignored, and an empty cell is refused as
// not a number.
QList<double> ScorerService::checkedGroupWeights(const QString& typeText, const QStringList& cells)
{
    const int needed = isSupplierOrContract(typeText) ? 2 : 5;
    if (cells.size() < needed)
        throw platform::RuleError(u"组别权重不完整，不能保存"_s);
    QList<double> weights;
    for (int i = 0; i < needed; ++i) {
        const std::optional<double> n = number(cells[i]);
        if (!n)
            throw platform::RuleError(notANumber(cells[i]));
        weights.append(*n);
    }
    return weights;
}

// ------------------------------------------------------------------ group weights

void ScorerService::writeGroupWeights(qint64 item, const QString& typeText, const QList<double>& w)
{
    // Expects the list from checkedGroupWeights() for the same typeText: the indexes follow its
    // cell order, and a list checked for a two-weight type would be too short for the other
    // branch.
    if (isSupplierOrContract(typeText))
        updateItem(item, {{u"上评"_s, w[0]}, {u"独评"_s, w[1]}});
    else
        updateItem(item, {{u"上评"_s, w[0]}, {u"独评"_s, w[1]}, {u"互评"_s, w[2]}, {u"自评"_s, w[3]}, {u"下评"_s, w[4]}});
}

void ScorerService::saveGroupWeights(qint64 item, const QString& typeText, const QStringList& cells)
{
    // Checked before the transaction opens, so wrong input is refused without touching the
    // database.
    const QList<double> weights = checkedGroupWeights(typeText, cells);
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    writeGroupWeights(item, typeText, weights);
    commit(tx);
}

// ------------------------------------------------------------------ scorer rows

qint64 ScorerService::writeScorer(qint64 item, const ScorerInput& in, std::optional<qint64> editId, double weight)
{
    platform::Db& db = session_.db();
    // Only a region choice carries a region id and a department list; for the other choices a new
    // row gets typed NULLs in both columns.
    const bool region = in.对象选择 == choices::C;
    const QVariant groupId = region && in.对象组ID ? QVariant(*in.对象组ID) : nullNumber();
    const QVariant objects = region ? QVariant(in.对象) : nullText();
    Values values{{u"考评打分岗位代号"_s, in.岗位代号}, {u"权重"_s, weight}};
    if (region)
        values << std::pair(u"对象组ID"_s, groupId) << std::pair(u"对象"_s, objects);
    // An edit sets the post and the weight, plus the region id and list for a region choice. The
    // department and 对象选择 of the row stay as they are. The item and group in the condition keep an
    // id from another item or group from being changed.
    if (editId) {
        updateScorer(*editId, u" AND 项目ID = ? AND 组别 = ?"_s, {item, in.组别}, values);
        return *editId;
    }
    const qint64 id = db.insert(
        u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重, 对象组ID, 对象,"
        " CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {item, in.组别, in.对象选择.isEmpty() ? nullText() : QVariant(in.对象选择), in.部门代号, in.岗位代号, weight,
         groupId, objects, session_.user.CurrentUserCode, session_.clock().now()},
        u"ID"_s);
    // Once committed, these values count as read, so the new row can be edited under the same
    // checks without listing the scorers again.
    scorerWritten_[id] = {{u"考评打分岗位代号"_s, in.岗位代号}, {u"权重"_s, weight}, {u"对象组ID"_s, groupId},
                          {u"对象"_s, objects}};
    return id;
}

// Saves a scorer of the superior or subordinate group together with the group's weight
// composition, in one transaction. Either both are stored or, when a step throws before the
// commit, neither. Returns the id of the new or edited row.
qint64 ScorerService::saveScorer(qint64 item, const ScorerInput& in, std::optional<qint64> editId,
                                 const QStringList& composition)
{
    if (in.组别 != groups::上评 && in.组别 != groups::下评)
        throw platform::RuleError(u"评分组别不正确"_s);
    if (in.对象选择 != choices::A && in.对象选择 != choices::B && in.对象选择 != choices::C)
        throw platform::RuleError(u"必须确定对象范围"_s);
    if (in.对象选择 == choices::C && !in.对象组ID)
        throw platform::RuleError(u"请选择区域"_s);
    const double weight = *checkedWeight(in.权重);
    // The composition is brought to three parts, and blank parts are allowed: a single "40" is
    // stored as "40||". The parts are joined as typed, so only their readability is checked here,
    // not their sum.
    QStringList parts = composition.mid(0, 3);
    while (parts.size() < 3)
        parts.append(QString());
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty() && !number(part))
            throw platform::RuleError(notANumber(part));
    }

    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(item);
    const qint64 id = writeScorer(item, in, editId, weight);
    const QString column = in.组别 == groups::下评 ? u"下评权重组成"_s : u"上评权重组成"_s;
    updateItem(item, {{column, parts.join(u'|')}});
    if (in.对象选择 == choices::C) {
        // The region's rows take its department list as the window read it,
        // while the region still has that list.
        const platform::Rows rows = db.query(
            u"Select ID From 项目考评打分部门或岗位 Where 项目ID = ? AND 组别 = ? AND 对象选择 = ? AND 对象组ID = ?"_s,
            {item, in.组别, choices::C, *in.对象组ID});
        // Several scorers can share a region, so the list goes to each row of that region in the
        // group and not just to the row saved above. When the EXISTS fails, because the region is
        // gone or its list differs from in.区域对象, no row matches and the exception drops the whole
        // save.
        if (db.exec(u"Update 项目考评打分部门或岗位 Set 对象 = ? Where 项目ID = ? AND 组别 = ? AND 对象选择 = ? AND 对象组ID = ?"
                    " AND EXISTS (Select 1 From 考评项目区域对象 Where 对象ID = ? AND 项目ID = ? AND 对象 = ?)"_s,
                    {in.区域对象, item, in.组别, choices::C, *in.对象组ID, *in.对象组ID, item, in.区域对象})
            == 0)
            platform::throwChangedByAnotherStation();
        // The other rows of the region were changed as well, so their remembered 对象 must follow.
        // Otherwise the next edit of one of them would be conditioned on the old list and be
        // refused as another station's change.
        for (const platform::Row& r : rows)
            scorerWritten_[r.integer(u"ID"_s)].insert(u"对象"_s, in.区域对象);
    }
    commit(tx);
    return id;
}

qint64 ScorerService::saveIndependent(qint64 item, const ScorerInput& input, std::optional<qint64> editId,
                                      const QString& typeText, const QStringList& weightCells)
{
    const double weight = *checkedWeight(input.权重);
    const QList<double> groupWeights = checkedGroupWeights(typeText, weightCells);
    ScorerInput in = input;
    in.组别 = groups::独评;
    // An independent scorer has no object range. With the choice empty, writeScorer() takes the
    // path without a region and stores NULL in 对象选择 of a new row.
    in.对象选择.clear();
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    const qint64 id = writeScorer(item, in, editId, weight);
    writeGroupWeights(item, typeText, groupWeights);
    commit(tx);
    return id;
}

void ScorerService::deleteScorer(qint64 item, qint64 id)
{
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    // The row goes only while it holds what the list read of it.
    platform::AsRead asRead;
    const Columns read = scorerRead_.value(id);
    for (auto c = read.cbegin(); c != read.cend(); ++c)
        asRead(c.key(), c.value());
    // As in update(), the values as read become conditions, so a row that another station has
    // edited since it was listed is not deleted unseen.
    if (session_.db().exec(u"Delete From 项目考评打分部门或岗位 Where ID = ? AND 项目ID = ?"_s + asRead.sql(),
                           QVariantList{id, item} + asRead.values())
        != 1) {
        if (!session_.db().first(u"Select ID From 项目考评打分部门或岗位 Where ID = ? AND 项目ID = ?"_s, {id, item}))
            throw platform::RuleError(scorerGone);
        platform::throwChangedByAnotherStation();
    }
    scorerRead_.remove(id);
    tx.commit();
}

// Gives the listed scorers one weight in a single transaction. Rows that already have it are
// skipped by update(); one that is gone or changed throws before the commit, so no part of the
// list is stored alone.
void ScorerService::applyEqualWeights(qint64 item, const QList<qint64>& ids, double weight)
{
    if (ids.isEmpty())
        return;
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    for (qint64 id : ids)
        updateScorer(id, u" AND 项目ID = ?"_s, {item}, {{u"权重"_s, weight}});
    commit(tx);
}

// ------------------------------------------------------------------ peer and self

double ScorerService::savePeer(qint64 item, bool on, const QString& weightText, bool ownDepartment,
                             const QString& typeText)
{
    // Switching the peer group off stores a weight of 0 whatever the box holds, while switching it
    // on needs a weight other than 0. The weight stored is returned to the caller.
    const double weight = on ? typedWeight(weightText) : 0.0;
    if (on && weight == 0)
        throw platform::RuleError(u"请设置互评组的权重"_s);
    // The restriction to the own department applies only to post evaluations; for other types 0 is
    // stored even when it is ticked.
    const int own = typeText == u"针对岗位考核"_s && ownDepartment ? 1 : 0;
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    updateItem(item, {{u"有互评"_s, on ? 1 : 0}, {u"互评"_s, weight}, {u"本部门互评"_s, own}});
    commit(tx);
    return weight;
}

double ScorerService::saveSelf(qint64 item, bool on, const QString& weightText)
{
    // As for the peer group, off means a stored weight of 0, and on with a weight of 0 is refused.
    const double weight = on ? value(weightText) : 0.0;
    if (on && weight == 0)
        throw platform::RuleError(u"请设置自评组的权重"_s);
    platform::Transaction tx(session_.db());
    requireOwnItem(item);
    updateItem(item, {{u"有自评"_s, on ? 1 : 0}, {u"自评"_s, weight}});
    commit(tx);
    return weight;
}

// ------------------------------------------------------------------ regions

Region ScorerService::addRegion(qint64 item, const QString& departments)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(item);
    Region r;
    r.对象 = departments;
    // The next serial is one above the item's highest. Without regions MAX is NULL, which converts
    // to 0, so the first region gets 1. With 1, 2 and 3, removing 2 makes the next one 4, while
    // removing 3 gives 3 out again. The read asks for the dialect's lock and shares the
    // transaction with the insert, so that two stations do not take the same number.
    r.流水号 = int(db.scalar(u"SELECT MAX(流水号) AS LSH FROM 考评项目区域对象"_s + db.dialect().lockForUpdate()
                                 + u" WHERE 项目ID = ?"_s,
                             {item})
                      .toLongLong())
        + 1;
    r.对象ID = db.insert(u"INSERT INTO 考评项目区域对象 (项目ID, 对象, 流水号) VALUES (?, ?, ?)"_s,
                         {item, departments, r.流水号}, u"对象ID"_s);
    tx.commit();
    return r;
}

void ScorerService::updateRegion(qint64 item, const Region& listed, const QString& departments)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(item);
    const platform::AsRead asRead = platform::AsRead().text(u"对象"_s, listed.对象);
    // The statement runs first, as an argument, and its row count is then judged. A refusal throws
    // before the commit. Only the region's own row is written here; the lists kept in scorer rows
    // are renewed by saveScorer().
    requireRegionAsListed(listed, item,
                          db.exec(u"Update 考评项目区域对象 Set 对象 = ? Where 对象ID = ? AND 项目ID = ?"_s + asRead.sql(),
                                  QVariantList{departments, listed.对象ID, item} + asRead.values()));
    tx.commit();
}

void ScorerService::deleteRegion(qint64 item, const Region& listed)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(item);
    const platform::AsRead asRead = platform::AsRead().text(u"对象"_s, listed.对象);
    requireRegionAsListed(listed, item,
                          db.exec(u"Delete From 考评项目区域对象 Where 对象ID = ? AND 项目ID = ?"_s + asRead.sql(),
                                  QVariantList{listed.对象ID, item} + asRead.values()));
    tx.commit();
}

// Accepts exactly one changed row. Otherwise it looks the region up by id and item alone, to tell
// a deleted region from one whose department list has changed.
void ScorerService::requireRegionAsListed(const Region& listed, qint64 item, int changed)
{
    if (changed == 1)
        return;
    // Gone, or holding another station's list.
    if (session_.db()
            .scalar(u"SELECT COUNT(*) FROM 考评项目区域对象 WHERE 对象ID = ? AND 项目ID = ?"_s, {listed.对象ID, item})
            .toLongLong()
        == 0)
        throw platform::RuleError(regionGone);
    platform::throwChangedByAnotherStation();
}

int ScorerService::applyRegionsToAll(qint64 item)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(item);
    const QList<Region> own = regions(item);
    // Without this test an item with no regions would erase the regions of the other items, since
    // their rows are deleted before the copies go in.
    if (own.isEmpty())
        throw platform::RuleError(u"当前项目没有设置区域，不能应用到全部项目"_s);
    const qint64 system = db.scalar(u"SELECT 标识ID From 考评项目 Where 项目ID = ?"_s, {item}).toLongLong();
    const platform::Rows others =
        db.query(u"SELECT 项目ID, 标识ID From 考评项目 Where 标识ID = ? AND 项目ID <> ? Order By 项目ID"_s, {system, item});
    for (const platform::Row& other : others) {
        // Each other item of the system loses its own regions and receives this item's, with the
        // same lists and serial numbers. The whole run is one transaction.
        const qint64 target = other.integer(u"项目ID"_s);
        db.exec(u"Delete From 考评项目区域对象 Where 项目ID = ?"_s, {target});
        for (const Region& r : own)
            db.exec(u"Insert Into 考评项目区域对象 (项目ID, 对象, 流水号) Values (?, ?, ?)"_s, {target, r.对象, r.流水号});
    }
    tx.commit();
    return int(others.size());
}

// ------------------------------------------------------------------ copy

void ScorerService::copyFrom(qint64 source, qint64 target)
{
    // Beyond being pointless, a copy onto itself would lose data: the target's scorer rows are
    // deleted before the source's are selected.
    if (source == target)
        throw platform::RuleError(u"源考评项目就是当前项目，不能复制到自身"_s);
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireOwnItem(target);
    const QStringList columns = {u"上评"_s, u"互评"_s, u"下评"_s, u"自评"_s, u"独评"_s, u"上评权重组成"_s,
                                 u"下评权重组成"_s, u"有互评"_s, u"本部门互评"_s, u"有自评"_s};
    const std::optional<platform::Row> from =
        db.first(u"SELECT "_s + columns.join(u", "_s) + u" FROM 考评项目 WHERE 项目ID = ?"_s, {source});
    if (!from)
        throw platform::RuleError(u"源考评项目已不存在"_s);
    QStringList sets;
    QVariantList values;
    for (const QString& c : columns) {
        sets.append(c + u" = ?"_s);
        values.append(from->value(c));
    }
    // The target goes last because its placeholder, in the WHERE, follows those of the SET list.
    values.append(target);
    // This goes past updateItem(), so itemRead_ still holds the target's old values afterwards.
    // The item has to be read again before its next save.
    db.exec(u"UPDATE 考评项目 SET "_s + sets.join(u", "_s) + u" WHERE 项目ID = ?"_s, values);
    db.exec(u"Delete From 项目考评打分部门或岗位 Where 项目ID = ?"_s, {target});
    db.exec(u"Insert Into 项目考评打分部门或岗位 (项目ID, 权重, 组别, 对象选择, 对象, 考评打分部门代号, 考评打分岗位代号, CzyDH, updatedate)"
            " SELECT ?, 权重, 组别, 对象选择, 对象, 考评打分部门代号, 考评打分岗位代号, ?, ?"
            " FROM 项目考评打分部门或岗位 WHERE 项目ID = ? ORDER BY ID"_s,
            {target, session_.user.CurrentUserCode, session_.clock().now(), source});
    tx.commit();
}

// ------------------------------------------------------------------ rules without the database

double ScorerService::部门区域权重(const QList<ListedScorer>& rows, const QString& department, const QString& choice,
                                   const QString& regionId)
{
    double total = 0;
    const bool ownDepartment = choice == choices::本部门对象;
    const double region = value(regionId);
    for (const ListedScorer& r : rows) {
        if (r.对象选择 != choice)
            continue;
        if (ownDepartment ? r.部门 == department : value(r.对象组ID) == region)
            total += value(r.权重);
    }
    return total;
}

double ScorerService::全部对象权重(const QList<ListedScorer>& rows)
{
    double total = 0;
    for (const ListedScorer& r : rows) {
        if (r.对象选择 == choices::全部对象)
            total += value(r.权重);
    }
    return total;
}

// Works out what the total becomes if the weight is saved. When a row is edited, others still
// includes its current weight, which is taken out first: 100 with a current 30 and a new 40 gives
// 110. For a new row, without a current weight, the same figures give 140.
double ScorerService::totalAfterSave(double others, const std::optional<QString>& current, const QString& weight)
{
    return current ? others - value(*current) + value(weight) : value(weight) + others;
}

// Divides a part evenly, with three decimals for each scorer and two for the total. 100 among 3
// gives 33.333 each; three times that is 99.999, which rounds to a total of 100. A count of 0 or
// less returns the default result and avoids the division.
EqualWeights ScorerService::equalWeights(double part, int count)
{
    if (count <= 0)
        return {};
    EqualWeights e;
    e.each = value(platform::rt::format(part / count, u"0.000"_s));
    e.total = value(platform::rt::format(count * e.each, u"0.00"_s));
    return e;
}

double ScorerService::sum(const QStringList& weights)
{
    double total = 0;
    for (const QString& w : weights)
        total += value(w);
    return total;
}

// Builds the display name of a region, for example "考评 第2区" for the item 考评 and serial 2.
QString ScorerService::regionName(const QString& itemName, int serial)
{
    return itemName + u" 第"_s + QString::number(serial) + u'区';
}

} // namespace evaluation::scorers
