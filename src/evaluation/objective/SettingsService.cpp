/*
 * Lists, adds, changes and deletes objective-data items and their raw-data definitions, and checks
 * statement texts. Each write follows one order: open a transaction, call requireGrant, check the
 * stored state, write, commit; a refusal is thrown before the commit. Updates and deletes take the
 * record as the caller last read it and compare it with the row under a lock, so that one station
 * does not overwrite another's change. fieldList and statementProblem work on text alone and do
 * not touch the database.
 */
#include "evaluation/objective/SettingsService.h"

#include "evaluation/objective/CollectionService.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "shell/MenuPermissionService.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::objective {

namespace {

// Must include the columns objectiveItemFrom reads. 流水号, 开始日期 and 终止日期 are selected too, but do
// not enter the item or its comparison.
const QString itemColumns = u"ID, K编号, K名称, 对象类别, 流水号, 运算公式, 默认值, 数据格式, 采集部门, 开始日期, 终止日期, 共用数据"_s;
// Exactly the columns rawDefinitionFrom reads; a field added there has to be added here as well.
const QString definitionColumns =
    u"ID, Y编号, Y名称, Select语句, Group语句, Where语句, 对象编号字段, 对象名称字段, 数据字段, 默认值, 参数数据格式, K编号"_s;

// A definition under the row lock, still as the list showed it: of two
// stations writing one definition, the second waits and finds the first's.
// False when it is gone; one changed refuses.
bool definitionAsListed(platform::Db& db, const RawDefinition& listed)
{
    // The dialect's lock text goes between the table name and WHERE. The lock is of use only
    // inside the caller's transaction, which must stay open until the write is done.
    const auto r = db.first(u"SELECT "_s + definitionColumns + u" FROM KG原始数据设置"_s + db.dialect().lockForUpdate()
                                + u" WHERE ID = ?"_s,
                            {listed.id});
    if (!r)
        return false;
    // Compares all fields of RawDefinition. CzyDH and UpdateDate are not among them, so a save by
    // another station that left the same values does not refuse.
    if (rawDefinitionFrom(*r) != listed)
        platform::throwChangedByAnotherStation();
    return true;
}

} // namespace

namespace {

// Compared with a grant's formName, so it must match that text exactly.
const QString settingsMenuItem = u"客观数据设置"_s;

// An empty text becomes a null QVariant of string type. Used for 运算公式 alone; the other text
// columns go through storedText, which turns a null string into empty text.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }

} // namespace

SettingsService::SettingsService(shell::Session& session) : session_(session) {}

// Reads the grants of the user's current post afresh on each call, so a permission withdrawn while
// the window is open takes effect at the next save. The super user passes without that query.
void SettingsService::requireGrant()
{
    if (session_.user.CurrentUserCode == shell::superUserCode())
        return;
    const QList<shell::MenuGrant> grants = shell::MenuPermissionService(session_.db()).grants(session_.user.CurrentPostCode);
    for (const shell::MenuGrant& g : grants) {
        // A grant row for the menu item is not enough; its popedom must be set too.
        if (g.formName == settingsMenuItem && g.popedom)
            return;
    }
    throw platform::RuleError(u"您的岗位没有“客观数据设置”的权限，不能保存。"_s);
}

// Lists the items without an end date; one whose 终止日期 is set is left out.
QList<ObjectiveItem> SettingsService::items()
{
    QList<ObjectiveItem> result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT "_s + itemColumns + u" FROM KG客观数据设置 WHERE 终止日期 IS NULL ORDER BY K编号"_s)) {
        result.append(objectiveItemFrom(r));
    }
    return result;
}

// Assigns the next free K编号 and fills in the caller's item with it and the new ID.
void SettingsService::addItem(ObjectiveItem& item)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireGrant();
    // On an empty table MAX is Null, which converts to 0, so numbering starts at 1.
    qint64 serial = db.scalar(u"SELECT MAX(流水号) AS LSH FROM KG客观数据设置"_s).toLongLong() + 1;
    QString number;
    for (;;) {
        // Padded to at least six digits: 42 gives K-000042, and 1234567 keeps all seven. A number
        // already in use moves the serial on, and the serial finally reached is the one stored.
        number = u"K-%1"_s.arg(serial, 6, 10, QChar(u'0'));
        if (!db.first(u"SELECT ID FROM KG客观数据设置 WHERE K编号 = ?"_s, {number}))
            break;
        ++serial;
    }
    const qint64 id = db.insert(
        u"INSERT INTO KG客观数据设置 (K编号, 流水号, K名称, 对象类别, 默认值, 运算公式, 采集部门, 数据格式, 共用数据)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {number, serial, storedText(item.K名称), storedText(item.对象类别), storedText(item.默认值), textOrNull(item.运算公式), storedText(item.采集部门), storedText(item.数据格式),
         item.共用数据 ? 1 : 0},
        u"ID"_s);
    tx.commit();
    // Set only after the commit, so a failed save leaves the caller's item as it was.
    item.K编号 = number;
    item.id = id;
}

// The row is found by item.K编号, and listed holds the values the caller read before editing. K编号
// itself is not changed.
void SettingsService::updateItem(const ObjectiveItem& item, const ObjectiveItem& listed)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireGrant();
    // The item under the row lock, still as the window read it.
    if (const auto r = db.first(u"SELECT "_s + itemColumns + u" FROM KG客观数据设置"_s + db.dialect().lockForUpdate()
                                    + u" WHERE K编号 = ?"_s,
                                {item.K编号});
        r && objectiveItemFrom(*r) != listed)
        platform::throwChangedByAnotherStation();
    // A missing row gets past the comparison above, because r is then empty; it shows up here as
    // an update that changed no row.
    if (db.exec(u"UPDATE KG客观数据设置 SET K名称 = ?, 对象类别 = ?, 默认值 = ?, 运算公式 = ?, 采集部门 = ?, 数据格式 = ?,"
                " 共用数据 = ? WHERE K编号 = ?"_s,
                {storedText(item.K名称), storedText(item.对象类别), storedText(item.默认值), textOrNull(item.运算公式), storedText(item.采集部门), storedText(item.数据格式),
                 item.共用数据 ? 1 : 0, item.K编号})
        != 1)
        throw platform::RuleError(u"客观数据项目 %1 不存在。"_s.arg(item.K编号));
    tx.commit();
}

// Uses the collection's own query, so the settings show the definitions in the same number order
// in which a collection runs them.
QList<RawDefinition> SettingsService::definitions(const QString& kNo)
{
    return CollectionService(session_).definitions(kNo);
}

void SettingsService::addDefinition(RawDefinition& definition)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireGrant();
    // A definition belongs to a stored item. An empty K编号 is refused before the query is made.
    if (definition.K编号.isEmpty()
        || !db.first(u"SELECT ID FROM KG客观数据设置 WHERE K编号 = ?"_s, {definition.K编号}))
        throw platform::RuleError(u"请先保存客观数据项目，再保存它的原始数据设置。"_s);
    // Numbered like the items in addItem, but with its own serial and the prefix Y-.
    qint64 serial = db.scalar(u"SELECT MAX(流水号) AS LSH FROM KG原始数据设置"_s).toLongLong() + 1;
    QString number;
    for (;;) {
        number = u"Y-%1"_s.arg(serial, 6, 10, QChar(u'0'));
        if (!db.first(u"SELECT ID FROM KG原始数据设置 WHERE Y编号 = ?"_s, {number}))
            break;
        ++serial;
    }
    const qint64 id = db.insert(
        u"INSERT INTO KG原始数据设置 (Y编号, 流水号, K编号, CzyDH, UpdateDate, Y名称, Select语句, Group语句, Where语句,"
        " 对象编号字段, 对象名称字段, 数据字段, 默认值, 参数数据格式) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {number, serial, definition.K编号, session_.user.CurrentUserCode, session_.clock().now(), storedText(definition.Y名称),
         storedText(definition.Select语句), storedText(definition.Group语句), storedText(definition.Where语句), storedText(definition.对象编号字段),
         storedText(definition.对象名称字段), storedText(definition.数据字段), storedText(definition.默认值), storedText(definition.参数数据格式)},
        u"ID"_s);
    tx.commit();
    definition.Y编号 = number;
    definition.id = id;
}

// The row locked and compared is listed.id and the row written is definition.id, so both must
// carry the same ID. K编号 is not updated: a definition stays with its item.
void SettingsService::updateDefinition(const RawDefinition& definition, const RawDefinition& listed)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireGrant();
    if (!definitionAsListed(db, listed))
        throw platform::RuleError(u"原始数据 %1 不存在。"_s.arg(definition.Y编号));
    if (db.exec(u"UPDATE KG原始数据设置 SET Y名称 = ?, Select语句 = ?, Group语句 = ?, Where语句 = ?, 对象编号字段 = ?,"
                " 对象名称字段 = ?, 数据字段 = ?, 默认值 = ?, 参数数据格式 = ?, CzyDH = ?, UpdateDate = ? WHERE ID = ?"_s,
                {storedText(definition.Y名称), storedText(definition.Select语句), storedText(definition.Group语句), storedText(definition.Where语句),
                 storedText(definition.对象编号字段), storedText(definition.对象名称字段), storedText(definition.数据字段), storedText(definition.默认值),
                 storedText(definition.参数数据格式), session_.user.CurrentUserCode, session_.clock().now(), definition.id})
        != 1)
        throw platform::RuleError(u"原始数据 %1 不存在。"_s.arg(definition.Y编号));
    tx.commit();
}

// Refuses when the stored definition differs from listed, but ends normally when the row is
// already gone.
void SettingsService::deleteDefinition(const RawDefinition& listed)
{
    platform::Db& db = session_.db();
    platform::Transaction tx(db);
    requireGrant();
    // A definition gone already is as the user wanted it.
    if (definitionAsListed(db, listed))
        platform::requireAsRead(db.exec(u"DELETE FROM KG原始数据设置 WHERE ID = ?"_s, {listed.id}));
    tx.commit();
}

// Returns the result column names of a SELECT text, in upper case. "select a.code as bh, name,
// t.total from x" is cut at FROM and split at the commas, giving BH, NAME and TOTAL.
QStringList SettingsService::fieldList(const QString& statement)
{
    QStringList fields;
    if (statement.isEmpty())
        return fields;
    QString text = statement.toUpper();
    const qsizetype from = text.indexOf(u"FROM"_s);
    if (from >= 0)
        text.truncate(from);
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString item = items[i];
        QString name;
        // The alias is tested before the dot, so "A.CODE AS BH" gives BH and not CODE.
        if (item.contains(u" AS "_s)) {
            name = item.section(u" AS "_s, 1, 1);
        } else if (!item.contains(u'.')) {
            // The first piece still begins with SELECT, whose six letters are dropped; this relies
            // on the statement starting directly with that word.
            name = i == 0 ? item.mid(6) : item;
        } else {
            name = item.section(u'.', 1, 1);
        }
        name = name.trimmed();
        name.remove(u"\r\n"_s);
        fields.append(name);
    }
    return fields;
}

// Returns a message for the user, or empty text when nothing is wrong. Only the presence of the
// keywords is tested, in any letter case and each followed by a space.
QString SettingsService::statementProblem(int column, const QString& text)
{
    const QString upper = text.toUpper();
    // Columns 3, 4 and 5 hold the Select, Group and Where texts. Empty text in one of them lacks
    // its keyword and gets the message too; other columns are not checked.
    switch (column) {
    case 3:
        if (!upper.contains(u"SELECT "_s) || !upper.contains(u"FROM "_s))
            return u"Select语句中缺少“Select” 或“From”关键字，请核对!"_s;
        return {};
    case 4:
        if (!upper.contains(u"GROUP BY "_s))
            return u"Select语句中缺少“Group By” 关键字，请核对!"_s;
        return {};
    case 5:
        if (!upper.contains(u"WHERE "_s))
            return u"Select语句中缺少“Where” 关键字，请核对!"_s;
        return {};
    default:
        return {};
    }
}

} // namespace evaluation::objective
