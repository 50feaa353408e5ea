#include "attendance/frm员工排班及出勤情况.h"
#include "AttendanceFixture.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Clock.h"
#include "platform/focus/CoveringPanel.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace attendance;
using testing::drive::keyAtFocus;

// The scheduling window by the keyboard, under the client's own application
// object, maximised in a main window of the default size and of a smaller
// screen's: a cell reached by an arrow or Tab opens nothing, Tab leaves each
// grid, Esc puts a panel away, and the panels stand within the window.
class TestScheduleKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

    template <typename T> static T* control(QWidget* w, const QString& name) { return w->findChild<T*>(name); }
    static void clickCell(QTableWidget* grid, int row, int col)
    {
        grid->scrollToItem(grid->item(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
    }
    static bool inside(const QWidget* panel)
    {
        const QWidget* at = QApplication::focusWidget();
        return at && (at == panel || panel->isAncestorOf(at));
    }
    static QString placeOf(const QWidget* panel)
    {
        return u"%1 at (%2,%3) %4×%5 in %6×%7"_s.arg(panel->objectName())
            .arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())
            .arg(panel->parentWidget()->width()).arg(panel->parentWidget()->height());
    }

    // The window in the area of a main window of `size`, in front; null when
    // it could not be shown.
    frm员工排班及出勤情况* openIn(QMainWindow& main, QSize size)
    {
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        if (!testing::drive::showActive(main, size))
            return nullptr;
        auto* w = new frm员工排班及出勤情况(fixture_.session());
        if (!platform::showInFront(area, w, true))
            return nullptr;
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    void init()
    {
        fixture_.reset();
        platform::Db& db = fixture_.db();
        seedDepartment(db);
        db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '测试部', 1)"_s);
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0006', '2026-12-07 08:00:00'),"
                " ('0006', '2026-12-07 10:00:00'), ('0006', '2026-12-07 12:00:00'), ('0006', '2026-12-07 13:00:00'),"
                " ('0006', '2026-12-07 15:00:00'), ('0006', '2026-12-07 17:00:00')"_s);
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"D1"_s, {}, {});
    }

    // The staff list: an arrow moves the current cell and Tab leaves the
    // list, and neither opens a panel; Enter on the current cell opens it as
    // a click does. Esc puts the day's panel away and gives the keys back.
    void keysReachCellsWithoutOpeningThem_data()
    {
        testing::drive::mainWindowSizes();
    }
    void keysReachCellsWithoutOpeningThem()
    {
        QFETCH(QSize, size);
        QMainWindow main;
        frm员工排班及出勤情况* w = openIn(main, size);
        QVERIFY(w);
        auto* grid = control<QTableWidget>(w, u"MSFlexGrid1"_s);
        auto* day = control<QWidget>(w, u"Picture5"_s);
        auto* month = control<QWidget>(w, u"Picture2"_s);
        QCOMPARE(grid->item(2, 3)->text(), u"0010"_s);

        clickCell(grid, 2, 5 + 4);
        QVERIFY(day->isVisible());
        QVERIFY2(w->rect().contains(day->geometry()), qPrintable(placeOf(day)));
        QVERIFY(inside(day));
        keyAtFocus(Qt::Key_Escape);
        QVERIFY(!day->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));

        keyAtFocus(Qt::Key_Right);
        QCOMPARE(grid->currentColumn(), 5 + 5);
        keyAtFocus(Qt::Key_Left);
        keyAtFocus(Qt::Key_Left);
        keyAtFocus(Qt::Key_Left);
        keyAtFocus(Qt::Key_Left);
        keyAtFocus(Qt::Key_Left);
        QCOMPARE(grid->currentColumn(), 5);
        QVERIFY(!day->isVisible());
        QVERIFY(!month->isVisible());
        keyAtFocus(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(grid->currentColumn(), 5);
        QVERIFY(!day->isVisible());
        QVERIFY(!month->isVisible());

        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        keyAtFocus(Qt::Key_Return);
        QVERIFY(month->isVisible());
        QCOMPARE(control<QLabel>(w, u"Label1(8)"_s)->text(), u"工号 0010  姓名 吴刚"_s);
    }

    // A person's month stands within the window at both sizes and takes the
    // keys; a day reached by the keys opens nothing, Tab leaves its day grid
    // for a control the panel does not cover, and Esc closes the panel as ×
    // does.
    void thePersonsMonthLetsTheKeysGo_data()
    {
        testing::drive::mainWindowSizes();
    }
    void thePersonsMonthLetsTheKeysGo()
    {
        QFETCH(QSize, size);
        QMainWindow main;
        frm员工排班及出勤情况* w = openIn(main, size);
        QVERIFY(w);
        auto* grid = control<QTableWidget>(w, u"MSFlexGrid1"_s);
        auto* month = control<QWidget>(w, u"Picture2"_s);
        auto* days = control<QTableWidget>(w, u"MSFlexGrid2"_s);
        auto* more = control<QWidget>(w, u"Picture4"_s);
        QCOMPARE(grid->item(0, 3)->text(), u"0006"_s);

        clickCell(grid, 0, 5);
        QVERIFY(month->isVisible());
        QVERIFY2(w->rect().contains(month->geometry()), qPrintable(placeOf(month)));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(days));
        // Down to the 7th, over to its 更多: the keys open no further punches.
        for (int i = 0; i < 6; ++i)
            keyAtFocus(Qt::Key_Down);
        for (int i = 0; i < 6; ++i)
            keyAtFocus(Qt::Key_Right);
        QCOMPARE(days->currentRow(), 6);
        QVERIFY(!more->isVisible());
        const QModelIndex at = days->currentIndex();
        keyAtFocus(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != days);
        QVERIFY(!platform::isCovered(QApplication::focusWidget()));
        QCOMPARE(days->currentIndex(), at);
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(inside(month));
        keyAtFocus(Qt::Key_Escape);
        QVERIFY(!month->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestScheduleKeys)
#include "test_ScheduleKeys.moc"
