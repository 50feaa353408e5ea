/*
 * Checks how stored raw-data queries become objective results, from building the SQL to saving the
 * records. Most tests build inputs with definition() and item(), hand them to collect() with a
 * period, and compare the merged rows, or the error that stops the run. rawQuery() and
 * objectiveValue() are also called directly, without a service object, to check the SQL text and
 * the formula alone. Slots whose names end in _data supply the rows that the slot of the same name
 * fetches. The tests share one fixture, which init() resets before each run, so none may count on
 * tables or records another has made. Tests that change the stored-query limits put them back
 * through a scope guard.
 */
#include "evaluation/objective/CollectionService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/ResidentPeak.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::objective;

namespace {

// The column names are fixed here, so a statement passed in must give its columns the names BH, MC
// and V to be read as object number, object name and value. The default stands in for an object
// that this definition's rows lack.
RawDefinition definition(const QString& y, const QString& select, const QString& where = {},
                         const QString& group = {}, const QString& defaultValue = u"0"_s)
{
    RawDefinition d;
    d.Y编号 = y;
    d.Y名称 = u"原始"_s + y;
    d.Select语句 = select;
    d.Where语句 = where;
    d.Group语句 = group;
    d.对象编号字段 = u"BH"_s;
    d.对象名称字段 = u"MC"_s;
    d.数据字段 = u"V"_s;
    d.默认值 = defaultValue;
    // The pattern the period's dates are written in before they replace the tokens. Tests that
    // need another form, such as YYYYMM, overwrite it afterwards.
    d.参数数据格式 = u"YYYY-MM-DD"_s;
    return d;
}

ObjectiveItem item(const QString& formula, bool shared = false)
{
    ObjectiveItem i;
    i.K编号 = u"K-000009"_s;
    i.K名称 = u"测试项目"_s;
    i.对象类别 = u"部门"_s;
    i.运算公式 = formula;
    // Differs from definition()'s default of 0, so a result of -1.00 shows that the formula gave
    // no value, and not that a raw value was missing.
    i.默认值 = u"-1"_s;
    i.数据格式 = u"0.00"_s;
    // When set, the statement's value goes to all current departments, as sharedItem() checks, and
    // no object columns are needed.
    i.共用数据 = shared;
    return i;
}

} // namespace

// Collecting objective data: the stored queries with the period bound, the
// merge of their rows into objects, the formula per object and the records.
class TestCollectionService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // A source table the stored queries read: object, name, day and value.
    void seedSource()
    {
        db().exec(u"CREATE TABLE 测试来源 (BH TEXT, MC TEXT, RQ TEXT, V REAL, W REAL)"_s);
        // The rows are chosen for their edge cases. A has W = 0 for a division by zero, and C has
        // no V. The November row holds 100 in both columns, so a period that was not applied would
        // show up in A's values.
        const QVariantList rows[] = {
            {u"A"_s, u"甲"_s, u"2026-12-02"_s, 5.0, 0.0},
            {u"B"_s, u"乙"_s, u"2026-12-03"_s, 8.0, 4.0},
            {u"A"_s, u"甲"_s, u"2026-11-30"_s, 100.0, 100.0},
            {u"C"_s, u"丙"_s, u"2026-12-04"_s, QVariant(), 2.0},
        };
        for (const QVariantList& r : rows)
            db().exec(u"INSERT INTO 测试来源 (BH, MC, RQ, V, W) VALUES (?, ?, ?, ?, ?)"_s, r);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row. seedSource()
    // creates its table without checking for an old one, so it needs the fresh start.
    void init()
    {
        fixture_.reset();
        // saveAndShowAgain() expects this code as the collector in the saved records.
        fixture_.session().user.CurrentUserCode = u"0003"_s;
    }

    void tokenForms_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        const QString select = u"SELECT BH FROM T"_s;
        // The cases run once per engine with the same expected SQL, except for the token inside a
        // longer literal, where the joining operator differs.
        for (const bool server : {false, true}) {
            const QString cat = server ? u"'D' + ? + ' 00:00'"_s : u"'D' || ? || ' 00:00'"_s;
            const QString tag = server ? u" server"_s : u" embedded"_s;
            // A literal that holds nothing but the token is replaced whole, quotes included, by
            // one placeholder. The expected SQL ends in a blank, because the empty group text
            // comes after the where text.
            QTest::newRow(qPrintable(u"quoted"_s + tag))
                << server << u"WHERE RQ BETWEEN '@参数1' AND '@参数2'"_s << u"YYYY-MM-DD"_s
                << select + u" WHERE RQ BETWEEN ? AND ? "_s << QVariantList{u"2026-12-01"_s, u"2026-12-31"_s};
            // An unquoted token is bound as a number, not as text. Both ends of the period become
            // 202612, since YYYYMM drops the day.
            QTest::newRow(qPrintable(u"bare digits"_s + tag))
                << server << u"WHERE NY >= @参数1 AND NY <= @参数2"_s << u"YYYYMM"_s
                << select + u" WHERE NY >= ? AND NY <= ? "_s << QVariantList{202612LL, 202612LL};
            // A placeholder cannot stand inside quotes, so the literal is cut in two around it and
            // joined again with + on the server and || on the embedded engine. Just the first
            // token occurs, so one value is bound.
            QTest::newRow(qPrintable(u"inside a literal"_s + tag))
                << server << u"WHERE RQ >= 'D@参数1 00:00'"_s << u"YYYY-MM-DD"_s
                << select + u" WHERE RQ >= "_s + cat + u" "_s << QVariantList{u"2026-12-01"_s};
            // The doubled quote does not end the literal: 'it''s' must pass through unchanged, and
            // the token after it must still be recognised as a quoted one.
            QTest::newRow(qPrintable(u"other literals kept"_s + tag))
                << server << u"WHERE MC = 'it''s' AND RQ >= '@参数1'"_s << u"YYYY"_s
                << select + u" WHERE MC = 'it''s' AND RQ >= ? "_s << QVariantList{u"2026"_s};
            // With an empty pattern the date is bound as it was given, slashes and missing zero
            // included.
            QTest::newRow(qPrintable(u"no pattern keeps the text"_s + tag))
                << server << u"WHERE RQ >= '@参数1'"_s << QString()
                << select + u" WHERE RQ >= ? "_s << QVariantList{u"2026/12/1"_s};
        }
    }

    void tokenForms()
    {
        QFETCH(bool, server);
        QFETCH(QString, where);
        QFETCH(QString, format);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        RawDefinition d = definition(u"Y-000001"_s, u"SELECT BH FROM T"_s, where);
        d.参数数据格式 = format;
        const platform::Dialect dialect(server ? platform::Engine::SqlServer : platform::Engine::Sqlite);
        // The dates are given with slashes and an unpadded day, so the patterns have work to do:
        // 2026/12/1 must come out as 2026-12-01. No statement is run here; the dialect alone
        // decides the SQL.
        const RawQuery q = CollectionService::rawQuery(dialect, d, u"2026/12/1"_s, u"2026/12/31"_s);
        QCOMPARE(q.sql, sql);
        QCOMPARE(q.values, values);
    }

    void refusedStatements_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("where");
        QTest::newRow("delete") << u"DELETE FROM 报销单表"_s << QString();
        QTest::newRow("second statement") << u"SELECT BH FROM T"_s << u"WHERE 1=1; DROP TABLE 报销单表"_s;
        // Without quotes, a date with dashes would be arithmetic: 2026-12-1 is 2013. Digits alone
        // are accepted, as the "bare digits" row of tokenForms_data() shows.
        QTest::newRow("bare date") << u"SELECT BH FROM T"_s << u"WHERE RQ >= @参数1"_s;
        // Statements the server runs one after another without a separator.
        const QString after[] = {u"DISABLE TRIGGER ALL ON 报销单表"_s, u"ENABLE TRIGGER ALL ON 报销单表"_s,
                                 u"WHILE 1=1 SELECT 1"_s, u"UPDATETEXT 报销单表.摘要 @p 0 NULL 'x'"_s,
                                 u"WRITETEXT 报销单表.摘要 @p 'x'"_s, u"RECEIVE * FROM q"_s, u"SETUSER 'dbo'"_s,
                                 u"RAISERROR('x', 16, 1)"_s, u"OPEN c"_s, u"DELETE FROM 报销单表"_s,
                                 u"SELECT 1 DELETE FROM 报销单表"_s};
        // Two words go into the row's name, because one would not tell "SELECT 1 DELETE" from
        // other statements that begin with SELECT.
        for (const QString& statement : after)
            QTest::newRow(qPrintable(u"then "_s + statement.section(u' ', 0, 1))) << u"SELECT BH FROM T"_s
                                                                               << u"WHERE 1=1 "_s + statement;
    }

    void refusedStatements()
    {
        QFETCH(QString, select);
        QFETCH(QString, where);
        // Counted before collect() runs, so that the count afterwards can show whether a refused
        // statement touched the table.
        const QStringList before = fixture_.directly(u"SELECT COUNT(*) FROM 报销单表"_s);
        CollectionService s(fixture_.session());
        const RawDefinition d = definition(u"Y-000001"_s, select, where);
        try {
            s.collect(item(u"1"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
            QFAIL("the statement ran");
        } catch (const platform::RuleError& e) {
            // The message must name the definition, so that a user with several definitions can
            // find the one to correct.
            QVERIFY2(e.description().contains(u"Y-000001"_s), qPrintable(e.description()));
        }
        // An empty table would make the comparison below meaningless, since a DELETE would leave
        // the same count of 0.
        QVERIFY(before.value(0).toInt() > 0);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表"_s), before);
    }

    // A statement glued to a number, or a table hint that locks, is refused
    // before it is handed to either engine.
    void gluedStatementsRefused_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("where");
        const QString select = u"SELECT BH, MC, V FROM 测试来源"_s;
        // SQL Server ends a number at the first character that cannot belong to it, so 1DELETE
        // reads as 1 followed by DELETE. The list goes through the ways to write a number: whole,
        // decimal, leading point, exponent, currency sign and a bare 0x prefix.
        const QString glued[] = {u"1DELETE FROM 报销单表"_s, u"1DROP TABLE 报销单表"_s,
                                 u"1EXEC('DELETE FROM 报销单表')"_s, u"1.5DELETE FROM 报销单表"_s,
                                 u".5DELETE FROM 报销单表"_s, u"1e+1DELETE FROM 报销单表"_s,
                                 u"$1DELETE FROM 报销单表"_s, u"¥1DELETE FROM 报销单表"_s,
                                 u"0xINSERT 报销单表 (摘要) VALUES('x')"_s};
        for (const bool server : {false, true}) {
            const QString tag = server ? u", server"_s : u", embedded"_s;
            for (const QString& g : glued)
                QTest::newRow(qPrintable(g.section(u' ', 0, 0) + tag)) << server << select << u"WHERE 1="_s + g;
            // Here the number in front of the keyword comes from the token itself, so a check of
            // the digits written in the text would not be enough.
            QTest::newRow(qPrintable(u"glued to the period"_s + tag))
                << server << select << u"WHERE NY >= @参数1DELETE FROM 报销单表"_s;
            QTest::newRow(qPrintable(u"lock hints"_s + tag))
                << server << select + u" WITH (TABLOCKX, HOLDLOCK)"_s << u"WHERE 1=1"_s;
            QTest::newRow(qPrintable(u"exclusive locks"_s + tag)) << server << select + u" WITH (XLOCK)"_s << QString();
        }
    }
    void gluedStatementsRefused()
    {
        QFETCH(bool, server);
        QFETCH(QString, select);
        QFETCH(QString, where);
        RawDefinition d = definition(u"Y-000001"_s, select, where);
        // With YYYYMM an unquoted token is allowed, so the refusal in the "glued to the period"
        // row can come just from the keyword behind it.
        d.参数数据格式 = u"YYYYMM"_s;
        const platform::Dialect dialect(server ? platform::Engine::SqlServer : platform::Engine::Sqlite);
        try {
            const RawQuery q = CollectionService::rawQuery(dialect, d, u"2026/12/1"_s, u"2026/12/31"_s);
            // Shows the SQL that got through, which tells how the statement was read.
            QFAIL(qPrintable(u"passed as: "_s + q.sql));
        } catch (const platform::RuleError& e) {
            QVERIFY2(e.description().contains(u"Y-000001"_s), qPrintable(e.description()));
        }
    }

    // A raw-data statement that would run for ever ends with the time-out's
    // message; nothing is collected.
    void endlessStatementEnds()
    {
        const auto usual = db().storedQueryLimit();
        // QFAIL and a failed QCOMPARE return from the function at once. The guard puts the limit
        // back on those ways out as well.
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::milliseconds(200));
        CollectionService s(fixture_.session());
        // The recursion has no end condition, and MAX needs all its rows before it can give one.
        // No row ever reaches the caller, so the time limit has to end the statement.
        const RawDefinition d = definition(
            u"Y-000001"_s, u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT 'A' AS BH, 'a' AS MC, MAX(x) AS V FROM c"_s);
        try {
            s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
            QFAIL("the endless statement came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
        }
    }

    // A raw-data statement that would hand back rows for ever is stopped by
    // the stored queries' budget, long before it fills the memory.
    void endlessRowsEnd()
    {
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::seconds(20));   // ends the case even when the budget does not
        CollectionService s(fixture_.session());
        // Each row has a new number as its object, so no rows merge and the result keeps growing
        // as long as it is read.
        const RawDefinition d = definition(
            u"Y-000001"_s, u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS BH, 'abcdefghij' AS MC, x AS V FROM c"_s);
        // The peak is a high-water mark. Without the reset, memory used by an earlier test would
        // count against this one.
        testing::resetResidentPeak();
        try {
            s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
            QFAIL("the endless statement came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            // The time-out and the budget share one error number, so the words about the query
            // result are what show that the budget stopped it.
            QVERIFY2(e.description().contains(u"查询结果"_s), qPrintable(e.description()));
        }
        QVERIFY2(testing::residentPeakMB() < 500, qPrintable(u"%1 MB"_s.arg(testing::residentPeakMB())));
    }

    // What a raw-data statement may ask of the embedded engine: a function
    // no stored query needs is refused before the statement runs, in words
    // that name it; a value or a pile of rows that would outgrow the
    // budget is stopped with the budget's message, long before the time
    // limit (the rows an endless UNION has seen are kept in the budget's
    // memory, not in growing temporary files). Afterwards the connection is
    // as it was.
    void engineHeldToStoredQueries_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("refused");   // the function refused; none when the budget stops it
        // Wraps an expression in a statement that returns one object, so that the expression under
        // test is the only thing that can be refused or grow.
        const auto value = [](const QString& v) { return u"SELECT 'A' AS BH, 'a' AS MC, "_s + v + u" AS V"_s; };
        QTest::newRow("tokenizer's pointer") << value(u"fts3_tokenizer('simple')"_s) << u"fts3_tokenizer"_s;
        QTest::newRow("tokenizer set") << value(u"fts3_tokenizer('simple', fts3_tokenizer('porter'))"_s)
                                       << u"fts3_tokenizer"_s;
        // Each text alone is within a 32-bit length, but the three together make six billion
        // characters. The refusal names printf, so none of them may be built.
        QTest::newRow("three texts of two billion characters")
            << value(u"printf('%.*c', 2000000000, 'x') || printf('%.*c', 2000000000, 'x')"
                     " || printf('%.*c', 2000000000, 'x')"_s)
            << u"printf"_s;
        // Written in capitals here but expected in small letters: the refusal gives the function's
        // name in lower case.
        QTest::newRow("format") << value(u"FORMAT('%.*c', 2000000000, 'x')"_s) << u"format"_s;
        // abs is allowed, so the message must name the second function and not simply the first
        // one called.
        QTest::newRow("extension") << value(u"abs(1) + load_extension('libc.so.6')"_s) << u"load_extension"_s;
        // UNION without ALL has to remember the rows it has seen to drop duplicates. COUNT(*)
        // hands none of them out, so what grows is the engine's own memory and not the collected
        // result.
        QTest::newRow("endless UNION")
            << u"WITH r (x) AS (SELECT 1 UNION SELECT x + 1 FROM r) SELECT 'A' AS BH, 'a' AS MC, COUNT(*) AS V FROM r"_s
            << QString();
        // replicate and space belong to the functions stored queries may use, so they are not
        // refused by name. The size of the value they would build is what stops them.
        QTest::newRow("server's text of two billion characters") << value(u"replicate('x', 2000000000)"_s)
                                                                 << QString();
        QTest::newRow("server's blanks") << value(u"space(2000000000)"_s) << QString();
    }
    void engineHeldToStoredQueries()
    {
        QFETCH(QString, select);
        QFETCH(QString, refused);
        const auto usual = db().storedQueryLimit();
        const auto usualBudget = db().storedQueryBudget();
        const auto restore = qScopeGuard([&] {
            db().setStoredQueryLimit(usual);
            db().setStoredQueryBudget(usualBudget);
        });
        db().setStoredQueryLimit(std::chrono::seconds(20));   // ends the case even when the budget does not
        // 16 << 20 is 16,777,216 bytes, the 16 MB that the expected message names. Changing one
        // means changing the other.
        db().setStoredQueryBudget({100000, qint64(16) << 20});
        // Read before the statement runs and compared at the end, to show that the setting for
        // temporary tables is what it was.
        const QVariant tempStore = db().scalar(u"PRAGMA temp_store"_s);
        CollectionService s(fixture_.session());
        const RawDefinition d = definition(u"Y-000001"_s, select);
        testing::resetResidentPeak();
        try {
            s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
            QFAIL("the statement came back");
        } catch (const platform::RuleError& e) {
            // A refusal is right only for rows that name a function. The handler below asks the
            // opposite, so a row stopped for the wrong reason fails in either one.
            QVERIFY2(!refused.isEmpty(), qPrintable(e.description()));
            QCOMPARE(e.description(), u"原始数据 Y-000001 的语句调用了不允许的函数：%1，不能执行。"_s.arg(refused));
        } catch (const platform::DbError& e) {
            QVERIFY2(refused.isEmpty(), qPrintable(e.description()));
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QCOMPARE(e.description(), u"查询结果占用的内存超过 16 MB，已停止。请检查查询语句或缩小查询范围。"_s);
        }
        QVERIFY2(testing::residentPeakMB() < 500, qPrintable(u"%1 MB"_s.arg(testing::residentPeakMB())));
        // The engine's functions and temporary tables are the connection's
        // own again.
        QCOMPARE(db().scalar(u"SELECT printf('%03d', 7)"_s).toString(), u"007"_s);
        QCOMPARE(db().scalar(u"PRAGMA temp_store"_s), tempStore);
    }

    // A function whose work grows with the product of its texts' lengths
    // does it within one step of the engine, where its progress handler never
    // looks; each looks at the time itself, and the statement ends with the
    // time-out's message shortly after the limit (the engine takes tens of
    // seconds for each of these). A statement whose preparation would take
    // long is stopped before, by the length of its text or the engine's
    // memory while it is prepared.
    void longWorkInOneRowEnds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The test sets the limit to 500 ms, while the message speaks of whole seconds and so says
        // 1.
        const QString timeOut = u"查询超过 1 秒仍未完成，已停止。请检查查询语句或缩小查询范围。"_s;
        const QString text = u"replicate('a', 4000000)"_s;
        // At nearly every start in the text, 8,000 letters match before the final b fails. That
        // makes about 4,000,000 x 8,000, or 32 billion, comparisons for one row.
        QTest::newRow("like") << text + u" LIKE '%' || replicate('a', 8000) || 'b'"_s << timeOut;
        // LIKE ignores the case of ASCII letters, so the capital A's match the text. The escaped
        // percent sign stands for itself and never occurs in it, so the search runs to the end.
        QTest::newRow("like with an escape")
            << text + u" LIKE '%' || replicate('A', 8000) || '!%' ESCAPE '!'"_s << timeOut;
        QTest::newRow("not like") << text + u" NOT LIKE '%' || replicate('a', 8000) || '_b'"_s << timeOut;
        // The needle is 100,001 letters long and fails only at its last one. len() keeps the outer
        // value small, so the work and not the result's size is tested.
        QTest::newRow("replace")
            << u"len(replace("_s + text + u", replicate('a', 100000) || 'b', 'x'))"_s << timeOut;
        // The text's letter comes last in the set, after 20,000 others. Each of the 4,000,000
        // letters trimmed therefore takes up to 20,001 looks.
        const QString set = u"replicate('b', 20000) || 'a'"_s;
        QTest::newRow("trim") << u"len(trim("_s + text + u", "_s + set + u"))"_s << timeOut;
        QTest::newRow("ltrim") << u"len(ltrim("_s + text + u", "_s + set + u"))"_s << timeOut;
        QTest::newRow("rtrim") << u"len(rtrim("_s + text + u", "_s + set + u"))"_s << timeOut;
        // A needle that differs at its middle, past the same letters on either side.
        QTest::newRow("charindex")
            << u"charindex(replicate('a', 10000) || 'b' || replicate('A', 10000), "_s + text + u")"_s << timeOut;
        QStringList cases;
        // An arm takes 12 characters plus its number twice, so 20,000 arms come to about 418,000
        // characters, far above the 64 KB the message names.
        for (int i = 0; i < 20000; ++i)
            cases.append(u"WHEN %1 THEN %1"_s.arg(i));
        QTest::newRow("a statement of 400 KB")
            << u"CASE abs(1) "_s + cases.join(u' ') + u" END"_s << u"查询语句超过 64 KB，已停止。请检查查询语句。"_s;
    }
    void longWorkInOneRowEnds()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::milliseconds(500));
        CollectionService s(fixture_.session());
        const RawDefinition d = definition(u"Y-000001"_s, u"SELECT 'A' AS BH, 'a' AS MC, "_s + value + u" AS V"_s);
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
            QFAIL("the statement came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QCOMPARE(e.description(), message);
        }
        // The limit and a margin for the look at the clock that finds it
        // passed; not a measure of speed.
        QVERIFY2(elapsed.elapsed() < 500 + 1500, qPrintable(u"%1 ms"_s.arg(elapsed.elapsed())));
        // LIKE on the same connection still ignores case and takes _ as one letter after the
        // statement was stopped.
        QCOMPARE(db().scalar(u"SELECT 'abc' LIKE 'A_C'"_s).toInt(), 1);
    }

    // Common table expressions that each read the one before twice double
    // what the engine builds as it prepares the statement, which no clock
    // sees: it is stopped by the memory its preparation may take, long
    // before the budget's (which the engine would fill first, for seconds).
    void doublingPreparationEnds()
    {
        const auto usual = db().storedQueryLimit();
        const auto usualBudget = db().storedQueryBudget();
        const auto restore = qScopeGuard([&] {
            db().setStoredQueryLimit(usual);
            db().setStoredQueryBudget(usualBudget);
        });
        db().setStoredQueryLimit(std::chrono::milliseconds(500));
        // 1 << 30 bytes is 1 GB, far above the 16 MB in the expected message, so the query budget
        // cannot be what ends the statement.
        db().setStoredQueryBudget({100000, qint64(1) << 30});
        QString select = u"WITH t0 (x) AS (SELECT 1)"_s;
        // Each table reads the one before it twice, as in t1 AS (SELECT a.x FROM t0 a, t0 b).
        // Fully expanded, t30 would read t0 2^30 times, over a billion, from a text of modest
        // length.
        for (int i = 1; i <= 30; ++i)
            select += u", t%1 (x) AS (SELECT a.x FROM t%2 a, t%2 b)"_s.arg(i).arg(i - 1);
        select += u" SELECT 'A' AS BH, 'a' AS MC, COUNT(*) AS V FROM t30"_s;
        CollectionService s(fixture_.session());
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            s.collect(item(u"[Y-000001]"_s), {definition(u"Y-000001"_s, select)}, u"2026-12-01"_s,
                      u"2026-12-31"_s);
            QFAIL("the statement came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QCOMPARE(e.description(), u"查询语句过于复杂，准备执行时占用的内存超过 16 MB，已停止。请检查查询语句。"_s);
        }
        QVERIFY2(elapsed.elapsed() < 500 + 1500, qPrintable(u"%1 ms"_s.arg(elapsed.elapsed())));
        QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
    }

    // The engine's window and angle functions that the server has by the
    // same name and meaning run in a stored query.
    void serverWindowAndAngleFunctionsRun_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("values");   // of the objects A, B and C, whose n are 1, 2 and 4
        // Three rows do not divide evenly into two groups. The first group takes the extra row, so
        // A and B get 1 and C gets 2.
        QTest::newRow("ntile") << u"NTILE(2) OVER (ORDER BY n)"_s << QStringList{u"1.00"_s, u"1.00"_s, u"2.00"_s};
        // The third argument is the value where no earlier row exists, so A gets 0 and not an
        // empty value.
        QTest::newRow("lag") << u"LAG(n, 1, 0) OVER (ORDER BY n)"_s << QStringList{u"0.00"_s, u"1.00"_s, u"2.00"_s};
        QTest::newRow("lead") << u"LEAD(n, 1, 0) OVER (ORDER BY n)"_s
                              << QStringList{u"2.00"_s, u"4.00"_s, u"0.00"_s};
        QTest::newRow("first_value") << u"FIRST_VALUE(n) OVER (ORDER BY n DESC)"_s
                                     << QStringList{u"4.00"_s, u"4.00"_s, u"4.00"_s};
        // The frame is written out because the default one ends at the current row, which would
        // give each object its own n. Over the whole frame, the last value in descending order is
        // 1.
        QTest::newRow("last_value")
            << u"LAST_VALUE(n) OVER (ORDER BY n DESC ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)"_s
            << QStringList{u"1.00"_s, u"1.00"_s, u"1.00"_s};
        // The rank less one, divided by the rows less one: 0/2, 1/2 and 2/2.
        QTest::newRow("percent_rank") << u"PERCENT_RANK() OVER (ORDER BY n)"_s
                                      << QStringList{u"0.00"_s, u"0.50"_s, u"1.00"_s};
        // The share of rows up to and including this one: 1/3, 2/3 and 3/3.
        QTest::newRow("cume_dist") << u"CUME_DIST() OVER (ORDER BY n)"_s
                                   << QStringList{u"0.33"_s, u"0.67"_s, u"1.00"_s};
        QTest::newRow("sin") << u"SIN(n)"_s << QStringList{u"0.84"_s, u"0.91"_s, u"-0.76"_s};
        QTest::newRow("cos") << u"COS(n)"_s << QStringList{u"0.54"_s, u"-0.42"_s, u"-0.65"_s};
        QTest::newRow("tan") << u"TAN(n)"_s << QStringList{u"1.56"_s, u"-2.19"_s, u"1.16"_s};
        // Dividing by 4.0 gives 0.25, 0.5 and 1, within the range asin accepts. With a whole 4 the
        // first two would become 0 by integer division.
        QTest::newRow("asin") << u"ASIN(n / 4.0)"_s << QStringList{u"0.25"_s, u"0.52"_s, u"1.57"_s};
        QTest::newRow("acos") << u"ACOS(n / 4.0)"_s << QStringList{u"1.32"_s, u"1.05"_s, u"0.00"_s};
        QTest::newRow("atan") << u"ATAN(n)"_s << QStringList{u"0.79"_s, u"1.11"_s, u"1.33"_s};
        QTest::newRow("degrees") << u"DEGREES(n)"_s << QStringList{u"57.30"_s, u"114.59"_s, u"229.18"_s};
        // 90, 180 and 360 degrees are a half, one and two times pi.
        QTest::newRow("radians") << u"RADIANS(n * 90)"_s << QStringList{u"1.57"_s, u"3.14"_s, u"6.28"_s};
    }
    void serverWindowAndAngleFunctionsRun()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, values);
        CollectionService s(fixture_.session());
        const RawDefinition d = definition(
            u"Y-000001"_s, u"SELECT BH, MC, "_s + value
                               + u" AS V FROM (SELECT 'A' AS BH, 'a' AS MC, 1 AS n UNION ALL SELECT 'B', 'b', 2"
                                 " UNION ALL SELECT 'C', 'c', 4) o"_s);
        const Collection c = s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
        QStringList found;
        // The object number goes in front of its value, so sorting cannot separate the two. A
        // window ordered by n DESC may deliver C first.
        for (const ObjectRow& o : c.rows)
            found.append(o.对象编号 + u' ' + o.客观数据);
        found.sort();   // the objects come in the order of the statement's rows
        QCOMPARE(found, (QStringList{u"A "_s + values[0], u"B "_s + values[1], u"C "_s + values[2]}));
    }

    // The server's functions a stored query is written with still run, and
    // so does the LIKE operator.
    void serverFunctionsRun()
    {
        seedSource();
        CollectionService s(fixture_.session());
        // For A, the sum is 5, len('abab') is 4, the first dash in 2026-12-02 is at position 5,
        // the year less 2026 is 0 and the count is 1. The where text leaves out the November row,
        // which would add 100.
        const RawDefinition d = definition(
            u"Y-000001"_s,
            u"SELECT upper(BH) AS BH, ltrim(rtrim(MC)) AS MC, round(coalesce(SUM(V), 0), 0) + len(replicate('ab', 2))"
            " + charindex('-', MAX(RQ)) + year(MAX(RQ)) - 2026 + COUNT(*) AS V FROM 测试来源"_s,
            u"WHERE RQ LIKE '2026-12%' AND RQ BETWEEN '@参数1' AND '@参数2'"_s, u"GROUP BY BH, MC"_s);
        const Collection c = s.collect(item(u"[Y-000001]"_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s);
        QCOMPARE(c.rows.size(), 3);
        // The statement has no ORDER BY, so the positions checked here rely on the engine
        // returning its groups in the order of BH.
        QCOMPARE(c.rows[0].对象编号, u"A"_s);
        QCOMPARE(c.rows[0].客观数据, u"15.00"_s);   // 5 + 4 + 5 + 0 + 1
        QCOMPARE(c.rows[2].客观数据, u"10.00"_s);   // no value: 0 + 4 + 5 + 0 + 1
    }

    // Objects found again in a later definition's rows, and an object a row
    // repeats, keep their first row; new ones follow in the order found.
    void manyObjectsMerged()
    {
        db().exec(u"CREATE TABLE 测试对象 (BH TEXT, V INTEGER)"_s);
        db().exec(u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000)"
                  " INSERT INTO 测试对象 (BH, V) SELECT 'O' || x, x FROM c"_s);
        CollectionService s(fixture_.session());
        // Takes the 1,500 odd numbers. Its default "-" differs from the second definition's 0, so
        // the checks can tell whose default filled a gap.
        RawDefinition first = definition(u"Y-000001"_s, u"SELECT BH, BH AS MC, V FROM 测试对象"_s,
                                         u"WHERE V % 2 = 1"_s, {}, u"-"_s);
        // The 1,000 multiples of three are half odd, and so already known, and half even, and so
        // new. The added row names O3 once more, with another name and value.
        RawDefinition second = definition(u"Y-000002"_s, u"SELECT BH, 'x' AS MC, V * 10 AS V FROM 测试对象"_s,
                                          u"WHERE V % 3 = 0 UNION ALL SELECT 'O3', 'y', 7"_s, {}, u"0"_s);
        // The empty formula leaves the results out of it, so only the merge is tested.
        const Collection c = s.collect(item(QString()), {first, second}, u"2026-12-01"_s, u"2026-12-31"_s);
        // 1,500 odd objects, then the 500 even multiples of three.
        QCOMPARE(c.rows.size(), 2000);
        QCOMPARE(c.rows[0].对象编号, u"O1"_s);
        // O1 is not a multiple of three, so its second value is that definition's default.
        QCOMPARE(c.rows[0].raw, (QStringList{u"1"_s, u"0"_s}));
        QCOMPARE(c.rows[1].对象编号, u"O3"_s);
        QCOMPARE(c.rows[1].对象名称, u"O3"_s);
        // The second definition gives O3 first 30 and then 7, and the later value stands. Its
        // place and name still come from the first definition, not from the x or y of the later
        // rows.
        QCOMPARE(c.rows[1].raw, (QStringList{u"3"_s, u"7"_s}));
        QCOMPARE(c.rows[1500].对象编号, u"O6"_s);
        QCOMPARE(c.rows[1500].对象名称, u"x"_s);
        // O6 is the first even multiple of three. It was not in the first result, hence the "-",
        // and its second value is 6 x 10.
        QCOMPARE(c.rows[1500].raw, (QStringList{u"-"_s, u"60"_s}));
        QCOMPARE(c.rows[1999].对象编号, u"O3000"_s);
    }

    void periodMustBeDates()
    {
        // No definitions are passed and the formula is a plain 1, so the refusal can come only
        // from the start of the period, which is a word and not a date.
        CollectionService s(fixture_.session());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 s.collect(item(u"1"_s), {}, u"十二月"_s, u"2026-12-31"_s));
    }

    void ordinaryItem()
    {
        seedSource();
        CollectionService s(fixture_.session());
        const QString where = u"WHERE RQ BETWEEN '@参数1' AND '@参数2'"_s;
        // C is kept out of this result, so it can enter only through the second one and must take
        // 7 here.
        RawDefinition first = definition(u"Y-000001"_s, u"SELECT BH, MC, V FROM 测试来源"_s,
                                         where + u" AND BH <> 'C'"_s, {}, u"7"_s);
        RawDefinition second = definition(u"Y-000002"_s, u"SELECT BH, MC, W AS V FROM 测试来源"_s, where,
                                          {}, u"1"_s);
        const Collection c = s.collect(item(u"[Y-000001]/[Y-000002]"_s), {first, second},
                                       u"2026-12-01"_s, u"2026-12-31"_s);
        QCOMPARE(c.rows.size(), 3);
        // A: divided by zero gives the item's default; B: 8/4; C only in the
        // second result, after the others, with the first default.
        QCOMPARE(c.rows[0].对象编号, u"A"_s);
        // The 0 is A's stored W, not a default, which would be 1. The 5 also shows that the
        // November value of 100 was left out.
        QCOMPARE(c.rows[0].raw, (QStringList{u"5"_s, u"0"_s}));
        QCOMPARE(c.rows[0].客观数据, u"-1.00"_s);
        QCOMPARE(c.rows[1].对象名称, u"乙"_s);
        QCOMPARE(c.rows[1].客观数据, u"2.00"_s);
        QCOMPARE(c.rows[2].对象编号, u"C"_s);
        QCOMPARE(c.rows[2].raw, (QStringList{u"7"_s, u"2"_s}));
        // The default takes part in the formula like a value that was read: 7 / 2.
        QCOMPARE(c.rows[2].客观数据, u"3.50"_s);
    }

    void missingField()
    {
        seedSource();
        CollectionService s(fixture_.session());
        // The definition names V as its value column, but the statement does not return it. This
        // must be refused, and not filled with the default as a missing object is.
        RawDefinition d = definition(u"Y-000003"_s, u"SELECT BH, MC FROM 测试来源"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.collect(item(u""_s), {d}, u"2026-12-01"_s, u"2026-12-31"_s));
    }

    void objectiveValues_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"[Y-000001]/1000"_s << QStringList{u"12500"_s} << u"12.50"_s;
        // The formula becomes 10 less -5. The two minus signs meeting must not upset the
        // calculation.
        QTest::newRow("negative raw") << u"10-[Y-000001]"_s << QStringList{u"-5"_s} << u"15.00"_s;
        // The power binds more tightly than the sign, so this is -(3^2) and not (-3)^2, which
        // would be 9.
        QTest::newRow("negative raw powered") << u"[Y-000001]^2"_s << QStringList{u"-3"_s} << u"-9.00"_s;
        // With nothing put in, the multiplication lacks its left side, and the item's default is
        // given in its format. An empty value does not count as 0.
        QTest::newRow("empty raw leaves an operand out") << u"[Y-000001]*2"_s << QStringList{QString()} << u"-1.00"_s;
        QTest::newRow("empty raw in a sum") << u"1+[Y-000001]"_s << QStringList{QString()} << u"-1.00"_s;
        // No definition with this number is passed, so the token cannot be filled and the item's
        // default results.
        QTest::newRow("deleted definition") << u"[Y-000099]+1"_s << QStringList{u"1"_s} << u"-1.00"_s;
        // An empty formula gives an empty result, not the default.
        QTest::newRow("empty formula") << QString() << QStringList{u"1"_s} << QString();
        QTest::newRow("every occurrence") << u"[Y-000001]*[Y-000001]"_s << QStringList{u"3"_s} << u"9.00"_s;
    }

    void objectiveValues()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, raw);
        QFETCH(QString, expected);
        // The raw values are matched to the definitions by position, so one definition goes with
        // one value in each row. Its statement is empty because nothing is queried here.
        const QList<RawDefinition> defs{definition(u"Y-000001"_s, {})};
        QCOMPARE(CollectionService::objectiveValue(item(formula), defs, raw), expected);
    }

    void sharedItem()
    {
        seedSource();
        CollectionService s(fixture_.session());
        // Returns 5, 8 and 100 without any object columns. The value expected below is 100, so the
        // last row is the one that counts. The period is not used, which lets the November row in.
        RawDefinition d = definition(u"Y-000001"_s, u"SELECT V FROM 测试来源"_s,
                                     u"WHERE V IS NOT NULL ORDER BY V"_s);
        // A definition without a statement leaves its raw value empty; its default of 0 is not put
        // in.
        RawDefinition empty = definition(u"Y-000002"_s, {});
        const Collection c = s.collect(item(u"[Y-000001]*2"_s, true), {d, empty}, u"2026-12-01"_s, u"2026-12-31"_s);
        // Departments without an end date are the current ones. The list is read from the fixture,
        // so the test does not depend on how many there are.
        const QStringList departments =
            fixture_.directly(u"SELECT 职能部门编号 FROM 职能部门new WHERE 终止日期 IS NULL"_s);
        QCOMPARE(c.rows.size(), departments.size());
        for (const ObjectRow& o : c.rows) {
            QVERIFY(departments.contains(o.对象编号));
            QCOMPARE(o.raw, (QStringList{u"100"_s, QString()}));
            QCOMPARE(o.客观数据, u"200.00"_s);
        }
    }

    void saveAndShowAgain()
    {
        CollectionService s(fixture_.session());
        Collection c;
        c.K编号 = u"K-000009"_s;
        c.对象类别 = u"部门"_s;
        c.开始 = u"2026-12-01"_s;
        c.结束 = u"2026-12-31"_s;
        // The empty value in the middle and the empty result of B check that gaps survive being
        // saved.
        c.rows = {{u"A"_s, u"甲"_s, {u"5"_s, QString(), u"2.5"_s}, u"1.00"_s}, {u"B"_s, u"乙"_s, {u"1"_s, u"2"_s, u"3"_s}, {}}};
        const CollectionRecord first = s.save(c);
        // Saving the same collection again must add a second record with the next number, not
        // replace the first.
        const CollectionRecord second = s.save(c);
        QCOMPARE(first.客观数据记录编号, u"KG-00000001"_s);
        QCOMPARE(second.客观数据记录编号, u"KG-00000002"_s);
        QVERIFY(second.id > first.id);
        // Each value is followed by a bar, the last one too, so an empty value keeps its place: 5,
        // nothing and 2.5 become 5||2.5|.
        QCOMPARE(fixture_.directly(u"SELECT 原始数据 FROM KG客观数据明细 NOT INDEXED WHERE 对象编号 = 'A' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"5||2.5|"_s, u"5||2.5|"_s}));
        QCOMPARE(fixture_.directly(u"SELECT 采集人 || ' ' || 流水号 || ' ' || K编号 FROM KG客观数据记录 NOT INDEXED ORDER BY ID"_s),
                 (QStringList{u"0003 1 K-000009"_s, u"0003 2 K-000009"_s}));
        // Compares the first ten characters only, so a time stored behind the date makes no
        // difference.
        QCOMPARE(fixture_.directly(u"SELECT substr(考评开始日期, 1, 10) FROM KG客观数据记录 NOT INDEXED"_s).value(0), u"2026-12-01"_s);
        const QList<ObjectRow> shown = s.details(first.客观数据记录编号);
        QCOMPARE(shown.size(), 2);
        // The text is split back into exactly three values. The bar at the end must not produce a
        // fourth, empty one.
        QCOMPARE(shown[0].raw, (QStringList{u"5"_s, QString(), u"2.5"_s}));
        QCOMPARE(shown[0].客观数据, u"1.00"_s);
        QCOMPARE(s.records(u"K-000009"_s).size(), 2);
    }

    void numbering()
    {
        // The highest record number, 13, has no serial number, and the highest serial number is
        // 12. Counting on from the serial would give 13 again, so the expected 14 must follow from
        // the record number. The gaps below 12 are not filled.
        db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 流水号) VALUES ('KG-00000007', 'K-1', 7),"
                  " ('KG-00000012', 'K-1', 12), ('KG-00000013', 'K-1', NULL)"_s);
        CollectionService s(fixture_.session());
        Collection c;
        c.K编号 = u"K-000009"_s;
        // The collection has no rows. It must still be saved as a record, with no details.
        c.开始 = c.结束 = u"2026-12-01"_s;
        QCOMPARE(s.save(c).客观数据记录编号, u"KG-00000014"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM KG客观数据明细 NOT INDEXED"_s).value(0), u"0"_s);
    }

    void failedSaveLeavesNothing()
    {
        // The trigger lets A through and stops at B, so the save fails when part of it may already
        // be written.
        db().exec(u"CREATE TRIGGER 拒绝 BEFORE INSERT ON KG客观数据明细 WHEN NEW.对象编号 = 'B'"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        CollectionService s(fixture_.session());
        Collection c;
        c.K编号 = u"K-000009"_s;
        c.开始 = c.结束 = u"2026-12-01"_s;
        c.rows = {{u"A"_s, u"甲"_s, {u"1"_s}, {}}, {u"B"_s, u"乙"_s, {u"2"_s}, {}}};
        QVERIFY_THROWS_EXCEPTION(platform::DbError, s.save(c));
        // Neither the record nor A's detail may remain, which holds only if the whole save is
        // undone as one.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM KG客观数据记录 NOT INDEXED"_s).value(0), u"0"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM KG客观数据明细 NOT INDEXED"_s).value(0), u"0"_s);
    }

    void demoItem()
    {
        CollectionService s(fixture_.session());
        const QList<ObjectiveItem> items = s.items(u"0102"_s, u"财务部"_s);
        QCOMPARE(items.size(), 2);
        // The order of the two items is not relied on; the one with this number is picked from
        // either place.
        const ObjectiveItem k1 = items[0].K编号 == u"K-000001"_s ? items[0] : items[1];
        const Collection c = s.collect(k1, s.definitions(k1.K编号), u"2026-12-01"_s, u"2026-12-31"_s);
        const auto engineering = std::find_if(c.rows.cbegin(), c.rows.cend(),
                                              [](const ObjectRow& o) { return o.对象编号 == u"0104"_s; });
        QVERIFY(engineering != c.rows.cend());
        QCOMPARE(engineering->对象名称, u"工程部"_s);
        QVERIFY2(engineering->客观数据 != u"0.00"_s, qPrintable(engineering->客观数据));
        // Only the department number differs from the call above, so this shows that the items
        // depend on it.
        QVERIFY(s.items(u"0104"_s, u"财务部"_s).isEmpty());
    }
};

// Runs under QCoreApplication, so no display is needed. The moc output is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCollectionService)
#include "test_CollectionService.moc"
