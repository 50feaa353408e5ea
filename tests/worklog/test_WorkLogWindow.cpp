#include "platform/focus/ChildWindow.h"
#include "platform/core/Clock.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "worklog/RouteHistoryReading.h"
#include "worklog/Frm小区经理日志.h"
#include "worklog/WorkLogService.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The log entry window driven as its author does.
class TestWorkLogWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QStringList logs()
    {
        return fixture_.directly(u"SELECT substr(日期, 1, 10) || '|' || ifnull(自查情况, 'NULL') FROM office工作日志 NOT INDEXED "
                                 u"WHERE 提交日期 IS NULL ORDER BY 日期 COLLATE BINARY"_s);
    }

    // The log window in a main window's area, in front of another window,
    // so that a switch away and back changes the active window for real.
    struct InArea {
        QMainWindow main;
        QMdiArea* area = new QMdiArea(&main);
        QMdiSubWindow* otherFrame = nullptr;
        worklog::Frm小区经理日志* w = nullptr;
        QMdiSubWindow* frame = nullptr;
        explicit InArea(shell::Session& session)
        {
            main.setCentralWidget(area);
            main.resize(1300, 900);
            main.show();
            testing::drive::makeActive(&main);
            auto* other = new platform::ChildWindow;
            w = new worklog::Frm小区经理日志(session);
            otherFrame = platform::showInFront(area, other);
            frame = platform::showInFront(area, w);
        }
    };

    // The author's log window open at this station (a) and at another (b),
    // both shown.
    struct AtTwoStations {
        std::unique_ptr<shell::Session> station;
        worklog::Frm小区经理日志 a, b;
        explicit AtTwoStations(testing::TestDb& fixture)
            : station(withUser(fixture)), a(fixture.session()), b(*station)
        {
            a.show();
            b.show();
        }
        static std::unique_ptr<shell::Session> withUser(testing::TestDb& fixture)
        {
            auto s = fixture.otherStation();
            s->user = fixture.session().user;
            return s;
        }
    };

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.db().exec(u"DELETE FROM office工作日志 WHERE 提交日期 IS NULL"_s);
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0006"_s;
        u.CurrentUserName = u"杨磊"_s;
        u.CurrentDeptCode = u"0105"_s;
        u.CurrentPostCode = u"GW006"_s;
    }

    void submittedLogShowsItsRouteAndCannotBeSaved()
    {
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(list->count(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(child<QTextEdit>(&w, u"Text3"_s)->toPlainText().left(2), u"3栋"_s);
        QVERIFY(!child<QPushButton>(&w, u"Command3"_s)->isEnabled());
        auto* submit = child<QPushButton>(&w, u"Command1"_s);
        QCOMPARE(submit->text(), u"流转信息"_s);
        QTest::mouseClick(submit, Qt::LeftButton);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QVERIFY(child<QWidget>(&w, u"Picture7"_s)->isVisible());
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 1), u"总经理办公室 主任"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"王芳"_s);
        // 部门 and 意见 share what the other columns leave of the grid and
        // wrap, so every column, the decision's included, reads whole in
        // view; neither narrows below its heading.
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        QCOMPARE(testing::routeHistoryUnread(grid), QString());
        // The headings stand at the left, but 日期's, centred with its blanks.
        QCOMPARE(grid->textMatrix(0, 3), u"日期        "_s);
        for (const auto& [col, alignment] : {std::pair{1, Qt::Alignment(Qt::AlignLeft)}, {3, Qt::AlignHCenter},
                                             {4, Qt::AlignLeft}})
            QVERIFY2(testing::drawnAlignment(grid, 0, col) == alignment, qPrintable(u"column %1"_s.arg(col)));
    }

    // 存盘 on an earlier day's sheet writes that day and the sheet stays on
    // it: its text, its date, 提交 and 存盘. A second 存盘 writes the same day
    // again, and 提交 then submits that day, never today's log.
    void savingKeepsTheEarlierDayOnTheSheet()
    {
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                           u"('2026-12-09', '0006', '昨日', '0105', 'GW006'), ('2026-12-11', '0006', '今日', '0105', 'GW006')"_s);
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        auto* list = child<QListWidget>(&w, u"List1"_s);
        auto* sheet = child<QTextEdit>(&w, u"Text3"_s);
        auto* submit = child<QPushButton>(&w, u"Command1"_s);
        auto* save = child<QPushButton>(&w, u"Command3"_s);
        const QList<QListWidgetItem*> ninth = list->findItems(u"2026-12-09"_s, Qt::MatchExactly);
        QCOMPARE(ninth.size(), 1);
        testing::drive::clickRow(list, list->row(ninth.first()));
        QCOMPARE(sheet->toPlainText(), u"昨日"_s);
        sheet->setFocus();
        sheet->selectAll();
        testing::drive::type(sheet, u"昨日补记"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(sheet->toPlainText(), u"昨日补记"_s);
        QCOMPARE(child<QLabel>(&w, u"Label1"_s)->text(), u"2026/12/9"_s);
        QCOMPARE(submit->text(), u"提交"_s);
        QVERIFY(save->isEnabled());

        sheet->setFocus();
        sheet->moveCursor(QTextCursor::End);
        testing::drive::type(sheet, u"，已整改"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"工作日志已经保存！"_s, u"工作日志已经保存！"_s}));
        QCOMPARE(submit->text(), u"流转信息"_s);
        QVERIFY(!save->isEnabled());
        QCOMPARE(fixture_.directly(u"SELECT substr(日期, 1, 10) || '|' || 自查情况 || '|' || (提交日期 IS NOT NULL) "
                                   u"FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006' COLLATE BINARY "
                                   u"AND substr(日期, 1, 10) IN ('2026-12-09', '2026-12-11') ORDER BY 日期 COLLATE BINARY"_s),
                 (QStringList{u"2026-12-09|昨日补记，已整改|1"_s, u"2026-12-11|今日|0"_s}));
        QCOMPARE(fixture_.directly(u"SELECT count(*) FROM 工作日志流转情况 NOT INDEXED WHERE 日志ID = "
                                   u"(SELECT ID FROM office工作日志 NOT INDEXED WHERE 日期 LIKE '2026-12-11%' COLLATE BINARY)"_s),
                 QStringList{u"0"_s});
    }

    // The author opens an earlier day's log; a save, a period picked or a
    // switch to another window and back leave the earlier day on the sheet,
    // with what is typed on it, and 存盘 writes that day. Today's log keeps
    // its text.
    void theSheetFollowsALostChoice_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("todayLog");
        for (const QString& way : {u"save"_s, u"switch"_s, u"period"_s}) {
            QTest::addRow("%s, today's log", qPrintable(way)) << way << true;
            QTest::addRow("%s, none today", qPrintable(way)) << way << false;
        }
    }
    void theSheetFollowsALostChoice()
    {
        QFETCH(QString, way);
        QFETCH(bool, todayLog);
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                           u"('2026-12-09', '0006', '九日', '0105', 'GW006')"_s);
        if (todayLog)
            fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                               u"('2026-12-11', '0006', 'TODAY A new log', '0105', 'GW006')"_s);
        const QString today = todayLog ? u"TODAY A new log"_s : QString();
        InArea desk(fixture_.session());
        QMdiArea* area = desk.area;
        auto* w = desk.w;
        QMdiSubWindow* otherFrame = desk.otherFrame;
        QMdiSubWindow* frame = desk.frame;
        QCOMPARE(area->activeSubWindow(), frame);
        auto* list = child<QListWidget>(w, u"List1"_s);
        auto* sheet = child<QTextEdit>(w, u"Text3"_s);
        auto* day = child<QLabel>(w, u"Label1"_s);
        // Opened with no date chosen: today's log is on the sheet.
        QCOMPARE(sheet->toPlainText(), today);
        QCOMPARE(day->text(), u"2026/12/11"_s);

        int earlier = 0;
        while (earlier < list->count() && list->item(earlier)->text() != u"2026-12-09"_s)
            ++earlier;
        QVERIFY(earlier < list->count());
        testing::drive::clickRow(list, earlier);
        QCOMPARE(sheet->toPlainText(), u"九日"_s);
        QCOMPARE(day->text(), u"2026/12/9"_s);
        QString nineth = u"九日"_s;
        if (way == u"save"_s) {
            sheet->setFocus();
            sheet->selectAll();
            testing::drive::type(sheet, u"九日补记"_s);
            QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
            nineth = u"九日补记"_s;
        } else if (way == u"switch"_s) {
            area->setActiveSubWindow(otherFrame);
            area->setActiveSubWindow(frame);
        } else {
            auto* period = child<QComboBox>(w, u"Combo3"_s);
            period->setFocus();
            testing::drive::key(period, Qt::Key_Down);
            QCOMPARE(period->currentText(), u"本月"_s);
        }
        QVERIFY(child<QPushButton>(w, u"Command3"_s)->isEnabled());
        if (way == u"switch"_s) {
            QCOMPARE(list->selectedItems().size(), 1);
            QCOMPARE(list->selectedItems().first()->text(), u"2026-12-09"_s);
            QCOMPARE(sheet->toPlainText(), u"九日"_s);
            QCOMPARE(day->text(), u"2026/12/9"_s);
            sheet->setFocus();
            sheet->selectAll();
            testing::drive::type(sheet, u"九日补记"_s);
            QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
            QCOMPARE(logs(), (todayLog ? QStringList{u"2026-12-09|九日补记"_s, u"2026-12-11|"_s + today}
                                       : QStringList{u"2026-12-09|九日补记"_s}));
            return;
        }
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(sheet->toPlainText(), nineth);
        QCOMPARE(day->text(), u"2026/12/9"_s);

        sheet->setFocus();
        sheet->moveCursor(QTextCursor::End);
        testing::drive::type(sheet, u"再记"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(logs(), (todayLog ? QStringList{u"2026-12-09|"_s + nineth + u"再记"_s, u"2026-12-11|"_s + today}
                                   : QStringList{u"2026-12-09|"_s + nineth + u"再记"_s}));
    }

    // The author opens the 9th and types on its sheet, then the date stops
    // being chosen: a period picked, a switch away and back, a click on the
    // list's empty part, a Ctrl+click or Ctrl+Space on the date. Each keeps
    // the 9th's sheet and what is typed on it; 存盘 and 提交 act on that day,
    // and the pickers show its values.
    void everyActionTakesTheSheetsDay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("action");
        for (const QString& way : {u"period"_s, u"switch"_s, u"empty"_s, u"ctrl click"_s, u"ctrl space"_s})
            for (const QString& action : {u"save"_s, u"submit"_s})
                QTest::addRow("%s, %s", qPrintable(way), qPrintable(action)) << way << action;
    }
    void everyActionTakesTheSheetsDay()
    {
        QFETCH(QString, way);
        QFETCH(QString, action);
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 复查时间, 复查人, 部门, 岗位) VALUES "
                           u"('2026-12-09', '0006', '九日', '2026-12-20', '0009', '0105', 'GW006'), "
                           u"('2026-12-11', '0006', '今日', NULL, NULL, '0105', 'GW006')"_s);
        InArea desk(fixture_.session());
        auto* w = desk.w;
        auto* list = child<QListWidget>(w, u"List1"_s);
        auto* sheet = child<QTextEdit>(w, u"Text3"_s);
        auto* day = child<QLabel>(w, u"Label1"_s);
        auto* recheck = child<QDateEdit>(w, u"DTPicker2"_s);
        auto* submit = child<QPushButton>(w, u"Command1"_s);
        const QList<QListWidgetItem*> ninth = list->findItems(u"2026-12-09"_s, Qt::MatchExactly);
        QCOMPARE(ninth.size(), 1);
        const int row = list->row(ninth.first());
        testing::drive::clickRow(list, row);
        QCOMPARE(sheet->toPlainText(), u"九日"_s);
        QCOMPARE(recheck->date(), QDate(2026, 12, 20));
        sheet->setFocus();
        sheet->selectAll();
        testing::drive::type(sheet, u"九日补记"_s);

        if (way == u"period"_s) {
            auto* period = child<QComboBox>(w, u"Combo3"_s);
            period->setFocus();
            testing::drive::key(period, Qt::Key_Down);
        } else if (way == u"switch"_s) {
            desk.area->setActiveSubWindow(desk.otherFrame);
            desk.area->setActiveSubWindow(desk.frame);
        } else if (way == u"empty"_s) {
            const QRect last = list->visualItemRect(list->item(list->count() - 1));
            QVERIFY(last.bottom() + 10 < list->viewport()->height());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 8));
        } else if (way == u"ctrl click"_s) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(ninth.first()).center());
        } else {
            list->setFocus();
            testing::drive::key(list, Qt::Key_Space, Qt::ControlModifier);
        }
        QCOMPARE(list->selectedItems().isEmpty(), way != u"switch"_s);
        QCOMPARE(day->text(), u"2026/12/9"_s);
        QCOMPARE(sheet->toPlainText(), u"九日补记"_s);
        QCOMPARE(recheck->date(), QDate(2026, 12, 20));
        QCOMPARE(submit->text(), u"提交"_s);

        const QString rows = u"SELECT substr(日期, 1, 10) || '|' || 自查情况 || '|' || ifnull(复查时间, 'NULL') || '|' || "
                             u"(提交日期 IS NOT NULL) FROM office工作日志 NOT INDEXED "
                             u"WHERE substr(日期, 1, 10) IN ('2026-12-09', '2026-12-11') ORDER BY 日期 COLLATE BINARY"_s;
        if (action == u"save"_s) {
            QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
            QCOMPARE(fixture_.directly(rows), (QStringList{u"2026-12-09|九日补记|2026-12-20|0"_s, u"2026-12-11|今日|NULL|0"_s}));
            return;
        }
        // 提交 takes the day on the sheet, and only as the sheet shows it:
        // what is typed and not saved is refused with a word, and 存盘 then
        // 提交 submits it.
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{worklog::texts::saveFirst});
        QCOMPARE(submit->text(), u"提交"_s);
        QCOMPARE(fixture_.directly(rows), (QStringList{u"2026-12-09|九日|2026-12-20|0"_s, u"2026-12-11|今日|NULL|0"_s}));
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(submit->text(), u"流转信息"_s);
        QVERIFY(!child<QPushButton>(w, u"Command3"_s)->isEnabled());
        QCOMPARE(day->text(), u"2026/12/9"_s);
        QCOMPARE(fixture_.directly(rows), (QStringList{u"2026-12-09|九日补记|2026-12-20|1"_s, u"2026-12-11|今日|NULL|0"_s}));
    }

    // 杨磊 has today's log (or today's empty sheet) open at two stations on
    // one file. Station A pastes an 整改情况 of 875 characters, station B
    // adds a sentence to 自查情况, and both press 存盘: both are told saved
    // and the log holds both texts. A's 提交 is then refused with the word,
    // as A's sheet never showed B's sentence; A opens the day again, sees
    // both, and submits what it shows. Where B added to 自查情况 after A
    // changed it too, B is refused, writes nothing and keeps its sheet.
    void twoStationsOnOneLog_data()
    {
        QTest::addColumn<bool>("newLog");
        QTest::addColumn<bool>("sameField");
        QTest::newRow("today's log, other fields") << false << false;
        QTest::newRow("today's log, the same field") << false << true;
        QTest::newRow("the day's first log, other fields") << true << false;
        QTest::newRow("the day's first log, the same field") << true << true;
    }
    void twoStationsOnOneLog()
    {
        QFETCH(bool, newLog);
        QFETCH(bool, sameField);
        if (!newLog)
            fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                               u"('2026-12-11', '0006', '三栋漏水', '0105', 'GW006')"_s);
        const QString before = newLog ? QString() : u"三栋漏水"_s;
        AtTwoStations stations(fixture_);
        auto& a = stations.a;
        auto& b = stations.b;
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const QString pasted = QString(u"整改"_s).repeated(437) + u"毕"_s;
        const QString added = u"，已复查"_s;
        // A: 整改情况 pasted (or 自查情况 rewritten); B: a sentence added to 自查情况.
        auto* aBox = child<QTextEdit>(&a, sameField ? u"Text3"_s : u"Text4"_s);
        QGuiApplication::clipboard()->setText(pasted);
        aBox->setFocus();
        aBox->selectAll();
        testing::drive::key(aBox, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(aBox->toPlainText(), pasted);
        auto* bSelf = child<QTextEdit>(&b, u"Text3"_s);
        QCOMPARE(bSelf->toPlainText(), before);
        bSelf->setFocus();
        bSelf->moveCursor(QTextCursor::End);
        testing::drive::type(bSelf, added);
        QTest::mouseClick(child<QPushButton>(&a, u"Command3"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&b, u"Command3"_s), Qt::LeftButton);
        const QString saved = u"工作日志已经保存！"_s;
        const QStringList told = fixture_.messages().texts();
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], saved);
        if (sameField)
            QVERIFY2(told[1].endsWith(platform::changedByAnotherStation()), qPrintable(told[1]));
        else
            QCOMPARE(told[1], saved);
        // The day's one log, read apart from the client.
        const QString stored = u"SELECT ifnull(自查情况, '') || '|' || ifnull(整改情况, '') || '|' || (提交日期 IS NOT NULL) "
                               u"FROM office工作日志 NOT INDEXED WHERE substr(日期, 1, 10) = '2026-12-11' COLLATE BINARY"_s;
        if (sameField) {
            QCOMPARE(fixture_.directly(stored), QStringList{pasted + u"||0"_s});
            QCOMPARE(bSelf->toPlainText(), before + added);   // B keeps what it typed
            return;
        }
        QCOMPARE(fixture_.directly(stored), QStringList{before + added + u'|' + pasted + u"|0"_s});

        // A's sheet never showed B's sentence: 提交 is refused until A opens
        // the day again, and then submits what it shows.
        fixture_.messages().clear();
        auto* submit = child<QPushButton>(&a, u"Command1"_s);
        auto* list = child<QListWidget>(&a, u"List1"_s);
        if (!newLog) {
            QTest::mouseClick(submit, Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts().size(), 1);
            QVERIFY(fixture_.messages().texts().first().endsWith(platform::changedByAnotherStation()));
            QCOMPARE(submit->text(), u"提交"_s);
        }
        const QList<QListWidgetItem*> today = list->findItems(u"2026-12-11"_s, Qt::MatchExactly);
        QCOMPARE(today.size(), 1);
        testing::drive::clickRow(list, list->row(today.first()));
        QCOMPARE(child<QTextEdit>(&a, u"Text3"_s)->toPlainText(), before + added);
        QCOMPARE(child<QTextEdit>(&a, u"Text4"_s)->toPlainText(), pasted);
        fixture_.messages().clear();
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{});
        QCOMPARE(submit->text(), u"流转信息"_s);
        QCOMPARE(fixture_.directly(stored), QStringList{before + added + u'|' + pasted + u"|1"_s});
    }

    // 存盘 of a log another station submitted since the sheet showed it is
    // refused in the refusal's own words, and the submitted row keeps what
    // it held.
    void savingALogSubmittedElsewhereSaysWhyInItsWords()
    {
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                           u"('2026-12-11', '0006', '三栋漏水', '0105', 'GW006')"_s);
        AtTwoStations stations(fixture_);
        auto& a = stations.a;
        auto& b = stations.b;
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        auto* bSubmit = child<QPushButton>(&b, u"Command1"_s);
        QTest::mouseClick(bSubmit, Qt::LeftButton);
        QCOMPARE(bSubmit->text(), u"流转信息"_s);
        auto* aActions = child<QTextEdit>(&a, u"Text4"_s);
        aActions->setFocus();
        testing::drive::type(aActions, u"已整改"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(&a, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{worklog::texts::alreadySubmitted});
        QCOMPARE(fixture_.directly(u"SELECT ifnull(整改情况, 'NULL') || '|' || (提交日期 IS NOT NULL) FROM office工作日志 "
                                   u"NOT INDEXED WHERE substr(日期, 1, 10) = '2026-12-11' COLLATE BINARY"_s),
                 QStringList{u"NULL|1"_s});
    }

    // What the author types on today's sheet stays through a switch to
    // another window and back, and is what 存盘 writes.
    void todaysTypingStaysThroughASwitch()
    {
        InArea desk(fixture_.session());
        QMdiArea* area = desk.area;
        auto* w = desk.w;
        QMdiSubWindow* otherFrame = desk.otherFrame;
        QMdiSubWindow* frame = desk.frame;
        auto* sheet = child<QTextEdit>(w, u"Text3"_s);
        sheet->setFocus();
        testing::drive::type(sheet, u"今日草稿"_s);
        area->setActiveSubWindow(otherFrame);
        area->setActiveSubWindow(frame);
        QCOMPARE(sheet->toPlainText(), u"今日草稿"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(logs(), QStringList{u"2026-12-11|今日草稿"_s});
    }

    // In a main window of 800×560 the weather and the temperature still show
    // a weather of two turns and a temperature below zero whole.
    void weatherReadsWholeInASmallMainWindow()
    {
        InArea desk(fixture_.session());
        desk.main.resize(800, 560);
        desk.frame->showMaximized();
        QTest::qWait(50);
        auto* weather = child<QLineEdit>(desk.w, u"Text6"_s);
        auto* degrees = child<QLineEdit>(desk.w, u"Text7"_s);
        weather->setText(u"多云转小雨"_s);
        degrees->setText(u"-10.5"_s);
        const QFontMetrics metrics(weather->font());
        QVERIFY2(weather->width() > metrics.horizontalAdvance(weather->text()) + 4, qPrintable(QString::number(weather->width())));
        QVERIFY2(degrees->width() > metrics.horizontalAdvance(degrees->text()) + 4, qPrintable(QString::number(degrees->width())));
    }

    // The weather boxes ticked add their weather to 天气 while it has room
    // for it; one it has no room for stays unticked, the user is told, and
    // 天气 saves whole, as shown.
    void tickedWeatherKeepsWithinItsColumn()
    {
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* weather = child<QLineEdit>(&w, u"Text6"_s);
        weather->setFocus();
        const QString typed = u"多云转小雨，午后有阵风，傍晚起雾，夜间转好，气温骤降，请注意防寒保暖，路面湿滑请慢行车辆注意安"_s;
        testing::drive::type(weather, typed);
        QCOMPARE(weather->text().size(), 47);
        auto* sunny = child<QCheckBox>(&w, u"Check1"_s);
        auto* typhoon = child<QCheckBox>(&w, u"Check4"_s);
        QTest::mouseClick(sunny, Qt::LeftButton);   // 晴: 48 characters
        QVERIFY(sunny->isChecked());
        QCOMPARE(weather->text(), typed + u"晴"_s);
        QTest::mouseClick(child<QCheckBox>(&w, u"Check2"_s), Qt::LeftButton);   // 阴: 49
        QTest::mouseClick(child<QCheckBox>(&w, u"Check3"_s), Qt::LeftButton);   // 雨: 50
        QCOMPARE(weather->text().size(), 50);
        QVERIFY(fixture_.messages().texts().isEmpty());
        QTest::mouseClick(typhoon, Qt::LeftButton);   // 台风: no room
        QVERIFY(!typhoon->isChecked());
        QCOMPARE(fixture_.messages().texts(), QStringList{u"天气最多50个字，不能再增加"_s});
        QCOMPARE(weather->text(), typed + u"晴阴雨"_s);
        QTest::mouseClick(sunny, Qt::LeftButton);   // 晴 and 阴 off make room
        QTest::mouseClick(child<QCheckBox>(&w, u"Check2"_s), Qt::LeftButton);
        QTest::mouseClick(typhoon, Qt::LeftButton);
        QVERIFY(typhoon->isChecked());
        QCOMPARE(weather->text(), typed + u"雨台风"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 天气 FROM office工作日志 NOT INDEXED WHERE 提交日期 IS NULL"_s),
                 QStringList{typed + u"雨台风"_s});
    }

    // 提交 acts on a log loaded from the list; a log only saved is not loaded.
    void submittingAfterSavingANewLogAsksForALog()
    {
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        auto* sheet = child<QTextEdit>(&w, u"Text3"_s);
        sheet->setFocus();
        testing::drive::type(sheet, u"新日志"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"工作日志已经保存！"_s, u" 请选择要提交的日志文件"_s}));
        QCOMPARE(child<QPushButton>(&w, u"Command1"_s)->text(), u"提交"_s);
        QCOMPARE(fixture_.directly(u"SELECT ifnull(提交日期, 'NULL') || '|' || 自查情况 FROM office工作日志 NOT INDEXED "
                                   u"WHERE 日期 LIKE '2026-12-11%' COLLATE BINARY"_s),
                 QStringList{u"NULL|新日志"_s});
    }

    // A listed date whose log is gone by the time it is clicked empties the
    // sheet and lets the author save, which writes today's log.
    void aDateWithoutALogEmptiesTheSheet()
    {
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 整改情况, 天气, 自查时间, 复查人, 部门, 岗位) VALUES "
                           u"('2026-12-09', '0006', '九日', '整改', '晴', '下午', '0006', '0105', 'GW006')"_s);
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"2026-12-09"_s);
        testing::drive::clickRow(list, 1);   // the demo's submitted log: 存盘 off
        QVERIFY(!child<QPushButton>(&w, u"Command3"_s)->isEnabled());
        testing::drive::clickRow(list, 0);
        QCOMPARE(child<QTextEdit>(&w, u"Text3"_s)->toPlainText(), u"九日"_s);
        testing::drive::clickRow(list, 1);
        fixture_.db().exec(u"DELETE FROM office工作日志 WHERE 日期 = '2026-12-09'"_s);
        testing::drive::clickRow(list, 0);
        QVERIFY(child<QTextEdit>(&w, u"Text3"_s)->toPlainText().isEmpty());
        QVERIFY(child<QTextEdit>(&w, u"Text4"_s)->toPlainText().isEmpty());
        QVERIFY(child<QLineEdit>(&w, u"Text6"_s)->text().isEmpty());
        QVERIFY(child<QLineEdit>(&w, u"Text7"_s)->text().isEmpty());
        QCOMPARE(child<QComboBox>(&w, u"Combo2"_s)->currentIndex(), -1);
        for (const auto* o : w.findChildren<QRadioButton*>())
            QVERIFY(!o->isChecked());
        QVERIFY(child<QPushButton>(&w, u"Command3"_s)->isEnabled());
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT substr(日期, 1, 10) || '|' || ifnull(自查情况, 'NULL') || '|' || "
                                   u"ifnull(自查时间, 'NULL') || '|' || ifnull(复查人, 'NULL') FROM office工作日志 NOT INDEXED "
                                   u"WHERE 提交日期 IS NULL COLLATE BINARY"_s),
                 QStringList{u"2026-12-11|NULL|NULL|NULL"_s});
    }

    // However the author reaches a day in the list (a click, an arrow key,
    // a click on the day already chosen), the sheet shows that day's log and
    // 存盘 writes it and no other.
    void theShownLogIsTheOneSaved_data()
    {
        QTest::addColumn<QString>("from");   // the day chosen first
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("day");    // the day shown and saved
        QTest::newRow("click") << u"2026-12-09"_s << u"click"_s << u"2026-12-08"_s;
        QTest::newRow("click back") << u"2026-12-08"_s << u"click"_s << u"2026-12-09"_s;
        QTest::newRow("click again") << u"2026-12-09"_s << u"again"_s << u"2026-12-09"_s;
        QTest::newRow("arrow key") << u"2026-12-09"_s << u"key"_s << u"2026-12-08"_s;
        QTest::newRow("arrow key back") << u"2026-12-08"_s << u"key"_s << u"2026-12-09"_s;
    }
    void theShownLogIsTheOneSaved()
    {
        QFETCH(QString, from);
        QFETCH(QString, gesture);
        QFETCH(QString, day);
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES "
                           u"('2026-12-09', '0006', '九日', '0105', 'GW006'), ('2026-12-08', '0006', '八日', '0105', 'GW006')"_s);
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = child<QListWidget>(&w, u"List1"_s);
        const auto rowOf = [list](const QString& text) {
            for (int r = 0; r < list->count(); ++r)
                if (list->item(r)->text() == text)
                    return r;
            return -1;
        };
        const int first = rowOf(from), target = rowOf(day);
        QVERIFY(first >= 0 && target >= 0);
        QVERIFY(std::abs(first - target) <= 1);
        testing::drive::clickRow(list, first);
        QCOMPARE(child<QTextEdit>(&w, u"Text3"_s)->toPlainText(), from == u"2026-12-09"_s ? u"九日"_s : u"八日"_s);
        if (gesture == u"click"_s || gesture == u"again"_s)
            testing::drive::clickRow(list, target);
        else
            testing::drive::key(list, target > first ? Qt::Key_Down : Qt::Key_Up);
        auto* sheet = child<QTextEdit>(&w, u"Text3"_s);
        QCOMPARE(sheet->toPlainText(), day == u"2026-12-09"_s ? u"九日"_s : u"八日"_s);
        sheet->setFocus();
        sheet->selectAll();
        testing::drive::type(sheet, u"补记"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT substr(日期, 1, 10) || '|' || 自查情况 FROM office工作日志 NOT INDEXED "
                                   u"WHERE 提交日期 IS NULL ORDER BY 日期 COLLATE BINARY"_s),
                 (QStringList{u"2026-12-08|"_s + (day == u"2026-12-08"_s ? u"补记"_s : u"八日"_s),
                              u"2026-12-09|"_s + (day == u"2026-12-09"_s ? u"补记"_s : u"九日"_s)}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestWorkLogWindow)
#include "test_WorkLogWindow.moc"
