#include "attendance/frm员工排班及出勤情况.h"
#include "attendance/frm留言板.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/Messages.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace attendance;

// The attendance windows on the demo organisation as 杨磊 (0006) finds them
// on the demo's own day: the planner's boxes, and the further punches of a
// busy day in the month's punch records.
class AttendanceDemoWindowsTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    QDate today_;

    template <typename T> T* control(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    static void clickCell(QTableWidget* grid, int row, int col)
    {
        grid->scrollToItem(grid->item(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
    }
    // The box's text replaced as typed, a key at a time.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The demo's rows are dated from the day its database was made.
        today_ = fixture_.db().first(u"SELECT MAX(日期) AS d FROM 留言板 WHERE 事由 = '管理处晨会'"_s)->date(u"d"_s);
        fixture_.clock().fix(QDateTime(today_, QTime(13, 5)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, {});
    }

    // Every refusal of the planner is a box with the text and an OK button
    // only: no icon, and the program's title.
    void plannerRefusalsAreBareBoxes_data()
    {
        QTest::addColumn<QString>("box");      // the time panel's box typed into, or none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cell");         // the blank row's cell clicked first
        QTest::addColumn<bool>("save");        // 保存 clicked then
        QTest::addColumn<QString>("told");
        QTest::newRow("no time") << QString() << QString() << 1 << true << u"请输入时间"_s;
        QTest::newRow("end before start") << u"Text1(2)"_s << u"9"_s << 0 << true << u"起止时间颠倒"_s;
        QTest::newRow("no content") << QString() << QString() << 0 << true << u"请输入留言或内容"_s;
        QTest::newRow("hour 24") << u"Text1(2)"_s << u"24"_s << 0 << false << u"只能输入0 到 23 的数字"_s;
        QTest::newRow("minute 60") << u"Text1(1)"_s << u"60"_s << 0 << false << u"只能输入0 到 59 的数字"_s;
    }
    void plannerRefusalsAreBareBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, cell);
        QFETCH(bool, save);
        QFETCH(QString, told);
        frm留言板 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        const int blank = grid->rowCount() - 1;
        QVERIFY(blank > 0);   // the demo's notes of the day, then the blank row
        clickCell(grid, blank, cell);
        if (!box.isEmpty())
            retype(control<QLineEdit>(&w, box), typed);
        if (save)
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        const QList<platform::Message>& shown = fixture_.messages().shown;
        QCOMPARE(fixture_.messages().texts(), QStringList{told});
        QCOMPARE(shown.first().icon, platform::Icon::None);
        QCOMPARE(shown.first().buttons, platform::Buttons::Ok);
        QVERIFY(shown.first().title.isEmpty());
    }

    // 杨磊's punches of the day, two more than the demo's four: the month's
    // punch records show "更多", and a click on it opens 更多考勤记录 under
    // the cell with its left where it stands, wholly inside the month panel.
    void furtherPunchesStayInTheMonthPanel()
    {
        const QString day = today_.toString(u"yyyy-MM-dd"_s);
        fixture_.db().exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间, 考勤机编号) VALUES ('0006', ?, 'K01'), ('0006', ?, 'K01')"_s,
                           {day + u" 17:35:00"_s, day + u" 18:10:00"_s});
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            frm员工排班及出勤情况 w(fixture_.session());
            QVERIFY(testing::drive::showAt(w, size.width(), size.height()));
            auto* staff = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
            int row = -1;
            for (int r = 0; r < staff->rowCount(); ++r)
                if (staff->item(r, 3) && staff->item(r, 3)->text() == u"0006"_s)
                    row = r;
            QVERIFY2(row >= 0, "杨磊 is not listed");
            clickCell(staff, row, 4);
            auto* month = control<QWidget>(&w, u"Picture2"_s);
            QVERIFY(month->isVisible());
            auto* days = control<QTableWidget>(&w, u"MSFlexGrid2"_s);
            const int line = today_.day() - 1;
            QCOMPARE(days->item(line, 6)->text(), u"更多"_s);
            auto* more = control<QWidget>(&w, u"Picture4"_s);
            const int left = more->x();
            clickCell(days, line, 6);
            QVERIFY(more->isVisible());
            QCOMPARE(control<QTableWidget>(&w, u"MSFlexGrid3"_s)->rowCount(), 6);
            QCOMPARE(more->x(), left);
            const QRect inside = month->contentsRect();
            QVERIFY2(inside.contains(more->geometry()),
                     qPrintable(u"%1 at %2,%3 %4×%5 in %6×%7"_s.arg(size.width()).arg(more->x()).arg(more->y())
                                    .arg(more->width()).arg(more->height()).arg(month->width()).arg(month->height())));
            auto* close = control<QWidget>(more, u"Image1(1)"_s);
            QVERIFY(inside.contains(QRect(close->mapTo(month, QPoint(0, 0)), close->size())));
            // Below the clicked cell, or above it where below has no room.
            const QRect cell(days->viewport()->mapTo(month, days->visualItemRect(days->item(line, 6)).topLeft()),
                             days->visualItemRect(days->item(line, 6)).size());
            QVERIFY(more->y() >= cell.bottom() || more->geometry().bottom() <= cell.top());
            // Its grid shows the number and the time of every punch whole,
            // without a sideways scroll.
            auto* punches = control<QTableWidget>(&w, u"MSFlexGrid3"_s);
            QCOMPARE(punches->item(5, 1)->text(), u"18:10"_s);
            // As the panel is drawn once the click is handled.
            QTRY_VERIFY2(punches->horizontalScrollBar()->maximum() == 0,
                         qPrintable(u"columns %1 + %2 in a view of %3"_s.arg(punches->columnWidth(0))
                                        .arg(punches->columnWidth(1)).arg(punches->viewport()->width())));
            for (int c = 0; c < punches->columnCount(); ++c) {
                const int right = punches->columnViewportPosition(c) + punches->columnWidth(c);
                QVERIFY2(right <= punches->viewport()->width(),
                         qPrintable(u"column %1 ends at %2 of %3"_s.arg(c).arg(right).arg(punches->viewport()->width())));
                for (int r = 0; r < punches->rowCount(); ++r) {
                    const int needed = punches->fontMetrics().horizontalAdvance(punches->item(r, c)->text());
                    QVERIFY2(needed < punches->columnWidth(c),
                             qPrintable(u"\"%1\" needs %2 of %3"_s.arg(punches->item(r, c)->text()).arg(needed)
                                            .arg(punches->columnWidth(c))));
                }
            }
        }
    }

    // The schedule's status bar: while a department's staff are read its
    // second panel says so, then "就绪"; the date and the time beside it.
    void theScheduleSaysWhileItReadsTheStaff()
    {
        frm员工排班及出勤情况 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        auto* status = control<QLabel>(&w, u"StatusBar1(2)"_s);
        QCOMPARE(status->text(), u"就绪"_s);
        QCOMPARE(control<QLabel>(&w, u"StatusBar1(3)"_s)->text(),
                 platform::rt::format(fixture_.clock().now(), platform::rt::forms::shortDate));
        QCOMPARE(control<QLabel>(&w, u"StatusBar1(4)"_s)->text(),
                 platform::rt::format(fixture_.clock().now(), platform::rt::forms::shortTime));
        // What the panel shows as it is drawn while another order is read.
        struct Painted : QObject {
            QStringList texts;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    texts << static_cast<QLabel*>(watched)->text();
                return false;
            }
        } painted;
        status->installEventFilter(&painted);
        QTest::mouseClick(control<QRadioButton>(&w, u"Option1(1)"_s), Qt::LeftButton);   // 按岗位类别排序
        QCoreApplication::processEvents();
        status->removeEventFilter(&painted);
        QVERIFY2(painted.texts.contains(u"正在刷新列表，稍等... ..."_s), qPrintable(painted.texts.join(u'|')));
        QCOMPARE(status->text(), u"就绪"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(AttendanceDemoWindowsTest)
#include "test_AttendanceDemoWindows.moc"
