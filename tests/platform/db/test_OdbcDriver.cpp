#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using platform::Db;
using platform::DbError;

// The client's server path run for real: Qt's ODBC driver, the ODBC driver
// manager and a real ODBC driver (PostgreSQL's, which scripts/setup.sh
// installs with a PostgreSQL server), against a server of the test's own in
// a temporary folder. What the client decides from a failure's ODBC state
// (another station's lock, a query past its time-out) is decided here from
// the state the driver gives. The statements are the server's own SQL: the
// client's dialect is not what is under test.
class TestOdbcDriver : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString serverBin_;
    QStringList asServer_;   // what runs a program as the server's owner
    bool started_ = false;
    // How long a statement waits for another session's lock before the
    // server gives up on it (the server's lock_timeout, in milliseconds).
    static constexpr int lockWaitMs = 1500;
    // The lock wait of a station whose stored query must end at its limit.
    static constexpr int longLockWaitMs = 30000;

    QString dataFolder() const { return folder_.filePath(u"data"_s); }

    // Runs one of the server's programs as the server's owner; fails the test
    // with what it said when it fails.
    bool runServerProgram(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList command = asServer_;
        command << QDir(serverBin_).filePath(program) << arguments;
        p.start(command.takeFirst(), command);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning().noquote() << program << "failed:" << p.readAll();
            return false;
        }
        return true;
    }

    static platform::ConnectionSettings settingsFor(const QString& socketFolder)
    {
        platform::ConnectionSettings s;
        s.engine = platform::Engine::SqlServer;   // the client's ODBC path
        s.odbcConnectionString = u"DRIVER={PostgreSQL Unicode};Servername=%1;Port=5432;Database=postgres;"
                                 "Username=quenlor"_s.arg(socketFolder);
        s.timeoutSeconds = 10;
        s.serverSessionSetup = false;   // its statement is the company server's SQL
        return s;
    }

    std::unique_ptr<Db> station()
    {
        auto db = std::make_unique<Db>();
        db->open(settingsFor(folder_.path()));
        return db;
    }

    // The failure a statement of `db` ends in; none when it succeeds.
    static std::optional<DbError> failureOf(Db& db, const QString& sql, const QVariantList& values = {})
    {
        try {
            db.query(sql, values);
        } catch (const DbError& e) {
            return e;
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // The newest server installed.
        QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
            return a.toInt() > b.toInt();
        });
        for (const QString& v : std::as_const(versions))
            if (QFile::exists(u"/usr/lib/postgresql/%1/bin/pg_ctl"_s.arg(v))) {
                serverBin_ = u"/usr/lib/postgresql/%1/bin"_s.arg(v);
                break;
            }
        if (serverBin_.isEmpty())
            QFAIL("No PostgreSQL server is installed: scripts/setup.sh installs it with its ODBC driver.");
#if defined(Q_OS_UNIX)
        // The server refuses to run as root: then it runs as the owner its
        // package made, in a folder given to that owner.
        if (::geteuid() == 0) {
            const passwd* owner = ::getpwnam("postgres");
            QVERIFY2(owner, "the PostgreSQL package's user is missing");
            QVERIFY(::chown(QFile::encodeName(folder_.path()).constData(), owner->pw_uid, owner->pw_gid) == 0);
            const QString runuser =
                QStandardPaths::findExecutable(u"runuser"_s, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s});
            QVERIFY2(!runuser.isEmpty(), "runuser is missing");
            asServer_ = {runuser, u"-u"_s, u"postgres"_s, u"--"_s};
        }
#else
        QSKIP("The private server is started on Unix systems only.");
#endif
        QVERIFY(runServerProgram(u"initdb"_s, {u"-D"_s, dataFolder(), u"-A"_s, u"trust"_s, u"-U"_s, u"quenlor"_s,
                                               u"-E"_s, u"UTF8"_s, u"--locale=C"_s, u"--no-sync"_s}));
        // Reached through a socket in the folder alone, with the lock wait a
        // session of the client gives itself.
        const QString options = u"-k %1 -p 5432 -c listen_addresses='' -c fsync=off -c shared_buffers=16MB"
                                " -c lock_timeout=%2"_s.arg(folder_.path())
                                    .arg(lockWaitMs);
        QVERIFY(runServerProgram(u"pg_ctl"_s, {u"-D"_s, dataFolder(), u"-l"_s, folder_.filePath(u"server.log"_s),
                                               u"-o"_s, options, u"-w"_s, u"-t"_s, u"60"_s, u"start"_s}));
        started_ = true;
        const auto db = station();
        db->exec(u"CREATE TABLE held (id integer PRIMARY KEY, v integer NOT NULL)"_s);
        QCOMPARE(db->query(u"WITH added AS (INSERT INTO held VALUES (1, 10), (2, 20) RETURNING id)"
                           " SELECT id FROM added"_s)
                     .size(),
                 2);
    }

    void cleanupTestCase()
    {
        if (started_)
            runServerProgram(u"pg_ctl"_s, {u"-D"_s, dataFolder(), u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s});
    }

    // A failing statement carries the state the driver gives it, read from
    // the driver manager: on the statement run at once, and on one prepared
    // with bound values.
    void failureCarriesTheDriversState_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("state");
        QTest::newRow("a table that is not there") << u"SELECT v FROM missing_table"_s << QVariantList() << u"42P01"_s;
        QTest::newRow("a column that is not there")
            << u"SELECT missing_column FROM held WHERE id = ?"_s << QVariantList{1} << u"42703"_s;
        QTest::newRow("a division by zero") << u"SELECT 1 / (v - 10) FROM held WHERE id = ?"_s << QVariantList{1}
                                            << u"22012"_s;
        QTest::newRow("a bound value of the wrong form")
            << u"SELECT v FROM held WHERE id = CAST(? AS integer)"_s << QVariantList{u"十"_s} << u"22P02"_s;
        QTest::newRow("a key given twice")
            << u"WITH added AS (INSERT INTO held VALUES (?, 0) RETURNING id) SELECT id FROM added"_s
            << QVariantList{1} << u"23505"_s;
    }
    void failureCarriesTheDriversState()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, state);
        const auto db = station();
        const std::optional<DbError> e = failureOf(*db, sql, values);
        QVERIFY(e);
        QCOMPARE(e->state(), state);
        QCOMPARE(e->sql(), sql);
        QVERIFY(!platform::heldByAnotherStation(*e));
        QVERIFY(!platform::queryTimeoutExpired(*e));
        // The connection serves the next statement.
        QCOMPARE(db->scalar(u"SELECT v FROM held WHERE id = ?"_s, {2}).toInt(), 20);
    }

    // A statement that waits in vain for what another station holds, or
    // that the server gives up at its time-out, is told apart by its state
    // alone: the window then asks the user to try again later. Once the
    // other station lets go, the same statement succeeds.
    void heldByAnotherStationByState_data()
    {
        QTest::addColumn<QString>("holding");   // run by the other station in its transaction
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("state");
        QTest::newRow("a row held for change") << u"SELECT v FROM held WHERE id = 1 FOR UPDATE"_s
                                               << u"SELECT v FROM held WHERE id = 1 FOR UPDATE"_s << u"55P03"_s;
        QTest::newRow("a table held whole")
            << u"LOCK TABLE held IN ACCESS EXCLUSIVE MODE"_s << u"SELECT v FROM held WHERE id = 1"_s << u"55P03"_s;
        QTest::newRow("a wait past the server's statement time-out")
            << u"SELECT v FROM held WHERE id = 1 FOR UPDATE"_s << u"SELECT v FROM held WHERE id = 1 FOR UPDATE"_s
            << u"57014"_s;
    }
    void heldByAnotherStationByState()
    {
        QFETCH(QString, holding);
        QFETCH(QString, waiting);
        QFETCH(QString, state);
        const auto other = station();
        const auto db = station();
        if (state == u"57014")   // the server's time-out comes before its lock wait
            db->exec(u"SET statement_timeout = 500"_s);
        std::optional<DbError> e;
        {
            platform::Transaction holds(*other);
            other->exec(holding);
            platform::Transaction waits(*db);
            e = failureOf(*db, waiting);
        }
        QVERIFY(e);
        QCOMPARE(e->state(), state);
        QVERIFY(platform::heldByAnotherStation(*e));
        QCOMPARE(platform::queryTimeoutExpired(*e), state == u"57014");
        QVERIFY(!failureOf(*db, waiting));
    }

    // A stored query still running at its limit is given up by the server
    // at the query time-out the client gives the driver, and ends with the
    // client's message; a quick one runs, and a statement outside the scope
    // runs unlimited.
    void storedQueryEndsAtItsLimit_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("otherStationHolds");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("a slow statement") << u"SELECT pg_sleep(4), 1 AS n"_s << false << true;
        QTest::newRow("a wait for another station past the limit")
            << u"SELECT v AS n FROM held WHERE id = 1 FOR UPDATE"_s << true << true;
        QTest::newRow("a statement within the limit") << u"SELECT pg_sleep(0.1), 1 AS n"_s << false << false;
    }
    void storedQueryEndsAtItsLimit()
    {
        QFETCH(QString, sql);
        QFETCH(bool, otherStationHolds);
        QFETCH(bool, stopped);
        const auto other = station();
        const auto db = station();
        db->setStoredQueryLimit(1s);
        // This station waits for another's lock far longer than the limit, so
        // that only the limit can stop it, however loaded the machine is.
        db->exec(u"SET lock_timeout = %1"_s.arg(longLockWaitMs));
        std::optional<platform::Transaction> holds;
        if (otherStationHolds) {
            holds.emplace(*other);
            other->exec(u"SELECT v FROM held WHERE id = 1 FOR UPDATE"_s);
        }
        QElapsedTimer clock;
        clock.start();
        try {
            Db::StoredQueryScope limited(*db);
            const platform::Rows rows = db->query(sql);
            QVERIFY2(!stopped, "the statement ran past its limit");
            QCOMPARE(rows.size(), 1);
        } catch (const DbError& e) {
            QVERIFY2(stopped, qPrintable(e.description()));
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QCOMPARE(e.description(), u"查询超过 1 秒仍未完成，已停止。请检查查询语句或缩小查询范围。"_s);
            QCOMPARE(e.sql(), sql);
            QVERIFY2(clock.elapsed() < longLockWaitMs, "stopped by the lock wait rather than the limit");
        }
        // Outside the scope no limit holds.
        if (!otherStationHolds)
            QCOMPARE(db->scalar(u"SELECT 2 FROM (SELECT pg_sleep(1.2)) AS slow"_s).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestOdbcDriver)
#include "test_OdbcDriver.moc"
