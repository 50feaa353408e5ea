#include "shell/EveryWindowFixture.h"

#include <QTableWidget>

// The two attendance windows open maximised in the main window's area, at
// either size of the main window, whether the desk stands behind them or
// not: at 800×560 the scheduling window's month grid shows its first day
// beside the staff columns, where the window at its design size left the
// month wholly out of the grid's view.
class TestAttendanceOpensMaximised : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }
    void cleanup() { session().windows().closeAll(); }

    void opensMaximised_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("mainSize");
        for (const QSize size : {defaultMain, smallerMain}) {
            QTest::newRow(qPrintable(u"员工考勤情况查看 at "_s + sizeName(size)))
                << u"员工考勤情况查看"_s << u"frm员工考勤情况"_s << size;
            QTest::newRow(qPrintable(u"员工排班及出勤情况 at "_s + sizeName(size)))
                << u"员工排班及出勤情况"_s << u"frm员工排班及出勤情况"_s << size;
        }
    }
    void opensMaximised()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        platform::ChildWindow* w = open(item, window, false, {}, mainSize);
        QVERIFY(w);
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(frame);
        QTRY_VERIFY(frame->isMaximized());
        settle();
        if (window == u"frm员工排班及出勤情况"_s) {
            auto* month = testing::drive::child<QTableWidget>(*w, u"MSFlexGrid1"_s);
            QVERIFY2(month->columnCount() > 6, "the month grid has no day column");
            // Its first day stands in the grid's view beside the staff
            // columns, the rest of the month a scroll sideways away.
            QVERIFY2(month->columnViewportPosition(6) < month->viewport()->width(),
                     qPrintable(u"the first day column stands at %1 px, the grid shows %2 px"_s
                                    .arg(month->columnViewportPosition(6))
                                    .arg(month->viewport()->width())));
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAttendanceOpensMaximised)
#include "test_AttendanceOpensMaximised.moc"
