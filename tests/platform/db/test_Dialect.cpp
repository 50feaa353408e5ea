/*
 * Checks the SQL text that Dialect builds for SQL Server and for SQLite against exact expected
 * strings; no statement is sent to a database. Two data slots fill tables of produced and expected
 * text, and their partner slots compare them row by row. Spacing and letter case therefore count
 * as much as meaning. The remaining slots pass small scripts through ddl(), including one it must
 * refuse by throwing.
 */
#include "platform/core/AppError.h"
#include "platform/db/Dialect.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::Dialect;
using platform::Engine;

class TestDialect : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with serverText() by the _data suffix and runs that slot once per row, so
    // the two names must change together.
    void serverText_data()
    {
        QTest::addColumn<QString>("produced");
        QTest::addColumn<QString>("expected");
        const Dialect s(Engine::SqlServer);
        // The caller writes both top() and limit() around its columns and one of them comes out
        // empty. Here top(5) gives "TOP 5 " with its closing blank and limit(5) adds nothing.
        QTest::newRow("top") << u"SELECT "_s + s.top(5) + u"a FROM t"_s + s.limit(5) << u"SELECT TOP 5 a FROM t"_s;
        QTest::newRow("concat") << s.concat({u"a"_s, u"'-'"_s, u"b"_s}) << u"a + '-' + b"_s;
        QTest::newRow("as server text") << s.asServerText(u"a + b"_s) << u"a + b"_s;
        QTest::newRow("left") << s.left(u"编号"_s, u"4"_s) << u"LEFT(编号, 4)"_s;
        QTest::newRow("right") << s.right(u"编号"_s, u"?"_s) << u"RIGHT(编号, ?)"_s;
        // Style 112 is SQL Server's yyyymmdd, so the length picks the precision: 31 January 2024
        // gives 20240131 at 8 characters and 202401 at 6.
        QTest::newRow("day text") << s.dateText(u"日期"_s, 112, 8) << u"CONVERT(CHAR(8), 日期, 112)"_s;
        QTest::newRow("month text") << s.dateText(u"日期"_s, 112, 6) << u"CONVERT(CHAR(6), 日期, 112)"_s;
        QTest::newRow("date value") << s.dateValue(u"日期"_s) << u"日期"_s;
        // A trailing blank is no digit: the appended point keeps it in the text LIKE reads.
        const QString key = u"(CASE WHEN 号 LIKE N'[0-9]%' AND 号 + N'.' NOT LIKE N'%[^0-9]%.' AND LEN(号) <= 20"
                            " THEN RIGHT(REPLICATE(N'0', 20) + 号, 20) END)"_s;
        // Padding to 20 digits makes text order equal number order: 7 and 12 sort as ...07 and
        // ...12. With no ELSE, text that is empty, holds a non-digit or is longer than 20 gives
        // NULL.
        QTest::newRow("number key") << s.numberKey(u"号"_s) << key;
        // The expression ends up inside EXEC(N'...'), where each quote must be doubled: N'0'
        // becomes N''0''.
        QString quotedKey = key;
        quotedKey.replace(u"'"_s, u"''"_s);
        // Each step has its own existence check, so the text can be run again. The separate EXECs
        // matter too: CREATE INDEX is compiled after the column has been added.
        QTest::newRow("number key index")
            << s.numberKeyIndex(u"IX_T_号_数值"_s, u"T"_s, u"号"_s)
            << u"IF COL_LENGTH(N'T', N'号_数值') IS NULL EXEC(N'ALTER TABLE T ADD 号_数值 AS "_s + quotedKey
                   + u"'); IF INDEXPROPERTY(OBJECT_ID(N'T'), N'IX_T_号_数值', 'IndexID') IS NULL"
                     " EXEC(N'CREATE INDEX IX_T_号_数值 ON T (号_数值)')"_s;
        // The width must match the 20 digits of numberKey(), or a looked-up value would never
        // equal the stored key.
        QTest::newRow("number key value") << Dialect::numberKeyValue(1165) << u"00000000000000001165"_s;
        // A bare OUTPUT is refused on a table with a trigger; OUTPUT ... INTO is not.
        const QString ids = u"SET NOCOUNT ON; DECLARE @ids TABLE (id BIGINT); "_s;
        QTest::newRow("identity values")
            << s.insertReturningId(u"INSERT INTO t (a, b) VALUES (?, ?)"_s, u"id"_s)
            << ids + u"INSERT INTO t (a, b) OUTPUT INSERTED.id INTO @ids VALUES (?, ?); SELECT id FROM @ids;"_s;
        // With no VALUES to stand before, the OUTPUT clause has to go in front of the SELECT.
        QTest::newRow("identity select")
            << s.insertReturningId(u"INSERT INTO t (a) SELECT a FROM u"_s, u"id"_s)
            << ids + u"INSERT INTO t (a) OUTPUT INSERTED.id INTO @ids SELECT a FROM u; SELECT id FROM @ids;"_s;
        // The closing semicolon and blanks are dropped before more text is joined on. The table
        // variable's column stays id, whatever case the caller's column has.
        QTest::newRow("identity, closing semicolon")
            << s.insertReturningId(u"INSERT INTO 报销单明细 (摘要) VALUES (?) ; "_s, u"ID"_s)
            << ids + u"INSERT INTO 报销单明细 (摘要) OUTPUT INSERTED.ID INTO @ids VALUES (?); SELECT id FROM @ids;"_s;
        // Counts the statement's own rows, whatever its triggers change.
        const QString counted = u"; SELECT @@ROWCOUNT AS n;"_s;
        QTest::newRow("count update")
            << s.countingChanges(u"UPDATE t SET a = ? WHERE id = ?"_s)
            << u"SET NOCOUNT ON; UPDATE t SET a = ? WHERE id = ?"_s + counted;
        // The keyword is recognised in lower case and after leading white space.
        QTest::newRow("count delete") << s.countingChanges(u"\n  delete FROM t WHERE id = ?;"_s)
                                      << u"SET NOCOUNT ON; delete FROM t WHERE id = ?"_s + counted;
        QTest::newRow("count insert") << s.countingChanges(u"INSERT INTO t (a) VALUES (?)"_s)
                                      << u"SET NOCOUNT ON; INSERT INTO t (a) VALUES (?)"_s + counted;
        // Empty text tells the caller that no counting form exists. QString compares null and
        // empty as equal, so this row doesn't tell them apart.
        QTest::newRow("no count for a query") << s.countingChanges(u"SELECT a FROM t"_s) << QString();
        QTest::newRow("no count for a table") << s.countingChanges(u"CREATE TABLE t (a INT)"_s) << QString();
        QTest::newRow("no count for a name that starts like one")
            << s.countingChanges(u"UPDATED_AT_NOW"_s) << QString();
        // The hint belongs to the table, so it must directly follow the table name. HOLDLOCK keeps
        // the lock until the transaction ends, which stops two sessions from taking the same next
        // number from MAX(n).
        QTest::newRow("lock for update") << u"SELECT MAX(n) FROM t"_s + s.lockForUpdate()
                                         << u"SELECT MAX(n) FROM t WITH (UPDLOCK, HOLDLOCK)"_s;
        QTest::newRow("table exists") << s.tableExists()
                                      << u"SELECT CASE WHEN OBJECT_ID(N'[dbo].' + QUOTENAME(?), N'U') IS NULL THEN 0 ELSE 1 END"_s;
        const QString ddl = u"CREATE TABLE t (id INT IDENTITY(1,1) PRIMARY KEY, n NVARCHAR(20), d DATETIME)"_s;
        QTest::newRow("ddl unchanged") << s.ddl(ddl) << ddl;
        // A write that waits for another station's lock gives up after the
        // connection's wait, as on the embedded file, with error 1222.
        QTest::newRow("lock wait at open") << s.connectionSetup(30000) << u"SET LOCK_TIMEOUT 30000"_s;
        QTest::newRow("lock wait of five seconds") << s.connectionSetup(5000) << u"SET LOCK_TIMEOUT 5000"_s;
    }
    void serverText()
    {
        // QFETCH finds the column by the variable's name, so it must match the text given to
        // addColumn.
        QFETCH(QString, produced);
        QFETCH(QString, expected);
        QCOMPARE(produced, expected);
    }

    void embeddedText_data()
    {
        QTest::addColumn<QString>("produced");
        QTest::addColumn<QString>("expected");
        const Dialect e(Engine::Sqlite);
        QTest::newRow("limit") << u"SELECT "_s + e.top(5) + u"a FROM t"_s + e.limit(5) << u"SELECT a FROM t LIMIT 5"_s;
        QTest::newRow("concat") << e.concat({u"a"_s, u"b"_s}) << u"a || b"_s;
        // COLLATE binds tighter than || in SQLite; without the parentheses it would apply to b
        // alone.
        QTest::newRow("as server text") << e.asServerText(e.concat({u"a"_s, u"b"_s})) << u"(a || b) COLLATE SQLSERVER"_s;
        QTest::newRow("lock for update") << u"SELECT MAX(n) FROM t"_s + e.lockForUpdate() << u"SELECT MAX(n) FROM t"_s;
        QTest::newRow("identity") << e.insertReturningId(u"INSERT INTO t (a) VALUES (?)"_s, u"id"_s)
                                  << u"INSERT INTO t (a) VALUES (?) RETURNING id"_s;
        QTest::newRow("table exists") << e.tableExists()
                                      << u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"_s;
        // Even an UPDATE gives empty text here, so an empty result doesn't prove that a statement
        // changes no rows.
        QTest::newRow("own count") << e.countingChanges(u"UPDATE t SET a = ?"_s) << QString();
        // The embedded file is given its wait as it opens (its busy time-out).
        QTest::newRow("nothing told at open") << e.connectionSetup(30000) << QString();
        // SQLite numbers rows with AUTOINCREMENT only on an INTEGER PRIMARY KEY, hence the
        // rewritten id. The added word TEXT gives the date column text affinity; DATETIME alone
        // would have numeric affinity and could turn digit-only text into a number.
        QTest::newRow("ddl")
            << e.ddl(u"CREATE TABLE t (id INT IDENTITY(1,1) PRIMARY KEY, n NVARCHAR(20) NOT NULL,"
                     " m NVARCHAR(MAX), d DATETIME, b VARBINARY(MAX), f BIT)"_s)
            << u"CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY AUTOINCREMENT, n NVARCHAR(20) COLLATE SQLSERVER NOT NULL,"
               " m TEXT COLLATE SQLSERVER, d DATETIME TEXT COLLATE CLIENTDATE, b BLOB, f BIT)"_s;
    }
    void embeddedText()
    {
        QFETCH(QString, produced);
        QFETCH(QString, expected);
        QCOMPARE(produced, expected);
    }

    void embeddedIndexesAreCreatedOnlyWhenMissing()
    {
        const Dialect e(Engine::Sqlite);
        QCOMPARE(e.ddl(u"CREATE UNIQUE INDEX UX_a ON t (a)"_s), u"CREATE UNIQUE INDEX IF NOT EXISTS UX_a ON t (a)"_s);
        QCOMPARE(e.ddl(u"CREATE INDEX IX_a ON t (a)"_s), u"CREATE INDEX IF NOT EXISTS IX_a ON t (a)"_s);
    }

    // A binary literal of the server's form becomes SQLite's; one inside a
    // quoted text stays as it is.
    void binaryLiteralsInScripts()
    {
        const Dialect e(Engine::Sqlite);
        QCOMPARE(e.ddl(u"INSERT INTO t (a, b) VALUES (0xFFD8, '0x10')"_s), u"INSERT INTO t (a, b) VALUES (X'FFD8', '0x10')"_s);
        QCOMPARE(Dialect(Engine::SqlServer).ddl(u"INSERT INTO t (a) VALUES (0xFFD8)"_s),
                 u"INSERT INTO t (a) VALUES (0xFFD8)"_s);
    }

    void columnsNamedImageKeepTheirNames()
    {
        const Dialect e(Engine::Sqlite);
        // The same word is a name in one place and a type in another: the column Image stays,
        // while the type of Pic becomes BLOB. ImageName shows that part of a longer word is left
        // alone.
        QCOMPARE(e.ddl(u"CREATE TABLE p (ImageName NVARCHAR(9) NULL,\n    Image VARBINARY(MAX) NULL, Pic IMAGE)"_s),
                 u"CREATE TABLE IF NOT EXISTS p (ImageName NVARCHAR(9) COLLATE "_s + QLatin1StringView(platform::serverCollation)
                     + u" NULL,\n    Image BLOB NULL, Pic BLOB)"_s);
    }

    void identityOutsideThePrimaryKeyIsRefused()
    {
        const Dialect e(Engine::Sqlite);
        // SQLite can't number a column outside the primary key, so ddl() throws instead of
        // creating a table whose id would stay unfilled.
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 e.ddl(u"CREATE TABLE t (id INT IDENTITY(1,1), k NVARCHAR(5) PRIMARY KEY)"_s));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestDialect)
#include "test_Dialect.moc"
