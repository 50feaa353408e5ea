#include "support/PreviousReleaseFile.h"

#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace testing {

namespace {

QString fixtureText(const QString& name)
{
    QFile f(QFINDTESTDATA(u"../platform/db/fixtures/"_s + name));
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

// The date order a client of structure version 4 compared its date columns
// by, under the name SQLDATE, kept here as that client had it: a text in the
// canonical shape compares as it stands; any other is read as a date (ASCII
// blanks around it, "yyyy-m-d", "yyyy/m/d", "yyyy.m.d" or "yyyymmdd", a time
// after a "T" or ASCII blanks, a fraction, a zone passed over, a time alone
// on 1900-01-01) and compared by its canonical text; a text it reads no date
// in (full-width digits, an ideographic blank, month 13) by its bytes.
namespace version4 {

bool blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool digit(int c)
{
    return c >= '0' && c <= '9';
}

struct Moment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool valid(const Moment& m)
{
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m.year < 1 || m.month < 1 || m.month > 12 || m.day < 1 || m.day > monthDays[m.month - 1])
        return false;
    const bool leap = (m.year % 4 == 0 && m.year % 100 != 0) || m.year % 400 == 0;
    if (m.month == 2 && m.day == 29 && !leap)
        return false;
    return m.hour <= 23 && m.minute <= 59 && m.second <= 59;
}

bool canonicalShaped(const char* t, int size)
{
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    if (size != 23)
        return false;
    for (int i = 0; i < 23; ++i)
        if (shape[i] == 'd' ? !digit(static_cast<unsigned char>(t[i])) : t[i] != shape[i])
            return false;
    return true;
}

class Reader {
public:
    Reader(const char* text, int size) : p_(text), end_(text + size) {}

    bool read(Moment& m)
    {
        while (p_ < end_ && blank(unit(*p_)))
            ++p_;
        while (end_ > p_ && blank(unit(end_[-1])))
            --end_;
        const char* const start = p_;
        int leading = 0;
        const int count = digits(1, 8, leading);
        if (count == 4 && (at('-') || at('/') || at('.'))) {
            const int separator = unit(*p_++);
            m.year = leading;
            if (!digits(1, 2, m.month) || !take(separator) || !digits(1, 2, m.day))
                return false;
        } else if (count == 8) {
            m.year = leading / 10000;
            m.month = leading / 100 % 100;
            m.day = leading % 100;
        } else if (count >= 1 && count <= 2 && at(':')) {
            p_ = start;
            m.year = 1900;
            m.month = 1;
            m.day = 1;
            return time(m) && zone() && p_ == end_ && valid(m);
        } else {
            return false;
        }
        if (p_ == end_)
            return valid(m);
        if (at('T')) {
            ++p_;
        } else if (blank(unit(*p_))) {
            while (p_ < end_ && blank(unit(*p_)))
                ++p_;
        } else {
            return false;
        }
        return time(m) && zone() && p_ == end_ && valid(m);
    }

private:
    static int unit(char c) { return static_cast<unsigned char>(c); }
    bool at(char c) const { return p_ < end_ && unit(*p_) == c; }
    bool take(int c)
    {
        if (p_ >= end_ || unit(*p_) != c)
            return false;
        ++p_;
        return true;
    }
    int digits(int least, int most, int& n)
    {
        n = 0;
        int k = 0;
        while (k < most && p_ < end_ && digit(unit(*p_))) {
            n = n * 10 + (unit(*p_) - '0');
            ++p_;
            ++k;
        }
        return k >= least ? k : 0;
    }
    bool time(Moment& m)
    {
        if (!digits(1, 2, m.hour) || !take(':') || !digits(2, 2, m.minute))
            return false;
        if (!take(':'))
            return true;
        if (!digits(2, 2, m.second))
            return false;
        if (!take('.'))
            return true;
        if (!(p_ < end_ && digit(unit(*p_))))
            return false;
        int scale = 100;
        for (; p_ < end_ && digit(unit(*p_)); ++p_, scale /= 10)
            m.millisecond += (unit(*p_) - '0') * scale;
        return true;
    }
    bool zone()
    {
        const char* const before = p_;
        while (p_ < end_ && blank(unit(*p_)))
            ++p_;
        if (p_ == end_) {
            p_ = before;
            return true;
        }
        if (at('Z') || at('z')) {
            ++p_;
            return true;
        }
        if (!at('+') && !at('-'))
            return false;
        ++p_;
        int hours = 0;
        int minutes = 0;
        if (!digits(2, 2, hours))
            return false;
        take(':');
        return digits(2, 2, minutes) && hours <= 14 && minutes <= 59;
    }

    const char* p_;
    const char* end_;
};

QByteArray key(const void* text, int n)
{
    const QByteArray bytes(static_cast<const char*>(text), n);
    if (canonicalShaped(bytes.constData(), n))
        return bytes;
    Moment m;
    if (!Reader(bytes.constData(), n).read(m))
        return bytes;
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", m.year, m.month, m.day, m.hour, m.minute,
                             m.second, m.millisecond)
        .toLatin1();
}

int compare(void*, int na, const void* a, int nb, const void* b)
{
    const QByteArray x = key(a, na);
    const QByteArray y = key(b, nb);
    const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

} // namespace version4

// A connection with the client's functions and orders, less today's date
// order; the date order of the version under the name SQLDATE: version 3's
// is the client's SQLDATE still.
sqlite3* openAsPreviousRelease(const QString& path, int flags, int version)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    platform::registerSqlServerFunctions(h, &stationClock());
    sqlite3_create_collation_v2(h, platform::dateCollation, SQLITE_UTF8, nullptr, nullptr, nullptr);
    if (version == 4)
        sqlite3_create_collation_v2(h, platform::previousDateCollation, SQLITE_UTF8, nullptr, version4::compare,
                                    nullptr);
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

// Keys of 上级部门new that differ only in how their date is written, apart in
// the version's date order, one in today's: in version 3's a number beside
// its text's form and a slashed date beside a dashed one; in version 4's
// full-width digits and a trailing ideographic blank beside the plain date,
// and beside them two texts that hold no date, which version 3's order
// would make one.
QStringList departmentKeys(int version)
{
    if (version == 3)
        return {u"('0901', '01', 20261212)"_s, u"('0901', '01', '2026-12-12')"_s,
                u"('0902', '01', '2026/12/12')"_s, u"('0902', '02', '2026-12-12')"_s};
    return {u"('0901', '01', '２０２６-12-12')"_s, u"('0901', '01', '2026-12-12')"_s,
            u"('0901', '01', '2026-13-45')"_s, u"('0901', '01', '2026-13-45 00:00:00.000')"_s,
            u"('0902', '01', '2026-12-12　')"_s, u"('0902', '02', '2026-12-12')"_s};
}

} // namespace

QStringList keyRows(int version)
{
    QStringList out;
    for (QString key : departmentKeys(version)) {
        key.remove(u'(').remove(u')').remove(u'\'');
        out.append(key.split(u", "_s).join(u'|'));
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return out;
}

void makePreviousReleaseFile(const QString& path, const QDate& today, int version)
{
    if (version != 3 && version != 4)
        qFatal("no fixture of structure version %d", version);
    QFile::remove(path);
    sqlite3* h = openAsPreviousRelease(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, version);
    run(h, u"BEGIN"_s);
    run(h, fixtureText(u"schema_v%1.sql"_s.arg(version)));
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
    // Its indexes in the version's date order.
    run(h, u"REINDEX SQLDATE"_s);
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
    run(h, u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "_s
               + departmentKeys(version).join(u", "_s));
    run(h, u"INSERT INTO office工作日志 (日期, 操作员工号, 天气) VALUES (?, '0001', '晴'), ('2026-12-12', '0001', '阴')"_s
               .replace(u'?', version == 3 ? u"'2026/12/12'"_s : u"'２０２６/12/12'"_s));
    // What a user made with another tool.
    run(h, u"CREATE VIEW v AS SELECT 工号, 离职日期 FROM 员工档案"_s);
    run(h, u"CREATE INDEX IX_员工档案_离职日期_自建 ON 员工档案 (离职日期)"_s);
    run(h, u"CREATE UNIQUE INDEX UX_上级部门new_自建 ON 上级部门new (职能部门编号, 起始日期, 上级部门编号)"_s);
    run(h, u"CREATE TABLE 离职登记 (工号 NVARCHAR(20), 离职日期 DATETIME)"_s);
    run(h, u"CREATE TRIGGER TR_员工档案_离职 AFTER UPDATE OF 离职日期 ON 员工档案"
           " BEGIN INSERT INTO 离职登记 (工号, 离职日期) VALUES (new.工号, new.离职日期); END"_s);
    // A column of the user's, with what names it.
    run(h, u"ALTER TABLE 员工档案 ADD COLUMN 工位 NVARCHAR(20) COLLATE SQLSERVER NULL"_s);
    run(h, u"UPDATE 员工档案 SET 工位 = 'A-' || 工号 WHERE 工号 IN ('0001', '0002', '0008')"_s);
    run(h, u"CREATE INDEX IX_员工档案_工位 ON 员工档案 (工位)"_s);
    run(h, u"CREATE VIEW 工位表 AS SELECT 工号, 姓名, 工位 FROM 员工档案 WHERE 工位 IS NOT NULL"_s);
    run(h, u"CREATE TABLE 改名登记 (工号 NVARCHAR(20), 姓名 NVARCHAR(50), 工位 NVARCHAR(20))"_s);
    run(h, u"CREATE TRIGGER TR_员工档案_改名 AFTER UPDATE OF 姓名 ON 员工档案"
           " BEGIN INSERT INTO 改名登记 (工号, 姓名, 工位) VALUES (new.工号, new.姓名, new.工位); END"_s);
    // A table of the user's in the client's date order.
    run(h, u"CREATE TABLE 值班记录 (工号 NVARCHAR(20) COLLATE SQLSERVER NOT NULL, 值班日期 DATETIME COLLATE SQLDATE NOT NULL)"_s);
    run(h, u"CREATE INDEX IX_值班记录_值班日期 ON 值班记录 (值班日期)"_s);
    run(h, u"INSERT INTO 值班记录 (工号, 值班日期) VALUES ('0001', '2026/1/5'), ('0002', '2026-03-01'),"
           " ('0003', '2026-12-31'), ('0004', '2026/7/4 08:00'), ('0005', '2026-07-04 08:00:00.000')"_s);
    if (version == 4) {
        // Tables of the user's keyed by a date, two of whose keys that
        // version's order held apart, and a view comparing in that order.
        run(h, u"CREATE TABLE 值班安排 (值班日期 DATETIME COLLATE SQLDATE NOT NULL UNIQUE,"
               " 工号 NVARCHAR(20) COLLATE SQLSERVER NOT NULL)"_s);
        run(h, u"CREATE TABLE 假日 (日期 DATETIME COLLATE SQLDATE NOT NULL CONSTRAINT PK_假日 PRIMARY KEY DESC,"
               " 名称 NVARCHAR(20) COLLATE SQLSERVER NULL)"_s);
        run(h, u"CREATE TABLE 交接班 (班组 NVARCHAR(20) COLLATE SQLSERVER NOT NULL,"
               " 交接日期 DATETIME COLLATE SQLDATE NOT NULL, 交班人 NVARCHAR(20) COLLATE SQLSERVER NULL,"
               " UNIQUE (班组, 交接日期))"_s);
        run(h, u"CREATE TABLE 排班 (班次 NVARCHAR(20) COLLATE SQLSERVER NOT NULL, 排班日期 DATETIME NOT NULL,"
               " 排班人 NVARCHAR(20) COLLATE SQLSERVER NULL, UNIQUE (排班日期 COLLATE SQLDATE, 班次))"_s);
        for (const QString& table : {u"值班安排"_s, u"假日"_s, u"交接班"_s, u"排班"_s}) {
            const bool group = table == u"交接班"_s || table == u"排班"_s;
            const QString values = group ? u"('甲', '２０２６-12-12', '0001'), ('甲', '2026-12-12', '0002')"_s
                                         : u"('２０２６-12-12', '0001'), ('2026-12-12', '0002')"_s;
            run(h, u"INSERT INTO %1 VALUES %2"_s.arg(table, values));
        }
        run(h, u"CREATE VIEW 七月四日值班 AS SELECT 工号 FROM 值班记录"
               " WHERE 值班日期 = '2026-07-04 08:00' COLLATE SQLDATE"_s);
        run(h, u"CREATE TRIGGER TR_七月四日值班_删 INSTEAD OF DELETE ON 七月四日值班"
               " BEGIN DELETE FROM 值班记录 WHERE 工号 = old.工号; END"_s);
    }
    run(h, u"COMMIT"_s);
    run(h, u"PRAGMA application_id = %1; PRAGMA user_version = %2"_s.arg(0x514E4C52).arg(version));
    sqlite3_close(h);
}

void takeToVersionFiveAsLastRelease(const QString& path, int version, VersionFiveRelease release)
{
    if (release == VersionFiveRelease::Second) {
        if (version != 4)
            qFatal("the second release of version 5 is kept here from version 4 only");
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        // Its views and the triggers on them as they stood.
        QList<std::pair<QString, QString>> views;
        QStringList triggers;
        for (const platform::Row& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid"_s)) {
            views.append({r.text(u"name"_s), r.text(u"sql"_s)});
            for (const platform::Row& t : db.query(u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"
                                                   " ORDER BY rowid"_s,
                                                   {r.text(u"name"_s)}))
                triggers.append(t.text(u"sql"_s));
        }
        platform::Transaction tx(db);
        platform::rebuildChangedTablesFromScript(db, 4);
        for (const auto& view : std::as_const(views))
            db.exec(u"DROP VIEW "_s + quoted(view.first));
        for (const auto& view : std::as_const(views))
            db.exec(view.second);
        for (const QString& trigger : std::as_const(triggers))
            db.exec(trigger);
        db.exec(u"PRAGMA user_version = 5"_s);
        tx.commit();
        return;
    }
    {
        // A column of the user's on a table the upgrade made again failed
        // that release's upgrade: a file it took held none.
        sqlite3* h = openAsPreviousRelease(path, SQLITE_OPEN_READWRITE, version);
        if (!column(h, u"SELECT name FROM pragma_table_info('员工档案') WHERE name = '工位'"_s).isEmpty())
            run(h, u"BEGIN; DROP VIEW 工位表; DROP TRIGGER TR_员工档案_改名; DROP INDEX IX_员工档案_工位;"
                   " ALTER TABLE 员工档案 DROP COLUMN 工位; COMMIT"_s);
        sqlite3_close(h);
    }
    platform::Db db;
    platform::ConnectionSettings s;
    s.sqlitePath = path;
    db.open(s);
    platform::Transaction tx(db);
    // Its steps from the file's version to 5: a file of version 3 took
    // step 4 (the dates kept as text) and step 5, each the same rebuild.
    for (int step = version + 1; step <= 5; ++step)
        platform::rebuildChangedTablesFromScript(db, 3);
    db.exec(u"PRAGMA user_version = 5"_s);
    tx.commit();
}

sqlite3* previousReleaseStation(const QString& path, int version)
{
    return openAsPreviousRelease(path, SQLITE_OPEN_READWRITE, version);
}

namespace {

// A collation for a reader that only reads a table through: its bytes. A
// table without a row number needs the collations of its key to be read at
// all; a read of every row compares nothing by them.
int comparedByBytes(void*, int na, const void* a, int nb, const void* b)
{
    const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
    return c != 0 ? c : na - nb;
}

void collationNeeded(void*, sqlite3* h, int, const char* name)
{
    sqlite3_create_collation_v2(h, name, SQLITE_UTF8, nullptr, comparedByBytes, nullptr);
}

} // namespace

QStringList everyRow(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_collation_needed(h, nullptr, collationNeeded);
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
