// The drafting box's pickers by the keys: Esc closes the date calendar that
// ▼ dropped, as it closes a dropped list, and leaves the date as it was.

#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/DraftingBoxFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using documents::frmXZ文件草稿箱New;
using testing::drive::child;

class TestDraftingBoxKeys : public QObject {
    Q_OBJECT
    testing::TestDb db_;

private slots:
    void init()
    {
        db_.reset();
        testsupport::loginAsDemoDrafter(db_);
    }

    void escClosesADroppedPicker_data()
    {
        QTest::addColumn<int>("picker");   // the ▼ pressed: Picture8(n)
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("field");
        QTest::newRow("发文日期") << 0 << u"MonthView1"_s << u"Text2(2)"_s;
        QTest::newRow("完成日期") << 3 << u"MonthView1"_s << u"Text2(5)"_s;
        QTest::newRow("紧急程度") << 4 << u"Combo1"_s << u"Text2(6)"_s;
    }
    void escClosesADroppedPicker()
    {
        QFETCH(int, picker);
        QFETCH(QString, dropped);
        QFETCH(QString, field);
        auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
        box->Form_Activate();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        testing::drive::makeActive(box.get());
        const QString before = child<QLineEdit>(*box, field)->text();
        QTest::mouseClick(child<QToolButton>(*box, u"Picture8(%1)"_s.arg(picker)), Qt::LeftButton);
        auto* shown = child<QWidget>(*box, dropped);
        QVERIFY(shown->isVisible());
        QWidget* keys = QApplication::focusWidget();
        QVERIFY2(keys && (keys == shown || shown->isAncestorOf(keys)), "the dropped picker has not the keys");
        testing::drive::keyAtFocus(Qt::Key_Down);   // the highlight moves, nothing is picked
        testing::drive::keyAtFocus(Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        QCOMPARE(child<QLineEdit>(*box, field)->text(), before);
        QVERIFY(box->isVisible());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDraftingBoxKeys)
#include "test_DraftingBoxKeys.moc"
