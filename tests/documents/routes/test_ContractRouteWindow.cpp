/*
 * Drives the window that edits one contract's route, mostly on the demo contract with its three
 * steps. A test hands over the contract and the number of routed steps, activates the window,
 * makes a row current by some gesture and presses a button. It then compares the grid, the
 * messages and the stored rows. One test lets a second session change the route while the window
 * is open, to check that the window goes by the stored state and not by the count it was opened
 * with.
 */
#include "contracts/CountersignService.h"
#include "documents/routes/frm合同流转路径修改.h"
#include "platform/grid/FlexGrid.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using Window = documents::frm合同流转路径修改;

class TestContractRouteWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the demo route of HT2024-001: GW003, GW002, GW001 (veto)
    platform::Db& db() { return fixture_.db(); }

    template <typename T> static T* child(const Window& w, const QString& name) { return w.findChild<T*>(name); }
    static platform::FlexGrid* grid(const Window& w) { return child<platform::FlexGrid>(w, u"MSFlexGrid1"_s); }
    static QStringList column(const Window& w, int col)
    {
        // The grid has no blank row for a new step, so the list is as long as the route and empty
        // for a contract without steps.
        QStringList out;
        for (int r = 1; r < grid(w)->rows(); ++r)
            out.append(grid(w)->textMatrix(r, col));
        return out;
    }
    // HT2024-001's route as stored, `what` of each step in step order.
    QStringList storedRoute(const QString& what)
    {
        // The argument is pasted into the statement, so it may be a column or an expression: 岗位编号
        // || ':' || 环节序号 gives "GW003:1". Indexes are left out and the contract number is compared
        // byte by byte.
        return fixture_.directly(u"SELECT "_s + what + u" FROM 合同实际流转路径设置 NOT INDEXED"
                                 " WHERE 合同编号 = 'HT2024-001' COLLATE BINARY ORDER BY 环节序号"_s);
    }
    void open(Window& w, const QString& contract, int routed)
    {
        // The hand-over comes first, so that Form_Activate runs with the contract and the routed
        // count in place. Calling it directly means that the window need not be on screen.
        w.handOver({contract, routed});
        w.Form_Activate();
    }
    // The window on screen and active, then the user's gesture on the grid:
    // "click r c", "drag r1 r2", "down r" (a click on row r, then the Down
    // key) or "caption r" (a click on row r, then one on the caption row).
    static void gesture(Window& w, const QString& what)
    {
        // Done on the first gesture only; a later one finds the window open and keeps its size.
        // The window has to be active for the arrow key to reach the grid.
        if (!w.isVisible()) {
            w.resize(700, 500);
            w.show();
            testing::drive::makeActive(&w);
        }
        platform::FlexGrid* g = grid(w);
        const QStringList step = what.split(u' ');
        const int row = step[1].toInt();
        if (step[0] == u"click") {
            testing::drive::clickCell(g, row, step[2].toInt());
        } else if (step[0] == u"drag") {
            // For a drag the third word is the row where it ends, while for a click it is the
            // column. Column 2 is a plain data column.
            testing::drive::dragCells(g, row, 2, step[2].toInt(), 2);
        } else {
            testing::drive::clickCell(g, row, 2);
            // Both remaining gestures start with the same click on the row and differ in what
            // follows it.
            if (step[0] == u"down")
                testing::drive::key(g, Qt::Key_Down);
            else
                testing::drive::clickCell(g, 0, 2);
        }
    }

private slots:
    void init() { fixture_.reset(); }

    void showsTheRoute()
    {
        Window w(fixture_.session());
        QCOMPARE(w.objectName(), u"frm合同流转路径修改"_s);
        QCOMPARE(w.windowTitle(), u"合同流转路径修改"_s);
        open(w, u"HT2024-001"_s, 1);
        QCOMPARE(column(w, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(column(w, 2), (QStringList{u"0102 财务部"_s, u"0101 总经理办公室"_s, u"01 总公司"_s}));
        QCOMPARE(column(w, 3), (QStringList{u"GW003 经理"_s, u"GW002 主任"_s, u"GW001 总经理"_s}));
        QCOMPARE(column(w, 4), (QStringList{u"无"_s, u"无"_s, u"有"_s}));
        QCOMPARE(column(w, 6), (QStringList{u"多级流转"_s, u"多级流转"_s, u"多级流转"_s}));
        // The last step is current when the route is opened.
        QCOMPARE(grid(w)->row(), 3);
        QVERIFY(!child<QCheckBox>(w, u"Check1"_s)->isChecked());
        // The arrows are enabled because this route is multi-level;
        // aSingleLevelRouteDeliversAtOnce checks the opposite.
        QVERIFY(child<QPushButton>(w, u"Command32(0)"_s)->isEnabled());
        QVERIFY(child<QPushButton>(w, u"Command32(1)"_s)->isEnabled());
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void shadesTheRoutedSteps()
    {
        Window w(fixture_.session());
        open(w, u"HT2024-001"_s, 1);
        w.show();
        // Puts the current row on step 3, so that the selection does not cover the colours of rows
        // 1 and 2.
        grid(w)->setRow(3);
        const QImage shot = grid(w)->viewport()->grab().toImage();
        const auto colourAt = [&](int row) {
            // visualRect is in viewport coordinates, the same as the grabbed picture at a device
            // pixel ratio of 1. The point near the top right corner keeps clear of the text and
            // the grid line.
            const QRect cell = grid(w)->visualRect(grid(w)->model()->index(row, 5));
            return QColor(shot.pixel(cell.right() - 2, cell.top() + 2));
        };
        // One step is routed, so row 1 has the shade and row 2 does not.
        QCOMPARE(colourAt(1), QColor(200, 190, 250));
        QVERIFY(colourAt(2) != QColor(200, 190, 250));
    }

    // At the window's fixed design size each heading of the route reads
    // whole in its column, as the view draws it (less its text margins),
    // with no step yet and with the demo's three. With no step every column
    // stands within the grid; steps widen their columns to their texts, and
    // never narrow them, so a long route may run past the grid's width.
    void headingsReadWhole_data()
    {
        // The second column says whether all headings must also lie inside the grid, which is
        // asked only of the route without steps.
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("allInView");
        QTest::newRow("no steps") << u"HT-NEW"_s << true;
        QTest::newRow("three steps") << u"HT2024-001"_s << false;
    }
    void headingsReadWhole()
    {
        QFETCH(QString, contract);
        QFETCH(bool, allInView);
        Window w(fixture_.session());
        open(w, contract, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The design size is in units of 1/1440 inch. At 96 dpi, 7035 by 4605 gives 469 by 307
        // pixels.
        QCOMPARE(w.size(), QSize(qRound(7035 * w.logicalDpiX() / 1440.0), qRound(4605 * w.logicalDpiY() / 1440.0)));
        platform::FlexGrid* g = grid(w);
        // The view leaves this margin on both sides of a text, the focus frame's margin plus 1.
        // With a metric of 2 it is 3, and a column of 60 pixels has 54 for its heading.
        const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        const QFontMetricsF metrics(g->font());
        const QStringList headings{u"序"_s, u"合同编号"_s, u"部门"_s, u"岗位"_s, u"决策权"_s, u"环节序号"_s, u"流转方式"_s};
        for (int c = 0; c < int(headings.size()); ++c) {
            QCOMPARE(g->textMatrix(0, c), headings[c]);
            const QRect cell = g->visualRect(g->model()->index(0, c));
            // The advance is a fraction of pixels and is not rounded, so a heading that is
            // slightly too wide fails as well.
            QVERIFY2(metrics.horizontalAdvance(headings[c]) <= cell.width() - 2 * margin,
                     qPrintable(u"%1 in %2 px"_s.arg(headings[c]).arg(cell.width())));
            if (allInView)
                QVERIFY2(cell.left() >= 0 && cell.right() < g->viewport()->width(),
                         qPrintable(u"%1 at %2..%3 of %4"_s.arg(headings[c]).arg(cell.left()).arg(cell.right())
                                        .arg(g->viewport()->width())));
        }
        if (allInView)
            QVERIFY(!g->horizontalScrollBar()->isVisible());
    }

    void aNewContractStartsAMultiLevelRoute()
    {
        Window w(fixture_.session());
        open(w, u"HT-NEW"_s, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Only the caption row: a contract without steps opens without a message or a placeholder
        // row.
        QCOMPARE(grid(w)->rows(), 1);
        auto* tree = child<common::DepartmentTree>(w, u"TreeView1"_s);
        QVERIFY(tree->isHidden());
        w.Command3_Click();
        QVERIFY(!tree->isHidden());
        // Here a department is double-clicked, not a post. This closes the tree, writes its code
        // and name to Text13 and fills Combo5 with its posts.
        testing::drive::clickNode(tree, tree->itemByKey(u"$0102"_s), true);
        QVERIFY(tree->isHidden());
        QCOMPARE(child<QLineEdit>(w, u"Text13"_s)->text(), u"0102 财务部"_s);
        auto* posts = child<QComboBox>(w, u"Combo5"_s);
        QStringList items;
        for (int i = 0; i < posts->count(); ++i)
            items.append(posts->itemText(i));
        QCOMPARE(items, (QStringList{u"GW003 经理"_s, u"GW008 会计"_s, u"GW009 出纳"_s}));

        // A typed post that is none of the entries is refused and adds no
        // entry; nothing is written.
        posts->lineEdit()->clear();
        testing::drive::type(posts->lineEdit(), u"GW099 秘书"_s);
        // By default an editable combo box adds the typed text as a new entry on Return, so the
        // count of 3 is checked right after the key.
        testing::drive::key(posts->lineEdit(), Qt::Key_Return);
        QCOMPARE(posts->count(), 3);
        child<QPushButton>(w, u"Command6"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择岗位！"_s});
        // Asks the table directly, since an unchanged grid would not prove that nothing was
        // stored.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同实际流转路径设置 NOT INDEXED WHERE 合同编号 = 'HT-NEW' COLLATE BINARY"_s),
                 QStringList{u"0"_s});
        fixture_.messages().clear();

        // Choosing an entry replaces the typed text, so the next click has a valid post. Check2
        // gives the step its veto, shown as 有 in column 4.
        posts->setCurrentIndex(0);
        child<QCheckBox>(w, u"Check2"_s)->setChecked(true);
        child<QPushButton>(w, u"Command6"_s)->click();
        QCOMPARE(column(w, 3), QStringList{u"GW003 经理"_s});
        QCOMPARE(column(w, 4), QStringList{u"有"_s});
        QCOMPARE(column(w, 5), QStringList{u"1"_s});
        QCOMPARE(column(w, 6), QStringList{u"多级流转"_s});

        // Works without choosing again, because the department and the post stay filled in after a
        // step is added.
        child<QPushButton>(w, u"Command6"_s)->click();   // the same post again
        QCOMPARE(fixture_.messages().texts(), QStringList{u"此岗位信息已存在！"_s});
        QCOMPARE(fixture_.messages().shown.first().icon, platform::Icon::Information);
        QCOMPARE(grid(w)->rows(), 2);
    }

    void aDepartmentWithoutCodeListsNoPosts()
    {
        Window w(fixture_.session());
        open(w, u"HT-NEW"_s, 0);
        // The text has a name but no code in front. The posts cannot be looked up, so the list
        // stays empty and exactly one message is shown.
        child<QLineEdit>(w, u"Text13"_s)->setText(u"财务部"_s);
        w.Text13_Change();
        QCOMPARE(child<QComboBox>(w, u"Combo5"_s)->count(), 0);
        QCOMPARE(fixture_.messages().shown.size(), 1);
    }

    void deletesOnlyUnroutedSteps_data()
    {
        // However the user makes a step row current, "删除" deletes that
        // step and no other; a caption click leaves the choice as it was.
        QTest::addColumn<QString>("gesture");
        // An empty message list means that the step is deleted without a word; the posts are those
        // left in the grid and in the table.
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("posts");
        const QStringList all{u"GW003 经理"_s, u"GW002 主任"_s, u"GW001 总经理"_s};
        const QStringList withoutSecond{u"GW003 经理"_s, u"GW001 总经理"_s};
        const QStringList withoutLast{u"GW003 经理"_s, u"GW002 主任"_s};
        const QStringList routed{u"已经流转不能删除！"_s};
        // The window is opened with one step routed, so row 1 is the only one that may not be
        // deleted.
        QTest::newRow("routed") << u"click 1 2"_s << routed << all;
        QTest::newRow("not routed") << u"click 2 2"_s << QStringList{} << withoutSecond;
        QTest::newRow("number column") << u"click 2 0"_s << QStringList{} << withoutSecond;
        // The drag ends on row 3 and the arrow key goes from row 2 to row 3, so both delete the
        // last step.
        QTest::newRow("drag") << u"drag 2 3"_s << QStringList{} << withoutLast;
        QTest::newRow("arrow key") << u"down 2"_s << QStringList{} << withoutLast;
        // A click on the caption after row 2 leaves row 2 current, so the second step goes.
        QTest::newRow("caption") << u"caption 2"_s << QStringList{} << withoutSecond;
    }
    void deletesOnlyUnroutedSteps()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, message);
        QFETCH(QStringList, posts);
        Window w(fixture_.session());
        open(w, u"HT2024-001"_s, 1);
        // The class name is needed because the local variable gesture, made by QFETCH, hides the
        // function.
        TestContractRouteWindow::gesture(w, gesture);
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().texts(), message);
        QCOMPARE(column(w, 3), posts);
        QCOMPARE(column(w, 5).size(), posts.size());
        // The last number equals the count of steps, so the gap was closed: with the second of
        // three deleted, the numbers end at 2.
        QCOMPARE(column(w, 5).last(), QString::number(posts.size()));
        QStringList codes;
        for (const QString& p : posts)
            codes << p.section(u' ', 0, 0);
        QCOMPARE(storedRoute(u"岗位编号"_s), codes);
    }

    // The window opened on HT2024-001 with its first step routed; another
    // station then answers that step and the second is routed. "删除" or an
    // arrow on the second step is refused in words, "↑" on the third moves
    // nothing onto it, and the window shows the route as stored, the two
    // routed steps shaded; the second step's countersign row still waits.
    void aStepRoutedAtAnotherStationStays_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<int>("current");
        // The second step was not routed when the window was opened, so these refusals show that
        // the count is read again at the click.
        QTest::newRow("删除") << u"click 2 2"_s << u"Command8"_s << QStringList{u"已经流转不能删除！"_s} << 2;
        QTest::newRow("↓") << u"click 2 2"_s << u"Command32(1)"_s << QStringList{u"已经流转不能改变环节序号！"_s} << 2;
        // Row 3 itself may move, but the step above it is now routed, so it stays at 3 and no
        // message appears.
        QTest::newRow("↑ onto it") << u"click 3 2"_s << u"Command32(0)"_s << QStringList{} << 3;
    }
    void aStepRoutedAtAnotherStationStays()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, button);
        QFETCH(QStringList, message);
        QFETCH(int, current);
        Window w(fixture_.session());
        open(w, u"HT2024-001"_s, 1);
        TestContractRouteWindow::gesture(w, gesture);
        // The order matters: the row is chosen first, then the other station answers, and only
        // then is the button pressed, with the window's count of 1 out of date.
        const auto station = fixture_.otherStation();
        station->user.CurrentUserCode = u"UGW003"_s;
        station->user.CurrentUserName = u"审批人"_s;
        station->user.CurrentDeptCode = u"0102"_s;
        station->user.CurrentPostCode = u"GW003"_s;
        // The second session acts as post GW003 of department 0102, which is the first step of the
        // route. Its answer is what routes the second step.
        contracts::CountersignService(station->db(), station->user, fixture_.clock())
            .decide(u"HT2024-001"_s, contracts::Decision::Agree, u"同意"_s);
        child<QPushButton>(w, button)->click();
        QCOMPARE(fixture_.messages().texts(), message);
        const QStringList route{u"GW003 经理"_s, u"GW002 主任"_s, u"GW001 总经理"_s};
        QCOMPARE(column(w, 3), route);
        QCOMPARE(column(w, 5), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(grid(w)->row(), current);
        QCOMPARE(storedRoute(u"岗位编号 || ':' || 环节序号"_s), (QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW001:3"_s}));
        // GW002 is the only post still to answer. A deletion that got past the check would have
        // taken this row with it.
        QCOMPARE(fixture_.directly(u"SELECT 岗位编号 FROM 合同流转信息表 NOT INDEXED"
                                   " WHERE 合同编号 = 'HT2024-001' COLLATE BINARY AND 日期 IS NULL"_s),
                 QStringList{u"GW002"_s});
        // The shading read where no selection lies over it.
        TestContractRouteWindow::gesture(w, u"click 3 2"_s);
        // Grabbed after the last click, because a picture taken earlier would still show the
        // selection on row 2 in two of the cases.
        const QImage shot = grid(w)->viewport()->grab().toImage();
        const auto shaded = [&](int row) {
            const QRect cell = grid(w)->visualRect(grid(w)->model()->index(row, 5));
            return QColor(shot.pixel(cell.right() - 2, cell.top() + 2)) == QColor(200, 190, 250);
        };
        QVERIFY(shaded(1));
        // Row 2 was not shaded on opening with one routed step, so its shade shows that the window
        // took over the new count.
        QVERIFY(shaded(2));
    }

    void movesAStepUp()
    {
        Window w(fixture_.session());
        // With nothing routed, step 3 is free to swap with step 2. The current row follows it to
        // 2, so a second press would move the same step again.
        open(w, u"HT2024-001"_s, 0);
        gesture(w, u"click 3 2"_s);
        child<QPushButton>(w, u"Command32(0)"_s)->click();
        QCOMPARE(column(w, 3), (QStringList{u"GW003 经理"_s, u"GW001 总经理"_s, u"GW002 主任"_s}));
        QCOMPARE(column(w, 5), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(grid(w)->row(), 2);
    }

    void aSingleLevelRouteDeliversAtOnce()
    {
        // A route is single-level by the flag on its steps, so one seeded step is enough to make
        // the window treat HT-S that way. No countersign row is written for it here.
        db().exec(u"INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转)"
                  " VALUES ('HT-S', 0, '0102', 'GW003', 0, 1)"_s);
        Window w(fixture_.session());
        open(w, u"HT-S"_s, 0);
        QVERIFY(child<QCheckBox>(w, u"Check1"_s)->isChecked());
        // All steps have the number 0, so there is no order for the arrows to change.
        QVERIFY(!child<QPushButton>(w, u"Command32(0)"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(w, u"Command32(1)"_s)->isEnabled());
        child<QLineEdit>(w, u"Text13"_s)->setText(u"01 总公司"_s);
        w.Text13_Change();
        // No post is chosen by hand: the change of department leaves GW001 selected in Combo5, and
        // that post is added.
        child<QPushButton>(w, u"Command6"_s)->click();
        QCOMPARE(column(w, 5), (QStringList{u"0"_s, u"0"_s}));
        QCOMPARE(column(w, 6), (QStringList{u"单级流转"_s, u"单级流转"_s}));
        // The added step has its open countersign row at once. On a multi-level route, adding a
        // step writes none.
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 合同编号 = 'HT-S' AND 岗位编号 = 'GW001'"
                             " AND 日期 IS NULL"_s).toInt(), 1);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestContractRouteWindow)
#include "test_ContractRouteWindow.moc"
