#include "documents/shared/DeskService.h"
#include "documents/records/DocumentRecordService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/controls/UiHelpers.h"
#include "platform/db/Transaction.h"
#include "shell/LoginService.h"
#include "support/PreviousReleaseFile.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

// A file kept beside this test's source; the compiler gives the source's
// path relative to the build folder, two levels above the program.
static QString besideSource(const QString& name)
{
    const QString folder = QFileInfo(QString::fromUtf8(__FILE__)).path();
    const QString base = QDir::isAbsolutePath(folder)
        ? folder
        : QDir(QCoreApplication::applicationDirPath() + u"/../.."_s).filePath(folder);
    return QDir::cleanPath(QDir(base).filePath(name));
}


// Embedded files made by earlier versions of the client are brought up to
// date in place; a file made by a newer one is refused untouched. The
// earliest file is built from that version's own schema and demo scripts,
// kept under fixtures/.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    QTemporaryDir dir_;

    static QString fixtureText(const QString& name)
    {
        QFile f(besideSource(u"fixtures/"_s + name));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        return QString::fromUtf8(f.readAll());
    }

    // A file made from one version's own schema and demo scripts.
    QString fileFromScripts(const QString& name, const QString& schema, const QString& demo)
    {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        platform::Transaction tx(db);
        db.executeScript(fixtureText(schema));
        db.executeScript(fixtureText(demo));
        tx.commit();
        db.close();
        return path;
    }

    // A file as the earliest client left it.
    QString earliestFile(const QString& name)
    {
        return fileFromScripts(name, u"schema_earliest.sql"_s, u"demo_earliest.sql"_s);
    }

    // Read through SQLite itself, past the client's Db.
    static QStringList directly(const QString& path, const QString& sql)
    {
        QStringList out;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            else
                out.append(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return out;
    }
    static QStringList structure(const QString& path)
    {
        return directly(path, u"SELECT m.name || '.' || p.name || ' ' || p.type || ' ' || p.\"notnull\" || ' ' || p.pk"
                              " FROM sqlite_master m, pragma_table_info(m.name) p"
                              " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"_s);
    }
    static QStringList indexes(const QString& path)
    {
        return directly(path, u"SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
                              " ORDER BY name"_s);
    }
    static QByteArray digest(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    static void setVersion(const QString& path, int applicationId, int version)
    {
        sqlite3* h = nullptr;
        sqlite3_open(path.toUtf8().constData(), &h);
        sqlite3_exec(h, u"PRAGMA application_id = %1; PRAGMA user_version = %2"_s.arg(applicationId).arg(version)
                            .toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    static int applicationIdOf(const QString& path)
    {
        return directly(path, u"PRAGMA application_id"_s).value(0).toInt();
    }

    // The first column of each row, read through the client's own
    // connection (its functions and orders), past the upgrade.
    static QStringList throughClient(const QString& path, const QString& sql, const QVariantList& values = {})
    {
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        QStringList out;
        for (const platform::Row& r : db.query(sql, values))
            out.append(r.value(0).toString());
        return out;
    }
    // The first column of each row, read through a station's connection.
    static QStringList throughStation(sqlite3* h, const QString& sql)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QString::fromUtf8(sqlite3_errmsg(h))};
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        return out;
    }
    static QString quotedName(const QString& name)
    {
        return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
    }
    // The lookups through the indexes of `tables` that do not find the rows
    // a scan of the table finds, or that the engine's plan does not run
    // through the index, a line each: each value an index's first column
    // holds, compared in the index's own order.
    static QStringList lookupsThatMiss(const QString& path, const QStringList& tables)
    {
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        QStringList out;
        int looked = 0;
        for (const QString& table : tables)
            for (const platform::Row& ix : db.query(u"SELECT name, origin FROM pragma_index_list(?)"_s, {table})) {
                const QString index = ix.text(u"name"_s);
                const auto first = db.first(u"SELECT name, coll FROM pragma_index_xinfo(?) WHERE seqno = 0"_s, {index});
                const QString where = u"%1 COLLATE %2 = ?"_s.arg(quotedName(first->text(u"name"_s)),
                                                                 first->text(u"coll"_s));
                const QString lookup = u"SELECT COUNT(*) FROM %1 INDEXED BY %2 WHERE %3"_s.arg(quotedName(table),
                                                                                            quotedName(index), where);
                QStringList plan;
                for (const platform::Row& step : db.query(u"EXPLAIN QUERY PLAN "_s + lookup, {QString()}))
                    plan.append(step.text(u"detail"_s));
                const bool throughIndex = plan.join(u' ').contains(u"INDEX "_s + index)
                    || (ix.text(u"origin"_s) == u"pk"_s && plan.join(u' ').contains(u"USING PRIMARY KEY"_s));
                if (!throughIndex)
                    out.append(u"%1 %2: %3"_s.arg(table, index, plan.join(u' ')));
                for (const platform::Row& v : db.query(u"SELECT DISTINCT CAST(%1 AS TEXT) FROM %2 NOT INDEXED"_s.arg(
                                                           quotedName(first->text(u"name"_s)), quotedName(table)))) {
                    const QVariant value = v.value(0);
                    const int scanned = db.scalar(u"SELECT COUNT(*) FROM %1 NOT INDEXED WHERE %2"_s.arg(
                                                      quotedName(table), where), {value}).toInt();
                    const int found = db.scalar(lookup, {value}).toInt();
                    ++looked;
                    if (found != scanned || found == 0)
                        out.append(u"%1 %2: %3 found %4 of %5"_s.arg(table, index, value.toString())
                                       .arg(found)
                                       .arg(scanned));
                }
            }
        if (looked == 0)
            out.append(u"no lookup"_s);
        return out;
    }
    static QString integrity(const QString& path)
    {
        return throughClient(path, u"PRAGMA integrity_check"_s).join(u"\n"_s);
    }

    // Whether a station of the last release opens the file and writes into
    // it: a client of structure version 5 opens no file of a later version
    // and writes into none (its writes ask the file's header).
    static bool lastReleaseWrites(const QString& path)
    {
        if (directly(path, u"PRAGMA user_version"_s).value(0).toInt() > 5)
            return false;
        platform::Db db;
        db.refuseWritingNewerThan(applicationIdOf(path), 5);
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        try {
            platform::Transaction tx(db);
            db.exec(u"UPDATE 员工档案 SET 姓名 = 姓名 || '' WHERE 工号 = '0001'"_s);
            tx.commit();
        } catch (const platform::AppError&) {
            return false;
        }
        return true;
    }

    // A file this client opened: sound, of version 5, opening it once more
    // changes nothing, and a station of the last release writes into it.
    static void staysOneTheLastReleaseWrites(const QString& path)
    {
        QCOMPARE(directly(path, u"PRAGMA user_version"_s), QStringList{u"5"_s});
        QCOMPARE(integrity(path), u"ok"_s);
        const QByteArray opened = digest(path);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(digest(path), opened);
        QVERIFY(lastReleaseWrites(path));
    }

    // Tables of a user's own keyed by a date in the order named as
    // version 4 named it, written as users and tools write them: every way
    // of quoting a name (with a blank in it), comments anywhere (before the
    // date's column, before its key, inside its collation, holding the words
    // a key is written with, after the last item), the key a column's own
    // (UNIQUE; a named PRIMARY KEY with its direction and conflict clause,
    // with and without a row number), the table's (UNIQUE, PRIMARY KEY
    // without a row number, UNIQUE naming the order on a column of none) or
    // a unique index of its own; each with a check of a column and of the
    // table, a default that reads like a collation and a generated column,
    // an index of its own on the date, and rows of one date written in
    // full-width digits beside the plain one (version 4's order holds them
    // apart, today's makes them one) and of dates version 3's and 4's orders
    // put in other orders.
    struct OwnTable {
        QString name;   // as the engine names it
        QStringList statements;
    };
    static QList<OwnTable> ownKeyedTables()
    {
        const QStringList opens{QString(), u"\""_s, u"["_s, u"`"_s};
        const QStringList closes{QString(), u"\""_s, u"]"_s, u"`"_s};
        enum Comment { NoComment, BeforeColumn, BeforeKey, InsideCollation, KeyWordsInComment, AfterLastItem, Comments };
        enum Key { ColumnUnique, ColumnPrimary, TableUnique, TablePrimary, TableUniqueNamingOrder, OwnUniqueIndex, Keys };
        QList<OwnTable> out;
        int n = 0;
        for (int c = 0; c < Comments; ++c)
            for (int k = 0; k < Keys; ++k) {
                const qsizetype q = (c + k) % opens.size();   // each comment beside each key, every quoting
                ++n;
                const auto named = [&](const QString& bare, const QString& blank) {
                    return q == 0 ? bare : opens[q] + blank + closes[q];
                };
                const QString name = q == 0 ? u"值班表%1"_s.arg(n) : u"值 班 表 %1"_s.arg(n);
                const QString table = named(name, name);
                const QString date = named(u"日期"_s, u"日 期"_s);
                const bool withoutRowid = k == TablePrimary || (k == ColumnPrimary && c % 2 == 1);
                const QString beforeKey = c == BeforeKey ? u"\n        -- 一天一班, PRIMARY KEY (\n        "_s : u" "_s;
                QString column = (c == BeforeColumn ? u"/* 值班的日子, UNIQUE ( */ "_s : QString()) + date;
                if (k == TableUniqueNamingOrder)
                    column += u" DATETIME NOT NULL"_s;
                else
                    column += u" DATETIME COLLATE "_s + (c == InsideCollation ? u"/* 旧的顺序 */ "_s : QString())
                        + u"SQLDATE NOT NULL"_s;
                if (k == ColumnUnique)
                    column += beforeKey + u"UNIQUE"_s;
                if (k == ColumnPrimary)
                    column += beforeKey + u"CONSTRAINT \"PK 值班 %1\" PRIMARY KEY DESC ON CONFLICT ABORT"_s.arg(n);
                QStringList items{u"班组 NVARCHAR(20) COLLATE SQLSERVER NOT NULL CHECK (length(班组) <= 4)"_s, column};
                items << (c == KeyWordsInComment ? u"/* 日期 COLLATE SQLDATE UNIQUE ( */ "_s : QString())
                        + u"备注 NVARCHAR(50) COLLATE SQLSERVER DEFAULT 'COLLATE SQLDATE, UNIQUE (x'"_s;
                items << u"年份 TEXT GENERATED ALWAYS AS (substr(%1, 1, 4)) %2"_s.arg(date, n % 2 ? u"VIRTUAL"_s
                                                                                               : u"STORED"_s);
                items << u"CHECK (%1 COLLATE SQLDATE <> '')"_s.arg(date);
                const QString keyComment = c == BeforeKey ? u"-- 一天一班\n    "_s : QString();
                if (k == TableUnique)
                    items << keyComment + u"UNIQUE (班组, %1)"_s.arg(date);
                if (k == TablePrimary)
                    items << keyComment + u"PRIMARY KEY (%1, 班组)"_s.arg(date);
                if (k == TableUniqueNamingOrder)
                    items << keyComment + u"CONSTRAINT [UQ 值班 %1] UNIQUE (%2 COLLATE SQLDATE, 班组)"_s.arg(n).arg(date);
                OwnTable t{name, {u"CREATE TABLE %1 (\n    %2%3\n)%4"_s.arg(
                                     table, items.join(u",\n    "_s),
                                     c == AfterLastItem ? u" -- 最后一项, )"_s : QString(),
                                     withoutRowid ? u" WITHOUT ROWID"_s : QString())}};
                t.statements << u"CREATE INDEX %1 ON %2 (%3)"_s.arg(named(u"IX_值班表%1"_s.arg(n), u"IX 值班 %1"_s.arg(n)),
                                                                   table, date);
                if (k == OwnUniqueIndex)
                    t.statements << u"CREATE UNIQUE INDEX %1 ON %2 (班组, %3 COLLATE SQLDATE DESC)"_s.arg(
                        named(u"UX_值班表%1"_s.arg(n), u"UX 值班 %1"_s.arg(n)), table, date);
                t.statements << u"INSERT INTO %1 (班组, %2) VALUES ('甲', '２０２６-12-12'), ('甲', '2026-12-12'),"
                                " ('乙', '2026/1/5'), ('乙', '2026-03-01')"_s.arg(table, date);
                out.append(t);
            }
        return out;
    }
    // Tables as the engine describes them, a line each: its columns (type,
    // NOT NULL, default, place in the primary key, generated), whether it
    // has a row number, and its keys and indexes (unique, of which kind).
    static QStringList shapesOf(const QString& path, const QStringList& tables)
    {
        QStringList out;
        for (const QString& table : tables) {
            const QString name = u"'"_s + QString(table).replace(u'\'', u"''"_s) + u"'"_s;
            out.append(u"SELECT %1 || ': ' || (SELECT group_concat(name || '|' || type || '|' || \"notnull\" || '|'"
                       " || ifnull(dflt_value, '-') || '|' || pk || '|' || hidden, '; ') FROM pragma_table_xinfo(%1))"
                       " || ' / ' || (SELECT wr FROM pragma_table_list(%1)) || ' / ' || (SELECT group_concat(k, ',')"
                       " FROM (SELECT \"unique\" || origin || partial AS k FROM pragma_index_list(%1) ORDER BY 1))"_s
                           .arg(name));
        }
        return directly(path, out.join(u" UNION ALL "_s));
    }
    // What of these tables compares by the order named as version 4 named
    // it, as the engine holds it: a column, a part of a key or an index.
    static QStringList inTheOldOrdersName(const QString& path, const QStringList& tables)
    {
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        QStringList out;
        for (const QString& table : tables) {
            for (const platform::Row& c : db.query(u"SELECT name FROM pragma_table_xinfo(?)"_s, {table}))
                if (db.columnCollation(table, c.text(u"name"_s)).compare(u"SQLDATE"_s, Qt::CaseInsensitive) == 0)
                    out.append(table + u'.' + c.text(u"name"_s));
            for (const platform::Row& ix : db.query(u"SELECT l.name FROM pragma_index_list(?) l, pragma_index_xinfo(l.name) x"
                                                    " WHERE x.coll = 'SQLDATE' COLLATE NOCASE"_s,
                                                    {table}))
                out.append(ix.text(u"name"_s));
        }
        return out;
    }

    // A file of today's version made by the client.
    QString freshFile(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        platform::Db db;
        platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        return path;
    }

    // A copy of a file of today's structure made by the client (made once
    // for the program), into which a station of structure version `station`
    // (3 or 4) ran `statements` (a user's own tables, indexes and views, in
    // that version's date order under its name of then), stamped `version`:
    // such a file's own objects as a client of that version left them.
    QString withOwnObjects(const QString& name, int station, const QStringList& statements, int version)
    {
        if (base_.isEmpty())
            base_ = freshFile(u"own-base.db"_s);
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(base_, path))
            qFatal("cannot copy %s", qPrintable(base_));
        sqlite3* h = testing::previousReleaseStation(path, station);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& statement : statements)
            if (sqlite3_exec(h, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                qFatal("%s: %s", sqlite3_errmsg(h), qPrintable(statement));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        setVersion(path, applicationIdOf(base_), version);
        return path;
    }
    QString base_;

    // A connection to `path` as a station of the last release has it, past
    // the client's Db: the client's functions and both date orders by their
    // names. Closed by sqlite3_close.
    static sqlite3* lastReleaseStation(const QString& path)
    {
        static const std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
        platform::registerSqlServerFunctions(h, &now);
        return h;
    }
    // Whether a station refuses to delete employee 0004 (a trigger of the
    // user's that says no); nothing is deleted either way.
    static bool refusesDeleting0004(sqlite3* h)
    {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        const int done = sqlite3_exec(h, "DELETE FROM 员工档案 WHERE 工号 = '0004'", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return done != SQLITE_OK;
    }
    // The names of the file's indexes, triggers and views, a line each.
    static QStringList ownedObjects(const QString& path)
    {
        return directly(path, u"SELECT type || ' ' || name || ' ON ' || tbl_name FROM sqlite_master"
                              " WHERE type <> 'table' AND sql IS NOT NULL ORDER BY type, name"_s);
    }

    // A file of version 4 as its client left it (support/PreviousReleaseFile.h)
    // with no table of the user's own, nor his indexes, triggers or column:
    // only the view v, which names no order; employees 0004 and 0005 left on
    // one day written two ways, which version 4's order makes one and
    // version 3's tells apart; then `statements` run by a station of version
    // 4 (the user's views, indexes and triggers in that version's order
    // under its name of then).
    QString versionFourWithoutOwnTables(const QString& name, const QStringList& statements)
    {
        const QString path = dir_.filePath(name);
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), 4);
        QStringList run{u"DROP VIEW 七月四日值班"_s, u"DROP TRIGGER TR_员工档案_离职"_s, u"DROP TRIGGER TR_员工档案_改名"_s,
                        u"DROP VIEW 工位表"_s, u"DROP INDEX IX_员工档案_工位"_s, u"ALTER TABLE 员工档案 DROP COLUMN 工位"_s,
                        u"DROP INDEX IX_员工档案_离职日期_自建"_s, u"DROP INDEX UX_上级部门new_自建"_s};
        for (const QString& table : {u"离职登记"_s, u"改名登记"_s, u"值班记录"_s, u"值班安排"_s, u"假日"_s, u"交接班"_s,
                                     u"排班"_s})
            run.append(u"DROP TABLE "_s + table);
        run << u"UPDATE 员工档案 SET 离职日期 = '2026/7/4 08:00' WHERE 工号 = '0004'"_s
            << u"UPDATE 员工档案 SET 离职日期 = '2026-07-04 08:00:00.000' WHERE 工号 = '0005'"_s;
        sqlite3* h = testing::previousReleaseStation(path, 4);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& statement : std::as_const(run) + statements)
            if (sqlite3_exec(h, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                qFatal("%s: %s", sqlite3_errmsg(h), qPrintable(statement));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return path;
    }

    // A copy of `fresh` whose punch table stands as an earlier version made
    // it, its time declared `dateType`, holding two punches of 2026-12-12
    // ("20261212" and the canonical form), and marked as that version.
    QString withOlderPunchTable(const QString& fresh, const QString& name, const QString& dateType, int version)
    {
        const QString old = dir_.filePath(name);
        QFile::remove(old);
        if (!QFile::copy(fresh, old))
            qFatal("cannot copy %s", qPrintable(fresh));
        {
            platform::Db db;
            platform::ConnectionSettings s;
            s.sqlitePath = old;
            db.open(s);
            db.exec(u"DROP TABLE 考勤机数据"_s);
            db.exec(u"CREATE TABLE 考勤机数据 (CodeNo NVARCHAR(20) COLLATE SQLSERVER NOT NULL,"
                    " 时间 %1 NOT NULL, 考勤机编号 NVARCHAR(20) COLLATE SQLSERVER NULL)"_s.arg(dateType));
            db.exec(u"CREATE INDEX IX_考勤机数据_CodeNo ON 考勤机数据 (CodeNo)"_s);
            db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0006', '20261212'), ('0006', '2026-12-12 08:30:00.000')"_s);
        }
        setVersion(old, applicationIdOf(fresh), version);
        return old;
    }

private slots:
    // A new file's fee bills are dated from the day it is made: that year's
    // months, January to August paid on the 15th and the rest open, and
    // 王五's bills of the years before and after, paid as in the year of
    // the fee statistics cases.
    void aNewFileDatesTheDemoBillsFromItsDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("2031") << QDate(2031, 5, 20) << u"2031"_s << u"2030"_s << u"2032"_s;
        QTest::newRow("new year's eve") << QDate(2027, 12, 31) << u"2027"_s << u"2026"_s << u"2028"_s;
        QTest::newRow("new year's day") << QDate(2028, 1, 1) << u"2028"_s << u"2027"_s << u"2029"_s;
    }
    void aNewFileDatesTheDemoBillsFromItsDay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, year);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString path = dir_.filePath(u"dated.db"_s);
        QFile::remove(path);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, day);
        }
        QStringList months;
        for (int m = 1; m <= 12; ++m) {
            const QString month = u"%1"_s.arg(m, 2, 10, QChar(u'0'));
            months.append(year + month + u'|' + (m <= 8 ? year + u'-' + month + u"-15"_s : QString()));
        }
        QCOMPARE(directly(path, u"SELECT ZJ_CNY || '|' || COALESCE(ZJ_SKRQ, '') FROM WYZJ NOT INDEXED"
                                 " WHERE ZH_ID <> 1005 GROUP BY ZJ_CNY COLLATE BINARY, ZJ_SKRQ COLLATE BINARY"
                                 " ORDER BY ZJ_CNY COLLATE BINARY"_s),
                 months);
        const QStringList others{
            u"01|"_s + before + u"10|190|"_s + before + u"-10-10 09:00:00.000"_s,
            u"01|"_s + before + u"11|190|"_s + before + u"-10-20 10:00:00.000"_s,
            u"01|"_s + before + u"12|190|"_s + before + u"-12-31 14:30:00.000"_s,
            u"01|"_s + after + u"01|190|"_s + year + u"-12-31 23:59:00.000"_s,
            u"01|"_s + after + u"02|190|"_s + year + u"-01-01 00:00:00.000"_s,
            u"01|"_s + after + u"03|190|"_s,
            u"03|"_s + before + u"12|150|"_s + before + u"-11-15 10:00:00.000"_s,
            u"03|"_s + after + u"03|150|"_s + year + u"-03-05 11:00:00.000"_s,
            u"03|"_s + after + u"04|-50|"_s + year + u"-03-05 11:00:00.000"_s,
        };
        QCOMPARE(directly(path, u"SELECT ZJ_LX || '|' || ZJ_CNY || '|' || ZJ_JE || '|' || COALESCE(ZJ_SKRQ, '')"
                                 " FROM WYZJ NOT INDEXED WHERE ZH_ID = 1005 AND substr(ZJ_CNY, 1, 4) COLLATE BINARY <> '%1'"
                                 " ORDER BY ZJ_LX COLLATE BINARY, ZJ_CNY COLLATE BINARY"_s.arg(year)),
                 others);
        // No bill is dated from any other year.
        QCOMPARE(directly(path, u"SELECT COUNT(*) FROM WYZJ NOT INDEXED WHERE substr(ZJ_CNY, 1, 4) COLLATE BINARY"
                                 " NOT IN ('%1', '%2', '%3') OR substr(ZJ_SKRQ, 1, 4) COLLATE BINARY NOT IN ('%1', '%2')"_s.arg(before, year, after)),
                 QStringList{u"0"_s});
    }

    void init() { fixture_.reset(); }

    void stepsAreNumberedInOrder()
    {
        const auto& steps = platform::upgradeSteps();
        QVERIFY(!steps.isEmpty());
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i].version, i + 1);
            QVERIFY(!steps[i].name.isEmpty());
            QVERIFY(steps[i].run);
        }
        QCOMPARE(platform::newestSchemaVersion(), int(steps.size()));
    }

    // After the upgrade the earliest file has today's tables, columns and
    // indexes, and keeps its rows.
    void earliestFileTakesTodaysStructure()
    {
        const QString fresh = dir_.filePath(u"fresh.db"_s);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, fresh, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        const QString old = earliestFile(u"old.db"_s);
        const QStringList employees = directly(old, u"SELECT 工号 || '|' || 姓名 FROM 员工档案 ORDER BY 工号"_s);
        QVERIFY(!employees.isEmpty());
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(structure(old), structure(fresh));
        QCOMPARE(indexes(old), indexes(fresh));
        QCOMPARE(directly(old, u"SELECT 工号 || '|' || 姓名 FROM 员工档案 ORDER BY 工号"_s), employees);
        QCOMPARE(directly(old, u"SELECT COUNT(*) FROM 岗位员工new NOT INDEXED"_s), QStringList{u"12"_s});
        // Opening it again changes nothing.
        const QByteArray before = digest(old);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(digest(old), before);
    }

    // Through a runner (the login's, which runs it on another thread) the
    // earliest file's upgrade is named by its steps and runs on a connection
    // of its own; the caller's connection is open on the upgraded file after
    // it. A file that is up to date asks the runner for nothing.
    void upgradeGoesThroughTheRunner()
    {
        const QString old = earliestFile(u"runner.db"_s);
        QStringList told;
        bool ranElsewhere = false;
        platform::Db db;
        const platform::UpgradeRunner runner = [&](const QString& what, const std::function<void()>& work) {
            told.append(what);
            ranElsewhere = !db.isOpen();
            platform::runWhileWindowsPaint(work);
        };
        platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay(), 30, runner);
        QStringList steps;
        for (const platform::UpgradeStep& step : platform::upgradeSteps())
            steps.append(step.name);
        QCOMPARE(told, QStringList{steps.join(u"，"_s)});
        QVERIFY(ranElsewhere);
        QVERIFY(db.isOpen());
        QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        db.close();
        platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay(), 30, runner);
        QCOMPARE(told.size(), 1);
    }

    // A file of structure version 1: the tables that took columns since
    // (sign-off records and steps, suppliers, households) get them, their
    // rows are kept, and a serial stored as a number reads back as its text.
    void versionOneFileTakesTodaysStructure()
    {
        const QString fresh = dir_.filePath(u"fresh1.db"_s);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, fresh, testing::TestDb::standardDemoDay());
        }
        const QString old = fileFromScripts(u"v1.db"_s, u"schema_v1.sql"_s, u"demo_v1.sql"_s);
        {
            // Written as that version wrote them (its text columns carry the
            // client's collation, so through the client's own connection).
            platform::Db db;
            platform::ConnectionSettings s;
            s.sqlitePath = old;
            db.open(s);
            db.exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报标题) VALUES ('2026-签', ?, '旧签报')"_s, {7});
            db.exec(u"INSERT INTO 供方信息 (供应商编号, 供应商名称) VALUES ('S-OLD', '旧供方')"_s);
        }
        setVersion(old, applicationIdOf(fresh), 1);
        const QStringList signoffs = directly(old, u"SELECT 文号字 || '|' || 签报标题 FROM 签报情况表 ORDER BY ID"_s);
        const QStringList suppliers = directly(old, u"SELECT 供应商编号 || '|' || 供应商名称 FROM 供方信息 ORDER BY 供应商编号"_s);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(structure(old), structure(fresh));
        QCOMPARE(indexes(old), indexes(fresh));
        QCOMPARE(directly(old, u"SELECT 文号字 || '|' || 签报标题 FROM 签报情况表 ORDER BY ID"_s), signoffs);
        QCOMPARE(directly(old, u"SELECT 供应商编号 || '|' || 供应商名称 FROM 供方信息 ORDER BY 供应商编号"_s), suppliers);
        QCOMPARE(directly(old, u"SELECT typeof(流水号) || '|' || 流水号 FROM 签报情况表 ORDER BY ID DESC LIMIT 1"_s),
                 QStringList{u"text|7"_s});
    }

    // A file whose date columns took what they were given as numbers where
    // they could: a punch stored as "20261212" had become the number
    // 20261212, below every text in any comparison. After the upgrade the
    // column keeps texts, the punch is its text again, and a range of dates
    // finds it with the punch stored in the canonical form.
    void datesStoredAsNumbersBecomeTheirTexts()
    {
        const QString fresh = freshFile(u"fresh4.db"_s);
        const QString old = withOlderPunchTable(fresh, u"v3.db"_s, u"DATETIME COLLATE SQLDATE"_s, 3);
        QCOMPARE(directly(old, u"SELECT typeof(时间) || '|' || 时间 FROM 考勤机数据 ORDER BY rowid"_s),
                 (QStringList{u"integer|20261212"_s, u"text|2026-12-12 08:30:00.000"_s}));
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
            QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 考勤机数据 WHERE 时间 >= ? AND 时间 < ?"_s,
                               {QDate(2026, 12, 12), QDate(2026, 12, 13)}).toInt(),
                     2);
        }
        QCOMPARE(structure(old), structure(fresh));
        QCOMPARE(indexes(old), indexes(fresh));
        QCOMPARE(directly(old, u"SELECT typeof(时间) || '|' || 时间 FROM 考勤机数据 ORDER BY rowid"_s),
                 (QStringList{u"text|20261212"_s, u"text|2026-12-12 08:30:00.000"_s}));
    }

    // A file of structure version 4 kept its date columns as text in today's
    // date order, under the name the order before it had: they take the
    // order's own name, with their rows.
    void versionFourDateColumnsTakeTheOrdersOwnName()
    {
        const QString fresh = freshFile(u"fresh5.db"_s);
        const QString old = withOlderPunchTable(fresh, u"v4.db"_s, u"DATETIME TEXT COLLATE SQLDATE"_s, 4);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(directly(old, u"SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE SQLDATE%'"_s),
                 QStringList{u"0"_s});
        QCOMPARE(structure(old), structure(fresh));
        QCOMPARE(indexes(old), indexes(fresh));
        QCOMPARE(directly(old, u"SELECT 时间 FROM 考勤机数据 ORDER BY rowid"_s),
                 (QStringList{u"20261212"_s, u"2026-12-12 08:30:00.000"_s}));
    }

    // A seal table in the shape earlier clients made it: the picture moves to
    // 文件 and 编号 takes the number, of three digits or more, the picture was named by.
    void sealPicturesSurviveTheUpgrade()
    {
        const QString old = earliestFile(u"seal.db"_s);
        {
            sqlite3* h = nullptr;
            sqlite3_open(old.toUtf8().constData(), &h);
            const char* sql =
                "DROP TABLE IF EXISTS XZ印章设置;"
                "CREATE TABLE XZ印章设置 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名称 NVARCHAR(50) NOT NULL,"
                " 印章图片 BLOB NULL, 岗位编号 NVARCHAR(20) NULL, 作废日期 DATETIME NULL, 部门 NVARCHAR(20) NULL,"
                " 岗位 NVARCHAR(20) NULL);"
                "INSERT INTO XZ印章设置 (ID, 名称, 印章图片, 岗位编号, 部门, 岗位) VALUES"
                " (1, '公司公章', x'89504E47', 'GW002', '0101', 'GW002'),"
                " (12, '财务专用章', x'FFD8FF', 'GW003', '0102', 'GW003'),"
                " (1001, '合同专用章', x'00', 'GW004', '0103', 'GW004');";
            QCOMPARE(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
        }
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(directly(old, u"SELECT ID || '|' || 编号 || '|' || 名称 || '|' || hex(文件) || '|' || 岗位"
                               " FROM XZ印章设置 ORDER BY ID"_s),
                 (QStringList{u"1|001|公司公章|89504E47|GW002"_s, u"12|012|财务专用章|FFD8FF|GW003"_s,
                              u"1001|1001|合同专用章|00|GW004"_s}));
        QCOMPARE(directly(old, u"SELECT COUNT(*) FROM pragma_table_info('XZ印章设置')"
                               " WHERE name IN ('印章图片', '岗位编号')"_s),
                 QStringList{u"0"_s});
    }

    // The demo users of the earliest file log in, and a notice sent with a
    // seal lands on the seal keeper's desk.
    void earliestFileWorksAfterTheUpgrade()
    {
        const QString old = earliestFile(u"work.db"_s);
        platform::Db& db = fixture_.db();
        platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());

        shell::LoginService login(db, fixture_.session().machineSettings());
        QVERIFY(login.checkPassword(u"0002"_s, u"123"_s));
        QVERIFY(!login.checkPassword(u"0002"_s, u"124"_s));
        QStringList posts;
        for (const shell::PostChoice& p : login.posts(u"0002"_s))
            posts.append(p.fields.CurrentPostCode);
        posts.sort();
        QCOMPARE(posts, (QStringList{u"GW002"_s, u"GW004"_s}));

        db.exec(u"INSERT INTO XZ印章设置 (名称, 部门, 岗位) VALUES ('公章', '0101', 'GW010')"_s);
        documents::DraftSendInput in;
        in.save.name.文头 = u"通"_s;
        in.save.name.流水号位数 = 3;
        in.save.name.文件编号 = u"N01"_s;
        in.save.name.是否通知 = true;
        in.save.deptShortName = u"总办"_s;
        in.save.文件标题 = u"关于停水的通知"_s;
        in.save.部门 = u"0101"_s;
        in.save.岗位 = u"GW002"_s;
        in.save.紧急程度 = u"一般"_s;
        in.save.印章名称 = u"公章"_s;
        in.save.parallel = true;
        in.save.body = [](const QString& number) { return u"{\\rtf1 "_s + number + u"}"_s; };
        documents::DraftRouteStep to;
        to.顺序 = u"1"_s;
        to.部门 = u"0102"_s;
        to.岗位 = u"GW003"_s;
        to.是否主送 = 1;
        in.save.steps = {to};
        documents::DocumentRecordService records(db, fixture_.paths(), fixture_.clock(), u"0002"_s);
        QCOMPARE(int(records.send(in).outcome), int(documents::SendOutcome::Sent));

        fixture_.loginAs(u"0008"_s, u"黄强"_s, u"0101"_s, u"总经理办公室"_s, u"01"_s);
        documents::DeskService desk(db, fixture_.clock());
        const documents::DeskLists lists = desk.desk({u"GW010"_s});
        QStringList titles;
        for (const auto* list : {&lists.notices, &lists.announcements, &lists.approvals, &lists.circulations})
            for (const documents::DocumentRow& r : *list)
                titles.append(r.Title);
        QCOMPARE(titles, QStringList{u"关于停水的通知"_s});
    }

    // A step that fails leaves the file as it was and says which step failed
    // and where the file is.
    void failedStepLeavesTheFileAsItWas()
    {
        const QString old = earliestFile(u"broken.db"_s);
        {
            // A leftover table in the way of the step's rebuild of 岗位员工new.
            sqlite3* h = nullptr;
            sqlite3_open(old.toUtf8().constData(), &h);
            sqlite3_exec(h, "CREATE TABLE \"岗位员工new__升级前\" (x INT)", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        const QByteArray before = digest(old);
        platform::Db db;
        try {
            platform::openEmbeddedDatabase(db, old, testing::TestDb::standardDemoDay());
            QFAIL("the upgrade went through");
        } catch (const platform::AppError& e) {
            QVERIFY2(e.description().contains(QDir::toNativeSeparators(QFileInfo(old).absoluteFilePath())),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(platform::upgradeSteps().first().name), qPrintable(e.description()));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(digest(old), before);
        QCOMPARE(applicationIdOf(old), 0);
    }

    // A station of structure version 3 or 4 is open on a file while the
    // client upgrades it. It writes no date into the file's indexes in an
    // order they do not hold: a date column of the script's or of the user's
    // own in today's order has a name it does not know, and its statement
    // fails on it; a key kept in an earlier order is in one it compares
    // exactly as the index holds it (version 3's order under its name of
    // then; bytes after version 4, whose client compared another order under
    // that name), and its rows go in. The file's indexes hold every row.
    void previousStationCannotWriteDatesInItsOrder_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("structure version 3") << 3;
        QTest::newRow("structure version 4") << 4;
    }
    void previousStationCannotWriteDatesInItsOrder()
    {
        QFETCH(int, version);
        const QString path = dir_.filePath(u"station%1.db"_s.arg(version));
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), version);
        sqlite3* station = testing::previousReleaseStation(path, version);
        const auto close = qScopeGuard([station] { sqlite3_close(station); });
        const char* leaving = "UPDATE 员工档案 SET 离职日期 = '2026-12-31' WHERE 工号 = '0008'";
        QCOMPARE(sqlite3_exec(station, leaving, nullptr, nullptr, nullptr), SQLITE_OK);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        const struct {
            const char* what;
            const char* sql;
            bool fails;
        } writes[] = {
            {"a date into a user's index", leaving, true},
            {"a date into the script's index", "UPDATE 收入凭证 SET 凭证日期 = '2026/12/13'", true},
            {"a date into the user's own table", "INSERT INTO 值班记录 (工号, 值班日期) VALUES ('0006', '2026/2/1')",
             version == 4},
            {"keys kept in an earlier order",
             "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0903', '01', '2026/1/5'),"
             " ('0903', '02', '2026-12-12'), ('0903', '03', '2026-12-12 08:00')",
             false},
            {"a log kept in an earlier order",
             "INSERT INTO office工作日志 (日期, 操作员工号, 天气) VALUES ('2026/1/5', '0002', '晴'),"
             " ('2026-03-01', '0002', '阴'), ('2026/7/4', '0002', '雨'), ('2026-12-31', '0002', '晴')",
             false},
        };
        for (const auto& w : writes) {
            const int rc = sqlite3_exec(station, w.sql, nullptr, nullptr, nullptr);
            if (!w.fails) {
                QVERIFY2(rc == SQLITE_OK, qPrintable(QString::fromUtf8(w.what) + u": "_s
                                                     + QString::fromUtf8(sqlite3_errmsg(station))));
                continue;
            }
            QVERIFY2(rc != SQLITE_OK, w.what);
            QVERIFY2(QString::fromUtf8(sqlite3_errmsg(station)).contains(u"no such collation sequence"_s),
                     sqlite3_errmsg(station));
        }
        platform::Db db;
        platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        QCOMPARE(db.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 上级部门new WHERE 职能部门编号 = '0903'"_s).toInt(), 3);
    }

    // A file of structure version 4 whose own tables key a date (a column's
    // UNIQUE, a column's PRIMARY KEY, the table's UNIQUE on a column in that
    // version's order or naming the order itself) with two rows that
    // version's order held apart, whose own index on 值班记录 holds that
    // version's order and whose own view compares in it: upgraded by this
    // client, or taken to version 5 by the release before it and then
    // opened by this client. It opens with every row, every index of its
    // own finds each row and the file is sound, its view returns what it
    // returned and keeps its trigger, and a station of version 4 open beside
    // it writes no date into an index in its own order: a key kept by its
    // bytes it compares as the file does. Opening it again changes nothing.
    void versionFourOwnKeysIndexesAndViewsHold_data()
    {
        QTest::addColumn<bool>("lastRelease");
        QTest::newRow("upgraded from version 4") << false;
        QTest::newRow("taken to version 5 by the last release") << true;
    }
    void versionFourOwnKeysIndexesAndViewsHold()
    {
        QFETCH(bool, lastRelease);
        const QString path = dir_.filePath(u"own4-%1.db"_s.arg(lastRelease));
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), 4);
        const QStringList own{u"值班记录"_s, u"值班安排"_s, u"假日"_s, u"交接班"_s, u"排班"_s};
        const auto ownRows = [&] {
            QStringList out;
            for (const QString& row : testing::everyRow(path))
                for (const QString& table : own)
                    if (row.startsWith(table + u" | "_s))
                        out.append(row);
            return out;
        };
        const QStringList rows = ownRows();
        QCOMPARE(rows.size(), 13);
        const QString inView = u"SELECT 工号 FROM 七月四日值班 ORDER BY 工号 COLLATE BINARY"_s;
        sqlite3* station = testing::previousReleaseStation(path, 4);
        const auto close = qScopeGuard([station] { sqlite3_close(station); });
        const QStringList viewed = throughStation(station, inView);
        QCOMPARE(viewed, (QStringList{u"0004"_s, u"0005"_s}));
        if (lastRelease) {
            testing::takeToVersionFiveAsLastRelease(path, 4);
            // As it left the file, the own index holds an order this client
            // does not compare.
            QVERIFY(integrity(path) != u"ok"_s);
        }
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(integrity(path), u"ok"_s);
        QCOMPARE(lookupsThatMiss(path, own), QStringList());
        QCOMPARE(ownRows(), rows);
        QCOMPARE(throughClient(path, inView), viewed);
        QCOMPARE(directly(path, u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '七月四日值班'"_s),
                 QStringList{u"TR_七月四日值班_删"_s});
        // The station writes no date into an index in today's order; a key
        // kept by its bytes it compares as the file does, and its rows go in.
        const struct {
            const char* sql;
            bool fails;
        } writes[] = {
            {"INSERT INTO 值班记录 (工号, 值班日期) VALUES ('0006', '2026/2/1')", true},
            {"INSERT INTO 值班安排 VALUES ('2026/2/1', '0006')", false},
            {"INSERT INTO 假日 VALUES ('2026/2/1', '春节')", false},
            {"INSERT INTO 交接班 VALUES ('乙', '2026/2/1', '0006')", false},
            {"INSERT INTO 排班 VALUES ('乙', '2026/2/1', '0006')", false},
        };
        for (const auto& w : writes) {
            const int rc = sqlite3_exec(station, w.sql, nullptr, nullptr, nullptr);
            if (!w.fails) {
                QVERIFY2(rc == SQLITE_OK, sqlite3_errmsg(station));
                continue;
            }
            QVERIFY2(rc != SQLITE_OK, w.sql);
            QVERIFY2(QString::fromUtf8(sqlite3_errmsg(station)).contains(u"no such collation sequence"_s),
                     sqlite3_errmsg(station));
        }
        // This client writes into them too, and the file stays sound.
        QCOMPARE(throughClient(path, u"INSERT INTO 值班安排 VALUES ('2026-02-02', '0007') RETURNING 工号"_s),
                 QStringList{u"0007"_s});
        QCOMPARE(integrity(path), u"ok"_s);
        QCOMPARE(lookupsThatMiss(path, own), QStringList());
        QCOMPARE(ownRows().size(), rows.size() + 5);
        // Its view's trigger deletes through it.
        throughClient(path, u"DELETE FROM 七月四日值班"_s);
        QCOMPARE(throughClient(path, u"SELECT COUNT(*) FROM 值班记录 WHERE 工号 IN ('0004', '0005')"_s),
                 QStringList{u"0"_s});
        QCOMPARE(integrity(path), u"ok"_s);
        const QByteArray before = digest(path);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(digest(path), before);
    }

    // A file the release before this client took from version 3 to version
    // 5 holds its own tables and indexes in the order this client keeps
    // under that order's name of then: they stay as they are.
    void aVersionThreeFileTheLastReleaseUpgradedStaysAsItIs()
    {
        const QString path = dir_.filePath(u"own3.db"_s);
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), 3);
        testing::takeToVersionFiveAsLastRelease(path, 3);
        const QString ownStatements = u"SELECT sql FROM sqlite_master WHERE tbl_name = '值班记录' ORDER BY name"_s;
        const QStringList ownSql = directly(path, ownStatements);
        QVERIFY(ownSql.join(u' ').contains(u"COLLATE SQLDATE"_s));
        QCOMPARE(integrity(path), u"ok"_s);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(directly(path, ownStatements), ownSql);
        QCOMPARE(integrity(path), u"ok"_s);
        QCOMPARE(lookupsThatMiss(path, {u"值班记录"_s}), QStringList());
    }

    // Tables of a user's own keyed by a date in the order named as version 4
    // named it, whatever their statements hold (ownKeyedTables), as a
    // station of version 4 made and filled them, in a file of version 4, or
    // in one the last release took to version 5 (it left the file's own
    // tables as they stood): the file opens with every row, each table as the
    // engine held it (its columns, defaults, checks, generated columns, row
    // number, keys) but in today's order, a key today's order would make one
    // kept by its bytes, and each index finds each row through the engine's
    // plan. The file is sound and stays one the last release writes.
    void everyOwnKeyedTableOpens_data()
    {
        QTest::addColumn<bool>("lastRelease");
        QTest::newRow("upgraded from version 4") << false;
        QTest::newRow("taken to version 5 by the last release") << true;
    }
    void everyOwnKeyedTableOpens()
    {
        QFETCH(bool, lastRelease);
        const QList<OwnTable> tables = ownKeyedTables();
        QStringList names;
        QStringList statements;
        for (const OwnTable& t : tables) {
            names.append(t.name);
            statements.append(t.statements);
        }
        const QString path = withOwnObjects(u"keyed-%1.db"_s.arg(lastRelease), 4, statements, 4);
        if (lastRelease) {
            testing::takeToVersionFiveAsLastRelease(path, 4);
            QVERIFY(integrity(path) != u"ok"_s);
        }
        const auto ownRows = [&] {
            QStringList out;
            for (const QString& row : testing::everyRow(path))
                for (const QString& table : std::as_const(names))
                    if (row.startsWith(table + u" | "_s))
                        out.append(row);
            return out;
        };
        const QStringList rows = ownRows();
        QCOMPARE(rows.size(), tables.size() * 4);
        const QStringList shaped = shapesOf(path, names);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(integrity(path), u"ok"_s);
        QCOMPARE(ownRows(), rows);
        QCOMPARE(shapesOf(path, names), shaped);
        QCOMPARE(inTheOldOrdersName(path, names), QStringList());
        QCOMPARE(lookupsThatMiss(path, names), QStringList());
        // Their checks, defaults and generated columns still act.
        platform::Db db;
        platform::ConnectionSettings s;
        s.sqlitePath = path;
        db.open(s);
        for (const QString& table : std::as_const(names)) {
            QCOMPARE(db.scalar(u"SELECT group_concat(DISTINCT 年份 || '|' || 备注) FROM %1 WHERE 班组 = '乙'"_s.arg(
                                   quotedName(table))).toString(),
                     u"2026|COLLATE SQLDATE, UNIQUE (x"_s);
            QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                     db.exec(u"INSERT INTO %1 (班组) VALUES ('甲乙丙丁戊')"_s.arg(quotedName(table))));
        }
        db.close();
        staysOneTheLastReleaseWrites(path);
    }

    // A file that needs nothing mended stays one the last release (structure
    // version 5, which refuses a later one) writes: opening it changes
    // nothing, its version included. A file this client upgrades or mends
    // ends at that version too, since a client of version 5 knows today's
    // date order by its name; and a file the client before this one stamped
    // with version 6, though nothing in it needed a later client, stands at 5
    // again. A station of the last release writes into each after, and
    // opening it once more changes nothing.
    void aFileLeftAsItWasStaysOneTheLastReleaseWrites_data()
    {
        QTest::addColumn<int>("station");   // the version whose station made the user's table of dates; 0: none
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("asItWas");
        QTest::newRow("made by the last release") << 0 << 5 << true;
        QTest::newRow("a table of version 3 the last release kept") << 3 << 5 << true;
        QTest::newRow("a table of version 4 the last release left out of order") << 4 << 5 << false;
        QTest::newRow("upgraded from version 4") << 4 << 4 << false;
        QTest::newRow("stamped 6 by the client before") << 0 << 6 << false;
    }
    void aFileLeftAsItWasStaysOneTheLastReleaseWrites()
    {
        QFETCH(int, station);
        QFETCH(int, version);
        QFETCH(bool, asItWas);
        QStringList own;
        if (station > 0)
            own = QStringList{u"CREATE TABLE 值班记录 (工号 NVARCHAR(20), 值班日期 DATETIME COLLATE SQLDATE NOT NULL)"_s,
                              u"CREATE INDEX IX_值班记录_值班日期 ON 值班记录 (值班日期)"_s,
                              u"INSERT INTO 值班记录 VALUES ('0001', '2026/1/5'), ('0002', '2026-03-01'),"
                              " ('0003', '2026-12-31')"_s};
        const QString path =
            withOwnObjects(u"left-%1-%2.db"_s.arg(station).arg(version), std::max(station, 3), own, version);
        const QByteArray before = digest(path);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(digest(path) == before, asItWas);
        if (station > 0)
            QCOMPARE(lookupsThatMiss(path, {u"值班记录"_s}), QStringList());
        staysOneTheLastReleaseWrites(path);
    }

    // A file of version 4 whose own view compares dates in that version's
    // order (COLLATE SQLDATE), as the last release took it to version 5: it
    // gave the file's own tables, indexes and triggers today's order's name
    // and left the view, so no index of the file is out of order while the
    // view compares in version 3's. Opened by this client, or first stamped
    // 6 by the client before it (which looked no further), the view returns
    // what it returned at version 4, with its trigger, no statement of the
    // file names the old order any more, and the file stays one the last
    // release writes.
    void aViewTheLastReleaseLeftComparesAsItDid()
    {
        const QString path = dir_.filePath(u"view5.db"_s);
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), 4);
        const QString inView = u"SELECT 工号 FROM 七月四日值班 ORDER BY 工号 COLLATE BINARY"_s;
        QStringList viewed;
        {
            sqlite3* station = testing::previousReleaseStation(path, 4);
            viewed = throughStation(station, inView);
            sqlite3_close(station);
        }
        QCOMPARE(viewed, (QStringList{u"0004"_s, u"0005"_s}));
        testing::takeToVersionFiveAsLastRelease(path, 4, testing::VersionFiveRelease::Second);
        QCOMPARE(integrity(path), u"ok"_s);
        QCOMPARE(throughClient(path, inView), QStringList{u"0005"_s});
        const QString stamped = dir_.filePath(u"view6.db"_s);
        QFile::remove(stamped);
        QVERIFY(QFile::copy(path, stamped));
        setVersion(stamped, applicationIdOf(path), 6);
        for (const QString& file : {path, stamped}) {
            {
                platform::Db db;
                platform::openEmbeddedDatabase(db, file, testing::TestDb::standardDemoDay());
            }
            QCOMPARE(throughClient(file, inView), viewed);
            QCOMPARE(directly(file, u"SELECT name FROM sqlite_master WHERE sql LIKE '%SQLDATE%'"_s), QStringList());
            QCOMPARE(directly(file, u"SELECT name FROM sqlite_master WHERE type = 'trigger'"
                                    " AND tbl_name = '七月四日值班'"_s),
                     QStringList{u"TR_七月四日值班_删"_s});
            staysOneTheLastReleaseWrites(file);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A file the last release took from version 4 whose own view compares
    // dates in that version's order (COLLATE SQLDATE), with no table of the
    // user's own: alone (from either release), or beside an index or a
    // trigger of his on the client's tables, naming an order or none. The
    // view returned 0004 and 0005 at version 4 and 0005 after that release;
    // opened by this client it returns 0004 and 0005 again, read by a station
    // of the last release, a trigger of the user's refuses what it refused at
    // version 4, every row, index, trigger and view is kept, no statement
    // names the old order, and the file stays one the last release writes,
    // opened once more unchanged.
    void anOwnViewTheLastReleaseLeftIsPutInOrder_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<QStringList>("beside");
        const int first = int(testing::VersionFiveRelease::First);
        const int second = int(testing::VersionFiveRelease::Second);
        QTest::newRow("a view alone") << second << QStringList();
        QTest::newRow("a view alone, from the first release") << first << QStringList();
        QTest::newRow("an own index naming no order")
            << second << QStringList{u"CREATE INDEX IX_员工档案_离职日期_自建 ON 员工档案 (离职日期)"_s};
        QTest::newRow("an own index naming the order")
            << second << QStringList{u"CREATE INDEX IX_员工档案_离职_旧序 ON 员工档案 (工号, 离职日期 COLLATE SQLDATE)"_s};
        QTest::newRow("an own trigger naming no order")
            << second << QStringList{u"CREATE TRIGGER TR_员工档案_不删 BEFORE DELETE ON 员工档案 WHEN old.工号 = '0009'"
                                     " BEGIN SELECT RAISE(ABORT, '不能删除'); END"_s};
        QTest::newRow("an own trigger naming the order")
            << second << QStringList{u"CREATE TRIGGER TR_员工档案_七月四日 BEFORE DELETE ON 员工档案"
                                     " WHEN old.离职日期 = '2026-07-04 08:00' COLLATE SQLDATE"
                                     " BEGIN SELECT RAISE(ABORT, '七月四日离职的不能删除'); END"_s};
    }
    void anOwnViewTheLastReleaseLeftIsPutInOrder()
    {
        QFETCH(int, release);
        QFETCH(QStringList, beside);
        const QString path = versionFourWithoutOwnTables(
            u"own-view-%1.db"_s.arg(QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())))),
            QStringList{u"CREATE VIEW 七月四日离职 AS SELECT 工号 FROM 员工档案"
                        " WHERE 离职日期 = '2026-07-04 08:00' COLLATE SQLDATE"_s}
                + beside);
        const QString inView = u"SELECT 工号 FROM 七月四日离职 ORDER BY 工号 COLLATE BINARY"_s;
        sqlite3* station = testing::previousReleaseStation(path, 4);
        const QStringList viewed = throughStation(station, inView);
        const bool refused = refusesDeleting0004(station);
        sqlite3_close(station);
        QCOMPARE(viewed, (QStringList{u"0004"_s, u"0005"_s}));
        testing::takeToVersionFiveAsLastRelease(path, 4, testing::VersionFiveRelease(release));
        const auto seenByTheLastRelease = [&] {
            sqlite3* h = lastReleaseStation(path);
            const std::pair<QStringList, bool> seen{throughStation(h, inView), refusesDeleting0004(h)};
            sqlite3_close(h);
            return seen;
        };
        QCOMPARE(seenByTheLastRelease().first, QStringList{u"0005"_s});
        QCOMPARE(directly(path, u"SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%SQLDATE%'"_s),
                 QStringList());
        const QStringList rows = testing::everyRow(path);
        const QStringList objects = ownedObjects(path);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        QCOMPARE(seenByTheLastRelease(), std::make_pair(viewed, refused));
        QCOMPARE(testing::everyRow(path), rows);
        QCOMPARE(ownedObjects(path), objects);
        QCOMPARE(directly(path, u"SELECT name FROM sqlite_master WHERE sql LIKE '%SQLDATE%'"_s), QStringList());
        staysOneTheLastReleaseWrites(path);
    }

    // A file of version 3 this client upgraded keeps the keys of its
    // tables whose rows today's order would make one in the order of then,
    // under its name of then (SQLDATE): opened again, with or without a
    // table and a key of the user's in that order, it stays as it was.
    void aVersionThreeFileThisClientUpgradedStaysAsItIs_data()
    {
        QTest::addColumn<bool>("ownTable");
        QTest::newRow("with the user's table") << true;
        QTest::newRow("without it") << false;
    }
    void aVersionThreeFileThisClientUpgradedStaysAsItIs()
    {
        QFETCH(bool, ownTable);
        const QString path = dir_.filePath(u"own3-upgraded-%1.db"_s.arg(ownTable));
        testing::makePreviousReleaseFile(path, testing::TestDb::standardDemoDay(), 3);
        if (!ownTable) {
            sqlite3* station = testing::previousReleaseStation(path, 3);
            QCOMPARE(sqlite3_exec(station, "DROP TABLE 值班记录; DROP INDEX UX_上级部门new_自建", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(station);
        }
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        const QString keptKeys = u"SELECT m.name FROM sqlite_master m, pragma_index_xinfo(m.name) x"
                                 " WHERE m.type = 'index' AND x.coll = 'SQLDATE' AND m.tbl_name <> '值班记录'"_s;
        const QStringList kept = directly(path, keptKeys);
        QVERIFY(!kept.isEmpty());
        staysOneTheLastReleaseWrites(path);
        QCOMPARE(directly(path, keptKeys), kept);
    }

    // A file of version 5 whose own index compares by the order named as
    // version 3 named it and holds its rows in that order (a table of the
    // user's, or his index on a table of the client's): only reading every
    // row tells it from one a release took from version 4 out of order, which
    // over a large table takes seconds. The first opening reads them while
    // the upgrade's notice says so, and leaves the file as it was; later
    // openings ask nothing of the runner, until the user makes an index of
    // that table again, when the file is read once more.
    void aFileInItsOwnOrderIsReadOnce_data()
    {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QString>("remade");
        QTest::newRow("a table of the user's")
            << QStringList{u"CREATE TABLE 值班记录 (工号 NVARCHAR(20), 值班日期 DATETIME COLLATE SQLDATE NOT NULL)"_s,
                           u"CREATE INDEX IX_值班记录_值班日期 ON 值班记录 (值班日期)"_s,
                           u"INSERT INTO 值班记录 VALUES ('0001', '2026/1/5'), ('0002', '2026-03-01'),"
                           " ('0003', '2026-12-31')"_s}
            << u"CREATE INDEX IX_值班记录_工号 ON 值班记录 (工号)"_s;
        QTest::newRow("an index of the user's on the client's table")
            << QStringList{u"UPDATE 员工档案 SET 离职日期 = '2026/1/5' WHERE 工号 = '0004'"_s,
                           u"CREATE INDEX IX_员工档案_离职_旧序 ON 员工档案 (离职日期 COLLATE SQLDATE)"_s}
            << u"CREATE INDEX IX_员工档案_姓名_自建 ON 员工档案 (姓名)"_s;
    }
    void aFileInItsOwnOrderIsReadOnce()
    {
        QFETCH(QStringList, own);
        QFETCH(QString, remade);
        const QString path = withOwnObjects(u"read-once-%1.db"_s.arg(own.size()), 3, own, 5);
        QStringList told;
        const platform::UpgradeRunner runner = [&](const QString& what, const std::function<void()>& work) {
            told.append(what);
            work();
        };
        const auto open = [&] {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay(), 30, runner);
            QVERIFY(db.isOpen());
        };
        const QByteArray before = digest(path);
        const QString looking = u"检查自建的表和索引的日期顺序"_s;
        open();
        QCOMPARE(told, QStringList{looking});
        QCOMPARE(digest(path), before);
        open();
        open();
        QCOMPARE(told, QStringList{looking});
        QCOMPARE(digest(path), before);
        sqlite3* station = lastReleaseStation(path);
        QCOMPARE(sqlite3_exec(station, remade.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(station);
        open();
        open();
        QCOMPARE(told, (QStringList{looking, looking}));
        QCOMPARE(integrity(path), u"ok"_s);
        staysOneTheLastReleaseWrites(path);
    }

    // A column a tool added to a table of a file made before version 2 (a
    // file of the earliest client, one of version 1) is kept with its values,
    // with the index and the view that name it, as a later file's is; the
    // columns the client's earlier scripts gave the tables stay behind.
    void anEarlierFileKeepsAToolsColumn_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("before versions were kept") << 0;
        QTest::newRow("structure version 1") << 1;
    }
    void anEarlierFileKeepsAToolsColumn()
    {
        QFETCH(int, version);
        const QString fresh = freshFile(u"fresh-tool.db"_s);
        const QString path = version == 0 ? earliestFile(u"tool0.db"_s)
                                          : fileFromScripts(u"tool1.db"_s, u"schema_v1.sql"_s, u"demo_v1.sql"_s);
        {
            platform::Db db;
            platform::ConnectionSettings s;
            s.sqlitePath = path;
            db.open(s);
            db.exec(u"ALTER TABLE 员工档案 ADD COLUMN 工位 NVARCHAR(20) NULL"_s);
            db.exec(u"UPDATE 员工档案 SET 工位 = 'A-' || 工号 WHERE 工号 IN ('0001', '0002')"_s);
            db.exec(u"CREATE INDEX IX_员工档案_工位 ON 员工档案 (工位)"_s);
            db.exec(u"CREATE VIEW 工位表 AS SELECT 工号, 工位 FROM 员工档案 WHERE 工位 IS NOT NULL"_s);
        }
        if (version == 1)
            setVersion(path, applicationIdOf(fresh), 1);
        const QString places = u"SELECT 工号 || '|' || 工位 FROM 工位表 ORDER BY 工号 COLLATE BINARY"_s;
        QCOMPARE(throughClient(path, places), (QStringList{u"0001|A-0001"_s, u"0002|A-0002"_s}));
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QCOMPARE(platform::embeddedSchemaVersion(db), platform::currentSchemaVersion());
        }
        QCOMPARE(throughClient(path, places), (QStringList{u"0001|A-0001"_s, u"0002|A-0002"_s}));
        QCOMPARE(throughClient(path, u"SELECT 工号 FROM 员工档案 INDEXED BY IX_员工档案_工位 WHERE 工位 = ?"_s,
                               {u"A-0002"_s}),
                 QStringList{u"0002"_s});
        QCOMPARE(integrity(path), u"ok"_s);
        QStringList held = structure(path);
        QCOMPARE(held.removeAll(u"员工档案.工位 NVARCHAR(20) 0 0"_s), 1);
        QCOMPARE(held, structure(fresh));
    }

    // A client open on a file that a newer client at another station then
    // upgrades writes nothing more into it: neither a statement of its own
    // nor a transaction; it still reads. The file stays as the newer client
    // left it.
    void aFileUpgradedByANewerClientMeanwhileIsNotWritten()
    {
        const QString path = dir_.filePath(u"overtaken.db"_s);
        QFile::remove(path);
        platform::Db db;
        platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        const QString rename = u"UPDATE 员工档案 SET 姓名 = ? WHERE 工号 = '0001'"_s;
        QCOMPARE(db.exec(rename, {u"张伟"_s}), 1);
        setVersion(path, applicationIdOf(path), platform::newestSchemaVersion() + 1);
        const QByteArray before = digest(path);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, db.exec(rename, {u"甲"_s}));
        QVERIFY_THROWS_EXCEPTION(platform::AppError, [&] {
            platform::Transaction tx(db);
            db.exec(rename, {u"乙"_s});
            tx.commit();
        }());
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(u"SELECT 姓名 FROM 员工档案 WHERE 工号 = '0001'"_s).toString(), u"张伟"_s);
        QCOMPARE(digest(path), before);
    }

    void newerFileIsRefusedUntouched()
    {
        const QString path = dir_.filePath(u"newer.db"_s);
        {
            platform::Db db;
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
        }
        const int ours = applicationIdOf(path);
        QVERIFY(ours != 0);
        setVersion(path, ours, platform::newestSchemaVersion() + 1);
        const QByteArray before = digest(path);
        platform::Db db;
        try {
            platform::openEmbeddedDatabase(db, path, testing::TestDb::standardDemoDay());
            QFAIL("a newer file was opened");
        } catch (const platform::AppError& e) {
            QVERIFY2(e.description().contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                     qPrintable(e.description()));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(digest(path), before);
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "test_SchemaUpgrade.moc"
