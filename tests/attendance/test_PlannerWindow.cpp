#include "attendance/PlannerCalendar.h"
#include "attendance/frm留言板.h"
#include "platform/core/Clock.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/LeavingWays.h"
#include "support/TestDb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace attendance;

// The planner driven as a user does: the month calendar's layout and
// picks, writing a note through the time panel and content editor, saving
// and deleting it.
class PlannerWindowTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

    template <typename T> T* control(QWidget* w, const QString& name) { return w->findChild<T*>(name); }
    void clickCell(QTableWidget* grid, int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
    }

    // Chinese text arrives through the input method, as typed.
    static void typeText(QWidget* w, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(w, &event);
    }

    // Shows the planner as the window with the keys.
    static bool showActive(QWidget& w)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        testing::drive::makeActive(&w);
        return QApplication::activeWindow() == &w;
    }

    // 0006's two notes of the day the window shows: 巡查 at 09:00, 开会 at 14:00.
    void addTwoNotes()
    {
        fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                           u"('0006', '2014-03-12', '09:00', NULL, '巡查', 0, 1), ('0006', '2014-03-12', '14:00', NULL, '开会', 0, 1)"_s);
    }

    // The day's two notes, and the user's 留言板 shown at this station and at
    // a second one on the same file (the windows go before the station).
    struct TwoStations {
        std::unique_ptr<shell::Session> station;
        std::unique_ptr<frm留言板> mine, other;
        bool shown = false;
    };
    TwoStations atTwoStations()
    {
        addTwoNotes();
        TwoStations at;
        at.station = fixture_.otherStation();
        at.station->user = fixture_.session().user;
        at.mine = std::make_unique<frm留言板>(fixture_.session());
        at.other = std::make_unique<frm留言板>(*at.station);
        at.mine->show();
        at.other->show();
        at.shown = QTest::qWaitForWindowExposed(at.mine.get()) && QTest::qWaitForWindowExposed(at.other.get());
        return at;
    }

    // The stored notes as "start|subject", by start time, read apart from the window.
    QString storedNotes()
    {
        return fixture_.directly(u"SELECT 开始时间 || '|' || 事由 FROM 留言板 NOT INDEXED ORDER BY 开始时间 COLLATE BINARY"_s)
            .join(u'\n');
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2014, 3, 12), QTime(13, 5)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, {}, {});
    }

    void calendarLayout_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("lastCell");
        QTest::newRow("March 2014") << 2014 << 3 << 13 << 43;
        QTest::newRow("February 2015") << 2015 << 2 << 7 << 34;
        QTest::newRow("February 2016") << 2016 << 2 << 8 << 36;
    }
    void calendarLayout()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        frm留言板 w(fixture_.session());
        w.calendar()->showMonth(year, month);
        for (int i = 7; i < 49; ++i) {
            const bool inMonth = i >= firstCell && i <= lastCell;
            QCOMPARE(w.calendar()->dayCaption(i), inMonth ? QString::number(i - firstCell + 1) : QString());
        }
        QCOMPARE(w.calendar()->dayTag(firstCell), u"%1-%2-1"_s.arg(year).arg(month));
    }

    void monthStepKeepsTheDayNumber()
    {
        fixture_.clock().fix(QDateTime(QDate(2014, 1, 31), QTime(9, 0)));
        frm留言板 w(fixture_.session());
        QTest::mouseClick(control<QWidget>(&w, u"Image1(1)"_s), Qt::LeftButton);
        QCOMPARE(control<QLabel>(&w, u"Label3"_s)->text(), u"2014 年 2 月 31 日"_s);
        QCOMPARE(w.listDate(), QDate(2014, 1, 31));
    }

    void greetingAndPickedDays()
    {
        frm留言板 w(fixture_.session());
        QCOMPARE(control<QLabel>(&w, u"Label6"_s)->text(), u"下午好 杨磊"_s);
        QCOMPARE(control<QLabel>(&w, u"Label4"_s)->text(), u"今天: 2014 年 3 月 12 日"_s);
        // March 2014 starts in cell 13: the 11th is cell 23, the 20th cell 32.
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(23)"_s), Qt::LeftButton);
        QCOMPARE(w.listDate(), QDate(2014, 3, 11));
        QCOMPARE(control<QLabel>(&w, u"Label1(14)"_s)->text(), u"日期：2014 年 3 月 11 日"_s);
        QVERIFY(!control<QPushButton>(&w, u"Command1"_s)->isEnabled());
        QCOMPARE(control<QTableWidget>(&w, u"MSFlexGrid1"_s)->rowCount(), 0);  // a past day has no blank row
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(32)"_s), Qt::LeftButton);
        QVERIFY(control<QPushButton>(&w, u"Command1"_s)->isEnabled());
        QCOMPARE(control<QTableWidget>(&w, u"MSFlexGrid1"_s)->rowCount(), 1);
        // An empty cell changes nothing but the buttons.
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(8)"_s), Qt::LeftButton);
        QCOMPARE(w.listDate(), QDate(2014, 3, 20));
    }

    // A picked day is painted grey, today included (with its mark); the
    // next pick repaints the others as they were.
    void pickedDayLooksPicked()
    {
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto inside = [&](int cell) {
            auto* c = control<QPushButton>(&w, u"Picture3(%1)"_s.arg(cell));
            return c->grab().toImage().pixelColor(4, 4);
        };
        const QColor picked(192, 192, 192), plain(Qt::white);
        // The 12th (today) is cell 24, the 11th cell 23: both weekdays.
        QCOMPARE(inside(24), plain);
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(24)"_s), Qt::LeftButton);
        QCOMPARE(inside(24), picked);
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(23)"_s), Qt::LeftButton);
        QCOMPARE(inside(23), picked);
        QCOMPARE(inside(24), plain);
    }

    void writeSaveAndDeleteANote()
    {
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 1);
        clickCell(grid, 0, 0);
        QVERIFY(control<QWidget>(&w, u"Picture4"_s)->isVisible());
        QCOMPARE(grid->item(0, 0)->text(), u"13:05\r\n\r\n公出"_s);
        auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
        startHour->selectAll();
        QTest::keyClicks(startHour, u"9"_s);
        auto* endHour = control<QLineEdit>(&w, u"Text1(2)"_s);
        endHour->selectAll();
        QTest::keyClicks(endHour, u"11"_s);
        QCOMPARE(grid->item(0, 0)->text(), u"09:05\r\n11:05\r\n公出"_s);
        clickCell(grid, 0, 1);
        typeText(control<QLineEdit>(&w, u"Text2"_s), u"去业主家'走访"_s);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 工号 || '|' || 开始时间 || '|' || 结束时间 || '|' || 事由 || '|' || 标志 || '|' || 留言 FROM 留言板"_s),
                 QStringList{u"0006|09:05|11:05|去业主家'走访|0|1"_s});
        QCOMPARE(grid->rowCount(), 2);

        // Reversed times are refused: the end hour typed below the start.
        clickCell(grid, 1, 0);
        startHour->selectAll();
        QTest::keyClicks(startHour, u"10"_s);
        endHour->selectAll();
        QTest::keyClicks(endHour, u"9"_s);
        QCOMPARE(grid->item(1, 0)->text(), u"10:05\r\n09:05\r\n公出"_s);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().value(0), u"起止时间颠倒"_s);

        // The memo tab lists nothing of the out-of-office notes.
        QTest::mouseClick(control<QPushButton>(&w, u"Label5(1)"_s), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QTest::mouseClick(control<QPushButton>(&w, u"Label5(0)"_s), Qt::LeftButton);
        clickCell(grid, 0, 1);
        QVERIFY(control<QPushButton>(&w, u"Command2"_s)->isEnabled());
        QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 留言板 NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // The note's cell editor takes no more than 事由 holds, pasted or typed,
    // and the grid's cell and the saved note hold the same cut text.
    void aNoteLongerThanItsColumnIsCut()
    {
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 0);   // the blank row's time, the clock's
        clickCell(grid, 0, 1);
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        QGuiApplication::clipboard()->setText(QString(600, u'访'));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        typeText(editor, u"再"_s);
        QCOMPARE(editor->text(), QString(500, u'访'));
        QCOMPARE(grid->item(0, 1)->text(), QString(500, u'访'));
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 事由 FROM 留言板"_s), QStringList{QString(500, u'访')});
    }

    // Today lists two notes and the blank row. However the user reaches a
    // row's text cell (a click or the arrow keys), the editor opens on that
    // row, and 保存 or 删除 acts on that row's note and no other.
    void theEditedRowIsTheOneSavedOrDeleted_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("stored");
        const QString first = u"09:00|巡查"_s, second = u"14:00|开会"_s;
        QTest::newRow("click, 保存") << u"click"_s << 1 << false << QStringList{first, u"14:00|改期"_s};
        QTest::newRow("arrow down, 保存") << u"down"_s << 1 << false << QStringList{first, u"14:00|改期"_s};
        QTest::newRow("arrow up, 保存") << u"up"_s << 0 << false << QStringList{u"09:00|改期"_s, second};
        QTest::newRow("arrow down to the blank row, 保存")
            << u"down"_s << 2 << false << QStringList{first, u"13:05|改期"_s, second};
        QTest::newRow("click, 删除") << u"click"_s << 1 << true << QStringList{first};
        QTest::newRow("arrow up, 删除") << u"up"_s << 0 << true << QStringList{second};
    }
    void theEditedRowIsTheOneSavedOrDeleted()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        QFETCH(bool, remove);
        QFETCH(QStringList, stored);
        addTwoNotes();
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 3);
        if (gesture == u"click"_s) {
            clickCell(grid, row == 0 ? 1 : 0, 1);
            clickCell(grid, row, 1);
        } else {
            // The editor opened by the click keeps its keys: Shift+Tab goes
            // back to the list, where the arrow moves to the row wanted.
            clickCell(grid, gesture == u"down"_s ? row - 1 : row + 1, 1);
            testing::drive::key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), grid);
            testing::drive::key(grid, gesture == u"down"_s ? Qt::Key_Down : Qt::Key_Up);
        }
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), grid->item(row, 1)->text());
        if (remove) {
            QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        } else {
            if (row == 2) {   // a new note needs its time first
                clickCell(grid, 2, 0);
                clickCell(grid, 2, 1);
            }
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, u"改期"_s);
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        }
        if (remove)
            QCOMPARE(fixture_.messages().texts(),
                     QStringList{u"确认要删除 "_s + (row == 0 ? u"巡查"_s : u"开会"_s) + u" ?"_s});
        else
            QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(storedNotes(),
                 stored.join(u'\n'));
    }

    // The same user's planner at two stations on one file: a save or a
    // delete made on what this station's list showed, after the other
    // station deleted or changed that note, is refused with the word; it
    // writes nothing, and the row keeps what the user typed.
    void twoStationsOnOneNote_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("here");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("edit of a note deleted there") << u"delete"_s << u"edit"_s << QStringList{u"09:00|巡查"_s};
        QTest::newRow("edit of a note changed there")
            << u"edit"_s << u"edit"_s << QStringList{u"09:00|巡查"_s, u"14:00|那边改的"_s};
        QTest::newRow("delete of a note changed there")
            << u"edit"_s << u"delete"_s << QStringList{u"09:00|巡查"_s, u"14:00|那边改的"_s};
        QTest::newRow("delete of a note deleted there") << u"delete"_s << u"delete"_s << QStringList{u"09:00|巡查"_s};
    }
    void twoStationsOnOneNote()
    {
        QFETCH(QString, there);
        QFETCH(QString, here);
        QFETCH(QStringList, stored);
        const TwoStations at = atTwoStations();
        QVERIFY(at.shown);
        frm留言板& mine = *at.mine;
        frm留言板& other = *at.other;
        const auto act = [&](frm留言板& w, const QString& what, const QString& text) {
            auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
            QCOMPARE(grid->item(1, 1)->text(), u"开会"_s);
            clickCell(grid, 1, 1);
            if (what == u"delete"_s) {
                QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
                return;
            }
            auto* editor = control<QLineEdit>(&w, u"Text2"_s);
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, text);
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        };
        act(other, there, u"那边改的"_s);
        fixture_.messages().clear();
        act(mine, here, u"这边改的"_s);
        QVERIFY(!fixture_.messages().texts().isEmpty());
        // The refusal in its words alone, as the other windows say it.
        QCOMPARE(fixture_.messages().texts().last(), platform::changedByAnotherStation());
        QCOMPARE(storedNotes(), stored.join(u'\n'));
        if (here == u"edit"_s)
            QCOMPARE(control<QTableWidget>(&mine, u"MSFlexGrid1"_s)->item(1, 1)->text(), u"这边改的"_s);
    }

    // Notes typed into two rows and not saved: 保存 or 删除 of one lists
    // the day anew, and the other row keeps what was typed into it, still
    // unsaved: picking another day still asks before it goes, and 保存 on
    // that row then stores it.
    void theOtherRowsKeepTheirTypingThroughASaveOrDelete_data()
    {
        QTest::addColumn<QString>("typedInto");   // 巡查's text, 巡查's time, or the blank row
        QTest::addColumn<bool>("remove");         // 开会 deleted rather than saved
        QTest::addColumn<QStringList>("stored");  // after 开会's save or delete
        QTest::addColumn<QString>("savedAfter");  // the other row's note once saved in turn
        const struct {
            QString typedInto, savedAfter;
        } others[] = {{u"text"_s, u"09:00|巡查改"_s}, {u"time"_s, u"08:00|巡查"_s}, {u"blank"_s, u"13:05|新的"_s}};
        for (const auto& other : others)
            for (const bool remove : {false, true})
                QTest::newRow(qPrintable(other.typedInto + (remove ? u", 删除 开会"_s : u", 保存 开会"_s)))
                    << other.typedInto << remove
                    << (remove ? QStringList{u"09:00|巡查"_s} : QStringList{u"09:00|巡查"_s, u"14:00|改期"_s})
                    << other.savedAfter;
    }
    void theOtherRowsKeepTheirTypingThroughASaveOrDelete()
    {
        QFETCH(QString, typedInto);
        QFETCH(bool, remove);
        QFETCH(QStringList, stored);
        QFETCH(QString, savedAfter);
        addTwoNotes();
        frm留言板 w(fixture_.session());
        QVERIFY(showActive(w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        QCOMPARE(grid->rowCount(), 3);
        int typedRow = 0;
        QString cellTyped;
        int typedCol = 1;
        if (typedInto == u"text"_s) {
            clickCell(grid, 0, 1);
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, u"巡查改"_s);
            cellTyped = u"巡查改"_s;
        } else if (typedInto == u"time"_s) {
            clickCell(grid, 0, 0);
            auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
            startHour->selectAll();
            QTest::keyClicks(startHour, u"8"_s);
            cellTyped = u"08:00\r\n09:00\r\n公出"_s;
            typedCol = 0;
        } else {
            typedRow = 2;
            clickCell(grid, 2, 0);   // the clock's 13:05
            clickCell(grid, 2, 1);
            typeText(editor, u"新的"_s);
            cellTyped = u"新的"_s;
        }
        QCOMPARE(grid->item(typedRow, typedCol)->text(), cellTyped);

        clickCell(grid, 1, 1);   // 开会
        if (remove) {
            QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList{u"确认要删除 开会 ?"_s});
        } else {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, u"改期"_s);
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList{});
        }
        QCOMPARE(storedNotes(), stored.join(u'\n'));
        // The list is the day's as stored, the other row as typed.
        if (typedInto == u"blank"_s)
            typedRow = grid->rowCount() - 1;
        QCOMPARE(grid->rowCount(), remove ? 2 : 3);
        QCOMPARE(grid->item(typedRow, typedCol)->text(), cellTyped);
        if (!remove)
            QCOMPARE(grid->item(1, 1)->text(), u"改期"_s);

        // Still unsaved: another day asks first, and 否 keeps it.
        fixture_.messages().clear();
        fixture_.messages().answers << platform::Answer::No;
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(25)"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"输入的留言尚未保存，选择其他日期将放弃这些留言。是否继续？"_s});
        QCOMPARE(w.listDate(), QDate(2014, 3, 12));
        QCOMPARE(grid->item(typedRow, typedCol)->text(), cellTyped);

        fixture_.messages().clear();
        clickCell(grid, typedRow, 1);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{});
        QStringList all = remove ? QStringList{} : QStringList{u"14:00|改期"_s};
        all << (typedInto == u"blank"_s ? QStringList{u"09:00|巡查"_s, savedAfter} : QStringList{savedAfter});
        all.sort();
        QCOMPARE(storedNotes(), all.join(u'\n'));
    }

    // The same user's planner at two stations: a note typed here and not
    // saved that the other station deleted meanwhile has no row to stay in
    // once 保存 or 删除 of another note lists the day anew, so they ask
    // first; 否 (the default) writes nothing and keeps the list as it is.
    // One the other station changed stays typed in its row, with the
    // check against what this station showed: its own 保存 is refused in
    // the refusal's words.
    void aNoteTypedHereAndChangedThere_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("deleted there, 保存, 否") << u"delete"_s << false << false << QStringList{u"14:00|开会"_s};
        QTest::newRow("deleted there, 保存, 是") << u"delete"_s << false << true << QStringList{u"14:00|改期"_s};
        QTest::newRow("deleted there, 删除, 否") << u"delete"_s << true << false << QStringList{u"14:00|开会"_s};
        QTest::newRow("deleted there, 删除, 是") << u"delete"_s << true << true << QStringList{};
        QTest::newRow("changed there, 保存") << u"edit"_s << false << false
                                             << QStringList{u"09:00|那边改的"_s, u"14:00|改期"_s};
    }
    void aNoteTypedHereAndChangedThere()
    {
        QFETCH(QString, there);
        QFETCH(bool, remove);
        QFETCH(bool, dropped);
        QFETCH(QStringList, stored);
        const TwoStations at = atTwoStations();
        QVERIFY(at.shown);
        frm留言板& mine = *at.mine;
        frm留言板& other = *at.other;
        auto* grid = control<QTableWidget>(&mine, u"MSFlexGrid1"_s);
        auto* editor = control<QLineEdit>(&mine, u"Text2"_s);
        clickCell(grid, 0, 1);   // 巡查
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, u"这边改的"_s);

        auto* otherGrid = control<QTableWidget>(&other, u"MSFlexGrid1"_s);
        clickCell(otherGrid, 0, 1);
        if (there == u"delete"_s) {
            QTest::mouseClick(control<QPushButton>(&other, u"Command2"_s), Qt::LeftButton);
        } else {
            auto* otherEditor = control<QLineEdit>(&other, u"Text2"_s);
            otherEditor->selectAll();
            QTest::keyClick(otherEditor, Qt::Key_Delete);
            typeText(otherEditor, u"那边改的"_s);
            QTest::mouseClick(control<QPushButton>(&other, u"Command1"_s), Qt::LeftButton);
        }

        fixture_.messages().clear();
        clickCell(grid, 1, 1);   // 开会
        QStringList told;
        if (remove) {
            fixture_.messages().answers << platform::Answer::Yes;
            told << u"确认要删除 开会 ?"_s;
        }
        if (there == u"delete"_s) {
            if (dropped)
                fixture_.messages().answers << platform::Answer::Yes;
            else
                fixture_.messages().answerByEnter();
            told << (remove ? u"输入的留言尚未保存，其记录已被其他工作站删除，删除将放弃这些留言。是否继续？"_s
                            : u"输入的留言尚未保存，其记录已被其他工作站删除，保存将放弃这些留言。是否继续？"_s);
        }
        if (remove) {
            QTest::mouseClick(control<QPushButton>(&mine, u"Command2"_s), Qt::LeftButton);
        } else {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, u"改期"_s);
            QTest::mouseClick(control<QPushButton>(&mine, u"Command1"_s), Qt::LeftButton);
        }
        QCOMPARE(fixture_.messages().texts(), told);
        if (there == u"delete"_s) {
            const platform::Message& asked = fixture_.messages().shown.last();
            QCOMPARE(asked.icon, platform::Icon::Question);
            QCOMPARE(asked.buttons, platform::Buttons::YesNo);
            QCOMPARE(asked.defaultAnswer, std::optional<platform::Answer>(platform::Answer::No));
        }
        QCOMPARE(storedNotes(), stored.join(u'\n'));
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r)
            shown << grid->item(r, 1)->text();
        if (dropped) {
            QCOMPARE(shown, (remove ? QStringList{QString()} : QStringList{u"改期"_s, QString()}));
            return;
        }
        QCOMPARE(shown, (QStringList{u"这边改的"_s, remove ? u"开会"_s : u"改期"_s, QString()}));
        if (there == u"delete"_s)
            return;
        // Kept as this station showed it: its 保存 is refused, in the words alone.
        fixture_.messages().clear();
        clickCell(grid, 0, 1);
        QTest::mouseClick(control<QPushButton>(&mine, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(storedNotes(), stored.join(u'\n'));
        QCOMPARE(grid->item(0, 1)->text(), u"这边改的"_s);
    }

    // The list is filled again in another order: by a note's new start
    // time saved here, or by a note another station wrote, shown when the
    // tabs are switched. 保存 and 删除 then act on the note the chosen row
    // shows now, not on the one that stood there before.
    void theRowChosenAfterTheListChangedIsTheOneActedOn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("moved by its time, 保存 the row it left")
            << u"moved"_s << 1 << false << QStringList{u"08:00|开会"_s, u"09:00|改期"_s};
        QTest::newRow("moved by its time, 删除 the row it left")
            << u"moved"_s << 1 << true << QStringList{u"08:00|开会"_s};
        QTest::newRow("moved by its time, 删除 the row it took")
            << u"moved"_s << 0 << true << QStringList{u"09:00|巡查"_s};
        QTest::newRow("another station's note, 保存")
            << u"another"_s << 2 << false << QStringList{u"07:00|早会"_s, u"09:00|巡查"_s, u"14:00|改期"_s};
        QTest::newRow("another station's note, 删除")
            << u"another"_s << 1 << true << QStringList{u"07:00|早会"_s, u"14:00|开会"_s};
    }
    void theRowChosenAfterTheListChangedIsTheOneActedOn()
    {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(bool, remove);
        QFETCH(QStringList, stored);
        addTwoNotes();
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 3);
        if (change == u"moved"_s) {
            // 开会 starts at 08:00 now and goes first.
            clickCell(grid, 1, 0);
            auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
            startHour->selectAll();
            QTest::keyClicks(startHour, u"8"_s);
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
            QCOMPARE(grid->item(0, 1)->text(), u"开会"_s);
            QCOMPARE(grid->item(1, 1)->text(), u"巡查"_s);
        } else {
            clickCell(grid, 1, 1);   // 开会 chosen before the list changes
            fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                               u"('0006', '2014-03-12', '07:00', NULL, '早会', 0, 1)"_s);
            QTest::mouseClick(control<QPushButton>(&w, u"Label5(1)"_s), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(&w, u"Label5(0)"_s), Qt::LeftButton);
            QCOMPARE(grid->rowCount(), 4);
        }
        clickCell(grid, row, 1);
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        const QString shown = grid->item(row, 1)->text();
        if (remove) {
            QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList{u"确认要删除 "_s + shown + u" ?"_s});
        } else {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            typeText(editor, u"改期"_s);
            QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
            QVERIFY(fixture_.messages().texts().isEmpty());
        }
        QCOMPARE(storedNotes(),
                 stored.join(u'\n'));
    }

    // Keys typed into the time panel and the content editor stay theirs and
    // the window's: Tab goes from box to box, Up and Down move no row, and
    // Enter in the panel opens the content editor on the same row. Here the
    // blank row under a saved note: what is typed then is a new note, and
    // the saved one stays as it was.
    void theTimePanelKeepsItsKeys()
    {
        fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                           u"('0006', '2014-03-12', '09:30', '17:45', '巡查', 0, 1)"_s);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 2);
        clickCell(grid, 1, 0);
        auto* panel = control<QWidget>(&w, u"Picture4"_s);
        QVERIFY(panel->isVisible());
        auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
        QTest::mouseClick(startHour, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), startHour);
        for (int k = 1; k < 4; ++k) {
            testing::drive::key(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, u"Text1(%1)"_s.arg(k)));
        }
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        testing::drive::key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), startHour);
        testing::drive::key(startHour, Qt::Key_Up);
        testing::drive::key(startHour, Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(panel->isVisible());

        // A pasted full-width hour is the hour.
        startHour->selectAll();
        QGuiApplication::clipboard()->setText(u"０８"_s);
        QTest::keyClick(startHour, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(startHour->text(), u"08"_s);
        QCOMPARE(grid->item(1, 0)->text(), u"08:05\r\n13:05\r\n公出"_s);
        testing::drive::key(startHour, Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), grid->visualItemRect(grid->item(1, 1)));
        QCOMPARE(QApplication::focusWidget(), editor);
        QVERIFY(!control<QPushButton>(&w, u"Command2"_s)->isEnabled());   // the blank row has nothing to delete
        testing::drive::key(editor, Qt::Key_Up);
        testing::drive::key(editor, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 1);
        typeText(editor, u"开会"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"巡查"_s);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 开始时间 || '|' || IFNULL(结束时间, '') || '|' || 事由 FROM 留言板 NOT INDEXED"
                                   u" ORDER BY 开始时间 COLLATE BINARY"_s),
                 (QStringList{u"08:05|13:05|开会"_s, u"09:30|17:45|巡查"_s}));
    }

    // A digit typed on the note list (meant for the hour) makes no other
    // note current: the time panel stays on the note clicked, and the hour
    // typed then is saved to that note.
    void aDigitOnTheListMovesNoRow()
    {
        fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                           u"('0006', '2014-03-12', '09:00', NULL, '巡查', 0, 1), ('0006', '2014-03-12', '14:00', NULL, '开会', 0, 1),"
                           u" ('0006', '2014-03-12', '15:00', NULL, '培训', 0, 1)"_s);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rowCount(), 4);
        clickCell(grid, 2, 0);
        auto* panel = control<QWidget>(&w, u"Picture4"_s);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->pos(), grid->visualItemRect(grid->item(2, 0)).topLeft());
        QTest::keyClick(QApplication::focusWidget(), '1');
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(panel->pos(), grid->visualItemRect(grid->item(2, 0)).topLeft());
        auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
        QTest::mouseClick(startHour, Qt::LeftButton);
        startHour->selectAll();
        QTest::keyClicks(startHour, u"16"_s);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(storedNotes(), u"09:00|巡查\n14:00|开会\n16:00|培训"_s);
    }

    // A digit typed after the two of an hour or minute box shows, and the
    // box says the figure is out of range; the note's time stays as it was.
    void aThirdDigitShowsAndIsToldOutOfRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told");
        QTest::newRow("start hour") << u"Text1(0)"_s << u"187"_s << u"只能输入0 到 23 的数字"_s;
        QTest::newRow("start minute") << u"Text1(1)"_s << u"307"_s << u"只能输入0 到 59 的数字"_s;
    }
    void aThirdDigitShowsAndIsToldOutOfRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                           u"('0006', '2014-03-12', '18:30', NULL, '巡查', 0, 1)"_s);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 0);
        const QString cell = grid->item(0, 0)->text();
        auto* line = control<QLineEdit>(&w, box);
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), line);
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClick(line, '7');
        QCOMPARE(line->text(), shown);
        QCOMPARE(fixture_.messages().texts(), QStringList{told});
        QCOMPARE(grid->item(0, 0)->text(), cell);
        // A letter is no digit: it goes nowhere.
        QTest::keyClick(line, 'a');
        QCOMPARE(line->text(), shown);
    }

    // 删除 asks first; No keeps the note. 保存 refuses a note without content.
    void deleteAsksAndEmptyContentIsRefused()
    {
        fixture_.db().exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES "
                           u"('0006', '2014-03-12', '09:00', NULL, '巡查', 0, 1)"_s);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 1);
        fixture_.messages().answers << platform::Answer::No;
        QTest::mouseClick(control<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().shown.first().text, u"确认要删除 巡查 ?"_s);
        QCOMPARE(fixture_.messages().shown.first().buttons, platform::Buttons::YesNo);
        QVERIFY(fixture_.messages().shown.first().title.isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 事由 FROM 留言板 NOT INDEXED"_s), QStringList{u"巡查"_s});

        fixture_.messages().clear();
        clickCell(grid, 1, 0);   // the blank row: the time panel gives it a time
        clickCell(grid, 1, 1);
        QVERIFY(control<QLineEdit>(&w, u"Text2"_s)->text().isEmpty());
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入留言或内容"_s});
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 留言板 NOT INDEXED"_s), QStringList{u"1"_s});
    }

    // The time panel: a later start hour raises the end hour (equal times
    // keep no end); "24" and
    // "60" are refused with the range message and leave the cell as it was.
    void timePanelRules_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("message");
        // The panel opens at 13:05 to 13:05; the end hour is set to 15 first.
        // Digits go in one at a time: a refused second digit leaves the cell
        // as the first made it.
        QTest::newRow("start hour past the end") << 0 << u"16"_s << u"16:05\r\n\r\n公出"_s << QString();
        QTest::newRow("start hour before the end") << 0 << u"14"_s << u"14:05\r\n15:05\r\n公出"_s << QString();
        QTest::newRow("end hour 24") << 2 << u"24"_s << u"13:05\r\n02:05\r\n公出"_s << u"只能输入0 到 23 的数字"_s;
        QTest::newRow("start minute 60") << 1 << u"60"_s << u"13:06\r\n15:05\r\n公出"_s << u"只能输入0 到 59 的数字"_s;
        QTest::newRow("start minute, hours differ") << 1 << u"30"_s << u"13:30\r\n15:05\r\n公出"_s << QString();
    }
    void timePanelRules()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 0);
        QCOMPARE(grid->item(0, 0)->text(), u"13:05\r\n\r\n公出"_s);
        auto* endHour = control<QLineEdit>(&w, u"Text1(2)"_s);
        endHour->selectAll();
        QTest::keyClicks(endHour, u"15"_s);
        QCOMPARE(grid->item(0, 0)->text(), u"13:05\r\n15:05\r\n公出"_s);
        auto* edited = control<QLineEdit>(&w, u"Text1(%1)"_s.arg(box));
        edited->selectAll();
        QTest::keyClicks(edited, typed);
        QCOMPARE(grid->item(0, 0)->text(), cell);
        QCOMPARE(fixture_.messages().texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(edited->text(), typed);
    }

    // A note typed into the list and not saved is never dropped without a
    // word as the list is listed anew: picking a day (a click on it, or
    // Space on the calendar after the arrows) or a tab asks first. 否, the
    // default, keeps the note in its row, on its day, for 保存 to store
    // there; 是 lists what was picked and stores nothing.
    void aNoteTypedIsNotDroppedUnasked_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("dropped");
        for (const QString& by : {u"a click on the 13th"_s, u"Right and Space on the calendar"_s, u"the tab 备忘录"_s})
            for (const bool dropped : {false, true})
                QTest::newRow(qPrintable(by + (dropped ? u", 是"_s : u", 否"_s))) << by << dropped;
    }
    void aNoteTypedIsNotDroppedUnasked()
    {
        QFETCH(QString, by);
        QFETCH(bool, dropped);
        frm留言板 w(fixture_.session());
        QVERIFY(showActive(w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 0);   // the blank row's time: 13:05
        testing::drive::keyAtFocus(Qt::Key_Return);
        auto* editor = control<QLineEdit>(&w, u"Text2"_s);
        QCOMPARE(QApplication::focusWidget(), editor);
        typeText(editor, u"开会"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"开会"_s);

        fixture_.messages().answers << (dropped ? platform::Answer::Yes : platform::Answer::No);
        if (by.startsWith(u"a click"_s)) {
            QTest::mouseClick(control<QPushButton>(&w, u"Picture3(25)"_s), Qt::LeftButton);
        } else if (by.startsWith(u"Right"_s)) {
            for (int presses = 0; presses < 60 && QApplication::focusWidget() != w.calendar(); ++presses)
                testing::drive::keyAtFocus(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.calendar()));
            testing::drive::keyAtFocus(Qt::Key_Right);
            testing::drive::keyAtFocus(Qt::Key_Space);
        } else {
            QTest::mouseClick(control<QPushButton>(&w, u"Label5(1)"_s), Qt::LeftButton);
        }
        QCOMPARE(fixture_.messages().shown.size(), 1);
        const platform::Message& asked = fixture_.messages().shown.first();
        QVERIFY2(asked.text.startsWith(u"输入的留言尚未保存，"_s), qPrintable(asked.text));
        QCOMPARE(asked.buttons, platform::Buttons::YesNo);
        QCOMPARE(asked.defaultAnswer, std::optional<platform::Answer>(platform::Answer::No));
        if (dropped) {
            if (by.startsWith(u"the tab"_s))
                QVERIFY(!w.outOfOfficeMode());
            else
                QCOMPARE(w.listDate(), QDate(2014, 3, 13));
            QCOMPARE(grid->item(0, 1)->text(), QString());
            QCOMPARE(storedNotes(), QString());
            return;
        }
        QCOMPARE(w.listDate(), QDate(2014, 3, 12));
        QVERIFY(w.outOfOfficeMode());
        QVERIFY(control<QPushButton>(&w, u"Label5(0)"_s)->isChecked());
        QCOMPARE(control<QLabel>(&w, u"Label3"_s)->text(), u"2014 年 3 月 12 日"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"开会"_s);
        fixture_.messages().clear();
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 日期 || '|' || 开始时间 || '|' || 事由 || '|' || 留言 FROM 留言板 NOT INDEXED"_s),
                 QStringList{u"2014-03-12|13:05|开会|1"_s});
        // Saved, the day is picked without a question.
        QTest::mouseClick(control<QPushButton>(&w, u"Picture3(25)"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(w.listDate(), QDate(2014, 3, 13));
    }

    // A note typed into the list and not saved is never dropped without a
    // word as the window goes, however it goes: its 退出, its close (Ctrl+F4,
    // as its frame's close button), the main window's 注销 and 退出. Each asks
    // first; 否, the default (Enter), keeps the window with the note in its
    // row and the keys where they were, and 保存 then stores the note; 是
    // closes the window and stores nothing. With nothing typed the window
    // closes unasked.
    void leavingAsksBeforeANoteTypedGoes_data()
    {
        using namespace testing::leaving;
        addRows({u"退出"_s, byCtrlF4, byLogOff, byExit});
    }
    void leavingAsksBeforeANoteTypedGoes()
    {
        QFETCH(QString, by);
        QFETCH(bool, typed);
        QFETCH(bool, dropped);
        testing::leaving::startFromTheLauncher(fixture_.session(), u"0006,杨磊,01,总公司,GW006,主任,0105,阳光花园,01,职员"_s);
        shell::MDIForm1 main(fixture_.session());
        bool ended = false;
        main.onEndProgram = [&ended] { ended = true; };
        QVERIFY(showActive(main));
        QPointer<platform::ChildWindow> w = main.openWindow(u"留言板"_s);
        QVERIFY(w);
        QPointer<QMdiSubWindow> frame = main.mdiArea()->activeSubWindow();
        QVERIFY(frame && frame->widget() == w);
        auto* grid = control<QTableWidget>(w, u"MSFlexGrid1"_s);
        auto* editor = control<QLineEdit>(w, u"Text2"_s);
        clickCell(grid, 0, 0);   // the blank row's time: 13:05, which alone makes no note
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), editor);
        if (typed) {
            typeText(editor, u"开会"_s);
            QCOMPARE(grid->item(0, 1)->text(), u"开会"_s);
        }
        if (by == u"退出"_s) {
            auto* quit = control<QPushButton>(w, u"Command3"_s);
            for (int presses = 0; presses < 20 && QApplication::focusWidget() != quit; ++presses)
                testing::drive::keyAtFocus(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), quit);
        }
        QWidget* keys = QApplication::focusWidget();

        if (typed) {
            if (dropped)
                fixture_.messages().answers << platform::Answer::Yes;
            else
                fixture_.messages().answerByEnter();
        }
        if (by == u"退出"_s)
            testing::drive::keyAtFocus(Qt::Key_Space);
        else
            testing::leaving::leave(main, by);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!typed) {
            QVERIFY(fixture_.messages().shown.isEmpty());
        } else {
            QCOMPARE(fixture_.messages().shown.size(), 1);
            const platform::Message& asked = fixture_.messages().shown.first();
            QCOMPARE(asked.text, u"输入的留言尚未保存，退出将放弃这些留言。是否继续？"_s);
            QCOMPARE(asked.icon, platform::Icon::Question);
            QCOMPARE(asked.buttons, platform::Buttons::YesNo);
            QCOMPARE(asked.defaultAnswer, std::optional<platform::Answer>(platform::Answer::No));
        }
        if (dropped) {
            QTRY_VERIFY(w.isNull());
            QTRY_VERIFY(frame.isNull());
            QCOMPARE(storedNotes(), QString());
            QCOMPARE(ended, by == testing::leaving::byExit);
            return;
        }
        QVERIFY(w && w->isVisible());
        QCOMPARE(main.mdiArea()->activeSubWindow(), frame.data());
        QVERIFY(!ended);
        QCOMPARE(fixture_.session().user.CurrentUserCode, u"0006"_s);   // nobody logged off
        QCOMPARE(QApplication::focusWidget(), keys);
        QCOMPARE(grid->item(0, 1)->text(), u"开会"_s);
        QCOMPARE(storedNotes(), QString());
        fixture_.messages().clear();
        QTest::mouseClick(control<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        // On the day the window shows: the main window takes the server's date.
        const QDate day = static_cast<frm留言板*>(w.data())->listDate();
        QCOMPARE(fixture_.directly(u"SELECT 日期 || '|' || 开始时间 || '|' || 事由 || '|' || 留言 FROM 留言板 NOT INDEXED"_s),
                 QStringList{day.toString(u"yyyy-MM-dd"_s) + u"|13:05|开会|1"_s});
        // Saved, the window closes unasked.
        QTest::mouseClick(control<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QTRY_VERIFY(w.isNull());
    }

    // Enter on the list's blank row opens the time panel with the keys in
    // it: the hour typed next goes into its first box, Enter goes on to the
    // content, and 保存 stores what was typed.
    void enterOnTheBlankRowGivesThePanelTheKeys()
    {
        frm留言板 w(fixture_.session());
        QVERIFY(showActive(w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        testing::drive::tabInto(grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->rowCount(), 1);   // the blank row alone
        testing::drive::keyAtFocus(Qt::Key_Return);
        QVERIFY(control<QWidget>(&w, u"Picture4"_s)->isVisible());
        auto* startHour = control<QLineEdit>(&w, u"Text1(0)"_s);
        QCOMPARE(QApplication::focusWidget(), startHour);
        testing::drive::typeAtFocus(u"09"_s);
        QCOMPARE(startHour->text(), u"09"_s);
        QCOMPARE(grid->item(0, 0)->text(), u"09:05\r\n13:05\r\n公出"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, u"Text2"_s));
        typeText(QApplication::focusWidget(), u"巡查"_s);
        QTest::mouseClick(control<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 开始时间 || '|' || 结束时间 || '|' || 事由 FROM 留言板 NOT INDEXED"_s),
                 QStringList{u"09:05|13:05|巡查"_s});
    }

    // The month calendar is one Tab stop, as a calendar is on the desktop:
    // Tab from the note editor reaches 保存 in a few stops, passing the
    // calendar once; there the arrows, Home, End and the page keys move the
    // day the keys are on (into the month beside), and Space or Enter picks
    // it as a click on it does.
    void theCalendarIsOneTabStop()
    {
        frm留言板 w(fixture_.session());
        QVERIFY(showActive(w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        auto* save = control<QPushButton>(&w, u"Command1"_s);
        clickCell(grid, 0, 1);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, u"Text2"_s));
        QList<QWidget*> stops;
        while (stops.size() < 60 && QApplication::focusWidget() != save) {
            testing::drive::keyAtFocus(Qt::Key_Tab);
            stops.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(save));
        QVERIFY2(stops.size() <= 10, qPrintable(u"%1 stops before 保存"_s.arg(stops.size())));
        QCOMPARE(stops.count(w.calendar()), 1);
        for (QWidget* stop : std::as_const(stops))
            QVERIFY2(stop == w.calendar() || !w.calendar()->isAncestorOf(stop), qPrintable(stop->objectName()));

        while (QApplication::focusWidget() != w.calendar() && stops.size() < 80) {
            testing::drive::keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
            stops.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.calendar()));
        const auto keys = [](std::initializer_list<Qt::Key> pressed) {
            for (const Qt::Key k : pressed)
                testing::drive::keyAtFocus(k);
        };
        auto* label = control<QLabel>(&w, u"Label3"_s);
        keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Space});   // the 12th, a day on, a week on
        QCOMPARE(w.listDate(), QDate(2014, 3, 20));
        QCOMPARE(label->text(), u"2014 年 3 月 20 日"_s);
        QVERIFY(save->isEnabled());
        keys({Qt::Key_Home, Qt::Key_Return});
        QCOMPARE(w.listDate(), QDate(2014, 3, 1));
        QVERIFY(!save->isEnabled());   // a past day
        keys({Qt::Key_Left, Qt::Key_Enter});   // into February
        QCOMPARE(w.listDate(), QDate(2014, 2, 28));
        QCOMPARE(w.calendar()->dayCaption(7 + 6 + 27), u"28"_s);   // February 2014 starts on a Saturday
        keys({Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Space});
        QCOMPARE(w.listDate(), QDate(2014, 4, 30));
        QCOMPARE(label->text(), u"2014 年 4 月 30 日"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.calendar()));
    }

    // Equal hours: the start minute goes to the end minute as it is typed.
    void equalHoursCarryTheMinute()
    {
        frm留言板 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        clickCell(grid, 0, 0);
        auto* startMinute = control<QLineEdit>(&w, u"Text1(1)"_s);
        startMinute->selectAll();
        QTest::keyClicks(startMinute, u"40"_s);
        QCOMPARE(control<QLineEdit>(&w, u"Text1(3)"_s)->text(), u"40"_s);
        QCOMPARE(grid->item(0, 0)->text(), u"13:40\r\n\r\n公出"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(PlannerWindowTest)
#include "test_PlannerWindow.moc"
