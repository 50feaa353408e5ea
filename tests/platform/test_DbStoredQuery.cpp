// Stored queries (a print format's, a raw-data statement) held to their
// time, their budget of rows and memory, the engine's limits and reading
// alone.

#include "platform/AppError.h"
#include "platform/Db.h"
#include "platform/DbFixture.h"
#include "support/ResidentPeak.h"

#include <QScopeGuard>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using platform::Db;
using platform::DbError;

class TestDbStoredQuery : public DbFixture {
    Q_OBJECT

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
    // ends with the time-out's kind of error, the client's functions and
    // collation looking at the time themselves (or, where the engine copies
    // the text for each call of several arguments, by its memory).
    void storedQueryStopsInsideOneRow_data()
    {
        QTest::addColumn<QString>("call");   // over x and y, texts of 6,000,000 characters
        for (const char* call : {"len(x)", "datalength(x)", "substring(x, 2, 3)", "charindex('丙', x)",
                                 "upper(x) = ''", "lower(x) = ''", "trim(x) = ''", "ltrim(x) = ''", "rtrim(x) = ''",
                                 "\"left\"(x, 1)", "\"right\"(x, 1)", "x COLLATE SQLSERVER = y",
                                 "x COLLATE SQLSERVER < y",
                                 // The engine's own operators, which it works through without a look.
                                 "x || ''", "x || '' || '' || '' || ''", "x = y", "x < y",
                                 "x IN (y, y, y, y, y, y, y, y, y, y)",
                                 "cast(x AS blob) = cast(y AS blob)"})
            QTest::newRow(call) << QString::fromUtf8(call);
    }
    void storedQueryStopsInsideOneRow()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's steps");
        QFETCH(QString, call);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // Well below what a row of these calls takes on any machine, and above
        // what making the two texts takes.
        db().setStoredQueryLimit(std::chrono::milliseconds(100));
        // Few enough that the engine makes the row in fewer steps than its
        // progress handler waits for, which would otherwise stop the
        // statement as the row is handed back, however late.
        const QStringList calls(100, call);
        const QString sql = u"WITH t (x, y) AS (SELECT replicate('管', 6000000) || '甲', replicate('管', 6000000) || '乙')"
                            " SELECT "_s
            + calls.join(u", "_s) + u" FROM t"_s;
        const Db::StoredQueryScope limited(db());
        try {
            db().query(sql);
            QFAIL("the row came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().contains(u"已停止"_s), qPrintable(e.description()));
        }
        QCOMPARE(db().scalar(u"SELECT len('abc') + charindex('b', 'abc')"_s).toInt(), 5);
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
