/*
 * Drives the performance plan window through its controls, found by object name, and compares what
 * it shows with the table rows behind it. Each test starts from a reset database and a fixed clock
 * and opens the window for one contract; one test checks its size, the others click, type and
 * save. A flag picks between recording checks on existing nodes and adding or deleting the nodes
 * themselves. Stored rows are read back in ID order, so index 0 of that list answers to grid row
 * 1.
 */
#include "contracts/frm合同履行计划.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using contracts::frm合同履行计划;

class TestPerformancePlanWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // A control that is missing or has another type ends the whole run here, so callers use the
    // result without a null test.
    template <typename T> T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void click(QWidget& w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    void show(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::qWait(50);
    }
    // Row 0 is the caption, so nodes start at row 1. The click goes to the viewport because
    // visualRect gives viewport coordinates.
    void clickRow(platform::FlexGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // One text per node, its fields parted by "|". In SQL a NULL in a || chain would turn the
    // whole text NULL, hence the COALESCE calls; 要求 alone shows NULL as "<null>", so that it can
    // be told from an empty text.
    QStringList nodes(const QString& contract)
    {
        return fixture_.directly(u"SELECT 阶段 || '|' || COALESCE(要求, '<null>') || '|' || COALESCE(完成情况, '') || '|'"
                                 " || COALESCE(检查人, '') || '|' || COALESCE(substr(检查日期, 1, 10), '')"
                                 " FROM 合同履行计划表 WHERE 合同编号 COLLATE BINARY = '%1' ORDER BY ID"_s.arg(contract));
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    }

    // Opened as the countersigning window opens it, a window of its own over
    // its opener, in either mode: it fits a screen of 1024×700 with every
    // control of its mode inside, its buttons included.
    void fitsASmallScreen_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("checking") << false << QStringList{u"Command5"_s, u"Command6"_s};
        QTest::newRow("editing") << true << QStringList{u"Command3"_s, u"Command1"_s, u"Command4"_s, u"Command2"_s};
    }
    void fitsASmallScreen()
    {
        QFETCH(bool, editing);
        QFETCH(QStringList, buttons);
        QWidget opener;
        opener.resize(1024, 700);
        auto* w = new frm合同履行计划(fixture_.session(), {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, editing}, &opener);
        // A widget with a parent is drawn inside it unless it carries this flag, so it is set
        // before the window is shown.
        w->setWindowFlag(Qt::Window);
        show(*w);
        QVERIFY2(w->width() <= 1024 && w->height() <= 700, qPrintable(u"%1×%2"_s.arg(w->width()).arg(w->height())));
        for (const QString& name : buttons) {
            auto* button = child<QPushButton>(*w, name);
            QVERIFY2(button->isVisible(), qPrintable(name));
        }
        QCOMPARE(testing::drive::controlsOutside(*w), QStringList());
        delete w;
    }

    void recordingACheck()
    {
        frm合同履行计划 w(fixture_.session(), {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, false});
        show(w);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        QVERIFY(!child<QWidget>(w, u"Frame3"_s)->isVisible());   // no node can be changed here
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // One caption row and three nodes; the retry allows for a grid that fills after the window
        // shows.
        QTRY_COMPARE(grid->rows(), 4);
        QVERIFY(!child<QPushButton>(w, u"Command5"_s)->isEnabled());
        clickRow(grid, 2);
        QVERIFY(child<QPushButton>(w, u"Command5"_s)->isEnabled());
        QCOMPARE(child<QDateEdit>(w, u"DTPicker1"_s)->date(), QDate(2026, 12, 13));
        child<QPlainTextEdit>(w, u"Text5"_s)->insertPlainText(u"主机已安装"_s);   // typed through an input method
        click(w, u"Command5"_s);
        // The refusal leaves the typed completion in its box, so the second click saves it
        // together with the checker.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入检查人"_s});
        child<QLineEdit>(w, u"Text6"_s)->insert(u"陈静"_s);
        click(w, u"Command5"_s);
        QCOMPARE(nodes(u"HT2024-001"_s).value(1), u"安装调试|完成安装并通过厂家调试|主机已安装|陈静|2026-12-13"_s);
        QCOMPARE(grid->textMatrix(2, 5), u"陈静"_s);
    }

    // The node a gesture loads is the node whose check is saved.
    void theCheckGoesToTheNodeShown_data()
    {
        // A gesture is a list of steps parted by ", ": "click 1, down" clicks row 1 and then
        // presses Down, which should load row 2.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("shown");   // grid row; 0: none, nothing saved
        QTest::newRow("click") << u"click 2"_s << 2;
        QTest::newRow("click, then Down") << u"click 1, down"_s << 2;
        QTest::newRow("click, then Up") << u"click 3, up"_s << 2;
        QTest::newRow("drag") << u"drag 1 3"_s << 3;
        QTest::newRow("caption click") << u"click 0"_s << 0;
    }
    void theCheckGoesToTheNodeShown()
    {
        QFETCH(QString, gesture);
        QFETCH(int, shown);
        frm合同履行计划 w(fixture_.session(), {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, false});
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QTRY_COMPARE(grid->rows(), 4);
        const QStringList before = nodes(u"HT2024-001"_s);
        grid->setFocus();
        for (const QString& step : gesture.split(u", "_s)) {
            const QStringList p = step.split(u' ');
            if (p[0] == u"click"_s)
                clickRow(grid, p[1].toInt());
            else if (p[0] == u"drag"_s)
                testing::drive::dragCells(grid, p[1].toInt(), 1, p[2].toInt(), 1);
            else
                QTest::keyClick(grid, p[0] == u"down"_s ? Qt::Key_Down : Qt::Key_Up);
        }
        auto* save = child<QPushButton>(w, u"Command5"_s);
        QCOMPARE(save->isEnabled(), shown > 0);
        if (shown == 0)
            return;
        auto* completion = child<QPlainTextEdit>(w, u"Text5"_s);
        // Selecting first replaces whatever the loaded node already held; inserting alone would
        // add to it, and the match on "|已检查|陈静|" could fail.
        completion->selectAll();
        completion->insertPlainText(u"已检查"_s);
        auto* checker = child<QLineEdit>(w, u"Text6"_s);
        checker->selectAll();
        checker->insert(u"陈静"_s);
        click(w, u"Command5"_s);
        const QStringList after = nodes(u"HT2024-001"_s);
        for (int i = 0; i < after.size(); ++i) {
            // Grid row 2 is index 1 of the list; every other node must keep its text exactly.
            if (i == shown - 1)
                QVERIFY(after[i].contains(u"|已检查|陈静|"_s));
            else
                QCOMPARE(after[i], before[i]);
        }
        QCOMPARE(grid->textMatrix(shown, 4), u"已检查"_s);
    }

    void editingNodes()
    {
        frm合同履行计划 w(fixture_.session(), {u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, true});
        show(w);
        QTRY_COMPARE(child<QPushButton>(w, u"Command3"_s)->text(), u"取消新增"_s);   // no node yet: adding
        QVERIFY(!child<QPushButton>(w, u"Command4"_s)->isEnabled());
        auto* stage = child<QLineEdit>(w, u"Text1"_s);
        auto* deadline = child<QLineEdit>(w, u"Text3"_s);
        stage->insert(u"人员进场"_s);
        deadline->insert(u"二月"_s);
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入时间节点"_s});
        // Only the deadline is corrected: the stage text outlives the refusal, so the next click
        // saves it without retyping.
        deadline->clear();
        QTest::keyClicks(deadline, u"2027-01-01"_s);
        click(w, u"Command1"_s);
        stage->insert(u"首月考核"_s);
        QTest::keyClicks(deadline, u"2027/2/1"_s);
        click(w, u"Command1"_s);
        // A save empties the stage box, which is why the second stage could be inserted above
        // without clearing the first.
        QVERIFY(stage->text().isEmpty());
        QCOMPARE(nodes(u"HT2024-002"_s), (QStringList{u"人员进场|<null>|||"_s, u"首月考核|<null>|||"_s}));

        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickRow(grid, 1);
        QCOMPARE(stage->text(), u"人员进场"_s);
        QVERIFY(child<QPushButton>(w, u"Command4"_s)->isEnabled());
        // The answer is queued before the click, since the question is asked and answered while
        // the click is handled.
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command4"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"是否确认删除人员进场信息？"_s);
        QCOMPARE(nodes(u"HT2024-002"_s), QStringList{u"首月考核|<null>|||"_s});
        // Once the first node is gone, the second takes grid row 1 and is numbered 1.
        QCOMPARE(grid->textMatrix(1, 0), u"1"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPerformancePlanWindow)
#include "test_PerformancePlanWindow.moc"
