/*
 * Sorts hand-made errors by three questions: did another station hold what the statement needed,
 * did the statement run out of its query time, and was a unique value already there. Each question
 * has a _data slot that fills a table and a slot of the same name that runs once per row, builds
 * the error and compares the answer. Number, SQL state, wording and error type are varied against
 * each other, so the rows show which of them decides. No database is opened, and the three tests
 * share nothing but the constant for the embedded engine's state.
 */
#include "platform/core/AppError.h"
#include "platform/db/DuplicateKey.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which failures say that another station held what a statement needed: the
// windows answer those in their own words rather than with the driver's text.
class TestAppError : public QObject {
    Q_OBJECT

private slots:
    // The rows work by contrast: a failure that counts as held stands near one with the same
    // number or similar words that does not. A new case is best added with such a counterpart.
    void heldByAnotherStation_data()
    {
        // Each row streams its values in the order of these columns and with exactly their types;
        // the QFETCH lines find them again by name and type, so a renamed column must change in
        // both slots.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("held");
        // The constant is UTF-16 and the column a QString, hence the conversion. This state is
        // what gives the small numbers 5 and 6 their meaning in the rows below.
        const QString embedded = QString::fromUtf16(platform::embeddedEngineState);
        QTest::newRow("embedded file busy") << 5 << embedded << u"database is locked"_s << true << true;
        QTest::newRow("embedded table locked") << 6 << embedded << u"database table is locked"_s << true << true;
        // Same number and state as the first row but a Chinese text: the answer must not depend on
        // the engine's English words.
        QTest::newRow("embedded busy in other words") << 5 << embedded << u"数据库被占用"_s << true << true;
        QTest::newRow("our own failure numbered 5") << 5 << QString() << u"缺少数据库脚本"_s << false << false;
        // Unlike the row above, this one is a DbError and even quotes "database is locked". It
        // still does not count, because number 5 comes without the embedded engine's state.
        QTest::newRow("our own statement failure numbered 5")
            << 5 << QString() << u"插入语句没有返回新的标识 (database is locked)"_s << true << false;
        QTest::newRow("server lock time-out")
            << 1222 << u"HY000"_s << u"[FreeTDS][SQL Server]Lock request time out period exceeded."_s << true << true;
        QTest::newRow("deadlock victim") << 1205 << u"40001"_s << u"Transaction was deadlocked"_s << true << true;
        // 1205 is recognised with no state at all, where 5 was not.
        QTest::newRow("deadlock victim, state unread") << 1205 << QString() << u"死锁"_s << true << true;
        // The driver reports number 0 here, so the state HYT00 has to carry the answer; the next
        // row repeats it with a Chinese text to show that the words do not matter.
        QTest::newRow("driver query time-out")
            << 0 << u"HYT00"_s << u"[Microsoft][ODBC Driver 17 for SQL Server]Query timeout expired"_s << true << true;
        QTest::newRow("driver time-out in the driver's language")
            << 0 << u"HYT00"_s << u"[Microsoft][ODBC Driver 17 for SQL Server]查询超时已过期"_s << true << true;
        QTest::newRow("driver connection time-out") << 0 << u"HYT01"_s << u"[FreeTDS][SQL Server]"_s << true << true;
        // The reverse of the rows above: the text says "timeout expired", but 08S01 is not a
        // time-out state, so a lost connection is not taken for a busy station.
        QTest::newRow("time-out words without the state")
            << 0 << u"08S01"_s << u"[FreeTDS][SQL Server]Read from the server failed: timeout expired"_s << true
            << false;
        QTest::newRow("driver failure without number")
            << 0 << u"08001"_s << u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable"_s << true
            << false;
        // This server's rows share number 1, so only the state tells them apart: 55P03, 40P01 and
        // 57014 count as held, 42P01 does not.
        QTest::newRow("another server's lock time-out")
            << 1 << u"55P03"_s << u"ERROR: canceling statement due to lock timeout"_s << true << true;
        QTest::newRow("another server's deadlock") << 1 << u"40P01"_s << u"ERROR: deadlock detected"_s << true << true;
        QTest::newRow("another server's statement time-out")
            << 1 << u"57014"_s << u"ERROR: canceling statement due to statement timeout"_s << true << true;
        QTest::newRow("another server's missing table")
            << 1 << u"42P01"_s << u"ERROR: relation \"t\" does not exist"_s << true << false;
        // The embedded engine's state alone is not enough either; with number 19 the failure is a
        // broken constraint, not a lock.
        QTest::newRow("constraint") << 19 << embedded << u"UNIQUE constraint failed: T.a"_s << true << false;
        QTest::newRow("rule") << 0 << QString() << u"timeout expired"_s << false << false;
    }
    void heldByAnotherStation()
    {
        QFETCH(int, number);
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(bool, database);
        QFETCH(bool, held);
        // The flag picks the error type. Only DbError is given the state; a RuleError carries just
        // text and number, and its rows above expect false whatever they say.
        if (database)
            QCOMPARE(platform::heldByAnotherStation(
                         platform::DbError(text, number, u"UPDATE T SET a = 1"_s, {}, {}, state)),
                     held);
        else
            QCOMPARE(platform::heldByAnotherStation(platform::RuleError(text, number)), held);
    }

    // Which failures say that the server gave a statement up at its query
    // time-out: a stored query's then ends with the client's own message.
    void queryTimeoutExpired_data()
    {
        // A narrower question than heldByAnotherStation: HYT00 and 57014 are true for both, while
        // 1222 and HYT01 count as held there but not as an expired query here.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expired");
        QTest::newRow("the driver's time-out")
            << 0 << u"HYT00"_s << u"[Microsoft][ODBC Driver 17 for SQL Server]Query timeout expired"_s << true;
        QTest::newRow("a statement time-out of another server")
            << 1 << u"57014"_s << u"ERROR: canceling statement due to statement timeout"_s << true;
        QTest::newRow("the server's lock time-out")
            << 1222 << u"HY000"_s << u"Lock request time out period exceeded."_s << false;
        QTest::newRow("a connection time-out") << 0 << u"HYT01"_s << u"Connection timeout expired"_s << false;
        // The words match the first row's, but without HYT00 they prove nothing.
        QTest::newRow("time-out words without the state")
            << 0 << QString() << u"Query timeout expired"_s << false;
    }
    void queryTimeoutExpired()
    {
        QFETCH(int, number);
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(bool, expired);
        QCOMPARE(platform::queryTimeoutExpired(platform::DbError(text, number, u"SELECT 1"_s, {}, {}, state)),
                 expired);
        // Each row is asked again as a RuleError with the same text and number, and the answer
        // must be no even where the DbError above gave yes.
        QVERIFY(!platform::queryTimeoutExpired(platform::RuleError(text, number)));
    }

    // A value a unique index or key already holds is told by the engine's
    // number alone: words that say "UNIQUE" or "duplicate key" under another
    // number are another failure, and the same number from the other engine
    // means something else.
    void duplicateKey_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("duplicate");
        const QString embedded = QString::fromUtf16(platform::embeddedEngineState);
        QTest::newRow("embedded unique index") << 2067 << embedded << u"UNIQUE constraint failed: T.a"_s << true;
        QTest::newRow("embedded primary key") << 1555 << embedded << u"UNIQUE constraint failed: T.id"_s << true;
        QTest::newRow("embedded unique in other words") << 2067 << embedded << u"唯一约束冲突"_s << true;
        QTest::newRow("embedded not null") << 1299 << embedded << u"NOT NULL constraint failed: T.a"_s << false;
        // The text is the same as in the first row; only the number differs, 1 instead of 2067,
        // and that alone turns the answer to false.
        QTest::newRow("embedded words alone") << 1 << embedded << u"UNIQUE constraint failed: T.a"_s << false;
        QTest::newRow("server unique constraint")
            << 2627 << u"23000"_s << u"Violation of UNIQUE KEY constraint 'UQ_T'."_s << true;
        QTest::newRow("server unique index")
            << 2601 << u"23000"_s << u"Cannot insert duplicate key row in object 'dbo.T'"_s << true;
        QTest::newRow("server in the driver's language") << 2627 << u"23000"_s << u"违反了 PRIMARY KEY 约束"_s << true;
        QTest::newRow("server words alone")
            << 547 << u"23000"_s << u"duplicate key words in a foreign key failure"_s << false;
        // 2067 is a duplicate for the embedded engine, but under the server's state 42000 it is
        // not: the state says whose number it is before the number is looked up.
        QTest::newRow("server number 2067") << 2067 << u"42000"_s << u"UNIQUE"_s << false;
        QTest::newRow("our own failure") << 0 << QString() << u"UNIQUE"_s << false;
    }
    void duplicateKey()
    {
        QFETCH(int, number);
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(bool, duplicate);
        QCOMPARE(platform::isDuplicateKey(platform::DbError(text, number, u"INSERT INTO T (a) VALUES (?)"_s, {}, {}, state)),
                 duplicate);
    }
};

// Runs under a QCoreApplication, so no display is needed; a test here that made a widget would
// need another main.
QTEST_GUILESS_MAIN(TestAppError)
#include "test_AppError.moc"
