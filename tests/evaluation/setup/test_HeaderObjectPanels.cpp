/*
 * Opens the header window on saved systems and checks which object grid it shows and which codes
 * that grid holds. Each test looks up a system's ID, hands it to the window through takeOpenTags,
 * shows the window and then reads the grid by its control name. A run must also leave no message
 * behind.
 */
#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::setup::Frm考评体系名称设置;
using namespace setupdrive;

// The header window shows the objects of a saved system in the panel of its
// type (王芳 at GW004 keeps the demo systems).
class TestHeaderObjectPanels : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    qint64 systemNumbered(const QString& number)
    {
        return fixture_.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = ?"_s, {number}).toLongLong();
    }

private slots:
    void init()
    {
        setupfixture::startAsKeeper(fixture_);
    }

    void panelOfTheType_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("firstCode");
        QTest::newRow("departments") << u"KP01"_s << u"MSFlexGrid1"_s << u"0105"_s;
        QTest::newRow("posts") << u"KP02"_s << u"MSFlexGrid2"_s << u"GW011"_s;
    }

    void panelOfTheType()
    {
        QFETCH(QString, number);
        QFETCH(QString, grid);
        QFETCH(QString, firstCode);
        auto* w = new Frm考评体系名称设置(fixture_.session());
        // The callback returns the position it is given, so the tags are taken without moving to
        // another one.
        w->takeOpenTags({systemNumbered(number), 0}, [](const auto&, int position) { return position; });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* objects = child<platform::FlexGrid>(*w, grid);
        QVERIFY(objects->isVisible());
        // Row 0 holds the captions, so 3 rows mean two objects.
        QCOMPARE(objects->rows(), 3);
        // The department grid keeps the code in column 1, the post grid in column 2.
        const int codeColumn = grid == u"MSFlexGrid1"_s ? 1 : 2;
        QCOMPARE(objects->textMatrix(1, codeColumn), firstCode);
        QVERIFY(fixture_.messages().texts().isEmpty());
        w->close();
    }

    // A system whose 类型 is none of the four shows 针对部门考核 chosen with
    // its panel empty: the system's departments are not loaded.
    void aSystemOfNoKnownTypeFillsNoPanel()
    {
        // KP01 has departments to show, as the test above proves, so an empty grid here means they
        // were left out. The type must be changed before the window reads the system.
        const qint64 system = systemNumbered(u"KP01"_s);
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 类型 = '针对其他考核' WHERE 标识ID = ?"_s, {system});
        auto* w = new Frm考评体系名称设置(fixture_.session());
        w->takeOpenTags({system, 0}, [](const auto&, int position) { return position; });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(child<QRadioButton>(*w, u"Option1(0)"_s)->isChecked());
        auto* objects = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QVERIFY(objects->isVisible());
        QStringList codes;
        for (int row = 1; row < objects->rows(); ++row)
            codes.append(objects->textMatrix(row, 1));
        // Blank rows do not count: the grid may keep some, but no code may stand in them.
        codes.removeAll(QString());
        QCOMPARE(codes, QStringList());
        QVERIFY(fixture_.messages().texts().isEmpty());
        w->close();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestHeaderObjectPanels)
#include "test_HeaderObjectPanels.moc"
