#include "platform/core/Clock.h"
#include "platform/grid/FlexGrid.h"
#include "platform/db/Db.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "worklog/RouteHistoryReading.h"
#include "worklog/Frm经理日志.h"
#include "worklog/WorklogWindows.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;

// The review window driven as the reviewer does.
class TestWorkLogReviewWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(17, 0)));
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0002"_s;
        u.CurrentUserName = u"王芳"_s;
        u.CurrentDeptCode = u"0101"_s;
        u.CurrentPostCode = u"GW002"_s;
    }

    void agreeingDeliversTheNextStepOnce()
    {
        worklog::Frm经理日志 w(fixture_.session());
        w.show();
        auto* list = child<platform::FlexGrid>(&w, u"RenYuanGrid"_s);
        QCOMPARE(list->rows(), 2);
        QCOMPARE(list->fixedCols(), 1);
        QCOMPARE((QStringList{list->textMatrix(0, 0), list->textMatrix(0, 1), list->textMatrix(0, 2), list->textMatrix(0, 3)}),
                 (QStringList{u"序"_s, u"部门岗位"_s, u"起草人"_s, QString()}));
        QCOMPARE(list->textMatrix(1, 2), u"杨磊"_s);
        clickCell(list, 1, 1);
        QCOMPARE(child<QLineEdit>(&w, u"Text2"_s)->text(), u"杨磊"_s);
        QCOMPARE(child<QLineEdit>(&w, u"Text8"_s)->text(), u"周杰"_s);
        auto* agree = child<QPushButton>(&w, u"Command1"_s);
        QVERIFY(agree->isEnabled());
        child<QTextEdit>(&w, u"Text1"_s)->setPlainText(u"已阅，请跟进"_s);
        QTest::mouseClick(agree, Qt::LeftButton);
        QVERIFY(!agree->isEnabled());
        QTest::mouseClick(agree, Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 环节序号 || '/' || 岗位代号 || '/' || ifnull(审批内容, '-') FROM 工作日志流转情况 "
                                   u"NOT INDEXED ORDER BY Uniqueid"_s),
                 (QStringList{u"1/GW002/已阅，请跟进"_s, u"2/GW001/-"_s}));
        QTest::mouseClick(child<QPushButton>(&w, u"Command7"_s), Qt::LeftButton);
        auto* history = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(history->rows(), 3);
        // 部门 and 意见 share what the other columns leave of the grid and
        // wrap, so every column, the decision's included, reads whole in
        // view; neither narrows below its heading.
        QVERIFY(QTest::qWaitForWindowExposed(history));
        QCOMPARE(testing::routeHistoryUnread(history), QString());
        QCOMPARE(history->textMatrix(1, 3), u"2026-12-10 17:00:00"_s);
        QVERIFY(history->fittingWidth(1, 3) <= history->colWidth(3));
        // The headings stand at the left, but 日期's, centred with its blanks.
        QCOMPARE(history->textMatrix(0, 3), u"日期        "_s);
        // (部门's fills the room it shares, where every alignment draws it alike.)
        for (const auto& [col, alignment] : {std::pair{3, Qt::Alignment(Qt::AlignHCenter)}, {4, Qt::AlignLeft}})
            QVERIFY2(testing::drawnAlignment(history, 0, col) == alignment, qPrintable(u"column %1"_s.arg(col)));
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    // Two logs wait at the user's post on the 10th, 杨磊's and 周杰's.
    // However the reviewer reaches a row (a click, a drag, an arrow key; a
    // press on the caption row changes nothing), the sheet shows its log, and
    // 保存审批意见 writes the comment onto that log's step and no other.
    void theShownLogIsTheOneAnswered_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("byCalendarKey");   // the day reached with the keyboard first
        QTest::addColumn<int>("row");
        QTest::newRow("data cell") << u"cell"_s << false << 2;
        QTest::newRow("drag") << u"drag"_s << false << 2;
        QTest::newRow("arrow down") << u"down"_s << false << 2;
        QTest::newRow("arrow up") << u"up"_s << false << 1;
        QTest::newRow("caption press") << u"caption"_s << false << 2;
        QTest::newRow("day by keyboard, then arrow down") << u"down"_s << true << 2;
    }
    void theShownLogIsTheOneAnswered()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, byCalendarKey);
        QFETCH(int, row);
        platform::Db& db = fixture_.db();
        db.exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 天气, 自查情况, 自查时间, 部门, 岗位, 提交日期) "
                u"VALUES ('2026-12-10', '0009', '阴', '二号楼消防通道堆物', '下午', '0105', 'GW006', '2026-12-10')"_s);
        db.exec(u"INSERT INTO 工作日志流转情况 (日志ID, 环节序号, 部门代号, 岗位代号) "
                u"SELECT ID, 1, '0101', 'GW002' FROM office工作日志 WHERE 操作员工号 = '0009'"_s);
        worklog::Frm经理日志 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = child<platform::FlexGrid>(&w, u"RenYuanGrid"_s);
        if (byCalendarKey) {
            auto* calendar = child<QCalendarWidget>(&w, u"MonthView1"_s);
            testing::drive::clickDate(calendar, QDate(2026, 12, 9));
            QCOMPARE(list->rows(), 1);
            auto* days = calendar->findChild<QTableView*>(u"qt_calendar_calendarview"_s);
            days->setFocus();
            testing::drive::key(days, Qt::Key_Right);
        }
        QCOMPARE(list->rows(), 3);
        const QString author = list->textMatrix(row, 2);
        if (gesture == u"cell"_s) {
            testing::drive::clickCell(list, 1, 1);
            testing::drive::clickCell(list, 2, 2);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(list, 1, 1, 2, 1);
        } else if (gesture == u"down"_s) {
            testing::drive::clickCell(list, 1, 1);
            testing::drive::key(list, Qt::Key_Down);
        } else if (gesture == u"up"_s) {
            testing::drive::clickCell(list, 2, 1);
            testing::drive::key(list, Qt::Key_Up);
        } else if (gesture == u"caption"_s) {
            testing::drive::clickCell(list, 2, 1);
            testing::drive::clickCell(list, 0, 1);
        }
        QCOMPARE(child<QLineEdit>(&w, u"Text2"_s)->text(), author);
        auto* comment = child<QTextEdit>(&w, u"Text1"_s);
        comment->setFocus();
        comment->selectAll();
        testing::drive::type(comment, u"请跟进"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"保存阅处意见完成！"_s});
        QCOMPARE(fixture_.directly(u"SELECT o.操作员工号 || '|' || ifnull(f.审批内容, '-') FROM 工作日志流转情况 f NOT INDEXED "
                                   u"JOIN office工作日志 o ON o.ID = f.日志ID ORDER BY o.操作员工号 COLLATE BINARY"_s)
                     .join(u'\n'),
                 (QStringList{u"0006|"_s + (author == u"杨磊"_s ? u"请跟进"_s : u"-"_s),
                              u"0009|"_s + (author == u"周杰"_s ? u"请跟进"_s : u"-"_s)})
                     .join(u'\n'));
    }

    // The sheet's title and the temperature's caption as the design words
    // them: "工 作 日 志" over the sheet, "温度：" before the box and "℃"
    // after it.
    void theSheetIsCaptionedAsDesigned()
    {
        worklog::Frm经理日志 w(fixture_.session());
        w.show();
        auto* title = child<QLabel>(&w, u"Label14"_s);
        QCOMPARE(title->text(), u"工 作 日 志"_s);
        QVERIFY(title->isVisible());
        auto* temperature = child<QLineEdit>(&w, u"Text7"_s);
        QStringList beside;
        for (QLabel* l : temperature->parentWidget()->findChildren<QLabel*>())
            if (l->isVisible() && std::abs(l->geometry().center().y() - temperature->geometry().center().y()) < 4)
                beside << (l->x() < temperature->x() ? u"before "_s : u"after "_s) + l->text();
        QVERIFY2(beside.contains(u"before 温度："_s), qPrintable(beside.join(u", "_s)));
        QVERIFY2(beside.contains(u"after ℃"_s), qPrintable(beside.join(u", "_s)));
        QCOMPARE(title->y() < temperature->y(), true);
    }

    // Opened from the menu in a main window of 800×560, the window takes the
    // area maximised and the area does not scroll sideways: the list, the
    // sheet's boxes and the answer buttons stand within the area's view, and
    // the self-check box goes under its long caption. At the default size
    // the box stands beside its caption.
    void fitsTheAreaOfTheMainWindow_data()
    {
        testing::drive::mainWindowSizes("besideItsCaption");
    }
    void fitsTheAreaOfTheMainWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, besideItsCaption);
        worklog::registerWindows(fixture_.session());
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"工作日志阅处"_s));
        platform::ChildWindow* w = in.window();
        QStringList problems = testing::drive::scrollsSideways(in.area(), in.frame());
        problems << testing::drive::outOfView(
            in.area(), w,
            {u"MonthView1"_s, u"RenYuanGrid"_s, u"Option4(0)"_s, u"Option4(1)"_s, u"Text2"_s, u"Text8"_s, u"Text6"_s,
             u"Check4"_s, u"Text7"_s, u"Text3"_s, u"DTPicker1"_s, u"Text4"_s, u"DTPicker2"_s, u"Text1"_s, u"Command1"_s,
             u"Command4"_s, u"Command6"_s, u"Command7"_s, u"Command5"_s},
            false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        auto* selfCheck = child<QTextEdit>(w, u"Text3"_s);
        auto* form = qobject_cast<QFormLayout*>(child<QWidget>(w, u"Frame2"_s)->layout());
        QVERIFY(form);
        const QWidget* caption = form->labelForField(selfCheck);
        QVERIFY(caption);
        QCOMPARE(selfCheck->y() < caption->geometry().bottom(), besideItsCaption);
    }

    // 流转信息 pressed by the keyboard lays the routing history over the
    // lower part of the sheet: the sheet's boxes and the button bar keep
    // their places,
    // the panel and its 关闭 stand whole in the area's view with the focus in
    // the panel, and Esc closes it and gives the focus back to 流转信息.
    void theRoutingPanelLiesOverTheSheet_data()
    {
        testing::drive::mainWindowSizes();
    }
    void theRoutingPanelLiesOverTheSheet()
    {
        QFETCH(QSize, size);
        worklog::registerWindows(fixture_.session());
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"工作日志阅处"_s));
        platform::ChildWindow* w = in.window();
        auto* routing = child<QPushButton>(w, u"Command7"_s);
        testing::drive::clickCell(child<platform::FlexGrid>(w, u"RenYuanGrid"_s), 1, 1);
        const QStringList sheetAndBar{u"Text3"_s, u"Text4"_s, u"DTPicker2"_s, u"Text1"_s, u"Command1"_s,
                                      u"Command4"_s, u"Command6"_s, u"Command7"_s, u"Command5"_s};
        QHash<QString, QRect> before;
        for (const QString& name : sheetAndBar)
            before.insert(name, QRect(child<QWidget>(w, name)->mapTo(w, QPoint(0, 0)), child<QWidget>(w, name)->size()));
        routing->setFocus(Qt::TabFocusReason);   // where Tab brings the user
        testing::drive::key(routing, Qt::Key_Space);
        auto* panel = child<QWidget>(w, u"Picture7"_s);
        QVERIFY(panel->isVisible());
        QStringList problems = testing::drive::outOfView(in.area(), w, {u"MSFlexGrid1"_s, u"Command27"_s, u"Command7"_s,
                                                                        u"Command5"_s}, false);
        for (const QString& name : sheetAndBar)
            if (const QRect now(child<QWidget>(w, name)->mapTo(w, QPoint(0, 0)), child<QWidget>(w, name)->size());
                now != before.value(name))
                problems << u"%1 moved from %2,%3 %4×%5 to %6,%7 %8×%9"_s.arg(name).arg(before.value(name).x())
                                .arg(before.value(name).y()).arg(before.value(name).width())
                                .arg(before.value(name).height()).arg(now.x()).arg(now.y()).arg(now.width())
                                .arg(now.height());
        const QRect sheet = child<QWidget>(w, u"Frame2"_s)->rect();
        if (!sheet.contains(panel->geometry()))
            problems << u"the panel runs past the sheet"_s;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        QTRY_VERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        testing::drive::keyAtFocus(Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), routing);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestWorkLogReviewWindow)
#include "test_WorkLogReviewWindow.moc"
