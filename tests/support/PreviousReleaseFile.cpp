#include "support/PreviousReleaseFile.h"

#include "platform/Dialect.h"
#include "platform/SqliteFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace testing {

namespace {

// The fixtures kept beside the platform tests.
QString fixturePath(const QString& name)
{
    const QString found = QFINDTESTDATA(u"../platform/fixtures/"_s + name);
    if (found.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return found;
}

QString text(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

QStringList statements(const QString& script)
{
    static const QRegularExpression separator(u"^\\s*GO\\s*$"_s, QRegularExpression::MultilineOption
                                                                     | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commentLine(u"^\\s*--[^\\n]*$"_s, QRegularExpression::MultilineOption);
    QStringList out;
    for (QString s : script.split(separator)) {
        s.remove(commentLine);
        s = s.trimmed();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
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

// The date order files of structure version 3 kept their date columns in,
// as that version's client compared: "T" read as a blank, a date alone or a
// time without seconds or fraction filled to "yyyy-MM-dd HH:mm:ss.zzz", then
// the bytes.
int previousDateOrder(void*, int na, const void* a, int nb, const void* b)
{
    const auto filled = [](const void* p, int n) {
        QByteArray s(static_cast<const char*>(p), n);
        if (s.size() >= 11 && s.at(10) == 'T')
            s[10] = ' ';
        if (s.size() == 10)
            s += " 00:00:00.000";
        else if (s.size() == 16)
            s += ":00.000";
        else if (s.size() == 19)
            s += ".000";
        return s;
    };
    const int c = filled(a, na).compare(filled(b, nb));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

const std::function<QDateTime()>& stationClock()
{
    static const std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

sqlite3* openAsPreviousRelease(const QString& path, int flags)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    platform::registerSqlServerFunctions(h, &stationClock());
    // The date order of then under its name; the client's order of today
    // under its own name is unknown to it.
    sqlite3_create_collation_v2(h, platform::dateCollation, SQLITE_UTF8, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, "SQLDATE", SQLITE_UTF8, nullptr, previousDateOrder, nullptr);
    sqlite3_busy_timeout(h, 5000);
    return h;
}

// A value for each column of a row put into a date table: dates in turn as
// the number 20261212 and in the written forms a stored date takes.
QString valueFor(const QString& type, const QString& name, int& dates)
{
    static const QStringList forms{u"20261212"_s, u"'2026/12/12'"_s, u"'2026-12-12T08:30'"_s,
                                   u"'2026-12-12 08:30:00.000'"_s, u"'2026-12-12'"_s, u"'20261212 08:30'"_s};
    const QString t = type.toUpper();
    if (t.contains(u"DATETIME"_s))
        return forms.at(dates++ % forms.size());
    if (t.contains(u"CHAR"_s) || t.startsWith(u"TEXT"_s))
        return u"'v3-"_s + QString(name).replace(u'\'', u"''"_s) + u'\'';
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
    for (const QString& s : statements(text(fixturePath(u"schema_v3.sql"_s))))
        run(h, s);
    // The demo organisation, as that client's first start put it in.
    const auto year = [&](int offset) { return u"%1"_s.arg(today.year() + offset, 4, 10, QChar(u'0')); };
    QString demo = text(u":/sql/demo.sql"_s);
    demo.replace(u"{Y-1}"_s, year(-1)).replace(u"{Y+1}"_s, year(1)).replace(u"{Y}"_s, year(0));
    const platform::Dialect embedded(platform::Engine::Sqlite);
    for (const QString& s : statements(demo))
        run(h, embedded.ddl(s));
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
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT name, type, pk FROM pragma_table_info(?)", -1, &st, nullptr);
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            if (type.compare(u"INTEGER"_s, Qt::CaseInsensitive) == 0 && sqlite3_column_int(st, 2) == 1)
                continue;   // its identity
            names.append(quoted(name));
            values.append(valueFor(type, name, dates));
        }
        sqlite3_finalize(st);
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
        QStringList values;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT name, type FROM pragma_table_info(?)", -1, &st, nullptr);
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            const bool date = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                                  .contains(u"DATETIME"_s, Qt::CaseInsensitive);
            values.append(date ? u"quote(CAST(%1 AS TEXT))"_s.arg(name) : u"quote(%1)"_s.arg(name));
        }
        sqlite3_finalize(st);
        QStringList rows = column(h, u"SELECT %1 || ' | ' || %2 FROM %3"_s.arg(
                                         u"'"_s + QString(table).replace(u'\'', u"''"_s) + u"'"_s,
                                         values.join(u" || ' | ' || "_s), quoted(table)));
        out.append(rows);
    }
    sqlite3_close(h);
    out.sort();
    return out;
}

} // namespace testing
