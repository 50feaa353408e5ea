// The planner's today line by the keys: Tab reaches it, and Space or Enter
// there brings the current month back as a click does.

#include "attendance/frm留言板.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace attendance;

// One body serves three gestures: a key code is pressed on the focused label, and 0 means a mouse
// click instead.
class PlannerKeysTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

private slots:
    void init()
    {
        fixture_.reset();
        // The clock is fixed before the window is made, so the current month is March 2014 on any
        // run and cannot change halfway through.
        fixture_.clock().fix(QDateTime(QDate(2014, 3, 12), QTime(13, 5)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, {}, {});
    }

    void todayByTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("click") << 0;
    }
    void todayByTheKeys()
    {
        QFETCH(int, key);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Keyboard focus exists only in an active window; without this the focus check below could
        // not hold.
        testing::drive::makeActive(&w);
        auto* month = w.findChild<QLabel*>(u"Label3"_s);
        auto* today = w.findChild<QLabel*>(u"Label4"_s);
        QVERIFY(month && today);
        const QString thisMonth = month->text();
        // With two steps, a gesture that merely went back one month would end in April and fail.
        for (int i = 0; i < 2; ++i)   // two months on
            QTest::mouseClick(w.findChild<QWidget*>(u"Image1(1)"_s), Qt::LeftButton);
        // Proves the month really moved; otherwise the last comparison would pass with a dead key.
        QVERIFY(month->text() != thisMonth);
        if (key == 0) {
            QTest::mouseClick(today, Qt::LeftButton);
        } else {
            testing::drive::tabInto(today);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(today));
            testing::drive::keyAtFocus(Qt::Key(key));
        }
        QCOMPARE(month->text(), thisMonth);
    }
};

QUENLOR_GUARDED_TEST_MAIN(PlannerKeysTest)
#include "test_PlannerKeys.moc"
