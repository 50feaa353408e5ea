#include "support/PreviousReleaseFile.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Schema.h"
#include "platform/SqliteFunctions.h"
#include "platform/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace testing {

namespace {

QString fixtureText(const QString& name)
{
    QFile f(QFINDTESTDATA(u"../platform/fixtures/"_s + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

void run(sqlite3* h, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error);
        sqlite3_free(error);
        qFatal("%s: %s", qPrintable(why), qPrintable(sql.left(300)));
    }
}

QStringList column(sqlite3* h, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sqlite3_errmsg(h), qPrintable(sql));
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    return out;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// A table's columns: its name, its declared type and whether it is the
// table's identity.
struct Column {
    QString name;
    QString type;
    bool identity = false;
};

QList<Column> columnsOf(sqlite3* h, const QString& table)
{
    QList<Column> out;
    const QStringList rows = column(h, u"SELECT name || char(9) || type || char(9) || (pk = 1 AND type = 'INTEGER')"
                                       " FROM pragma_table_info('%1')"_s.arg(QString(table).replace(u'\'', u"''"_s)));
    for (const QString& r : rows) {
        const QStringList parts = r.split(u'\t');
        out.append({parts.at(0), parts.at(1), parts.at(2) == u"1"_s});
    }
    return out;
}

const std::function<QDateTime()>& stationClock()
{
    static const std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

// A connection with the client's functions and orders, less today's date
// order: the date order of then is the client's SQLDATE still.
sqlite3* openAsPreviousRelease(const QString& path, int flags)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    platform::registerSqlServerFunctions(h, &stationClock());
    sqlite3_create_collation_v2(h, platform::dateCollation, SQLITE_UTF8, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(h, 5000);
    return h;
}

// A value for each column of a row put into a date table: dates in turn as
// the number 20261212 and in the written forms a stored date takes.
QString valueFor(const Column& c, int& dates)
{
    static const QStringList forms{u"20261212"_s, u"'2026/12/12'"_s, u"'2026-12-12T08:30'"_s,
                                   u"'2026-12-12 08:30:00.000'"_s, u"'2026-12-12'"_s, u"'20261212 08:30'"_s};
    const QString t = c.type.toUpper();
    if (t.contains(u"DATETIME"_s))
        return forms.at(dates++ % forms.size());
    if (t.contains(u"CHAR"_s) || t.startsWith(u"TEXT"_s))
        return u"'v3-"_s + QString(c.name).replace(u'\'', u"''"_s) + u'\'';
    if (t.contains(u"BLOB"_s))
        return u"x'00'"_s;
    if (t.contains(u"DECIMAL"_s) || t.contains(u"MONEY"_s) || t.contains(u"FLOAT"_s) || t.contains(u"REAL"_s)
        || t.contains(u"NUMERIC"_s))
        return u"1.5"_s;
    return u"1"_s;
}

} // namespace

void makePreviousReleaseFile(const QString& path, const QDate& today)
{
    QFile::remove(path);
    sqlite3* h = openAsPreviousRelease(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    run(h, u"BEGIN"_s);
    run(h, fixtureText(u"schema_v3.sql"_s));
    run(h, u"COMMIT"_s);
    // The demo organisation, as that client's first start put it in.
    {
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        platform::Transaction tx(db);
        platform::loadDemoData(db, today);
        tx.commit();
    }
    run(h, u"BEGIN"_s);
    // A row in every table with a date column.
    const QStringList tables = column(h, u"SELECT m.name FROM sqlite_master m WHERE m.type = 'table'"
                                         " AND m.name NOT LIKE 'sqlite%' AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) p"
                                         " WHERE p.type LIKE '%DATETIME%') ORDER BY m.name"_s);
    if (tables.size() < 50)
        qFatal("only %lld date tables", qlonglong(tables.size()));
    int dates = 0;
    for (const QString& table : tables) {
        QStringList names;
        QStringList values;
        for (const Column& c : columnsOf(h, table))
            if (!c.identity) {
                names.append(quoted(c.name));
                values.append(valueFor(c, dates));
            }
        run(h, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoted(table), names.join(u", "_s), values.join(u", "_s)));
    }
    // Keys that differ only in how their date is written.
    run(h, u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES"
           " ('0901', '01', 20261212), ('0901', '01', '2026-12-12'),"
           " ('0902', '01', '2026/12/12'), ('0902', '02', '2026-12-12')"_s);
    run(h, u"INSERT INTO office工作日志 (日期, 操作员工号, 天气) VALUES ('2026/12/12', '0001', '晴'),"
           " ('2026-12-12', '0001', '阴')"_s);
    // What a user made with another tool.
    run(h, u"CREATE VIEW v AS SELECT 工号, 离职日期 FROM 员工档案"_s);
    run(h, u"CREATE INDEX IX_员工档案_离职日期_自建 ON 员工档案 (离职日期)"_s);
    run(h, u"CREATE UNIQUE INDEX UX_上级部门new_自建 ON 上级部门new (职能部门编号, 起始日期, 上级部门编号)"_s);
    run(h, u"CREATE TABLE 离职登记 (工号 NVARCHAR(20), 离职日期 DATETIME)"_s);
    run(h, u"CREATE TRIGGER TR_员工档案_离职 AFTER UPDATE OF 离职日期 ON 员工档案"
           " BEGIN INSERT INTO 离职登记 (工号, 离职日期) VALUES (new.工号, new.离职日期); END"_s);
    run(h, u"COMMIT"_s);
    run(h, u"PRAGMA application_id = %1; PRAGMA user_version = 3"_s.arg(0x514E4C52));
    sqlite3_close(h);
}

sqlite3* previousReleaseStation(const QString& path)
{
    return openAsPreviousRelease(path, SQLITE_OPEN_READWRITE);
}

QStringList everyRow(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QStringList out;
    for (const QString& table : column(h, u"SELECT name FROM sqlite_master WHERE type = 'table'"
                                          " AND name NOT LIKE 'sqlite%' ORDER BY name"_s)) {
        QStringList values{u"'"_s + QString(table).replace(u'\'', u"''"_s) + u"'"_s};
        for (const Column& c : columnsOf(h, table))
            values.append((c.type.contains(u"DATETIME"_s, Qt::CaseInsensitive) ? u"quote(CAST(%1 AS TEXT))"_s
                                                                                 : u"quote(%1)"_s)
                              .arg(quoted(c.name)));
        out.append(column(h, u"SELECT %1 FROM %2"_s.arg(values.join(u" || ' | ' || "_s), quoted(table))));
    }
    sqlite3_close(h);
    out.sort();
    return out;
}

} // namespace testing
