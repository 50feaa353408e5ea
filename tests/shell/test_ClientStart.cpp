// The client's own program, started as the user who runs the tests (root on
// the build machines, as after the set-up script) with nothing of the
// document engine's settings in its environment: a user logs in with the
// keyboard, leaves the desk alone while the engine starts, opens a document
// whose body is an HTML page and reads its text. ClientDriver.cpp, a plugin
// the program loads from the test's plugin folder, is that user.

#include "platform/core/AppPaths.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

class TestClientStart : public QObject {
    Q_OBJECT

private slots:
    void aDocumentBodyShowsAfterTheLogin()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString data = scratch.filePath(u"data"_s);
        const QString title = u"关于2025年清明节放假安排的通知"_s;
        const QString bodyText = u"四月四日至六日放假，共三天。"_s;
        {   // the demo file, with the notice that waits at 总经理's post given an HTML body
            const platform::AppPaths paths(data, data);
            platform::Db db;
            platform::openEmbeddedDatabase(db, paths.embeddedDatabase(), QDate::currentDate());
            const QString page = u"<html><head><meta charset=\"utf-8\"></head><body><p>"_s + bodyText
                                 + u"</p></body></html>"_s;
            QCOMPARE(db.exec(u"UPDATE XZ文件记录 SET 模板类型 = 'HTML', 文件内容 = ?, 文件修改内容 = ?"
                             " WHERE 文件标题 = ?"_s,
                             {page, page, title}),
                     1);
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name.startsWith(u"QTWEBENGINE_"_s))
                environment.remove(name);
        // The event loop a user's client runs on, whatever the tests run on.
        environment.remove(u"QT_NO_GLIB"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"HOME"_s, scratch.filePath(u"home"_s));
        environment.insert(u"QUENLOR_DATA_DIR"_s, data);
        environment.insert(u"QUENLOR_SETTINGS"_s, scratch.filePath(u"settings.ini"_s));
        environment.insert(u"QT_PLUGIN_PATH"_s, QStringLiteral(QUENLOR_DRIVER_PLUGINS));
        environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"quenlordriver"_s);
        environment.insert(u"QUENLOR_DRIVE_DOCUMENT"_s, title);
        QDir().mkpath(scratch.filePath(u"home"_s));

        QProcess client;
        client.setProcessEnvironment(environment);
        client.setWorkingDirectory(scratch.path());
        client.start(QStringLiteral(QUENLOR_CLIENT_PROGRAM), QStringList());
        QVERIFY2(client.waitForStarted(), qPrintable(client.errorString()));
        const bool ended = client.waitForFinished(180'000);
        if (!ended) {
            client.kill();
            client.waitForFinished();
        }
        const QString out = QString::fromUtf8(client.readAllStandardOutput());
        const QString err = QString::fromUtf8(client.readAllStandardError());
        // What the log ended with, for a failure's message.
        const QStringList logLines = err.split(u'\n', Qt::SkipEmptyParts);
        const QString what = u"\nstandard output:\n"_s + out + u"\nlog (last lines):\n"_s
                             + logLines.mid(std::max<qsizetype>(0, logLines.size() - 8)).join(u'\n');
        QVERIFY2(ended, qPrintable(u"the client did not end"_s + what));
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, qPrintable(u"the client crashed"_s + what));
        QVERIFY2(client.exitCode() == 0,
                 qPrintable(u"the client ended with status %1"_s.arg(client.exitCode()) + what));
        for (const QString& step : {u"login shown"_s, u"desk shown"_s, u"engine loaded"_s, u"idled on the desk"_s})
            QVERIFY2(out.contains(step + u'\n'), qPrintable(step + what));
        const qsizetype body = out.indexOf(u"body: "_s);
        QVERIFY2(body >= 0, qPrintable(u"no body was read"_s + what));
        QVERIFY2(out.mid(body).contains(u"<p>"_s + bodyText + u"</p>"_s), qPrintable(what));
        // The views' own scheme was known to the engine before it started.
        QVERIFY2(!err.contains(u"Too late to register scheme"_s), qPrintable(what));
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QVERIFY2(err.contains(u"running as root: the document engine runs without its sandbox"_s), qPrintable(what));
        else
            QVERIFY2(!err.contains(u"without its sandbox"_s), qPrintable(what));
#endif
    }
};

QTEST_GUILESS_MAIN(TestClientStart)
#include "test_ClientStart.moc"
