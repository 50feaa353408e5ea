/*
 * Checks the session's database helpers: the server's date and time, opening a connection or
 * creating the embedded file, and the lookup of posts delegated to others. The cases work on one
 * fixture, which holds the session, its clock, its settings and the messages shown. The fixture
 * starts with tables but no demo rows, so each case inserts what it needs, then calls the helper
 * and reads the result or the recorded messages.
 */
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "shell/Connection.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestConnection : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    shell::Session& session() { return fixture_.session(); }

private slots:
    // Qt Test runs this before each test function and each data row. The cases close the database,
    // delete its file, fix the clock and change settings, so none may start from what another
    // left.
    void init() { fixture_.reset(); }

    void serverDateDropsTheTimeOfDay()
    {
        if (fixture_.onServer())
            QSKIP("the server's clock cannot be set from here");
        // Half a minute before midnight: a date rounded to the nearest day would come out as 1
        // March.
        const QDateTime lateEvening(QDate(2026, 2, 28), QTime(23, 59, 30));
        // The lambda holds its own copy of the time, so it does not depend on this function's
        // local variable.
        session().db().setEmbeddedNow([=] { return lateEvening; });
        QCOMPARE(shell::GetServerDate(session()), QDate(2026, 2, 28));
        QCOMPARE(shell::GetServerNow(session()), lateEvening);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void serverDateFailuresShowTheirBoxAndAnswerTheZeroDate()
    {
        // With the connection closed both calls below fail, each in its own way: one box apiece,
        // in the order of the calls.
        session().db().close();
        // 30 December 1899 is day zero of OLE Automation dates, the value a date has when its
        // number is 0.
        QCOMPARE(shell::GetServerDate(session()), QDate(1899, 12, 30));
        QCOMPARE(shell::GetServerNow(session()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        const auto& shown = fixture_.messages().shown;
        // The count comes first, as a failed QCOMPARE leaves the function before the entries are
        // indexed.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith(u"错误号：3704\r\n错误描述："_s));
        QCOMPARE(shown[0].title, u"提示"_s);
        QVERIFY(shown[1].text.startsWith(u"3704 "_s));
        QCOMPARE(shown[1].title, platform::programFileTitle());
    }

    void failedConnectionShowsTheDriverMessageOnly()
    {
        // The open fails on the driver's name, so the case needs no server.
        fixture_.setSetting(u"DBConfig"_s, u"Driver"_s, u"NoSuchDriver"_s);
        const QString password = u"Geheim-42"_s;
        QVERIFY(!shell::OpenConnection(session(), u"sa"_s, password, u"wy"_s, u"srv-01"_s));
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(u"错误信息："_s));
        QCOMPARE(shown[0].title, u"信息文本"_s);
        // The password is a text that would be easy to find in the message, had it been copied
        // there.
        QVERIFY(!shown[0].text.contains(password));
        // The text it tried stays, without the password.
        QVERIFY(session().DbConnectionString().contains(u"srv-01"_s));
        QVERIFY(!session().DbConnectionString().contains(password));
        QVERIFY(!session().db().isOpen());
    }

    void embeddedDatabaseIsCreatedOnFirstStart()
    {
        const QString file = fixture_.paths().embeddedDatabase();
        // The file is closed before it is removed, so that the next open has to build a new one.
        session().db().close();
        QFile::remove(file);
        QVERIFY(shell::OpenConnection(session(), {}, {}, {}, {}));
        QVERIFY(QFile::exists(file));
        // The fixture's own database has no staff rows, so any found here came with the newly made
        // file.
        QVERIFY(session().db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt() > 0);
    }

    // The demo's bills of a file made on first start are of the session's year.
    void embeddedDatabaseDatesItsDemoBillsFromTheSessionsDay()
    {
        if (fixture_.onServer())
            QSKIP("the embedded file only");
        // The clock is fixed before the file is made; a year taken from the computer's date would
        // not give 2031.
        fixture_.clock().fix(QDateTime(QDate(2031, 5, 20), QTime(9, 0)));
        const QString file = fixture_.paths().embeddedDatabase();
        session().db().close();
        QFile::remove(file);
        QVERIFY(shell::OpenConnection(session(), {}, {}, {}, {}));
        // Lowest and highest month are read as one text. Six-digit months sort by date when
        // compared byte by byte, so 203101..203112 means no bill lies outside 2031.
        QCOMPARE(fixture_.directly(u"SELECT MIN(ZJ_CNY COLLATE BINARY) || '..' || MAX(ZJ_CNY COLLATE BINARY)"
                                   " FROM WYZJ NOT INDEXED WHERE ZH_ID <> 1005"_s),
                 QStringList{u"203101..203112"_s});
    }

    void embeddedDatabaseOfAnEarlierVersionGetsTheNewTables()
    {
        if (fixture_.onServer())
            QSKIP("the embedded file only");
        // This single row tells a kept file from a rebuilt one: filling in demo staff would change
        // the count of 1 checked at the end.
        session().db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('0001', '张伟')"_s);
        session().db().exec(u"DROP TABLE 系统设置表"_s);
        session().db().close();
        QVERIFY(shell::OpenConnection(session(), {}, {}, {}, {}));
        // The query itself would fail if the table had not been made again; 0 means it came back
        // empty.
        QCOMPARE(session().db().scalar(u"SELECT COUNT(*) FROM 系统设置表"_s).toInt(), 0);
        QCOMPARE(session().db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt(), 1);   // the rest is kept
    }

    // The rows stand on both sides of each limit. A delegation counts when its start is no later
    // than midnight at the beginning of today and its end is after that midnight, so the end day
    // itself is excluded.
    void delegatedPosts_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("counts");
        const QDate today(2026, 5, 10);
        auto at = [](QDate d, int hour = 0) { return QDateTime(d, QTime(hour, 0)); };
        QTest::newRow("starts today") << at(today) << at(today.addDays(3)) << u"Quenlor"_s << true;
        QTest::newRow("ends tomorrow") << at(today.addDays(-5)) << at(today.addDays(1)) << u"Quenlor"_s << true;
        QTest::newRow("ends today") << at(today.addDays(-5)) << at(today) << u"Quenlor"_s << false;
        QTest::newRow("starts tomorrow") << at(today.addDays(1)) << at(today.addDays(5)) << u"Quenlor"_s << false;
        QTest::newRow("starts later today") << at(today, 9) << at(today.addDays(5)) << u"Quenlor"_s << false;
        QTest::newRow("other kind") << at(today) << at(today.addDays(3)) << u"报销单审批"_s << false;
    }
    void delegatedPosts()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, type);
        QFETCH(bool, counts);
        // The afternoon hour matters: at 15:30 a start at 09:00 has passed, yet "starts later
        // today" must not count, which shows that the day and not the time is compared.
        fixture_.clock().fix(QDateTime(QDate(2026, 5, 10), QTime(15, 30)));
        // GW001 hands its rights to GW002, so asking for GW002 has to answer GW001.
        session().db().exec(u"INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托开始日期, 委托结束日期, 委托类型)"
                            " VALUES (?, ?, ?, ?, ?)"_s,
                            {u"GW001"_s, u"GW002"_s, start, end, type});
        const QStringList posts = shell::GetDelegatedPosts(session(), u"Quenlor"_s, {u"GW002"_s});
        QCOMPARE(posts, counts ? QStringList{u"GW001"_s} : QStringList{});
    }

    void delegatedPostsOfSeveralPostsInOrder()
    {
        fixture_.clock().fix(QDateTime(QDate(2026, 5, 10), QTime(8, 0)));
        const QDateTime from(QDate(2026, 5, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 6, 1), QTime(0, 0));
        const QString insert = u"INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托开始日期, 委托结束日期, 委托类型)"
                               " VALUES (?, ?, ?, ?, ?)"_s;
        session().db().exec(insert, {u"GW001"_s, u"GW002"_s, from, to, u"报销单审批"_s});
        session().db().exec(insert, {u"GW005"_s, u"GW004"_s, from, to, u"报销单审批"_s});
        session().db().exec(insert, {u"GW009"_s, u"GW007"_s, from, to, u"报销单审批"_s});
        // GW007 is not asked for, so GW009 must stay out. The third entry has quotes in it and
        // must be matched as plain text; read as part of the SQL condition it would let GW009 in.
        const QStringList posts
            = shell::GetDelegatedPosts(session(), u"报销单审批"_s, {u"GW002"_s, u"GW004"_s, u"' OR '1'='1"_s});
        QCOMPARE(posts, (QStringList{u"GW001"_s, u"GW005"_s}));
        // With no posts to ask for, the answer is an empty list, although matching delegations
        // exist.
        QCOMPARE(shell::GetDelegatedPosts(session(), u"报销单审批"_s, {}), QStringList{});
    }
};

QTEST_MAIN(TestConnection)
#include "test_Connection.moc"
