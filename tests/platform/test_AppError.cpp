/*
 * Runs a table of failures through platform::heldByAnotherStation and compares each answer with
 * the row's held column, the database column choosing whether the row becomes a DbError or a
 * RuleError.
 */
#include "platform/AppError.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which failures say that another station held what a statement needed: the
// windows answer those in their own words rather than with the driver's text.
class TestAppError : public QObject {
    Q_OBJECT

private slots:
    void heldByAnotherStation_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("held");
        QTest::newRow("embedded file busy") << 5 << u"database is locked"_s << true << true;
        QTest::newRow("embedded table locked") << 6 << u"database table is locked"_s << true << true;
        // Same number as the busy file above, but raised as a RuleError: 5 means a held file only
        // when the database reports it.
        QTest::newRow("our own failure numbered 5") << 5 << u"缺少数据库脚本"_s << false << false;
        QTest::newRow("server lock time-out")
            << 1222 << u"[FreeTDS][SQL Server]Lock request time out period exceeded."_s << true << true;
        QTest::newRow("deadlock victim") << 1205 << u"Transaction was deadlocked"_s << true << true;
        // With number 0 only the text can tell, here by its words and in the next row by the state
        // HYT01.
        QTest::newRow("driver query time-out")
            << 0 << u"[Microsoft][ODBC Driver 17 for SQL Server]Query timeout expired"_s << true << true;
        QTest::newRow("driver time-out by its state") << 0 << u"[FreeTDS][SQL Server]HYT01"_s << true << true;
        // Also numbered 0, yet expected false, so a missing number alone must not count as held.
        QTest::newRow("driver failure without number")
            << 0 << u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable"_s << true << false;
        QTest::newRow("constraint") << 19 << u"UNIQUE constraint failed: T.a"_s << true << false;
        QTest::newRow("rule") << 0 << u"timeout expired"_s << false << false;
    }
    void heldByAnotherStation()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(bool, database);
        QFETCH(bool, held);
        // Every database row gets the same statement, so only number and text can change the
        // answer.
        if (database)
            QCOMPARE(platform::heldByAnotherStation(platform::DbError(text, number, u"UPDATE T SET a = 1"_s, {}, {})),
                     held);
        else
            QCOMPARE(platform::heldByAnotherStation(platform::RuleError(text, number)), held);
    }
};

QTEST_GUILESS_MAIN(TestAppError)
#include "test_AppError.moc"
