#include "platform/core/AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppPaths : public QObject {
    Q_OBJECT

private slots:
    void launcherAndCompanyFilesLiveBesideTheProgramWhereItCanBeWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("log-off line") << u"Command.Dll"_s;
        QTest::newRow("logo") << u"企业logo.jpg"_s;
        QTest::newRow("background") << u"MDI.BMP"_s;
    }
    void launcherAndCompanyFilesLiveBesideTheProgramWhereItCanBeWritten()
    {
        QFETCH(QString, name);
        QTemporaryDir data, install;
        const platform::AppPaths paths(data.path(), install.path());
#ifdef Q_OS_WIN
        // The launcher reads Command.Dll in the program's own folder.
        QCOMPARE(paths.programFile(name), QDir(install.path()).filePath(name));
#else
        // An installed program's folder is root's: the user's own folder stands in.
        QCOMPARE(paths.programFile(name), QDir(data.path()).filePath(name));
#endif
        // The client's own files stay in the per-user folder everywhere.
        QCOMPARE(paths.file(u"DateTime.Ini"_s), QDir(data.path()).filePath(u"DateTime.Ini"_s));
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_AppPaths.moc"
