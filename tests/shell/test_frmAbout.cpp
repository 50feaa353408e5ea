/*
 * Checks the about window's title and labels, and how it starts the configured system information
 * program. Each test prepares the shared fixture first, builds the window on its session, then
 * reads the labels or the fixture's records of started programs and messages.
 */
#include "shell/frmAbout.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFrmAbout : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

private slots:
    // Qt Test calls this before each data row too, not just once per test function.
    void init() { fixture_.reset(); }

    void showsProgramAndOrganisation()
    {
        fixture_.session().OrganisationName = u"示范物业管理有限公司"_s;
        shell::frmAbout about(fixture_.session());
        QCOMPARE(about.windowTitle(), u"关于Tresvale系统2011版"_s);
        // Anchored at both ends: a version 1.2.3 passes, 1.2 does not.
        QVERIFY(about.findChild<QLabel*>(u"Label7"_s)->text().contains(
            QRegularExpression(u"^Quenlor管理系统\\d+\\.\\d+\\.\\d+$"_s)));
        QCOMPARE(about.findChild<QLabel*>(u"lblTitle"_s)->text(), u"Tresvale系统2011版的一部分"_s);
        QCOMPARE(about.findChild<QLabel*>(u"Label4"_s)->text(), u"示范物业管理有限公司"_s);
        QCOMPARE(about.findChild<QLabel*>(u"Label5"_s)->text(), QString());
    }

    void systemInformation_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("starts");
        QTest::newRow("configured") << u"/usr/bin/hardinfo"_s << true;
        QTest::newRow("configured but will not start") << u"/nowhere/sysinfo"_s << false;
        QTest::newRow("none") << QString() << false;
    }
    void systemInformation()
    {
        QFETCH(QString, program);
        QFETCH(bool, starts);
        // The "none" row leaves the setting unwritten instead of storing an empty one.
        if (!program.isEmpty())
            fixture_.setSetting(u"SystemInfo"_s, u"Program"_s, program);
        fixture_.shell().succeed = starts;
        shell::frmAbout about(fixture_.session());
        about.StartSysInfo();
        // A failed start is recorded too: the second row expects /nowhere/sysinfo here and one
        // message below.
        QCOMPARE(fixture_.shell().started, program.isEmpty() ? QStringList{} : QStringList{program});
        QCOMPARE(fixture_.messages().texts(), starts ? QStringList{} : QStringList{u"此时系统信息不可用"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFrmAbout)
#include "test_frmAbout.moc"
