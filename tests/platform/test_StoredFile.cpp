#include "platform/AppPaths.h"
#include "platform/StoredFile.h"
#include "support/RecordingShell.h"
#include "support/ScriptedFileDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using platform::StoredFileOutcome;

class TestStoredFile : public QObject {
    Q_OBJECT

    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }

private slots:
    void documentsOpenFromTheScratchFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("copy");
        QTest::newRow("bare name") << u"报告.doc"_s << u"报告.doc"_s;
        QTest::newRow("windows path") << u"C:\\a\\报告.PDF"_s << u"报告.PDF"_s;
        QTest::newRow("climbing out") << u"../../etc/x.txt"_s << u"x.txt"_s;
        QTest::newRow("mixed slashes") << u"..\\..\\a/b\\扫描.jpg"_s << u"扫描.jpg"_s;
    }
    void documentsOpenFromTheScratchFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, copy);
        QTemporaryDir dir;
        platform::AppPaths paths(dir.path());
        testing::RecordingShell shell;
        testing::ScriptedFileDialogs dialogs;
        const QString target = paths.scratchFolder() + u"/"_s + copy;
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a much longer earlier copy");
        old.close();
        QCOMPARE(platform::openStoredFile(nullptr, stored, "abc", paths, shell, dialogs), StoredFileOutcome::Opened);
        QCOMPARE(shell.opened, QStringList{target});
        QCOMPARE(contentOf(target), QByteArray("abc"));
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(shell.started.isEmpty());
    }

    void otherTypesAreSavedWhereTheUserPicks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("program") << u"setup.exe"_s << false;
        QTest::newRow("script") << u"run.bat"_s << false;
        QTest::newRow("web page") << u"a.html"_s << false;
        QTest::newRow("no type") << u"README"_s << false;
        QTest::newRow("cancelled") << u"setup.exe"_s << true;
    }
    void otherTypesAreSavedWhereTheUserPicks()
    {
        QFETCH(QString, stored);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        platform::AppPaths paths(dir.path());
        testing::RecordingShell shell;
        testing::ScriptedFileDialogs dialogs;
        const QString picked = dir.filePath(u"picked.bin"_s);
        dialogs.answers = {cancel ? QString() : picked};
        const auto outcome = platform::openStoredFile(nullptr, stored, "MZ", paths, shell, dialogs);
        QCOMPARE(outcome, cancel ? StoredFileOutcome::Cancelled : StoredFileOutcome::Saved);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().purpose, platform::FileDialogRequest::Purpose::Save);
        QVERIFY(shell.opened.isEmpty());
        QVERIFY(shell.started.isEmpty());
        QCOMPARE(contentOf(picked), cancel ? QByteArray("<missing>") : QByteArray("MZ"));
        QVERIFY(!QFile::exists(paths.scratchFolder() + u"/"_s + stored));
    }
};

QTEST_GUILESS_MAIN(TestStoredFile)
#include "test_StoredFile.moc"
