#include "platform/db/Schema.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/SchemaStatements.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Marks a file as ours, so that its user_version is read as our schema
// version; files made before versions were kept carry none.
constexpr int applicationId = 0x514E4C52;

QString resourceText(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(errnum::generic, u"缺少数据库脚本 "_s + name);
    return QString::fromUtf8(f.readAll());
}

// The statements of a script: batches separated by GO lines, comment lines dropped.
QStringList scriptStatements(const QString& script)
{
    static const QRegularExpression separator(u"^\\s*GO\\s*$"_s, QRegularExpression::MultilineOption
                                                                     | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commentLine(u"^\\s*--[^\\n]*$"_s, QRegularExpression::MultilineOption);
    QStringList out;
    for (QString statement : script.split(separator)) {
        statement.remove(commentLine);
        statement = statement.trimmed();
        if (!statement.isEmpty())
            out.append(statement);
    }
    return out;
}

// A name as the file keeps it: without the brackets that quote it in the script.
QString bareName(const QString& name)
{
    QString n = name;
    if (n.size() >= 2
        && ((n.startsWith(u'[') && n.endsWith(u']')) || (n.startsWith(u'"') && n.endsWith(u'"'))
            || (n.startsWith(u'`') && n.endsWith(u'`'))))
        n = n.mid(1, n.size() - 2);
    return n.toCaseFolded();
}

// The schema script's CREATE TABLE statement and CREATE INDEX statements of each table.
struct ScriptTable {
    QString create;
    QStringList indexes;
};

const QHash<QString, ScriptTable>& scriptTables()
{
    static const QHash<QString, ScriptTable> tables = [] {
        static const QRegularExpression table(u"^CREATE\\s+TABLE\\s+([^\\s(]+)"_s,
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression index(u"^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\S+\\s+ON\\s+([^\\s(]+)"_s,
                                              QRegularExpression::CaseInsensitiveOption);
        QHash<QString, ScriptTable> out;
        for (const QString& s : scriptStatements(resourceText(u":/sql/schema.sql"_s))) {
            if (const auto m = table.match(s); m.hasMatch())
                out[bareName(m.captured(1))].create = s;
            else if (const auto i = index.match(s); i.hasMatch())
                out[bareName(i.captured(1))].indexes.append(s);
        }
        return out;
    }();
    return tables;
}

// The columns the client's scripts of before structure version 2 gave
// their tables that today's script lacks (a key of their own, a name the
// table no longer keeps): a file of version 0 or 1 leaves them behind, and
// keeps any other column of its own as a later file does.
const QHash<QString, QSet<QString>>& earlierScriptColumns()
{
    static const QHash<QString, QSet<QString>> columns = [] {
        QHash<QString, QSet<QString>> out{
            {u"group"_s, {u"groupname"_s}},
            {u"kc采购单"_s, {u"供应商"_s, u"采购日期"_s}},
            {u"xz印章设置"_s, {u"印章图片"_s, u"岗位编号"_s}},
            {u"科目类别"_s, {u"类别编号"_s}},
            {u"预算体系索引"_s, {u"体系名称"_s}},
        };
        for (const char16_t* table : {u"kc采购付款记录", u"xz文件默认流转路径设置", u"专项审核权限表", u"岗位员工new",
                                      u"报销单审批路径", u"报销审批路径", u"报销部门设置", u"收入凭证明细",
                                      u"文件使用部门设置", u"权限委托设置", u"科目类别对应科目", u"签报流程设置",
                                      u"编码规则", u"银行卡设置", u"预算体系明细表"})
            out[QString::fromUtf16(table)].insert(u"id"_s);
        return out;
    }();
    return columns;
}

// Whether the file lacks a table or index of the schema script.
// The bills' number index: on an expression, which the script, written in
// the server's form, cannot hold.
const QString billNumberIndex = u"IX_WYZJ_ZJ_HM_数值"_s;

void createExpressionIndexes(Db& db)
{
    db.exec(db.dialect().numberKeyIndex(billNumberIndex, u"WYZJ"_s, u"ZJ_HM"_s));
}

struct Lacking {
    bool scriptObjects = false;     // a table or index of the schema script
    bool billNumberIndex = false;
    bool any() const { return scriptObjects || billNumberIndex; }
};

Lacking lackingObjects(Db& db)
{
    static const QRegularExpression object(u"^CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+([^\\s(]+)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> present;
    for (const Row& r : db.query(u"SELECT name FROM sqlite_master WHERE type IN ('table', 'index')"_s))
        present.insert(r.text(u"name"_s).toCaseFolded());
    Lacking out;
    out.billNumberIndex = !present.contains(billNumberIndex.toCaseFolded());
    for (const QString& s : scriptStatements(resourceText(u":/sql/schema.sql"_s)))
        if (const auto m = object.match(s); m.hasMatch() && !present.contains(bareName(m.captured(1)))) {
            out.scriptObjects = true;
            break;
        }
    return out;
}

QString collapsed(QString text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    text.replace(blanks, u" "_s);
    static const QRegularExpression ifNotExists(u"^CREATE TABLE IF NOT EXISTS "_s,
                                                QRegularExpression::CaseInsensitiveOption);
    text.replace(ifNotExists, u"CREATE TABLE "_s);
    return text.trimmed();
}

QStringList columnsOf(Db& db, const QString& table)
{
    QStringList out;
    for (const Row& r : db.query(u"SELECT name FROM pragma_table_info(?)"_s, {table}))
        out.append(r.text(u"name"_s));
    return out;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

void writeVersion(Db& db, int version)
{
    db.exec(u"PRAGMA application_id = %1"_s.arg(applicationId));
    db.exec(u"PRAGMA user_version = %1"_s.arg(version));
}

// A column of a CREATE TABLE statement of the script: its name as the file
// keeps it, its type and the length in its brackets.
struct ScriptColumn {
    QString name;
    QString type;
    QString length;
};

QList<ScriptColumn> scriptColumns(const QString& create)
{
    // A column's line: its name, its type and what follows; quoted names in
    // brackets as the script writes a few of them.
    static const QRegularExpression definition(
        u"^\\s*(\\[[^\\]]+\\]|[^\\s,()]+)\\s+([A-Za-z]+)\\s*(?:\\(\\s*(\\d+|MAX)\\s*(?:,\\s*\\d+\\s*)?\\))?"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QList<ScriptColumn> out;
    for (auto it = definition.globalMatch(create); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({bareName(m.captured(1)), m.captured(2), m.captured(3)});
    }
    return out;
}

// The name of an index statement of the script, as the file keeps it.
QString indexName(const QString& statement)
{
    static const QRegularExpression name(u"\\bINDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\S+)\\s+ON\\b"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return bareName(name.match(statement).captured(1));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString& todaysOrder()
{
    static const QString order = QString::fromLatin1(dateCollation);
    return order;
}

const QString& previousOrder()
{
    static const QString order = QString::fromLatin1(previousDateCollation);
    return order;
}

// What the engine holds of the file's objects: a table's columns, each
// with the collation it compares by, and its indexes (its keys' own too),
// each part with its column and collation.
struct HeldColumn {
    QString name;
    QString collation;
    int hidden = 0;   // 2, 3: a generated column
    bool operator==(const HeldColumn&) const = default;
};

QList<HeldColumn> heldColumns(Db& db, const QString& table)
{
    QList<HeldColumn> out;
    for (const Row& r : db.query(u"SELECT name, hidden FROM pragma_table_xinfo(?) ORDER BY cid"_s, {table}))
        out.append({r.text(u"name"_s), db.columnCollation(table, r.text(u"name"_s)), int(r.integer(u"hidden"_s))});
    return out;
}

struct HeldPart {
    QString column;   // empty for an expression
    QString collation;
};

struct HeldIndex {
    QString name;
    bool unique = false;
    QString origin;   // "pk", "u": a key of the table's statement; "c": made by a statement of its own
    bool partial = false;
    QList<HeldPart> parts;
};

QList<HeldPart> heldParts(Db& db, const QString& index)
{
    QList<HeldPart> out;
    for (const Row& r : db.query(u"SELECT cid, name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"_s,
                                 {index}))
        out.append({r.integer(u"cid"_s) < 0 ? QString() : r.text(u"name"_s), r.text(u"coll"_s)});
    return out;
}

QList<HeldIndex> heldIndexes(Db& db, const QString& table)
{
    QList<HeldIndex> out;
    for (const Row& r : db.query(u"SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY seq DESC"_s,
                                 {table})) {
        HeldIndex index;
        index.name = r.text(u"name"_s);
        index.unique = r.integer(u"unique"_s) != 0;
        index.origin = r.text(u"origin"_s);
        index.partial = r.integer(u"partial"_s) != 0;
        index.parts = heldParts(db, index.name);
        out.append(index);
    }
    return out;
}

std::optional<HeldIndex> heldIndex(Db& db, const QString& table, const QString& name)
{
    for (const HeldIndex& index : heldIndexes(db, table))
        if (sameName(index.name, name))
            return index;
    return std::nullopt;
}

// Whether a table compares anything by the order `order`: a column, or a
// part of one of its indexes or keys.
bool holdsOrder(Db& db, const QString& table, const QString& order)
{
    for (const HeldColumn& c : heldColumns(db, table))
        if (sameName(c.collation, order))
            return true;
    for (const HeldIndex& index : heldIndexes(db, table))
        for (const HeldPart& p : index.parts)
            if (sameName(p.collation, order))
                return true;
    return false;
}

// The names of every column a table holds, generated ones too.
QStringList everyColumnOf(Db& db, const QString& table)
{
    QStringList out;
    for (const Row& r : db.query(u"SELECT name FROM pragma_table_xinfo(?)"_s, {table}))
        out.append(r.text(u"name"_s));
    return out;
}

// Whether the rows of `rows` hold two whose key (its parts as the engine
// describes them) the date order `order` makes one ("2026/12/12" beside
// "2026-12-12", 20261212 written as a number beside it, in today's order):
// a part in today's date order is compared as the text its column keeps,
// in `order`; the other parts as the key compares them.
bool datesMakeKeysOne(Db& db, const QString& rows, const QList<HeldPart>& parts, const QString& condition,
                      const QString& order)
{
    QStringList present;
    QStringList grouped;
    bool anyDate = false;
    const QStringList held = everyColumnOf(db, rows);
    for (const HeldPart& p : parts) {
        if (p.column.isEmpty() || !held.contains(p.column, Qt::CaseInsensitive))
            return false;   // an expression, or a column the rows get only now: nothing of theirs to tell apart
        present.append(quoted(p.column) + u" IS NOT NULL"_s);
        if (sameName(p.collation, todaysOrder())) {
            anyDate = true;
            grouped.append(u"CAST(%1 AS TEXT) COLLATE %2"_s.arg(quoted(p.column), order));
        } else {
            grouped.append(u"%1 COLLATE %2"_s.arg(quoted(p.column), quoted(p.collation)));
        }
    }
    if (!anyDate)
        return false;
    if (!condition.isEmpty())
        present.append(u'(' + condition + u')');
    return db.first(u"SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING COUNT(*) > 1 LIMIT 1"_s
                        .arg(quoted(rows), present.join(u" AND "_s), grouped.join(u", "_s)))
        .has_value();
}

// The orders a unique key of a file of version `from` may keep its date
// columns in where today's would make two of its rows one, the first that
// holds the rows apart taken. Up to version 3 the file's rows were written
// in the order the client still knows by its name of then, which a station
// of then still open on the file compares exactly so; a client of version 4
// compared another order under that name, so a file of that version (and a
// later one) keeps such a key by its bytes, which every station compares
// alike. Merging the rows instead would drop a row another program may look
// for by its own text.
QStringList keptOrders(int from)
{
    if (from <= 3)
        return {previousOrder(), u"BINARY"_s};
    return {u"BINARY"_s};
}

// The orders, part by part, a unique key keeps (empty for a part that
// keeps its own), where today's date order would make two rows of `rows`
// one; none where today's holds them apart, or where no kept order does
// (the key then fails on them).
QStringList keptOrdersOf(Db& db, const QList<HeldPart>& parts, const QString& rows, const QString& condition, int from)
{
    if (rows.isEmpty() || !datesMakeKeysOne(db, rows, parts, condition, todaysOrder()))
        return {};
    for (const QString& order : keptOrders(from)) {
        if (datesMakeKeysOne(db, rows, parts, condition, order))
            continue;
        QStringList out;
        for (const HeldPart& p : parts)
            out.append(sameName(p.collation, todaysOrder()) ? order : QString());
        return out;
    }
    return {};
}

[[noreturn]] void statementMisread(const QString& object, const QString& what)
{
    throw AppError(errnum::generic, u"%1 的语句与数据库引擎所说的不符（%2），未作改动"_s.arg(object, what));
}

// Whether the engine holds a unique key of the table on `columns` whose
// parts compare as `orders` says (an empty one: as they do).
bool holdsKey(Db& db, const QString& table, const QStringList& columns, const QStringList& orders)
{
    for (const HeldIndex& index : heldIndexes(db, table)) {
        if (!index.unique || index.parts.size() != columns.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < columns.size() && same; ++i)
            same = sameName(index.parts.at(i).column, columns.at(i))
                && (orders.value(i).isEmpty() || sameName(index.parts.at(i).collation, orders.value(i)));
        if (same)
            return true;
    }
    return false;
}

// The table `name`, made just now by `create` and holding no row yet, made
// again with each of its unique keys (its primary key, its UNIQUE
// constraints, a column's own, which then becomes a constraint of the
// table) keeping its date columns in a kept order where today's date order
// would make two rows of `rows` one; as it is where none does. The engine
// says which keys the table has and which parts compare by today's order.
void keepTableKeysTheRowsNeed(Db& db, const QString& name, const QString& create, const QString& rows, int from)
{
    QString made = create;
    QList<KeyOrders> kept;
    for (const HeldIndex& key : heldIndexes(db, name)) {
        if (!key.unique || key.origin == u"c"_s)
            continue;
        const QStringList orders = keptOrdersOf(db, key.parts, rows, {}, from);
        if (orders.isEmpty())
            continue;
        KeyOrders k{{}, key.origin == u"pk"_s, orders};
        for (const HeldPart& p : key.parts)
            k.columns.append(p.column);
        const QString next = withKeyOrders(made, k);
        if (next.isEmpty())
            statementMisread(name, k.columns.join(u", "_s));
        made = next;
        kept.append(k);
    }
    if (kept.isEmpty())
        return;
    db.exec(u"DROP TABLE "_s + quoted(name));
    db.exec(made);
    for (const KeyOrders& k : std::as_const(kept))
        if (!holdsKey(db, name, k.columns, k.orders))
            statementMisread(name, k.columns.join(u", "_s));
}

// A statement of the file: an index's, a trigger's, a view's.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
    QString table = {};
};

// The file's own indexes and triggers on a table (a user's, a tool's), the
// indexes first, as the file holds them; `leaving` out those of these names.
QList<SchemaObject> ownObjectsOn(Db& db, const QString& table, const QSet<QString>& leaving = {})
{
    QList<SchemaObject> out;
    for (const Row& r : db.query(u"SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger')"
                                 " AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"
                                 " ORDER BY type = 'trigger', rowid"_s,
                                 {table}))
        if (!leaving.contains(r.text(u"name"_s).toCaseFolded()))
            out.append({r.text(u"type"_s), r.text(u"name"_s), r.text(u"sql"_s)});
    return out;
}

// Makes the table `name` again as `create`: the file's table is renamed
// aside, the new one made under its name, every row copied into the columns
// both share, then `objects` (its indexes, then its triggers) made, each
// unique key held as the old rows need, and the old table dropped. Views
// and triggers that name the table keep naming it: the engine would
// otherwise write the aside name into them, which goes. Each index is first
// made on the new table while it holds no row, so that the engine says what
// its key is. (A failure closes the connection, and the setting with it.)
void remakeTable(Db& db, const QString& name, const QString& create, const QList<SchemaObject>& objects, int from)
{
    const QString old = name + u"__升级前"_s;
    db.exec(u"PRAGMA legacy_alter_table = ON"_s);
    db.exec(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoted(name), quoted(old)));
    db.exec(u"PRAGMA legacy_alter_table = OFF"_s);
    // Its indexes go with it, and their names are free for the new table's.
    for (const Row& r : db.query(u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"
                                 " AND sql IS NOT NULL"_s,
                                 {old}))
        db.exec(u"DROP INDEX "_s + quoted(r.text(u"name"_s)));
    db.exec(create);
    keepTableKeysTheRowsNeed(db, name, create, old, from);
    QStringList statements;
    QList<std::pair<SchemaObject, QStringList>> keptIndexes;
    for (const SchemaObject& object : objects) {
        if (object.type != u"index"_s) {
            statements.append(object.sql);
            continue;
        }
        db.exec(object.sql);
        const std::optional<HeldIndex> index = heldIndex(db, name, object.name);
        if (!index)
            statementMisread(object.name, name);
        db.exec(u"DROP INDEX "_s + quoted(object.name));
        const QStringList orders =
            index->unique ? keptOrdersOf(db, index->parts, old, index->partial ? indexCondition(object.sql) : QString(),
                                         from)
                          : QStringList();
        if (orders.isEmpty()) {
            statements.append(object.sql);
            continue;
        }
        const QString made = withIndexOrders(object.sql, orders);
        if (made.isEmpty())
            statementMisread(object.name, name);
        statements.append(made);
        keptIndexes.append({object, orders});
    }
    const QStringList now = columnsOf(db, name);
    QStringList shared;
    for (const QString& c : columnsOf(db, old))
        if (now.contains(c, Qt::CaseInsensitive))
            shared.append(quoted(c));
    if (!shared.isEmpty())
        db.exec(u"INSERT INTO %1 (%2) SELECT %2 FROM %3"_s.arg(quoted(name), shared.join(u", "_s), quoted(old)));
    // An identity never hands out again a number it gave a deleted row.
    if (db.first(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"_s))
        db.exec(u"UPDATE sqlite_sequence SET seq = (SELECT MAX(seq) FROM sqlite_sequence WHERE name IN (?, ?))"
                " WHERE name = ?"_s,
                {name, old, name});
    db.exec(u"DROP TABLE "_s + quoted(old));
    for (const QString& statement : std::as_const(statements))
        db.exec(statement);
    for (const auto& [object, orders] : std::as_const(keptIndexes)) {
        const std::optional<HeldIndex> index = heldIndex(db, name, object.name);
        for (qsizetype i = 0; index && i < orders.size(); ++i)
            if (!orders.at(i).isEmpty() && !sameName(index->parts.value(i).collation, orders.at(i)))
                statementMisread(object.name, orders.at(i));
    }
}

// The columns of the table as the engine holds them, the collations
// `from` named `to`.
QList<HeldColumn> columnsNaming(Db& db, const QString& table, const QString& from, const QString& to)
{
    QList<HeldColumn> out = heldColumns(db, table);
    for (HeldColumn& c : out)
        if (sameName(c.collation, from))
            c.collation = to;
    return out;
}

QString statementOf(Db& db, const QString& type, const QString& name)
{
    return db.scalar(u"SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"_s, {type, name}).toString();
}

// The file's own tables (neither the script's nor the engine's) that
// compare by the order `order` anywhere: a column or a key (as the engine
// holds them), a check or a generated column, an index or trigger on them.
QStringList ownTablesNaming(Db& db, const QString& order)
{
    QStringList out;
    for (const Row& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type = 'table'"
                                 " AND name NOT LIKE 'sqlite%' AND sql IS NOT NULL ORDER BY rowid"_s)) {
        const QString name = r.text(u"name"_s);
        if (scriptTables().contains(bareName(name)))
            continue;
        bool names = holdsOrder(db, name, order) || namesOrder(r.text(u"sql"_s), order);
        for (const SchemaObject& o : ownObjectsOn(db, name))
            names = names || namesOrder(o.sql, order);
        if (names)
            out.append(name);
    }
    return out;
}

// The indexes and triggers of the file (on any table) and its views (of
// `types`) that compare by the order `order` of their own: an index by a
// part of its key whose column does not (as the engine holds them) or by a
// collation its statement names (in a condition, an expression), a trigger
// or a view by a collation its statement names. Indexes first, then
// triggers, each in the order the file made them.
QList<SchemaObject> objectsNaming(Db& db, const QString& order, const QStringList& types)
{
    QSet<QString> keyed;
    for (const Row& r : db.query(u"SELECT m.name, m.tbl_name, x.cid, x.name AS col FROM sqlite_master m,"
                                 " pragma_index_xinfo(m.name) x WHERE m.type = 'index' AND x.key = 1"
                                 " AND x.coll = ? COLLATE NOCASE"_s,
                                 {order}))
        if (r.integer(u"cid"_s) < 0 || !sameName(db.columnCollation(r.text(u"tbl_name"_s), r.text(u"col"_s)), order))
            keyed.insert(r.text(u"name"_s).toCaseFolded());
    QList<SchemaObject> out;
    for (const Row& r : db.query(u"SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL"
                                 " ORDER BY type = 'trigger', rowid"_s)) {
        const QString type = r.text(u"type"_s);
        if (!types.contains(type))
            continue;
        const QString name = r.text(u"name"_s);
        const QString sql = r.text(u"sql"_s);
        if (namesOrder(sql, order) || (type == u"index"_s && keyed.contains(name.toCaseFolded())))
            out.append({type, name, sql, r.text(u"tbl_name"_s)});
    }
    return out;
}

// A file of version 4 held today's date order under the name the order of
// version 3 has, and a client of version 4, still open on it, compares it
// so: the file's own tables that name it (a user's, a tool's) are made again
// naming today's order, and so are the indexes and triggers of its own on the
// script's tables that name it and its views; a rebuild of the script's
// tables does the same for their columns. What names it is what the engine
// says compares by it (a column, a key's part) and the collations the
// statements name; a statement changes where it names the order and
// nowhere else, and the engine then holds every column as before, in
// today's order where it was in the old one.
void ownObjectsNameTodaysOrder(Db& db, int from)
{
    for (const QString& name : ownTablesNaming(db, previousOrder())) {
        const QString create = namingOrder(statementOf(db, u"table"_s, name), previousOrder(), todaysOrder());
        QList<SchemaObject> objects = ownObjectsOn(db, name);
        for (SchemaObject& o : objects)
            o.sql = namingOrder(o.sql, previousOrder(), todaysOrder());
        const QList<HeldColumn> expected = columnsNaming(db, name, previousOrder(), todaysOrder());
        remakeTable(db, name, create, objects, from);
        if (heldColumns(db, name) != expected)
            statementMisread(name, todaysOrder());
    }
    // What is left on tables kept as they are: made again by its new name.
    for (const SchemaObject& o : objectsNaming(db, previousOrder(), {u"index"_s, u"trigger"_s})) {
        QString statement = namingOrder(o.sql, previousOrder(), todaysOrder());
        const bool index = o.type == u"index"_s;
        const std::optional<HeldIndex> held = index ? heldIndex(db, o.table, o.name) : std::nullopt;
        if (held && held->unique) {
            QList<HeldPart> parts = held->parts;
            for (HeldPart& p : parts)
                if (sameName(p.collation, previousOrder()))
                    p.collation = todaysOrder();
            const QStringList orders =
                keptOrdersOf(db, parts, o.table, held->partial ? indexCondition(o.sql) : QString(), from);
            if (!orders.isEmpty())
                statement = withIndexOrders(statement, orders);
            if (statement.isEmpty())
                statementMisread(o.name, o.table);
        }
        db.exec(u"DROP %1 %2"_s.arg(index ? u"INDEX"_s : u"TRIGGER"_s, quoted(o.name)));
        db.exec(statement);
        if (!index)
            continue;
        const std::optional<HeldIndex> made = heldIndex(db, o.table, o.name);
        for (qsizetype i = 0; made && held && i < made->parts.size(); ++i) {
            const HeldPart& p = made->parts.at(i);
            if (sameName(p.collation, previousOrder())
                && (p.column.isEmpty() || !sameName(db.columnCollation(o.table, p.column), previousOrder())))
                statementMisread(o.name, todaysOrder());
        }
    }
    // Its views that name it compare as they did: all are dropped first, as
    // one may name another, then made again in the order the file made them,
    // and the triggers on them, which go with them, after them.
    QStringList views;
    QStringList triggers;
    for (const SchemaObject& view : objectsNaming(db, previousOrder(), {u"view"_s})) {
        for (const Row& t : db.query(u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"
                                     " AND sql IS NOT NULL ORDER BY rowid"_s,
                                     {view.name}))
            triggers.append(namingOrder(t.text(u"sql"_s), previousOrder(), todaysOrder()));
        db.exec(u"DROP VIEW "_s + quoted(view.name));
        views.append(namingOrder(view.sql, previousOrder(), todaysOrder()));
    }
    for (const QString& statement : std::as_const(views) + std::as_const(triggers))
        db.exec(statement);
}

// What a glance at a file's own objects (their statements and what the
// engine says of them, no row read) tells of a file of version 4's as a
// release took it to version 5 without giving them all today's order's
// name, so that what still names the order of version 3's compares in
// another order than the file held:
//  - objects of its own name today's order beside others that name the old
//    one: the release before this client's renamed the file's own tables,
//    indexes and triggers and left its views;
//  - of its own, only views and triggers name the old one, which hold no
//    row: the file came from version 4 through either release, or from
//    version 3 (it is not told apart), and they take today's order as the
//    client's own date columns have it (with them an index of the script's
//    that the first release kept in the old order, which tells nothing of
//    where the file came from: that release kept such keys so from either);
//  - own tables or indexes compare by the old name: the release before that
//    renamed nothing, and they then hold version 4's order, which this
//    client compares as version 3's, and do not hold their rows in it
//    (integrity_check); a file that came up from version 3 holds that order
//    as it was. Only reading their rows tells (`tables`, with those of the
//    script's indexes in the old order).
// A file this client upgraded names the old order nowhere.
enum class OrderSeen { InOrder, OutOfOrder, ToCheck };

struct OrderGlance {
    OrderSeen seen = OrderSeen::InOrder;
    QStringList tables = {};   // ToCheck: the tables whose indexes tell
};

// Whether an index is one the schema script makes.
bool scriptIndex(const SchemaObject& index)
{
    const QString name = index.name.toCaseFolded();
    for (const QString& statement : scriptTables().value(bareName(index.table)).indexes)
        if (indexName(statement) == name)
            return true;
    return false;
}

OrderGlance glanceAtOwnOrder(Db& db)
{
    const QStringList kinds{u"index"_s, u"trigger"_s, u"view"_s};
    const QStringList ownTables = ownTablesNaming(db, previousOrder());
    const QList<SchemaObject> others = objectsNaming(db, previousOrder(), kinds);
    if (ownTables.isEmpty() && others.isEmpty())
        return {};
    if (!ownTablesNaming(db, todaysOrder()).isEmpty() || !objectsNaming(db, todaysOrder(), kinds).isEmpty())
        return {OrderSeen::OutOfOrder};
    QSet<QString> tables(ownTables.cbegin(), ownTables.cend());
    bool ownIndex = false;
    bool statement = false;
    for (const SchemaObject& o : others) {
        if (o.type != u"index"_s) {
            statement = true;
            continue;
        }
        tables.insert(o.table);
        ownIndex = ownIndex || !scriptIndex(o);
    }
    if (statement && ownTables.isEmpty() && !ownIndex)
        return {OrderSeen::OutOfOrder};
    QStringList listed(tables.cbegin(), tables.cend());
    listed.sort();
    return {OrderSeen::ToCheck, listed};
}

// Whether every index of these tables holds its rows in its order.
bool indexesHoldTheirRows(Db& db, const QStringList& tables)
{
    for (const QString& table : tables)
        if (db.scalar(u"PRAGMA integrity_check(%1)"_s.arg(quoted(table))).toString() != u"ok"_s)
            return false;
    return true;
}

// A look at every row of a large table takes seconds, so its answer is kept
// beside the file (its name and "-checked"): the tables looked at, and a seal
// of the file's structure as it was then (the engine's count of the changes
// to it, each of those tables' and their indexes' statements and the pages
// they start at). Rows written since by this client or the last release are
// written in the order the indexes name, and leave the answer true; while
// the seal holds, the file's own objects stand as they were looked at, so a
// log-on asks nothing more of them. Any change to the structure is looked at
// anew. A file that is not one on disk keeps no answer.
QString orderMarkPath(Db& db)
{
    const QString path = db.settings().sqlitePath;
    if (path.isEmpty() || path.startsWith(u':') || path.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return {};
    return path + u"-checked"_s;
}

QByteArray orderMark(Db& db, const QStringList& tables)
{
    QCryptographicHash seal(QCryptographicHash::Sha256);
    seal.addData(db.scalar(u"PRAGMA schema_version"_s).toString().toUtf8());
    for (const QString& table : tables)
        for (const Row& r : db.query(u"SELECT type, name, rootpage, sql FROM sqlite_master WHERE tbl_name = ?"
                                     " ORDER BY type, name"_s,
                                     {table}))
            seal.addData(QStringList{r.text(u"type"_s), r.text(u"name"_s), r.text(u"rootpage"_s), r.text(u"sql"_s)}
                             .join(QChar(0))
                             .toUtf8()
                         + '\n');
    return "in order\n" + tables.join(u'\t').toUtf8() + '\n' + seal.result().toHex() + '\n';
}

// Whether the answer kept beside the file says its own objects stand in
// order as they are.
bool markedInOrder(Db& db)
{
    const QString path = orderMarkPath(db);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mark = f.read(64 * 1024);
    const QList<QByteArray> lines = mark.split('\n');
    if (lines.size() != 4 || lines.first() != "in order")
        return false;
    return mark == orderMark(db, QString::fromUtf8(lines.at(1)).split(u'\t'));
}

// Kept where it can be: a folder the user may not write leaves the file to
// be looked at again next time.
void markInOrder(Db& db, const QStringList& tables)
{
    const QString path = orderMarkPath(db);
    if (path.isEmpty())
        return;
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(orderMark(db, tables)) >= 0)
        f.commit();
}

} // namespace

int textColumnLength(const QString& table, const QString& column)
{
    const auto found = scriptTables().constFind(bareName(table));
    if (found == scriptTables().cend() || found->create.isEmpty())
        throw AppError(errnum::generic, u"数据库脚本中没有表 "_s + table);
    const QString wanted = column.toCaseFolded();
    for (const ScriptColumn& c : scriptColumns(found->create)) {
        if (c.name != wanted)
            continue;
        const QString type = c.type.toUpper();
        const bool text = type == u"NVARCHAR"_s || type == u"VARCHAR"_s || type == u"NCHAR"_s || type == u"CHAR"_s;
        if (!text || c.length.compare(u"MAX"_s, Qt::CaseInsensitive) == 0)
            return 0;
        return c.length.isEmpty() ? 1 : c.length.toInt();
    }
    throw AppError(errnum::generic, u"数据库脚本中没有列 "_s + table + u'.' + column);
}

void createSchema(Db& db)
{
    db.executeScript(resourceText(u":/sql/schema.sql"_s));
    createExpressionIndexes(db);
}

void loadDemoData(Db& db, const QDate& today)
{
    const auto year = [&](int offset) { return u"%1"_s.arg(today.year() + offset, 4, 10, QChar(u'0')); };
    QString script = resourceText(u":/sql/demo.sql"_s);
    script.replace(u"{Y-1}"_s, year(-1)).replace(u"{Y+1}"_s, year(1)).replace(u"{Y}"_s, year(0));
    db.executeScript(script);
}

int currentSchemaVersion()
{
    int version = 0;
    for (const UpgradeStep& step : upgradeSteps())
        if (!step.needed)
            version = step.version;
    return version;
}

int newestSchemaVersion()
{
    return upgradeSteps().isEmpty() ? 0 : upgradeSteps().constLast().version;
}

int embeddedSchemaVersion(Db& db)
{
    if (db.scalar(u"PRAGMA application_id"_s).toInt() != applicationId)
        return 0;
    return db.scalar(u"PRAGMA user_version"_s).toInt();
}

void rebuildTableFromScript(Db& db, const QString& table, int from)
{
    const auto it = scriptTables().constFind(bareName(table));
    if (it == scriptTables().cend() || it->create.isEmpty())
        throw AppError(errnum::generic, u"表结构脚本中没有表 "_s + table);
    QString create = db.dialect().ddl(it->create);
    const auto stored = db.first(u"SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s, {bareName(table)});
    if (!stored) {
        db.exec(create);
        for (const QString& index : it->indexes)
            db.exec(db.dialect().ddl(index));
        return;
    }
    const QString name = stored->text(u"name"_s);
    const QString held = stored->text(u"sql"_s);
    // The file's own columns (a user's, a tool's) follow the script's, as
    // the file declares them; a file of version 4 names today's date order
    // by its own name there too. A file older than version 2 was made by
    // the client's earlier scripts: the columns they had that the script
    // dropped stay behind, and only those. The file's statement is read for
    // the columns the engine says the table has, in its order.
    {
        QSet<QString> known = from < 2 ? earlierScriptColumns().value(bareName(table)) : QSet<QString>();
        for (const ColumnText& c : columnTexts(create))
            known.insert(c.name.toCaseFolded());
        const QList<ColumnText> written = columnTexts(held);
        const QList<HeldColumn> columns = heldColumns(db, name);
        bool same = written.size() == columns.size();
        for (qsizetype i = 0; same && i < written.size(); ++i)
            same = sameName(written.at(i).name, columns.at(i).name);
        if (!same)
            statementMisread(name, u"列"_s);
        QStringList own;
        for (const ColumnText& c : written)
            if (!known.contains(c.name.toCaseFolded()))
                own.append(from == 4 ? namingOrder(c.definition, previousOrder(), todaysOrder()) : c.definition);
        create = withColumnsAdded(create, own);
    }
    QSet<QString> scripts;
    bool lacksKey = false;
    for (const QString& index : it->indexes) {
        scripts.insert(indexName(index));
        static const QRegularExpression unique(u"^CREATE\\s+UNIQUE\\b"_s, QRegularExpression::CaseInsensitiveOption);
        lacksKey = lacksKey || (unique.match(index).hasMatch() && !heldIndex(db, name, indexName(index)));
    }
    // A table in another form, or one whose unique index of the script is
    // gone (the rows may need it in a kept order), is made again.
    if (collapsed(held) != collapsed(create) || lacksKey) {
        // The script's indexes, then the file's own, then its triggers.
        QList<SchemaObject> objects;
        for (const QString& index : it->indexes)
            objects.append({u"index"_s, indexName(index), db.dialect().ddl(index)});
        objects.append(ownObjectsOn(db, name, scripts));
        remakeTable(db, name, create, objects, from);
        return;
    }
    for (const QString& index : it->indexes)
        db.exec(db.dialect().ddl(index));
}

StepNeed ownObjectsNeedTodaysOrder(Db& db)
{
    if (markedInOrder(db))
        return StepNeed::No;
    switch (glanceAtOwnOrder(db).seen) {
    case OrderSeen::InOrder:
        return StepNeed::No;
    case OrderSeen::OutOfOrder:
        return StepNeed::Yes;
    case OrderSeen::ToCheck:
        break;
    }
    return StepNeed::ToLook;
}

void ownObjectsInTodaysOrder(Db& db)
{
    if (markedInOrder(db))
        return;
    const OrderGlance glance = glanceAtOwnOrder(db);
    if (glance.seen == OrderSeen::InOrder)
        return;
    if (glance.seen == OrderSeen::ToCheck && indexesHoldTheirRows(db, glance.tables)) {
        markInOrder(db, glance.tables);
        return;
    }
    ownObjectsNameTodaysOrder(db, 4);
}

void rebuildChangedTablesFromScript(Db& db, int from)
{
    if (from == 4)
        ownObjectsNameTodaysOrder(db, from);
    QStringList names;
    for (auto it = scriptTables().cbegin(); it != scriptTables().cend(); ++it)
        if (!it->create.isEmpty())
            names.append(it.key());
    names.sort();   // one order on every run
    for (const QString& name : names)
        rebuildTableFromScript(db, name, from);
}

namespace {

// The version a file stamped `version` stands at: a step that moves no
// version names none, so a file a client stamped with its number (before
// the step kept the version) stands at the version before it.
int standingVersion(int version)
{
    const QList<UpgradeStep>& steps = upgradeSteps();
    for (auto it = steps.crbegin(); it != steps.crend(); ++it)
        if (it->version == version && it->needed)
            --version;
    return version;
}

// What bringing a file of this version up to date runs, in words for the
// user; empty when the file is up to date. A step that moves no version
// counts where the file needs it, or where a step before it runs first.
QString upgradeWork(Db& db, int version)
{
    QStringList steps;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.version <= version)
            continue;
        const StepNeed need = !step.needed || !steps.isEmpty() ? StepNeed::Yes : step.needed(db, version);
        if (need != StepNeed::No)
            steps.append(need == StepNeed::ToLook ? step.looking : step.name);
    }
    if (!steps.isEmpty())
        return steps.join(u"，"_s);
    const Lacking lacking = lackingObjects(db);
    if (!lacking.any())
        return {};
    return lacking.scriptObjects ? u"建立缺少的表和索引"_s : u"建立收费单号索引"_s;
}

// Writes the version a file stands at where its stamp says another.
void stampStandingVersion(Db& db, int version)
{
    if (embeddedSchemaVersion(db) == version)
        return;
    Transaction tx(db);
    writeVersion(db, version);
    tx.commit();
}

// Runs the upgrade steps from the file's version on, each in one transaction
// of its own, then creates the tables and indexes the file lacks in one more.
// A step that moves the version writes its number with its work; one that
// moves none runs where the file needs it and writes no number. The file is
// then stamped with the version it stands at.
void upgradeOpenFile(Db& db, int version, const QString& where)
{
    int standing = version;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.version <= version)
            continue;
        try {
            if (step.needed && step.needed(db, version) == StepNeed::No)
                continue;
            Transaction tx(db);
            step.run(db, version);
            if (!step.needed) {
                writeVersion(db, step.version);
                standing = step.version;
            }
            tx.commit();
        } catch (const AppError& e) {
            db.close();
            throw AppError(e.number(), u"数据库文件 %1 升级到结构版本 %2（%3）时失败，文件仍是这一步之前的样子：%4"_s
                                           .arg(where).arg(step.version).arg(step.name, e.description()));
        }
    }
    stampStandingVersion(db, standing);
    // Tables and indexes added to the script since the file was made.
    if (!lackingObjects(db).any())
        return;
    Transaction tx(db);
    createSchema(db);
    tx.commit();
}

} // namespace

void openEmbeddedDatabase(Db& db, const QString& path, const QDate& today, int timeoutSeconds,
                          const UpgradeRunner& runner)
{
    const bool existed = QFileInfo::exists(path) && QFileInfo(path).size() > 0;
    ConnectionSettings s;
    s.engine = Engine::Sqlite;
    s.sqlitePath = path;
    s.timeoutSeconds = timeoutSeconds;
    // A newer client at another station may upgrade the file while this one
    // has it open: this one writes nothing into it from then on.
    db.refuseWritingNewerThan(applicationId, newestSchemaVersion());
    db.open(s);
    if (db.engine() != Engine::Sqlite)   // never on the company's server
        throw AppError(errnum::generic, u"只有内置数据库文件才能升级"_s);
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (existed) {
        const int stamped = embeddedSchemaVersion(db);
        if (stamped > newestSchemaVersion()) {
            db.close();
            throw AppError(errnum::generic, u"数据库文件 %1 由较新版本的程序建立（结构版本 %2，本程序为 %3），"
                                            "本程序不能使用它；文件未作改动。"_s
                                                .arg(where).arg(stamped).arg(newestSchemaVersion()));
        }
        const int version = standingVersion(stamped);
        const QString work = upgradeWork(db, version);
        if (work.isEmpty()) {
            stampStandingVersion(db, version);
            return;
        }
        if (!runner) {
            upgradeOpenFile(db, version, where);
            return;
        }
        db.close();
        runner(work, [&s, version, &where] {
            Db own;
            own.refuseWritingNewerThan(applicationId, newestSchemaVersion());
            own.open(s);
            upgradeOpenFile(own, version, where);
        });
        db.open(s);
        return;
    }
    try {
        Transaction tx(db);
        createSchema(db);
        loadDemoData(db, today);
        writeVersion(db, currentSchemaVersion());
        tx.commit();
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace platform
