#include "platform/db/Schema.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// The columns of a script table that hold dates.
QSet<QString> dateColumns(const QString& create)
{
    static const QSet<QString> dateTypes{u"DATE"_s, u"DATETIME"_s, u"SMALLDATETIME"_s};
    QSet<QString> out;
    for (const ScriptColumn& c : scriptColumns(create))
        if (dateTypes.contains(c.type.toUpper()))
            out.insert(c.name);
    return out;
}

// The name of an index statement of the script, as the file keeps it.
QString indexName(const QString& statement)
{
    static const QRegularExpression name(u"\\bINDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\S+)\\s+ON\\b"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return bareName(name.match(statement).captured(1));
}

// A unique key of a table's statement: its primary key constraint or the
// columns of a unique index, where a partial index's condition follows.
struct UniqueKey {
    qsizetype from = -1;    // where the column list starts in the statement, -1: none
    qsizetype length = 0;
    QString condition;      // a partial index's WHERE, without the word
};

// The key of a table constraint (a table's item): its PRIMARY KEY or
// UNIQUE column list.
UniqueKey tableKeyOf(const QString& constraint)
{
    static const QRegularExpression key(
        u"^(?:CONSTRAINT\\s+(?:\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`|\\S+)\\s+)?"
        "(?:PRIMARY\\s+KEY|UNIQUE)\\s*\\(([^)]*)\\)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(constraint);
    if (!m.hasMatch())
        return {};
    return {m.capturedStart(1), m.capturedLength(1), {}};
}

UniqueKey uniqueIndexKeyOf(const QString& statement)
{
    static const QRegularExpression key(
        u"^CREATE\\s+UNIQUE\\s+INDEX\\b[^(]*\\(([^)]*)\\)\\s*(?:WHERE\\b(.*))?$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = key.match(statement);
    if (!m.hasMatch())
        return {};
    return {m.capturedStart(1), m.capturedLength(1), m.captured(2).trimmed()};
}

// A part of a key's column list: the column, and what follows its name
// (a collation, a direction).
struct KeyPart {
    QString column;   // as the statement writes it
    QString direction;   // " ASC", " DESC" or empty
};

KeyPart keyPart(const QString& written)
{
    static const QRegularExpression part(
        u"^(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`|\\S+?)(?:\\s+COLLATE\\s+\\S+)?(\\s+(?:ASC|DESC))?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = written.trimmed();
    const QRegularExpressionMatch m = part.match(trimmed);
    if (!m.hasMatch())
        return {trimmed, {}};
    return {m.captured(1), m.captured(2)};
}

QStringList keyColumns(const QString& statement, const UniqueKey& key)
{
    QStringList out;
    for (const QString& c : statement.mid(key.from, key.length).split(u','))
        out.append(bareName(keyPart(c).column));
    return out;
}

// Whether the rows of `rows` hold two whose key the date order `order`
// makes one ("2026/12/12" beside "2026-12-12", 20261212 written as a number
// beside it, in today's order): a date column of the key is compared as the
// text the new column keeps (a number becomes its digits), the other columns
// as the rows hold them.
bool datesMakeKeysOne(Db& db, const QString& rows, const QStringList& columns, const QSet<QString>& dates,
                      const QString& condition, const QString& order)
{
    QStringList present;
    QStringList grouped;
    bool anyDate = false;
    const QStringList held = columnsOf(db, rows);
    for (const QString& c : columns) {
        if (!held.contains(c, Qt::CaseInsensitive))
            return false;   // the rows get the column only now: nothing of theirs to tell apart
        present.append(quoted(c) + u" IS NOT NULL"_s);
        if (dates.contains(c)) {
            anyDate = true;
            grouped.append(u"CAST(%1 AS TEXT) COLLATE %2"_s.arg(quoted(c), order));
        } else {
            grouped.append(quoted(c));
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
        return {QLatin1StringView(previousDateCollation), u"BINARY"_s};
    return {u"BINARY"_s};
}

// A statement whose unique key keeps its date columns in `order`; the rows
// stay as they are, each of them.
QString keptInOrder(const QString& statement, const UniqueKey& key, const QSet<QString>& dates, const QString& order)
{
    QStringList columns;
    for (const QString& c : statement.mid(key.from, key.length).split(u',')) {
        const KeyPart part = keyPart(c);
        columns.append(dates.contains(bareName(part.column)) ? part.column + u" COLLATE "_s + order + part.direction
                                                             : c.trimmed());
    }
    return QString(statement).replace(key.from, key.length, columns.join(u", "_s));
}

// The order a unique key of these columns keeps its date columns in, where
// today's date order would make two rows of `rows` one; empty where today's
// holds them apart, or where no kept order does (the key then fails on them).
QString keptOrderFor(Db& db, const QStringList& columns, const QString& rows, const QSet<QString>& dates,
                     const QString& condition, int from)
{
    if (rows.isEmpty() || !datesMakeKeysOne(db, rows, columns, dates, condition, QLatin1StringView(dateCollation)))
        return {};
    for (const QString& order : keptOrders(from))
        if (!datesMakeKeysOne(db, rows, columns, dates, condition, order))
            return order;
    return {};
}

// The statement of an index, its unique key in a kept order where today's
// date order would make two rows of `rows` one.
QString withKeyTheRowsNeed(Db& db, const QString& statement, const UniqueKey& key, const QString& rows,
                           const QSet<QString>& dates, int from)
{
    if (key.from < 0)
        return statement;
    const QString order = keptOrderFor(db, keyColumns(statement, key), rows, dates, key.condition, from);
    return order.isEmpty() ? statement : keptInOrder(statement, key, dates, order);
}

// The date order named by the name it had up to version 3, in a statement
// of the file: a column's, an index's or a trigger's collation.
const QRegularExpression& previousOrderNamed()
{
    static const QRegularExpression named(
        u"\\bCOLLATE\\s+([\"'`\\[]?)%1([\"'`\\]]?)(?![\\w])"_s.arg(QLatin1StringView(previousDateCollation)),
        QRegularExpression::CaseInsensitiveOption);
    return named;
}

bool namesPreviousOrder(const QString& statement)
{
    return previousOrderNamed().match(statement).hasMatch();
}

// The statement with today's date order named where it named the order by
// its name of version 3.
QString namingTodaysOrder(const QString& statement)
{
    return QString(statement).replace(previousOrderNamed(), u"COLLATE "_s + QLatin1StringView(dateCollation));
}

// The items of a CREATE TABLE statement between its outer brackets, as
// spans of the statement: each column's definition, with its name as the
// file keeps it, and each table constraint (no name). Quoted names and texts
// and comments are passed over.
struct TableItem {
    qsizetype from = 0;
    qsizetype length = 0;
    QString column;
};

QList<TableItem> tableItems(const QString& create)
{
    QList<TableItem> out;
    const qsizetype n = create.size();
    const auto finish = [&](qsizetype from, qsizetype to) {
        while (from < to && create.at(from).isSpace())
            ++from;
        while (to > from && create.at(to - 1).isSpace())
            --to;
        if (from == to)
            return;
        static const QRegularExpression first(
            u"^(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`|'(?:[^']|'')+'|[^\\s(]+)"_s);
        const QString name = first.match(create.mid(from, to - from)).captured(1);
        static const QStringList constraints{u"CONSTRAINT"_s, u"PRIMARY"_s, u"UNIQUE"_s, u"CHECK"_s, u"FOREIGN"_s};
        const bool constraint = constraints.contains(name, Qt::CaseInsensitive);
        QString column = name;
        if (column.size() >= 2 && QStringView(u"\"'`").contains(column.front()))
            column = column.mid(1, column.size() - 2);
        out.append({from, to - from, constraint ? QString() : bareName(column)});
    };
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = create.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            for (++i; i < n && create.at(i) != close; ++i) {
            }
            continue;
        }
        if (c == u'-' && i + 1 < n && create.at(i + 1) == u'-') {
            while (i < n && create.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && create.at(i + 1) == u'*') {
            i = create.indexOf(u"*/"_s, i + 2);
            if (i < 0)
                break;
            ++i;
            continue;
        }
        if (c == u'(') {
            if (++depth == 1)
                start = i + 1;
        } else if (c == u')') {
            if (--depth == 0) {
                finish(start, i);
                break;
            }
        } else if (c == u',' && depth == 1) {
            finish(start, i);
            start = i + 1;
        }
    }
    return out;
}

// Whether a column's definition or a key's part names today's date order.
bool namesTodaysOrder(const QString& text)
{
    static const QRegularExpression order(
        u"\\bCOLLATE\\s+[\"'`\\[]?%1\\b"_s.arg(QLatin1StringView(dateCollation)),
        QRegularExpression::CaseInsensitiveOption);
    return order.match(text).hasMatch();
}

// The columns of a table's statement that hold today's date order.
QSet<QString> columnsInTodaysOrder(const QString& create)
{
    QSet<QString> out;
    for (const TableItem& item : tableItems(create))
        if (!item.column.isEmpty() && namesTodaysOrder(create.mid(item.from, item.length)))
            out.insert(item.column);
    return out;
}

// The columns of a unique key (an index's, a table constraint's) that name
// today's date order there.
QSet<QString> keyPartsInTodaysOrder(const QString& statement, const UniqueKey& key)
{
    QSet<QString> out;
    if (key.from < 0)
        return out;
    for (const QString& c : statement.mid(key.from, key.length).split(u','))
        if (namesTodaysOrder(c))
            out.insert(bareName(keyPart(c).column));
    return out;
}

QSet<QString> keyPartsInTodaysOrder(const QString& statement)
{
    return keyPartsInTodaysOrder(statement, uniqueIndexKeyOf(statement));
}

// A unique key a column's definition declares ("UNIQUE", "PRIMARY KEY
// DESC", with its constraint's name and its conflict clause): where it
// stands in the definition, -1 for none, and what it says.
struct ColumnKey {
    qsizetype from = -1;
    qsizetype length = 0;
    QString name;        // "CONSTRAINT x " as written, or empty
    QString kind;        // "PRIMARY KEY" or "UNIQUE"
    QString direction;   // " ASC", " DESC" or empty
    QString conflict;    // " ON CONFLICT ..." or empty
};

ColumnKey columnKeyOf(const QString& definition)
{
    // Quoted names and texts (a default's) are blanked out, and so is the
    // column's name, so that only the definition's own words are read.
    QString masked = definition;
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const QChar c = masked.at(i);
        if (c != u'\'' && c != u'"' && c != u'`' && c != u'[')
            continue;
        const QChar close = c == u'[' ? u']' : c;
        for (++i; i < masked.size() && masked.at(i) != close; ++i)
            masked[i] = u'x';
    }
    static const QRegularExpression name(u"^\\S+"_s);
    const qsizetype start = name.match(masked).capturedLength();
    static const QRegularExpression key(
        u"(\\bCONSTRAINT\\s+\\S+\\s+)?\\b(PRIMARY\\s+KEY|UNIQUE)\\b(\\s+(?:ASC|DESC)\\b)?"
        "(\\s+ON\\s+CONFLICT\\s+\\w+)?"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(masked, start);
    if (!m.hasMatch())
        return {};
    const auto written = [&](int n) {
        return m.hasCaptured(n) ? definition.mid(m.capturedStart(n), m.capturedLength(n)) : QString();
    };
    return {m.capturedStart(0), m.capturedLength(0), written(1), written(2).simplified().toUpper(), written(3),
            written(4)};
}

// A table's statement whose unique keys (its primary key, its UNIQUE
// constraints, a column's own UNIQUE or PRIMARY KEY) each keep their date
// columns (`dates`) in a kept order where today's date order would make two
// rows of `rows` one. A column's own key cannot name an order of its own, so
// such a key becomes a constraint of the table naming it; the column keeps
// its order.
QString withTableKeysTheRowsNeed(Db& db, const QString& create, const QString& rows, const QSet<QString>& dates,
                                 int from)
{
    if (rows.isEmpty())
        return create;
    QString out = create;
    QStringList moved;
    const QList<TableItem> items = tableItems(create);
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const QString text = create.mid(it->from, it->length);
        if (it->column.isEmpty()) {
            const UniqueKey key = tableKeyOf(text);
            if (key.from < 0)
                continue;
            const QSet<QString> keyDates = dates + keyPartsInTodaysOrder(text, key);
            const QString order = keptOrderFor(db, keyColumns(text, key), rows, keyDates, {}, from);
            if (!order.isEmpty())
                out.replace(it->from, it->length, keptInOrder(text, key, keyDates, order));
            continue;
        }
        if (!dates.contains(it->column))
            continue;
        const ColumnKey key = columnKeyOf(text);
        if (key.from < 0)
            continue;
        const QString order = keptOrderFor(db, {it->column}, rows, dates, {}, from);
        if (order.isEmpty())
            continue;
        static const QRegularExpression name(u"^\\S+"_s);
        const QString column = name.match(text).captured(0);
        moved.prepend(u"%1%2 (%3 COLLATE %4%5)%6"_s.arg(key.name, key.kind, column, order,
                                                        key.kind == u"PRIMARY KEY"_s ? key.direction : QString(),
                                                        key.conflict));
        out.replace(it->from, it->length, QString(text).remove(key.from, key.length).trimmed());
    }
    if (moved.isEmpty())
        return out;
    const QList<TableItem> now = tableItems(out);
    if (now.isEmpty())
        return out;
    return out.insert(now.constLast().from + now.constLast().length, u",\n    "_s + moved.join(u",\n    "_s));
}


// The file's own indexes and triggers on a table (a user's, a tool's), the
// indexes first, as the file holds them; `leaving` out those of these names.
QStringList ownStatementsOn(Db& db, const QString& table, const QSet<QString>& leaving = {})
{
    QStringList out;
    for (const Row& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger')"
                                 " AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"
                                 " ORDER BY type = 'trigger', rowid"_s,
                                 {table}))
        if (!leaving.contains(r.text(u"name"_s).toCaseFolded()))
            out.append(r.text(u"sql"_s));
    return out;
}

// Makes the table `name` again as `create`: the file's table is renamed
// aside, the new one made under its name, every row copied into the columns
// both share, then `statements` (its indexes, then its triggers) made, each
// unique key held as the old rows need (`dates`: its date columns in today's
// order), and the old table dropped. Views and triggers that name the table
// keep naming it: the engine would otherwise write the aside name into
// them, which goes. (A failure closes the connection, and the setting
// with it.)
void remakeTable(Db& db, const QString& name, const QString& create, QStringList statements,
                 const QSet<QString>& dates, int from)
{
    const QString old = name + u"__升级前"_s;
    db.exec(u"PRAGMA legacy_alter_table = ON"_s);
    db.exec(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoted(name), quoted(old)));
    db.exec(u"PRAGMA legacy_alter_table = OFF"_s);
    db.exec(withTableKeysTheRowsNeed(db, create, old, dates, from));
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
    // A unique index's key is read from the old rows before they go.
    for (QString& statement : statements)
        statement = withKeyTheRowsNeed(db, statement, uniqueIndexKeyOf(statement), old,
                                       dates + keyPartsInTodaysOrder(statement), from);
    db.exec(u"DROP TABLE "_s + quoted(old));
    for (const QString& statement : std::as_const(statements))
        db.exec(statement);
}

// A file of version 4 held today's date order under the name the order of
// version 3 has, and a client of version 4, still open on it, compares it
// so: the file's own tables that name it (a user's, a tool's) are made again
// naming today's order, and so are the indexes and triggers of its own on the
// script's tables that name it; a rebuild of the script's tables does the
// same for their columns.
void ownObjectsNameTodaysOrder(Db& db, int from)
{
    QStringList tables;
    for (const Row& r : db.query(u"SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'table'"
                                 " AND m.name NOT LIKE 'sqlite%' AND m.sql IS NOT NULL ORDER BY m.rowid"_s)) {
        if (scriptTables().contains(bareName(r.text(u"name"_s))))
            continue;
        bool names = namesPreviousOrder(r.text(u"sql"_s));
        for (const QString& statement : ownStatementsOn(db, r.text(u"name"_s)))
            names = names || namesPreviousOrder(statement);
        if (names)
            tables.append(r.text(u"name"_s));
    }
    for (const QString& name : std::as_const(tables)) {
        const QString create =
            namingTodaysOrder(db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {name})
                                  .toString());
        QStringList statements;
        for (const QString& statement : ownStatementsOn(db, name))
            statements.append(namingTodaysOrder(statement));
        remakeTable(db, name, create, statements, columnsInTodaysOrder(create), from);
    }
    // What is left on tables kept as they are: made again by its new name.
    for (const Row& r : db.query(u"SELECT type, name, tbl_name, sql FROM sqlite_master"
                                 " WHERE type IN ('index', 'trigger') AND sql IS NOT NULL"
                                 " ORDER BY type = 'trigger', rowid"_s)) {
        const QString sql = r.text(u"sql"_s);
        if (!namesPreviousOrder(sql))
            continue;
        const QString table = r.text(u"tbl_name"_s);
        const QString kind = r.text(u"type"_s) == u"index"_s ? u"INDEX"_s : u"TRIGGER"_s;
        const QString statement = namingTodaysOrder(sql);
        const QSet<QString> dates = columnsInTodaysOrder(
            db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {table}).toString());
        const QString made = withKeyTheRowsNeed(db, statement, uniqueIndexKeyOf(statement), table,
                                                dates + keyPartsInTodaysOrder(statement), from);
        db.exec(u"DROP %1 %2"_s.arg(kind, quoted(r.text(u"name"_s))));
        db.exec(made);
    }
    // Its views that name it compare as they did: all are dropped first, as
    // one may name another, then made again in the order the file made them,
    // and the triggers on them, which go with them, after them.
    QStringList views;
    QStringList triggers;
    for (const Row& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type = 'view' AND sql IS NOT NULL"
                                 " ORDER BY rowid"_s)) {
        if (!namesPreviousOrder(r.text(u"sql"_s)))
            continue;
        for (const Row& t : db.query(u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"
                                     " AND sql IS NOT NULL ORDER BY rowid"_s,
                                     {r.text(u"name"_s)}))
            triggers.append(namingTodaysOrder(t.text(u"sql"_s)));
        db.exec(u"DROP VIEW "_s + quoted(r.text(u"name"_s)));
        views.append(namingTodaysOrder(r.text(u"sql"_s)));
    }
    for (const QString& statement : std::as_const(views) + std::as_const(triggers))
        db.exec(statement);
}

// Whether the file holds an index that names the date order by its name of
// version 3, or is on a column that does, whose rows are not where that
// order looks for them. The last release took files of version 4 to
// version 5 without giving their own tables and indexes today's order's
// name: theirs still hold version 4's order under that name, which this
// client compares as version 3's. A file that a release took from version 3
// holds that order, as does one this client upgraded.
bool ownIndexesInAnotherOrder(Db& db)
{
    QSet<QString> tables;
    for (const Row& r : db.query(u"SELECT type, tbl_name, sql FROM sqlite_master"
                                 " WHERE type IN ('table', 'index') AND sql IS NOT NULL AND name NOT LIKE 'sqlite%'"_s))
        if (namesPreviousOrder(r.text(u"sql"_s)))
            tables.insert(r.text(u"tbl_name"_s));
    for (const QString& table : std::as_const(tables)) {
        if (db.scalar(u"PRAGMA integrity_check(%1)"_s.arg(quoted(table))).toString() != u"ok"_s)
            return true;
    }
    return false;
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
    QSet<QString> dates = dateColumns(it->create);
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
    // dropped stay behind, and only those.
    {
        QSet<QString> known = from < 2 ? earlierScriptColumns().value(bareName(table)) : QSet<QString>();
        qsizetype after = -1;
        for (const TableItem& item : tableItems(create))
            if (!item.column.isEmpty()) {
                known.insert(item.column);
                after = item.from + item.length;
            }
        QStringList own;
        for (const TableItem& item : tableItems(held))
            if (!item.column.isEmpty() && !known.contains(item.column)) {
                const QString definition = from == 4 ? namingTodaysOrder(held.mid(item.from, item.length))
                                                     : held.mid(item.from, item.length);
                own.append(definition);
                if (namesTodaysOrder(definition))
                    dates.insert(item.column);
            }
        if (!own.isEmpty() && after >= 0)
            create.insert(after, u",\n    "_s + own.join(u",\n    "_s));
    }
    QSet<QString> scripts;
    for (const QString& index : it->indexes)
        scripts.insert(indexName(index));
    if (collapsed(held) != collapsed(create)) {
        // The script's indexes, then the file's own, then its triggers.
        QStringList statements;
        for (const QString& index : it->indexes)
            statements.append(db.dialect().ddl(index));
        statements.append(ownStatementsOn(db, name, scripts));
        remakeTable(db, name, create, statements, dates, from);
        return;
    }
    for (const QString& index : it->indexes) {
        const QString statement = db.dialect().ddl(index);
        db.exec(withKeyTheRowsNeed(db, statement, uniqueIndexKeyOf(statement), name, dates, from));
    }
}

void ownObjectsInTodaysOrder(Db& db)
{
    if (ownIndexesInAnotherOrder(db))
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

// What bringing a file of this version up to date runs, in words for the
// user; empty when the file is up to date.
QString upgradeWork(Db& db, int version)
{
    QStringList steps;
    for (const UpgradeStep& step : upgradeSteps())
        if (step.version > version)
            steps.append(step.name);
    if (!steps.isEmpty())
        return steps.join(u"，"_s);
    const Lacking lacking = lackingObjects(db);
    if (!lacking.any())
        return {};
    return lacking.scriptObjects ? u"建立缺少的表和索引"_s : u"建立收费单号索引"_s;
}

// Runs the upgrade steps from the file's version on, each in one transaction
// of its own, then creates the tables and indexes the file lacks in one more.
void upgradeOpenFile(Db& db, int version, const QString& where)
{
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.version <= version)
            continue;
        try {
            Transaction tx(db);
            step.run(db, version);
            writeVersion(db, step.version);
            tx.commit();
        } catch (const AppError& e) {
            db.close();
            throw AppError(e.number(), u"数据库文件 %1 升级到结构版本 %2（%3）时失败，文件仍是这一步之前的样子：%4"_s
                                           .arg(where).arg(step.version).arg(step.name, e.description()));
        }
    }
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
    db.refuseWritingNewerThan(applicationId, currentSchemaVersion());
    db.open(s);
    if (db.engine() != Engine::Sqlite)   // never on the company's server
        throw AppError(errnum::generic, u"只有内置数据库文件才能升级"_s);
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (existed) {
        const int version = embeddedSchemaVersion(db);
        if (version > currentSchemaVersion()) {
            db.close();
            throw AppError(errnum::generic, u"数据库文件 %1 由较新版本的程序建立（结构版本 %2，本程序为 %3），"
                                            "本程序不能使用它；文件未作改动。"_s
                                                .arg(where).arg(version).arg(currentSchemaVersion()));
        }
        const QString work = upgradeWork(db, version);
        if (work.isEmpty())
            return;
        if (!runner) {
            upgradeOpenFile(db, version, where);
            return;
        }
        db.close();
        runner(work, [&s, version, &where] {
            Db own;
            own.refuseWritingNewerThan(applicationId, currentSchemaVersion());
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
