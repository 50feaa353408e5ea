#include "attendance/frm员工排班及出勤情况.h"
#include "AttendanceFixture.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Clock.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace attendance;

// The scheduling window driven as a user does: the month grid's day
// columns and colours, the day detail with its items and punches, and the
// month's punch records with the further punches of a busy day.
class ScheduleWindowTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

    template <typename T> T* control(QWidget* w, const QString& name) { return w->findChild<T*>(name); }
    void click(QTableWidget* grid, int row, int col)
    {
        grid->scrollToItem(grid->item(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
    }

private slots:
    void init()
    {
        fixture_.reset();
        platform::Db& db = fixture_.db();
        seedDepartment(db);
        db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '测试部', 1)"_s);
        db.exec(u"INSERT INTO 员工工作时间表 (工号, 日期, 上班时间, 下班时间, 休假) VALUES"
                " ('0010', '20261205', '20261205 22:00', '20261206 06:00', 0)"_s);
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0010', '2026-12-05 21:50:00'), ('0010', '2026-12-06 06:05:00'),"
                " ('0006', '2026-12-07 08:00:00'), ('0006', '2026-12-07 10:00:00'), ('0006', '2026-12-07 12:00:00'),"
                " ('0006', '2026-12-07 13:00:00'), ('0006', '2026-12-07 15:00:00'), ('0006', '2026-12-07 17:00:00')"_s);
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"D1"_s, {}, {});
    }

    void monthGridAndPanels()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        w.resize(1200, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->columnCount(), 6 + 31);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(2, 3)->text(), u"0010"_s);
        QCOMPARE(grid->item(2, 5 + 5)->background().color(), QColor(192, 192, 192));
        QCOMPARE(grid->item(2, 5 + 5)->text(), u"▮"_s);
        // The marker suits its cell: a night shift's, a day shift's.
        QCOMPARE(grid->item(2, 5 + 5)->foreground().color(), QColor(255, 255, 255));
        QCOMPARE(grid->item(0, 5 + 7)->text(), u"▮"_s);
        QCOMPARE(grid->item(0, 5 + 7)->background().color(), QColor(255, 224, 192));
        QCOMPARE(grid->item(0, 5 + 7)->foreground().color(), QColor(192, 0, 0));

        // The night shift's day lists the punches of both its dates.
        click(grid, 2, 5 + 5);
        QVERIFY(control<QWidget>(&w, u"Picture5"_s)->isVisible());
        QCOMPARE(control<QLabel>(&w, u"Label1(10)"_s)->text(), u"2026年 12月 05日   【0010 吴刚】  尚未进行匹配处理"_s);
        QCOMPARE(control<QLabel>(&w, u"Label2(0)"_s)->text(), u"20261205 22:00"_s);
        auto* punches = control<QTableWidget>(&w, u"MSFlexGrid4"_s);
        QCOMPARE(punches->columnCount(), 2);
        QCOMPARE(punches->item(0, 1)->text(), u"2026-12-06 06:05"_s);

        // Six punches: four columns, "更多", and all six in the further list.
        click(grid, 0, 4);
        QVERIFY(!control<QWidget>(&w, u"Picture5"_s)->isVisible());
        auto* month = control<QTableWidget>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(month->rowCount(), 31);
        QCOMPARE(month->item(6, 2)->text(), u"08:00"_s);
        QCOMPARE(month->item(6, 5)->text(), u"13:00"_s);
        QCOMPARE(month->item(6, 6)->text(), u"更多"_s);
        QCOMPARE(month->item(6, 1)->text(), u"20261207 09:00 - 20261207 17:00"_s);
        click(month, 6, 6);
        auto* more = control<QTableWidget>(&w, u"MSFlexGrid3"_s);
        QVERIFY(control<QWidget>(&w, u"Picture4"_s)->isVisible());
        QCOMPARE(more->rowCount(), 6);
        QCOMPARE(more->item(5, 0)->text(), u"6"_s);
        QCOMPARE(more->item(5, 1)->text(), u"17:00"_s);
        click(month, 6, 2);
        QVERIFY(!control<QWidget>(&w, u"Picture4"_s)->isVisible());

        // An invalid month leaves no day columns; the staff stay listed.
        control<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"13"_s);
        QCOMPARE(grid->columnCount(), 6);
        QCOMPARE(grid->rowCount(), 3);
        control<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"02"_s);
        control<QLineEdit>(&w, u"Text1(0)"_s)->setText(u"2100"_s);
        QCOMPARE(grid->columnCount(), 6 + 28);
    }

    // However the user opens a cell (a click, or an arrow key and Enter), a
    // day cell opens that day's detail and a person's own columns that
    // person's month.
    void theChosenCellOpensItsPanel_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("day");      // the day panel's caption, empty for the month panel
        QTest::addColumn<QString>("person");   // the month panel's caption
        QTest::newRow("click a day") << u"click"_s << u"2026年 12月 05日   【0010 吴刚】  尚未进行匹配处理"_s << QString();
        QTest::newRow("arrow right onto a day, Enter") << u"right"_s
                                                       << u"2026年 12月 05日   【0010 吴刚】  尚未进行匹配处理"_s << QString();
        QTest::newRow("arrow left onto the person, Enter") << u"left"_s << QString() << u"工号 0010  姓名 吴刚"_s;
    }
    void theChosenCellOpensItsPanel()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, day);
        QFETCH(QString, person);
        frm员工排班及出勤情况 w(fixture_.session());
        w.resize(1200, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->item(2, 3)->text(), u"0010"_s);
        if (gesture == u"click"_s) {
            click(grid, 0, 5 + 5);
            click(grid, 2, 5 + 5);
        } else if (gesture == u"right"_s) {
            click(grid, 2, 5 + 4);
            testing::drive::key(grid, Qt::Key_Right);
            testing::drive::key(grid, Qt::Key_Return);
        } else {
            click(grid, 2, 6);
            testing::drive::key(grid, Qt::Key_Left);
            testing::drive::key(grid, Qt::Key_Return);
        }
        QCOMPARE(control<QWidget>(&w, u"Picture5"_s)->isVisible(), !day.isEmpty());
        QCOMPARE(control<QWidget>(&w, u"Picture2"_s)->isVisible(), !person.isEmpty());
        if (!day.isEmpty())
            QCOMPARE(control<QLabel>(&w, u"Label1(10)"_s)->text(), day);
        else
            QCOMPARE(control<QLabel>(&w, u"Label1(8)"_s)->text(), person);
    }

    // A digit typed on the staff list makes no other person current, and
    // so opens nobody's month.
    void aDigitOnTheStaffOpensNoMonth()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        w.resize(1200, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 3);
        // The first person's month, opened from the staff number and closed.
        click(grid, 0, 3);
        QVERIFY(control<QWidget>(&w, u"Picture2"_s)->isVisible());
        QTest::mouseClick(control<QPushButton>(&w, u"Image1(0)"_s), Qt::LeftButton);
        QVERIFY(!control<QWidget>(&w, u"Picture2"_s)->isVisible());
        testing::drive::tabInto(grid);
        QCOMPARE(QApplication::focusWidget(), grid);
        const QModelIndex before = grid->currentIndex();
        QCOMPARE(before, grid->model()->index(0, 3));
        for (char digit : {'0', '1'}) {
            QTest::keyClick(QApplication::focusWidget(), digit);
            QCOMPARE(grid->currentIndex(), before);
            QVERIFY(!control<QWidget>(&w, u"Picture2"_s)->isVisible());
            QVERIFY(!control<QWidget>(&w, u"Picture5"_s)->isVisible());
        }
    }

    // The grid's fixed column: scrolled to the month's last day, the row
    // numbers still stand at the grid's left edge, a press on one opens that
    // person's month, and arrowing back left never leaves a cell under it.
    void theFixedColumnStaysWhileTheDaysScroll()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->columnCount(), 6 + 31);
        click(grid, 0, 6);
        testing::drive::key(grid, Qt::Key_End);
        QCOMPARE(grid->currentColumn(), 5 + 31);
        QVERIFY(grid->horizontalScrollBar()->value() > 0);

        for (int row = 0; row < grid->rowCount(); ++row) {
            const QRect rowRect = grid->visualRect(grid->model()->index(row, 6));
            const QPoint edge = grid->viewport()->mapTo(grid, QPoint(3, rowRect.center().y()));
            QWidget* under = grid->childAt(edge);
            QVERIFY(under);
            auto* view = qobject_cast<QAbstractItemView*>(under->parentWidget());
            QVERIFY(view);
            const QModelIndex at = view->indexAt(under->mapFrom(grid, edge));
            QCOMPARE(at.row(), row);
            QCOMPARE(at.column(), 0);
            QCOMPARE(at.data().toString(), QString::number(row + 1));
            if (row == 2) {
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(grid, edge));
                QVERIFY(control<QWidget>(&w, u"Picture2"_s)->isVisible());
                QCOMPARE(control<QLabel>(&w, u"Label1(8)"_s)->text(), u"工号 0010  姓名 吴刚"_s);
            }
        }

        click(grid, 0, 5 + 31);
        while (grid->currentColumn() > 1)
            testing::drive::key(grid, Qt::Key_Left);
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(grid->visualRect(grid->currentIndex()).left() >= grid->columnWidth(0));
    }

    // In the main window at its own size and at a small screen's, the year
    // and month lists read their whole entries, the month's own first; the
    // arrow keys on a list and keys typed into its box keep the two alike.
    void theYearAndMonthListsReadWhole_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::newRow("1024×700") << QSize(1024, 700);
        QTest::newRow("800×560") << QSize(800, 560);
    }
    void theYearAndMonthListsReadWhole()
    {
        QFETCH(QSize, mainSize);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(mainSize);
        main.show();
        testing::drive::makeActive(&main);
        auto* w = new frm员工排班及出勤情况(fixture_.session());
        QVERIFY(platform::showInFront(area, w, true));
        QCoreApplication::processEvents();
        auto* year = control<QComboBox>(w, u"List1"_s);
        auto* month = control<QComboBox>(w, u"List2"_s);
        auto* yearBox = control<QLineEdit>(w, u"Text1(0)"_s);
        auto* monthBox = control<QLineEdit>(w, u"Text1(1)"_s);
        QCOMPARE(year->currentText(), u"2026"_s);
        QCOMPARE(month->currentText(), u"12"_s);
        for (QComboBox* list : {year, month}) {
            const int needed = list->fontMetrics().horizontalAdvance(list->currentText());
            QVERIFY2(list->width() >= list->sizeHint().width() && list->width() > needed + 16,
                     qPrintable(u"%1: %2 px"_s.arg(list->objectName()).arg(list->width())));
        }

        month->setFocus();
        testing::drive::key(month, Qt::Key_Up);
        QCOMPARE(monthBox->text(), u"11"_s);
        yearBox->setFocus();
        yearBox->selectAll();
        QTest::keyClicks(yearBox, u"2027"_s);
        QCOMPARE(year->currentText(), u"2027"_s);
    }

    // A year pasted in full-width digits, as a Chinese input method gives
    // them, is the year: the box and its list show it and December keeps its
    // 31 days. A year of three digits has no month to show, and leaving the
    // box says so, once for the same text.
    void theYearBoxReadsFullWidthDigits()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        w.resize(1200, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        auto* yearBox = control<QLineEdit>(&w, u"Text1(0)"_s);
        yearBox->setFocus();
        yearBox->selectAll();
        QGuiApplication::clipboard()->setText(u"２０２５"_s);
        QTest::keyClick(yearBox, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(yearBox->text(), u"2025"_s);
        QCOMPARE(control<QComboBox>(&w, u"List1"_s)->currentText(), u"2025"_s);
        QCOMPARE(grid->columnCount(), 6 + 31);
        QTest::keyClick(yearBox, Qt::Key_Return);
        QVERIFY(fixture_.messages().texts().isEmpty());

        QTest::keyClick(yearBox, Qt::Key_Backspace);
        QCOMPARE(grid->columnCount(), 6);
        QVERIFY(fixture_.messages().texts().isEmpty());   // nothing said while typing
        QTest::keyClick(yearBox, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{notAYearText});
        QTest::keyClick(yearBox, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QInputMethodEvent typing;   // as a Chinese input method types it
        typing.setCommitString(u"６"_s);
        QApplication::sendEvent(yearBox, &typing);
        QCOMPARE(yearBox->text(), u"2026"_s);
        QCOMPARE(grid->columnCount(), 6 + 31);
    }

    // A person's month over the staff takes the keys: Up goes through its
    // days, not to the person above; × gives the person's row its keys again,
    // and Up and Enter there open the month of the person above.
    void thePersonsMonthTakesTheKeys()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        auto* caption = control<QLabel>(&w, u"Label1(8)"_s);
        QWidget* month = control<QWidget>(&w, u"Picture2"_s);
        const auto personOf = [grid](int row) {
            return u"工号 "_s + grid->item(row, 3)->text() + u"  姓名 "_s + grid->item(row, 4)->text();
        };
        click(grid, 2, 5);
        QVERIFY(month->isVisible());
        QCOMPARE(caption->text(), personOf(2));
        QWidget* withTheMonth = QApplication::focusWidget();
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Up);
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(month->isVisible());
        QCOMPARE(caption->text(), personOf(2));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(withTheMonth, control<QWidget>(&w, u"MSFlexGrid2"_s));
        QTest::mouseClick(control<QPushButton>(&w, u"Image1(0)"_s), Qt::LeftButton);
        QVERIFY(!month->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(grid->currentRow(), 1);
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(month->isVisible());
        QCOMPARE(caption->text(), personOf(1));
    }
};

QUENLOR_GUARDED_TEST_MAIN(ScheduleWindowTest)
#include "test_ScheduleWindow.moc"
