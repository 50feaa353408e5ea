// Stored queries (a print format's, a raw-data statement) held to their
// time, their budget of rows and memory, the engine's limits and reading
// alone.

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/DbFixture.h"
#include "support/ResidentPeak.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <limits>
#include <thread>

#include <pthread.h>
#include <sched.h>

using namespace Qt::StringLiterals;
using platform::Db;
using platform::DbError;

class TestDbStoredQuery : public DbFixture {
    Q_OBJECT

    // 长文 (x, y, dx, dy): one row of two texts of 18,000,000 bytes that
    // differ only in their last character before 3,000,000 blanks, or with
    // `dates` of two dates a day apart, each followed by 8,000,000 blanks, as
    // a date column may hold them (only the pair a statement reads: writing
    // them to the file is most of a row's time), made outside any scope. On
    // the server the table goes when what this returns does; an embedded
    // file goes whole with its case (the fixture copies a new one for the
    // next), and dropping the table first would write its thousands of pages
    // over again.
    auto longTexts(bool dates = false)
    {
        db().exec(u"CREATE TABLE 长文 (x, y, dx, dy)"_s);
        if (dates)
            db().exec(u"INSERT INTO 长文 (dx, dy) SELECT '2026-12-12' || space(8000000), '2026-12-13' || space(8000000)"_s);
        else
            db().exec(u"INSERT INTO 长文 (x, y) SELECT replicate('管', 5000000) || '甲' || space(3000000),"
                      " replicate('管', 5000000) || '乙' || space(3000000)"_s);
        return qScopeGuard([this] {
            if (fixture_.onServer())
                db().exec(u"DROP TABLE 长文"_s);
        });
    }

    // Runs `sql` in a stored query's scope whose time is well below what its
    // work takes on any machine and above what reading the long texts takes,
    // and checks that it was stopped with the time-out's kind of error: with
    // the time-out's own message when `ownMessage` (the memory budget, with
    // its own, may come first where the engine copies the texts).
    void stopsByTime(const QString& sql, bool ownMessage,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(300))
    {
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(limit);
        const Db::StoredQueryScope limited(db());
        try {
            db().query(sql);
            QFAIL("the row came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().startsWith(ownMessage ? u"查询超过"_s : QString())
                         && e.description().contains(u"已停止"_s),
                     qPrintable(e.description()));
        }
    }

private slots:
    void initTestCase() { DbFixture::initTestCase(); }
    void init() { DbFixture::init(); }
    void cleanup() { DbFixture::cleanup(); }

    // A stored query that would run for ever is stopped at the limit with
    // its message; the clock starts again with each statement, and once the
    // scope ends statements run unlimited again.
    void storedQueryStopsAtItsLimit()
    {
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // The server counts whole seconds.
        db().setStoredQueryLimit(fixture_.onServer() ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(200));
        const QString counting = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)"
                                 " SELECT MAX(x) FROM c"_s
            + (fixture_.onServer() ? u" OPTION (MAXRECURSION 0)"_s : QString());
        {
            const Db::StoredQueryScope limited(db());
            QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 0);
            try {
                db().query(counting.arg(std::numeric_limits<int>::max()));
                QFAIL("the endless query came back");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QVERIFY2(e.description().contains(u"已停止"_s), qPrintable(e.description()));
            }
            QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
        }
        // A long statement outside the scope runs to its end.
        const int last = fixture_.onServer() ? 3000000 : 1000000;
        QCOMPARE(db().scalar(counting.arg(last)).toInt(), last);
    }

    // One row of a stored query may call a function thousands of times over
    // a long text, or compare long texts under the server's collation
    // thousands of times, in steps of the engine where its progress handler
    // never looks (seconds of work for each of these): the statement still
    // ends with the time-out, the client's functions and collation looking at
    // the time themselves (or, where the engine copies the text for each call
    // or operator, by its memory). The texts are read from a table, so that
    // the statement's time goes to the calls alone.
    void storedQueryStopsInsideOneRow_data()
    {
        QTest::addColumn<QString>("call");   // over x and y, the long texts
        QTest::addColumn<int>("times");      // in the row
        for (const char* call : {"len(x)", "datalength(x)", "substring(x, 2, 3)", "charindex('丙', x)",
                                 "upper(x) = ''", "lower(x) = ''", "trim(x) = ''", "rtrim(x) = ''", "\"left\"(x, 1)",
                                 "\"right\"(x, 1)", "x COLLATE SQLSERVER = y", "x COLLATE SQLSERVER < y",
                                 // The engine's own operators, which it works through without a look.
                                 "x || ''", "x || '' || '' || '' || ''"})
            QTest::newRow(call) << QString::fromUtf8(call) << 100;
        // Ten comparisons a call: fewer calls keep the row below the steps.
        QTest::newRow("x IN (y, y, y, y, y, y, y, y, y, y)") << u"x IN (y, y, y, y, y, y, y, y, y, y)"_s << 25;
        // Calls that end within a few milliseconds each: as many as the row
        // holds below the handler's steps, so that the row takes well over the
        // limit on a fast machine too.
        QTest::newRow("ltrim(x) = ''") << u"ltrim(x) = ''"_s << 180;
        QTest::newRow("x = y") << u"x = y"_s << 180;
        QTest::newRow("x < y") << u"x < y"_s << 180;
        QTest::newRow("cast(x AS blob) = cast(y AS blob)") << u"cast(x AS blob) = cast(y AS blob)"_s << 125;
    }
    void storedQueryStopsInsideOneRow()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's steps");
        QFETCH(QString, call);
        QFETCH(int, times);
        const auto dropped = longTexts();
        // Few enough that the engine makes the row in fewer steps than its
        // progress handler waits for, which would otherwise stop the
        // statement as the row is handed back, however late: the whole
        // program, run once, is shorter. The engine copies x and y for each
        // call (they come from a subquery).
        const QString sql = u"WITH t (x, y) AS (SELECT max(x), max(y) FROM 长文) SELECT "_s
            + QStringList(times, call).join(u", "_s) + u" FROM t"_s;
        QCOMPARE_LT(db().query(u"EXPLAIN "_s + sql).size(), 1000);
        stopsByTime(sql, false, std::chrono::milliseconds(150));
        QCOMPARE(db().scalar(u"SELECT len('abc') + charindex('b', 'abc')"_s).toInt(), 5);
    }

    // Comparisons of the long texts held in the engine's registers (an
    // aggregate's values, which it compares without copying them), under the
    // engine's NOCASE or RTRIM, the date columns' order (CLIENTDATE) or the
    // one older files keep (SQLDATE), chained in one CASE, one IN list or a
    // row of BETWEENs: the engine goes from one to the next within one step
    // of its own, and those collations are the client's, which look at the
    // time as they compare.
    void storedQueryStopsInsideComparisons_data()
    {
        QTest::addColumn<QString>("comparisons");   // of max(x) and max(y)
        for (const char* collation : {"NOCASE", "RTRIM", "SQLDATE", "CLIENTDATE"}) {
            // The date columns' order over the dates.
            const bool dates = qstrcmp(collation, "CLIENTDATE") == 0;
            const QString x = (dates ? u"max(dx) COLLATE "_s : u"max(x) COLLATE "_s) + QLatin1StringView(collation);
            const QString y = dates ? u"max(dy)"_s : u"max(y)"_s;
            // Few enough steps, as above.
            QTest::addRow("%s CASE", collation)
                << u"CASE "_s + x + QString(u" WHEN "_s + y + u" THEN 1"_s).repeated(200) + u" END"_s;
            QTest::addRow("%s IN", collation) << x + u" IN ("_s + QStringList(200, y).join(u", "_s) + u")"_s;
            QTest::addRow("%s BETWEEN", collation)
                << QStringList(100, x + u" BETWEEN "_s + y + u" AND "_s + y).join(u", "_s);
        }
    }
    void storedQueryStopsInsideComparisons()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's collations");
        QFETCH(QString, comparisons);
        const auto dropped = longTexts(comparisons.contains(u"max(dx)"_s));
        stopsByTime(u"SELECT "_s + comparisons + u" FROM 长文"_s, true);
        QCOMPARE(db().scalar(u"SELECT ('a' COLLATE NOCASE = 'A') + ('a ' COLLATE RTRIM = 'a')"_s).toInt(), 2);
    }

    // One row of comparisons the engine makes under its own order between
    // the long texts it holds (and, in the first, under NOCASE as well):
    // those go through the texts with no look at the clock, so each
    // statement is stopped near its limit, within half of it more, by the
    // time or by the length its time lets a value have.
    void storedQueryStopsNearItsLimit_data()
    {
        QTest::addColumn<QString>("comparisons");   // of max(x) and max(y)
        QTest::newRow("BETWEEN in CASE")
            << u"CASE 0"_s + QString(u" WHEN max(x) BETWEEN max(y) AND max(x) COLLATE NOCASE THEN 1"_s).repeated(900)
                   + u" END"_s;
        QTest::newRow("CASE") << u"CASE max(x)"_s + QString(u" WHEN max(y) THEN 1"_s).repeated(900) + u" END"_s;
        QTest::newRow("IN") << u"max(x) IN ("_s + QStringList(900, u"max(y)"_s).join(u", "_s) + u")"_s;
    }
    void storedQueryStopsNearItsLimit()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's comparisons");
        QFETCH(QString, comparisons);
        const auto dropped = longTexts();
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        const std::chrono::milliseconds limit(300);
        db().setStoredQueryLimit(limit);
        const Db::StoredQueryScope limited(db());
        QElapsedTimer clock;
        clock.start();
        try {
            db().query(u"SELECT "_s + comparisons + u" FROM 长文"_s);
            QFAIL("the row came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().contains(u"已停止"_s), qPrintable(e.description()));
        }
        QCOMPARE_LE(clock.elapsed(), limit.count() * 3 / 2);
        // Ordinary values still go through.
        QCOMPARE(db().scalar(u"SELECT CASE 0"_s
                             + QString(u" WHEN '甲' BETWEEN '乙' AND '甲' COLLATE NOCASE THEN 1"_s).repeated(900)
                             + u" ELSE 2 END"_s)
                     .toInt(),
                 2);
    }

    // Two of the same statements on a processor half as fast: the program
    // runs them on one processor that a thread of this one keeps busy all the
    // while.
    void storedQueryStopsNearItsLimitOnASlowerProcessor()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's comparisons");
        cpu_set_t own;
        CPU_ZERO(&own);
        QCOMPARE(sched_getaffinity(0, sizeof own, &own), 0);
        int processor = CPU_SETSIZE - 1;
        while (processor > 0 && !CPU_ISSET(processor, &own))
            --processor;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        std::atomic<bool> done = false;
        std::thread busy([&] {
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            while (!done.load(std::memory_order_relaxed)) {
            }
        });
        const auto stop = qScopeGuard([&] {
            done = true;
            busy.join();
        });
        QProcess slower;
        slower.setProcessChannelMode(QProcess::MergedChannels);
        slower.setChildProcessModifier([one] { sched_setaffinity(0, sizeof one, &one); });
        slower.start(QCoreApplication::applicationFilePath(),
                     {u"test_DbStoredQuery"_s, u"storedQueryStopsNearItsLimit:BETWEEN in CASE"_s,
                      u"storedQueryStopsNearItsLimit:CASE"_s});
        QVERIFY(slower.waitForFinished(120000));
        const QByteArray output = slower.readAll();
        QVERIFY2(slower.exitStatus() == QProcess::NormalExit && slower.exitCode() == 0, output.constData());
    }

    // What the caller does with a row of a stored query is not the
    // statement's work: a statement on another connection inside the row
    // runs to its end even once the stored query's time has run out.
    void rowCallerKeepsNoWatch()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's memory");
        QTemporaryDir dir;
        Db other;
        platform::ConnectionSettings settings;
        settings.sqlitePath = dir.filePath(u"other.db"_s);
        other.open(settings);
        other.exec(u"CREATE TABLE 块 (ID INTEGER PRIMARY KEY, 值 BLOB)"_s);
        other.exec(u"INSERT INTO 块 (ID, 值) VALUES (1, NULL)"_s);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::milliseconds(50));
        const QByteArray value(4 << 20, 'a');   // a value the engine copies whole
        int changed = 0;
        try {
            const Db::StoredQueryScope limited(db());
            db().forEach(u"SELECT 1"_s, {}, [&](const platform::RowView&) {
                QTest::qSleep(100);   // past the stored query's time
                changed = other.exec(u"UPDATE 块 SET 值 = ? WHERE ID = 1"_s, {value});
            });
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(changed, 1);
        QCOMPARE(other.scalar(u"SELECT length(值) FROM 块"_s).toLongLong(), value.size());
    }

    // The collation answers by the lengths alone once the time has run out;
    // where that answer is the statement's last work (a filter on a long
    // stored key, an index seek), the statement fails with the time-out
    // rather than give back what the lengths decided: here "no such row",
    // where the key equals the value but for its trailing blanks.
    void storedQueryAnsweredLateFails_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("filter") << u"SELECT COUNT(*) FROM 长键 WHERE 键 COLLATE SQLSERVER = ?"_s;
        QTest::newRow("index seek") << u"SELECT 编号 FROM 长键 WHERE 键 = ?"_s;
    }
    void storedQueryAnsweredLateFails()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's collation");
        QFETCH(QString, sql);
        const QString key = QString(6000000, u'管');
        db().exec(u"CREATE TABLE 长键 (编号 INTEGER, 键 TEXT COLLATE SQLSERVER)"_s);
        db().exec(u"CREATE INDEX 长键_键 ON 长键 (键)"_s);
        const auto dropped = qScopeGuard([&] { db().exec(u"DROP TABLE 长键"_s); });
        db().exec(u"INSERT INTO 长键 (编号, 键) VALUES (1, ?)"_s, {key});
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 长键 WHERE 键 COLLATE SQLSERVER = ?"_s, {key + u"  "_s}).toInt(), 1);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // Less than reading the key takes.
        db().setStoredQueryLimit(std::chrono::milliseconds(1));
        const Db::StoredQueryScope limited(db());
        try {
            const platform::Rows rows = db().query(sql, {key + u"  "_s});
            QFAIL(qPrintable(u"the statement came back with %1 rows, the first %2"_s.arg(rows.size()).arg(
                rows.isEmpty() ? QString() : rows.constFirst().value(0).toString())));
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
        }
        QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
    }

    // A stored query that would hand back rows for ever, or rows too large
    // to hold, is stopped by its budget with the time-out's kind of error,
    // long before it fills the memory, and the connection goes on working.
    void storedQueryKeepsToItsBudget_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("embeddedOnly");
        const QString endless = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "_s;
        const QString endlessOnServer = fixture_.onServer() ? u" OPTION (MAXRECURSION 0)"_s : QString();
        QTest::newRow("endless rows") << endless + u"SELECT x, x, 'abcdefghij' FROM c"_s + endlessOnServer << false;
        QTest::newRow("endless rows of a megabyte")
            << endless
                   + (fixture_.onServer() ? u"SELECT x, REPLICATE(CAST('a' AS VARCHAR(MAX)), 1000000) FROM c"_s
                                          : u"SELECT x, replicate('a', 1000000) FROM c"_s)
                   + endlessOnServer
            << false;
        // The server's function as the embedded file knows it: a stored query
        // may call no function of the embedded engine's own that makes a value.
        QTest::newRow("two values of 900 MB") << u"SELECT replicate('a', 900000000), replicate('a', 900000000)"_s << true;
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values.append(u"replicate('a', 30000000)"_s);
        QTest::newRow("ten values of 60 MB in one row") << u"SELECT "_s + values.join(u", "_s) << true;
    }
    void storedQueryKeepsToItsBudget()
    {
        QFETCH(QString, sql);
        QFETCH(bool, embeddedOnly);
        if (embeddedOnly && fixture_.onServer())
            QSKIP("the embedded file's functions");
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::seconds(20));   // ends the case even when the budget does not
        testing::resetResidentPeak();
        {
            const Db::StoredQueryScope limited(db());
            try {
                const platform::Rows rows = db().query(sql);
                QFAIL(qPrintable(u"the query came back with %1 rows"_s.arg(rows.size())));
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QVERIFY2(e.description().contains(u"查询结果"_s) && e.description().contains(u"已停止"_s),
                         qPrintable(e.description()));
            }
            QVERIFY2(testing::residentPeakMB() < 500, qPrintable(u"%1 MB"_s.arg(testing::residentPeakMB())));
            QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
        }
        // Outside the scope a value longer than a stored query's is made again.
        if (!fixture_.onServer())
            QCOMPARE(db().scalar(u"SELECT length(randomblob(100000000))"_s).toLongLong(), 100000000);
    }

    // A stored query may only read on the embedded file: a statement that
    // writes, changes the connection or calls a function no stored query
    // needs is refused before it runs, with its own error number, and changes
    // nothing. Statements prepared outside the scope are not held to it, nor
    // are those after it.
    void storedQueryMayOnlyRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << u"INSERT INTO 测试表 (名称) VALUES ('乙')"_s;
        QTest::newRow("update") << u"UPDATE 测试表 SET 名称 = '乙'"_s;
        QTest::newRow("delete") << u"DELETE FROM 测试表"_s;
        QTest::newRow("table made") << u"CREATE TABLE 另表 (编号 INTEGER)"_s;
        QTest::newRow("pragma") << u"PRAGMA temp_store = FILE"_s;
        QTest::newRow("attach") << u"ATTACH DATABASE ':memory:' AS 另库"_s;
        QTest::newRow("transaction") << u"BEGIN IMMEDIATE"_s;
        QTest::newRow("tokenizer") << u"SELECT fts3_tokenizer('simple')"_s;
        QTest::newRow("printf") << u"SELECT printf('%d', 名称) FROM 测试表"_s;
        QTest::newRow("in a subquery") << u"SELECT 名称 FROM 测试表 WHERE 编号 IN (SELECT hex('01'))"_s;
        QTest::newRow("engine's length") << u"SELECT length(名称) FROM 测试表"_s;
    }
    void storedQueryMayOnlyRead()
    {
        QFETCH(QString, sql);
        if (fixture_.onServer())
            QSKIP("the embedded engine's own guard");
        db().exec(u"INSERT INTO 测试表 (名称) VALUES ('甲')"_s);
        const QString before = directly(u"SELECT group_concat(名称) FROM 测试表"_s).join(u'|');
        {
            const Db::StoredQueryScope limited(db());
            try {
                db().query(sql);
                QFAIL("the statement ran");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::storedQueryRefused);
            }
            QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表 WHERE 名称 LIKE ?"_s, {u"甲"_s}).toInt(), 1);
        }
        QCOMPARE(directly(u"SELECT group_concat(名称) FROM 测试表"_s).join(u'|'), before);
        QCOMPARE(db().scalar(u"SELECT printf('%03d', length(名称)) FROM 测试表"_s).toString(), u"001"_s);
        // A statement already running when a scope begins runs on in it.
        QStringList read;
        db().forEach(u"SELECT printf('%d', x) FROM (SELECT 1 AS x UNION ALL SELECT 2)"_s, {},
                     [&](const platform::RowView& row) {
                         const Db::StoredQueryScope limited(db());
                         read.append(row.text(0) + db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toString());
                     });
        QCOMPARE(read, (QStringList{u"11"_s, u"21"_s}));
    }

    // A stored query's rows pass up to the budget's count and no further.
    void storedQueryRowsUpToTheBudget_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("passes");
        QTest::newRow("at the budget") << 1000 << true;
        QTest::newRow("one past it") << 1001 << false;
    }
    void storedQueryRowsUpToTheBudget()
    {
        QFETCH(int, rows);
        QFETCH(bool, passes);
        const auto usual = db().storedQueryBudget();
        const auto restore = qScopeGuard([&] { db().setStoredQueryBudget(usual); });
        db().setStoredQueryBudget({1000, 0});
        const QString counting = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) SELECT x FROM c"_s;
        const Db::StoredQueryScope limited(db());
        if (passes) {
            QCOMPARE(db().query(counting, {rows}).size(), rows);
            return;
        }
        try {
            db().query(counting, {rows});
            QFAIL("the rows past the budget came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().contains(u"1000 行"_s), qPrintable(e.description()));
        }
    }

    // The engine's limits of a stored query on the embedded file: a
    // statement's text and a LIKE pattern are held to the scope's, and are
    // the connection's own again after it.
    void storedQueryLimitsEndWithTheScope()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's limits");
        const QString longStatement = u"SELECT 1 WHERE '%1' <> ''"_s.arg(QString(70 * 1024, u'x'));
        const QString longPattern = u"SELECT 'a' LIKE ?"_s;
        const QString pattern(13000, u'%');
        {
            const Db::StoredQueryScope limited(db());
            try {
                db().query(longStatement);
                QFAIL("the long statement ran");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QCOMPARE(e.description(), u"查询语句超过 64 KB，已停止。请检查查询语句。"_s);
            }
            QVERIFY_THROWS_EXCEPTION(DbError, db().query(longPattern, {pattern}));
            QCOMPARE(db().scalar(longPattern, {QString(12000, u'%')}).toInt(), 1);
        }
        QCOMPARE(db().scalar(longStatement).toInt(), 1);
        QCOMPARE(db().scalar(longPattern, {pattern}).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDbStoredQuery)
#include "test_DbStoredQuery.moc"
