/*
 * Checks what happens to a stored attachment or a file on disk when it is opened, and how a title
 * and an extension are joined into one file name. Objects that record take the place of the shell,
 * the folder dialog and the messages, so a test compares what was opened, asked and told without a
 * screen. Files are written under a QTemporaryDir, which deletes its folder when it goes out of
 * scope. A slot ending in _data fills a table, and the slot named like it without that ending runs
 * once per row.
 */
#include "platform/core/AppPaths.h"
#include "platform/desktop/StoredFile.h"
#include "support/RecordingMessages.h"
#include "support/RecordingShell.h"
#include "support/ScriptedFileDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::StoredFileOutcome;

class TestStoredFile : public QObject {
    Q_OBJECT

    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives a marker instead of an empty array, so a file that
        // was never written is told apart from one written empty.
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
        // Each refused character becomes one underscore: the neighbours ? and < give two in a row,
        // hence a_b__c_.xlsx.
        QTest::newRow("characters no file takes") << u"a:b?<c>.xlsx"_s << u"a_b__c_.xlsx"_s;
    }
    // A document is copied into the scratch folder and shown; an earlier
    // file of that name (another attachment of the same title) is left alone.
    void documentsOpenFromTheScratchFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, copy);
        QTemporaryDir dir;
        platform::AppPaths paths(dir.path());
        testing::RecordingShell shell;
        testing::ScriptedFileDialogs dialogs;
        testing::RecordingMessages messages;
        const QDir scratch(paths.scratchFolder());
        QCOMPARE(platform::openStoredFile(nullptr, stored, "abc", paths, shell, dialogs, messages),
                 StoredFileOutcome::Opened);
        QString written;
        // The same name with other bytes: the second call has to find a free name, and reports the
        // path it wrote through the last argument.
        QCOMPARE(platform::openStoredFile(nullptr, stored, "xyz", paths, shell, dialogs, messages, &written),
                 StoredFileOutcome::Opened);
        // The number goes before the last dot: 报告.doc is cut into 报告 and doc and expected as
        // 报告(2).doc. A name without a dot would get the number at its end.
        const QString second = copy.contains(u'.') ? copy.section(u'.', 0, -2) + u"(2)."_s + copy.section(u'.', -1)
                                                   : copy + u"(2)"_s;
        QCOMPARE(shell.opened, (QStringList{scratch.filePath(copy), scratch.filePath(second)}));
        QCOMPARE(written, scratch.filePath(second));
        QCOMPARE(contentOf(scratch.filePath(copy)), QByteArray("abc"));
        QCOMPARE(contentOf(scratch.filePath(second)), QByteArray("xyz"));
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(shell.started.isEmpty());
        QVERIFY(messages.shown.isEmpty());
    }

    void otherTypesAreSavedWhereTheUserPicks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("program") << u"setup.exe"_s << false;
        QTest::newRow("script") << u"run.bat"_s << false;
        QTest::newRow("shortcut") << u"桌面.lnk"_s << false;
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
        testing::RecordingMessages messages;
        // Made for the cancelled row too, so a missing file there means that nothing was written,
        // not that the folder was absent.
        QDir(dir.path()).mkdir(u"picked"_s);
        const QString picked = dir.filePath(u"picked"_s);
        dialogs.answers = {cancel ? QString() : picked};
        const auto outcome = platform::openStoredFile(nullptr, stored, "MZ", paths, shell, dialogs, messages);
        QCOMPARE(outcome, cancel ? StoredFileOutcome::Cancelled : StoredFileOutcome::Saved);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().purpose, platform::FileDialogRequest::Purpose::Folder);
        QVERIFY(shell.opened.isEmpty());
        QVERIFY(shell.started.isEmpty());
        const QString target = QDir(picked).filePath(stored);
        QCOMPARE(contentOf(target), cancel ? QByteArray("<missing>") : QByteArray("MZ"));
        QCOMPARE(messages.texts(), cancel ? QStringList{}
                                          : QStringList{platform::storedFileTexts::savedElsewhere.arg(
                                                QDir::toNativeSeparators(target))});
        // The scratch folder must not hold a copy either, whether the file was saved or the choice
        // cancelled.
        QVERIFY(!QFile::exists(paths.scratchFolder() + u"/"_s + stored));
    }

    // A file on disk: documents shown where they are, others copied.
    void filesOnDisk()
    {
        QTemporaryDir dir;
        testing::RecordingShell shell;
        testing::ScriptedFileDialogs dialogs;
        testing::RecordingMessages messages;
        const QString doc = dir.filePath(u"a.docx"_s);
        const QString exe = dir.filePath(u"b.exe"_s);
        // Each QFile closes at the end of its turn, so the byte is on disk before the calls below
        // use the file.
        for (const QString& p : {doc, exe}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QDir(dir.path()).mkdir(u"out"_s);
        // One answer is enough: the document is shown without a question, and only the program
        // asks for a folder.
        dialogs.answers = {dir.filePath(u"out"_s)};
        QCOMPARE(platform::openFileOnDisk(nullptr, doc, shell, dialogs, messages), StoredFileOutcome::Opened);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(platform::openFileOnDisk(nullptr, exe, shell, dialogs, messages), StoredFileOutcome::Saved);
        // The list still holds the document alone after both calls, so the program was copied but
        // never handed to the shell.
        QCOMPARE(shell.opened, QStringList{doc});
        const QString copied = dir.filePath(u"out/b.exe"_s);
        QCOMPARE(contentOf(copied), QByteArray("x"));
        QCOMPARE(messages.texts(),
                 QStringList{platform::storedFileTexts::savedElsewhere.arg(QDir::toNativeSeparators(copied))});
        // No program for it: the user is told, with its path.
        messages.clear();
        shell.succeed = false;
        QCOMPARE(platform::openFileOnDisk(nullptr, doc, shell, dialogs, messages), StoredFileOutcome::NotOpened);
        QCOMPARE(messages.texts(),
                 QStringList{platform::storedFileTexts::notOpened.arg(QDir::toNativeSeparators(doc))});
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"计划"_s << u"doc"_s << u"计划.doc"_s;
        // In a title the separators turn into underscores and the dots stay: ../../a\b has three
        // separators and gives .._.._a_b. An extension is treated otherwise, keeping what follows
        // its last separator.
        QTest::newRow("separators in title") << u"../../a\\b"_s << u"txt"_s << u".._.._a_b.txt"_s;
        QTest::newRow("dots only") << u".."_s << u"exe"_s << u"附件.exe"_s;
        QTest::newRow("empty title") << QString() << u"README"_s << u"附件.README"_s;
        QTest::newRow("extension with path") << u"a"_s << u"../x"_s << u"a.x"_s;
        QTest::newRow("extension with a backward path") << u"a"_s << u"\\..\\..\\x"_s << u"a.x"_s;
        // Windows reserves these names in any letter case and with any extension, so the title
        // gets an underscore in front and keeps its case: com9 becomes _com9.txt.
        for (const char* device : {"CON", "con", "NUL", "Aux", "PRN", "COM1", "com9", "LPT1", "LPT9", "CONIN$"}) {
            const QString d = QString::fromLatin1(device);
            QTest::newRow(qPrintable(u"device "_s + d)) << d << u"txt"_s << u"_"_s + d + u".txt"_s;
        }
        // The trailing blank goes before the name is compared, or "NUL " would slip past the list
        // of devices.
        QTest::newRow("device with a blank") << u"NUL "_s << u"log"_s << u"_NUL.log"_s;
        QTest::newRow("device as extension only") << u"报告"_s << u"CON"_s << u"报告.CON"_s;
        // The whole title has to match a device: COM takes a single digit, so COM10 is an ordinary
        // name.
        QTest::newRow("not a device") << u"COM10"_s << u"txt"_s << u"COM10.txt"_s;
        QTest::newRow("not a device either") << u"CONSOLE"_s << u"txt"_s << u"CONSOLE.txt"_s;
#ifdef Q_OS_WIN
        // Windows counts UTF-16 units: 251 and the four of .doc make 255, the longest name it
        // takes.
        const QString longest = QString(251, u'文');
#else
        // Here the limit of 255 counts UTF-8 bytes: 83 characters of three bytes are 249, ab makes
        // 251, and .doc fills the rest.
        const QString longest = QString(83, u'文') + u"ab"_s;   // 251 bytes
#endif
        QTest::newRow("longest name kept") << longest << u"doc"_s << longest + u".doc"_s;
        QTest::newRow("longer name cut, extension kept") << longest + u"文文"_s << u"doc"_s << longest + u".doc"_s;
#ifndef Q_OS_WIN
        // 249 bytes and the a make 250, which leaves one byte for a character that needs four. It
        // has to go whole, since half of its surrogate pair would be no valid text.
        QTest::newRow("a pair of surrogates never split")
            << QString(83, u'文') + u"a"_s + QString::fromUcs4(U"\U0001F600") << u"doc"_s
            << QString(83, u'文') + u"a.doc"_s;
#endif
    }
    void safeNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QCOMPARE(platform::safeFileName(title, extension), name);
    }
};

// No GUI application is created, which is enough because the parents are null and the dialogs and
// messages are recorders.
QTEST_GUILESS_MAIN(TestStoredFile)
#include "test_StoredFile.moc"
