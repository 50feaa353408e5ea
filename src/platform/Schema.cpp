#include "platform/Schema.h"

#include "platform/AppError.h"
#include "platform/Db.h"
#include "platform/Transaction.h"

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
    if (n.startsWith(u'[') && n.endsWith(u']'))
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

UniqueKey primaryKeyOf(const QString& create)
{
    static const QRegularExpression key(u"\\bPRIMARY\\s+KEY\\s*\\(([^)]*)\\)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(create);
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

QStringList keyColumns(const QString& statement, const UniqueKey& key)
{
    QStringList out;
    for (const QString& c : statement.mid(key.from, key.length).split(u','))
        out.append(bareName(c.trimmed()));
    return out;
}

// Whether the rows of `rows` hold two whose key the date order of today
// makes one where the order they were written in told them apart ("2026/12/12"
// beside "2026-12-12", 20261212 written as a number beside it): a date column
// of the key is compared as the text the new column keeps (a number becomes
// its digits), the other columns as the rows hold them.
bool datesMakeKeysOne(Db& db, const QString& rows, const QStringList& columns, const QSet<QString>& dates,
                      const QString& condition)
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
            grouped.append(u"CAST(%1 AS TEXT) COLLATE %2"_s.arg(quoted(c), QLatin1StringView(dateCollation)));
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

// A statement whose unique key keeps its date columns in the order they had
// up to structure version 3, where today's would make two rows of the file
// one. The rows stay as they are, each of them; the key holds them apart as
// the client that wrote them did. Merging them instead would drop a row
// another program may look for by its own text, and today's order cannot
// keep both under one key.
QString keptInPreviousOrder(const QString& statement, const UniqueKey& key, const QSet<QString>& dates)
{
    QStringList columns;
    for (const QString& c : statement.mid(key.from, key.length).split(u',')) {
        const QString column = c.trimmed();
        columns.append(dates.contains(bareName(column))
                           ? column + u" COLLATE "_s + QLatin1StringView(previousDateCollation)
                           : column);
    }
    return QString(statement).replace(key.from, key.length, columns.join(u", "_s));
}

// The statement of a table or index, its unique key in the earlier date order
// where the rows of `rows` need it.
QString withKeyTheRowsNeed(Db& db, const QString& statement, const UniqueKey& key, const QString& rows,
                           const QSet<QString>& dates)
{
    if (key.from < 0 || rows.isEmpty()
        || !datesMakeKeysOne(db, rows, keyColumns(statement, key), dates, key.condition))
        return statement;
    return keptInPreviousOrder(statement, key, dates);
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

void rebuildTableFromScript(Db& db, const QString& table)
{
    const auto it = scriptTables().constFind(bareName(table));
    if (it == scriptTables().cend() || it->create.isEmpty())
        throw AppError(errnum::generic, u"表结构脚本中没有表 "_s + table);
    const QString create = db.dialect().ddl(it->create);
    const QSet<QString> dates = dateColumns(it->create);
    const auto stored = db.first(u"SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s, {bareName(table)});
    // Where the rows the table's unique keys must hold are read from.
    QString rows = stored ? stored->text(u"name"_s) : QString();
    // The file's own indexes and triggers of the table (a user's, a tool's),
    // made again on the new table as the file held them.
    QStringList own;
    if (!stored) {
        db.exec(create);
    } else if (collapsed(stored->text(u"sql"_s)) != collapsed(create)) {
        const QString name = stored->text(u"name"_s);
        QSet<QString> scripts;
        for (const QString& index : it->indexes)
            scripts.insert(indexName(index));
        for (const Row& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger')"
                                     " AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"
                                     " ORDER BY type = 'trigger', rowid"_s,
                                     {name}))
            if (!scripts.contains(r.text(u"name"_s).toCaseFolded()))
                own.append(r.text(u"sql"_s));
        const QString old = name + u"__升级前"_s;
        // Views and triggers that name the table keep naming it: the engine
        // would otherwise write the old name into them, which is dropped
        // below. The new table takes the name back before they are used.
        // (A failure here closes the connection, and the setting with it.)
        db.exec(u"PRAGMA legacy_alter_table = ON"_s);
        db.exec(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoted(name), quoted(old)));
        db.exec(u"PRAGMA legacy_alter_table = OFF"_s);
        rows = old;
        db.exec(withKeyTheRowsNeed(db, create, primaryKeyOf(create), rows, dates));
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
        // The script's indexes, then the file's own: a unique one's key is
        // read from the old rows before they go.
        QStringList indexes;
        for (const QString& index : it->indexes)
            indexes.append(db.dialect().ddl(index));
        indexes.append(own);
        for (QString& statement : indexes)
            statement = withKeyTheRowsNeed(db, statement, uniqueIndexKeyOf(statement), old, dates);
        db.exec(u"DROP TABLE "_s + quoted(old));
        for (const QString& statement : indexes)
            db.exec(statement);
        return;
    }
    for (const QString& index : it->indexes) {
        const QString statement = db.dialect().ddl(index);
        db.exec(withKeyTheRowsNeed(db, statement, uniqueIndexKeyOf(statement), rows, dates));
    }
}

void rebuildChangedTablesFromScript(Db& db)
{
    QStringList names;
    for (auto it = scriptTables().cbegin(); it != scriptTables().cend(); ++it)
        if (!it->create.isEmpty())
            names.append(it.key());
    names.sort();   // one order on every run
    for (const QString& name : names)
        rebuildTableFromScript(db, name);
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
            step.run(db);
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
