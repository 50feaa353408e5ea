/*
 * Checks that settings are read by section and key from an ini file with a fallback, and that an
 * environment variable can redirect the user's store but not the machine's. Each test writes its
 * own file in a temporary directory first.
 */
#include "platform/core/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void readsSectionsAndFallsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Tresvale2011.ini"_s);
        {
            // The block ends before the store is opened because QSettings writes pending changes
            // when destroyed.
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue(u"DBConfig/Svr"_s, u"srv01"_s);
            ini.setValue(u"CompanyName/Name"_s, u"示范物业管理有限公司"_s);
        }
        const platform::SettingsStore store(path);
        QCOMPARE(store.value(u"DBConfig"_s, u"Svr"_s), u"srv01"_s);
        QCOMPARE(store.value(u"CompanyName"_s, u"Name"_s), u"示范物业管理有限公司"_s);
        // A missing key gives a null text unless the caller names a default.
        QCOMPARE(store.value(u"DBConfig"_s, u"UID"_s), QString());
        QCOMPARE(store.value(u"DBConfig"_s, u"Driver"_s, u"FreeTDS"_s), u"FreeTDS"_s);
    }

    void machineSettingsNeverFollowTheUsersEnvironment()
    {
        // The user's own store may be named by the environment; the machine's
        // may not, since the user sets his environment himself.
        QTemporaryDir dir;
        const QString own = dir.filePath(u"own.ini"_s);
        {
            QSettings ini(own, QSettings::IniFormat);
            ini.setValue(u"Login/SuperUser"_s, u"me"_s);
        }
        qputenv("QUENLOR_SETTINGS", own.toUtf8());
        const platform::SettingsStore user;
        const platform::MachineSettings machine;
        // The locations are compared after the variable is gone, so the user's store must have
        // settled its path on construction.
        qunsetenv("QUENLOR_SETTINGS");
        QCOMPARE(user.location(), own);
        QVERIFY(machine.location() != own);
#ifdef Q_OS_WIN
        QVERIFY(machine.location().contains(u"HKEY_LOCAL_MACHINE"_s, Qt::CaseInsensitive));
#else
        QCOMPARE(machine.location(), u"/etc/quenlor/quenlor.ini"_s);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_Settings.moc"
