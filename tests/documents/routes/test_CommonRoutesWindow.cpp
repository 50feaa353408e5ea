/*
 * Drives the common routes window with simulated clicks and keys, then compares what it shows with
 * the expected grid texts, list entries, messages and stored rows. The static helpers find
 * controls by object name and repeat the user's gestures; the test slots chain them, so a later
 * step in a slot often needs the state an earlier one left. init resets the database and signs in
 * again before each run. Answers to the window's questions must be queued in the fixture's
 * messages before the click that asks them.
 */
#include "documents/routes/SavedRouteEditor.h"
#include "documents/routes/frm公共流转路径设置.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"
#include "WindowCatalog.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Window = documents::frm公共流转路径设置;
using Editor = documents::SavedRouteEditor;
using platform::Answer;

// On the demo organisation, whose one common path is 费用审批 (财务部经理,
// then 总经理); 总经理 GW001 may maintain the common paths.
class TestCommonRoutesWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* find(const Window& w, const QString& name)
    {
        // findChild gives null for an unknown name or a wrong type. qFatal then ends the whole run
        // with the control's name, so callers can use the result without a check.
        T* child = w.findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    static platform::FlexGrid* grid(const Window& w) { return find<platform::FlexGrid>(w, u"MSFlexGrid3"_s); }
    static QStringList column(const Window& w, int col)
    {
        // Row 0 holds the captions, so reading starts at 1. The blank row for the next step is
        // read too, which is why lists of chosen posts end in an empty string.
        QStringList texts;
        for (int r = 1; r < grid(w)->rows(); ++r)
            texts.append(grid(w)->textMatrix(r, col));
        return texts;
    }
    static QStringList listed(const Window& w)
    {
        QStringList names;
        auto* list = find<QListWidget>(w, u"List2"_s);
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    static void click(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton); }
    static void addPath(Window& w, const QString& name, bool stepByStep)
    {
        // Label1(13) opens the entry for a new path and Label1(19) confirms it. Text6 and Check2
        // are filled in between, so that the confirming click reads them.
        click(w.Label1(13));
        find<QLineEdit>(w, u"Text6"_s)->setText(name);
        find<QCheckBox>(w, u"Check2"_s)->setChecked(stepByStep);
        click(w.Label1(19));
    }
    static void showOnScreen(Window& w)
    {
        // Returning early keeps a second call from resizing a window already in use. A QVERIFY
        // that fails in a helper leaves only the helper; the calling slot goes on.
        if (w.isVisible())
            return;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // The tree dropped down, the department clicked open and the post
    // double-clicked.
    static void pickPost(Window& w, const QString& dept, const QString& post)
    {
        showOnScreen(w);
        auto* tree = find<common::DepartmentTree>(w, u"TreeView1"_s);
        // The button is clicked only while the tree is hidden, so a tree that is already open is
        // not clicked again.
        if (tree->isHidden())
            QTest::mouseClick(find<QToolButton>(w, u"Picture8(7)"_s), Qt::LeftButton);
        QVERIFY(tree->isVisible());
        // Departments and posts have different key prefixes: 0102 is looked up as "$0102" and
        // GW003 as "GGW003". The department is opened first so that its post can be clicked.
        testing::drive::clickNode(tree, tree->itemByKey(u'$' + dept));
        testing::drive::clickNode(tree, tree->itemByKey(u'G' + post), true);
        QVERIFY(tree->isHidden());
    }
    static void clickCell(Window& w, int row, int col)
    {
        showOnScreen(w);
        testing::drive::clickCell(grid(w), row, col);
    }
    int stepRows()
    {
        // Counts the steps of all paths together, so that a deleted path's leftover steps are
        // counted although its own row is gone.
        return int(fixture_.db().scalar(u"SELECT COUNT(*) FROM XZ自定义流转路径详细"_s).toLongLong());
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The user is set again on each run because aPostWithoutTheRightIsRefused changes the same
        // session.
        fixture_.session().user.CurrentUserCode = u"0001"_s;
        fixture_.session().user.CurrentPostCode = u"GW001"_s;
    }

    void theMenuItemOpensIt()
    {
        catalog::registerWindows(fixture_.session());
        QWidget parent;
        // The window is asked for by the name it is registered under, so registerWindows has to
        // run first.
        auto* w = fixture_.session().windows().instance(u"frm公共流转路径设置"_s, &parent);
        QVERIFY(w);
        QCOMPARE(w->objectName(), u"frm公共流转路径设置"_s);
        QCOMPARE(w->windowTitle(), u"公共流转路径设置"_s);
    }

    void opensWithTheCommonPaths()
    {
        Window w(fixture_.session());
        QCOMPARE(listed(w), QStringList{u"费用审批"_s});
        // The window is not shown yet, and isVisible would be false for all its children. isHidden
        // tells whether the control itself was hidden.
        QVERIFY(find<QListWidget>(w, u"List2"_s)->isHidden());
        QVERIFY(find<common::DepartmentTree>(w, u"TreeView1"_s)->isHidden());
        QVERIFY(find<QFrame>(w, u"Picture15"_s)->isHidden());
        // Two rows are the captions and one blank row; no path is chosen yet, so there are no
        // steps, and the labels 14 and 16 stay disabled.
        QCOMPARE(grid(w)->rows(), 2);
        QVERIFY(!w.Label1(14)->isEnabled());
        QVERIFY(!w.Label1(16)->isEnabled());
        QCOMPARE(grid(w)->textMatrix(0, 1), u"部门"_s);

        auto* list = find<QListWidget>(w, u"List2"_s);
        showOnScreen(w);
        QTest::mouseClick(find<QToolButton>(w, u"Picture8(6)"_s), Qt::LeftButton);
        QVERIFY(list->isVisible());
        testing::drive::clickRow(list, 0);
        QVERIFY(list->isHidden());
        QCOMPARE(find<QLineEdit>(w, u"Text5"_s)->text(), u"费用审批"_s);
        QCOMPARE(find<QLabel>(w, u"Label1(17)"_s)->text(), u"本流转环节设定为 逐级流转"_s);
        // The path has two steps, and the third row is the blank one. Column 0 numbers that row as
        // well, hence 3.
        QCOMPARE(column(w, 2), (QStringList{u"GW003 经理"_s, u"GW001 总经理"_s, QString()}));
        QCOMPARE(column(w, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // The blank row is current after a path is chosen, so the next post picked is added and
        // does not replace a step.
        QCOMPARE(grid(w)->row(), 3);
        QVERIFY(w.Label1(14)->isEnabled());
    }

    // In the dropped-down list of paths an arrow key moves the highlight and
    // the list stays open; Enter picks the highlighted path.
    void keysMoveInThePathListAndEnterPicks()
    {
        Window w(fixture_.session());
        showOnScreen(w);
        auto* list = find<QListWidget>(w, u"List2"_s);
        QTest::mouseClick(find<QToolButton>(w, u"Picture8(6)"_s), Qt::LeftButton);
        QVERIFY(list->isVisible());
        // The list must take the focus when it drops down, or the user's arrow keys would not
        // reach it.
        QVERIFY(list->hasFocus());
        testing::drive::key(list, Qt::Key_Down);
        QVERIFY(list->isVisible());
        // An empty Text5 and a grid still at two rows show that moving the highlight alone loads
        // nothing.
        QCOMPARE(find<QLineEdit>(w, u"Text5"_s)->text(), QString());
        QCOMPARE(grid(w)->rows(), 2);
        testing::drive::key(list, Qt::Key_Return);
        QVERIFY(list->isHidden());
        QCOMPARE(find<QLineEdit>(w, u"Text5"_s)->text(), u"费用审批"_s);
        QCOMPARE(column(w, 2), (QStringList{u"GW003 经理"_s, u"GW001 总经理"_s, QString()}));
    }

    void addEditAndDelete()
    {
        Window w(fixture_.session());
        // The refused name leaves the entry frame Picture15 open, so the user can type another.
        addPath(w, u"费用审批"_s, false);   // taken among the common paths
        QCOMPARE(fixture_.messages().texts(), QStringList{u"费用审批已经存在，请输入其他的名称"_s});
        QVERIFY(!find<QFrame>(w, u"Picture15"_s)->isHidden());

        addPath(w, u"维修协调"_s, false);   // a user's own path may bear the name
        QVERIFY(find<QFrame>(w, u"Picture15"_s)->isHidden());
        QCOMPARE(listed(w), (QStringList{u"费用审批"_s, u"维修协调"_s}));
        QCOMPARE(find<QLabel>(w, u"Label1(17)"_s)->text(), u"本流转环节设定为 平行流转"_s);
        // A path without steps shows just the blank row, numbered 1.
        QCOMPARE(column(w, 0), QStringList{u"1"_s});

        // Each pick fills the blank row and a new blank row follows, so two picks give three rows.
        pickPost(w, u"0102"_s, u"GW003"_s);
        pickPost(w, u"0106"_s, u"GW013"_s);
        QCOMPARE(column(w, 2), (QStringList{u"GW003 经理"_s, u"GW013 客服主管"_s, QString()}));
        QCOMPARE(column(w, 3), (QStringList{u"李娜"_s, QString(), QString()}));

        // Moving row 2 up swaps it with row 1, and the current row goes with the moved step, from
        // 2 to 1.
        clickCell(w, 2, Editor::colUp);
        QCOMPARE(column(w, 2), (QStringList{u"GW013 客服主管"_s, u"GW003 经理"_s, QString()}));
        QCOMPARE(grid(w)->row(), 1);
        clickCell(w, 1, Editor::colDown);   // and back down
        // Row 3 below is the blank row, not a step, so there is nothing to swap with.
        clickCell(w, 2, Editor::colDown);   // the last step stays
        QCOMPARE(column(w, 2), (QStringList{u"GW003 经理"_s, u"GW013 客服主管"_s, QString()}));

        clickCell(w, 1, Editor::colDepartment);
        pickPost(w, u"01"_s, u"GW001"_s);   // replaces the current step
        QCOMPARE(column(w, 1).first(), u"01 总公司"_s);

        fixture_.messages().clear();
        // The first click is answered No and the second Yes. The same question twice shows that
        // the step was still in row 1 after the No.
        fixture_.messages().answers = {Answer::No, Answer::Yes};
        clickCell(w, 1, Editor::colDelete);
        clickCell(w, 1, Editor::colDelete);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确认要删除总公司 总经理"_s, u"确认要删除总公司 总经理"_s}));
        QCOMPARE(column(w, 2), (QStringList{u"GW013 客服主管"_s, QString()}));
        // 工号 '00000000' marks the common paths. Without it the query could find a user's own path
        // of the same name.
        const qint64 id = fixture_.db().scalar(u"SELECT ID FROM XZ自定义流转路径设置 WHERE 工号 = '00000000' AND 路径名称 = ?"_s,
                                               {u"维修协调"_s}).toLongLong();
        // The remaining step had number 2 and is renumbered to 1 in the table, not just in the
        // grid.
        QCOMPARE(fixture_.db().scalar(u"SELECT 序号 FROM XZ自定义流转路径详细 WHERE LJID = ?"_s, {id}).toInt(), 1);

        // Label1(16) opens the same entry for the chosen path. Confirming renames it in place, so
        // the list still has two names.
        click(w.Label1(16));
        find<QLineEdit>(w, u"Text6"_s)->setText(u"维修"_s);
        find<QCheckBox>(w, u"Check2"_s)->setChecked(true);
        click(w.Label1(19));
        QCOMPARE(listed(w), (QStringList{u"费用审批"_s, u"维修"_s}));
        QCOMPARE(find<QLabel>(w, u"Label1(17)"_s)->text(), u"本流转环节设定为 逐级流转"_s);

        // Counted just before the deletion, after the last change to the steps, so the comparison
        // at the end concerns the deletion alone.
        const int steps = stepRows();
        fixture_.messages().clear();
        fixture_.messages().answers = {Answer::No};
        click(w.Label1(14));
        QCOMPARE(listed(w).size(), 2);
        // One answer for the question and one for the completion message. The texts are not
        // cleared after the No, so three are expected.
        fixture_.messages().answers = {Answer::Yes, Answer::Ok};
        click(w.Label1(14));
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"确认要删除维修 这个公共流转环节设置？"_s, u"确认要删除维修 这个公共流转环节设置？"_s,
                              u"删除完成"_s}));
        QCOMPARE(listed(w), QStringList{u"费用审批"_s});
        // Only the caption row is left: with no path chosen there is no blank row, and the button
        // that opens the tree is hidden.
        QCOMPARE(grid(w)->rows(), 1);
        QVERIFY(find<QLineEdit>(w, u"Text5"_s)->text().isEmpty());
        QVERIFY(find<QWidget>(w, u"Picture8(7)"_s)->isHidden());
        QVERIFY(!w.Label1(14)->isEnabled());
        QCOMPARE(stepRows(), steps);   // the steps stay behind
    }

    // The step row the user chose last, however chosen, is the one a post
    // double-clicked in the tree replaces; the blank row takes a new step.
    void aPickedPostGoesToTheChosenRow_data()
    {
        // A gesture is a word, a row and, for a click, a column or, for a drag, the row where it
        // ends. The posts are the stored steps after GW001 is picked.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("posts");
        const QString a = u"GW003"_s, b = u"GW013"_s, c = u"GW005"_s, x = u"GW001"_s;
        QTest::newRow("data cell") << u"click 2 2"_s << QStringList{a, x, c};
        QTest::newRow("number column") << u"click 3 0"_s << QStringList{a, b, x};
        // The drag ends on row 2, so the second step is replaced. The arrow key reaches the same
        // row from row 1.
        QTest::newRow("drag") << u"drag 1 2"_s << QStringList{a, x, c};
        QTest::newRow("arrow key") << u"down 1"_s << QStringList{a, x, c};
        QTest::newRow("caption") << u"caption 1"_s << QStringList{x, b, c};
        // Three steps fill rows 1 to 3, so row 4 is the blank one and GW001 is added as a fourth
        // step.
        QTest::newRow("blank row") << u"click 4 2"_s << QStringList{a, b, c, x};
    }
    void aPickedPostGoesToTheChosenRow()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, posts);
        Window w(fixture_.session());
        addPath(w, u"巡检路径"_s, true);
        pickPost(w, u"0102"_s, u"GW003"_s);
        pickPost(w, u"0106"_s, u"GW013"_s);
        pickPost(w, u"0104"_s, u"GW005"_s);
        platform::FlexGrid* g = grid(w);
        const QStringList step = gesture.split(u' ');
        const int row = step[1].toInt();
        if (step[0] == u"click") {
            testing::drive::clickCell(g, row, step[2].toInt());
        } else if (step[0] == u"drag") {
            testing::drive::dragCells(g, row, Editor::colDepartment, step[2].toInt(), Editor::colDepartment);
        } else {
            testing::drive::clickCell(g, row, Editor::colDepartment);
            if (step[0] == u"down")
                testing::drive::key(g, Qt::Key_Down);
            else
                testing::drive::clickCell(g, 0, Editor::colDepartment);
        }
        pickPost(w, u"01"_s, u"GW001"_s);
        // The table is read without its indexes and the name compared byte by byte, so the result
        // rests on the stored rows themselves. The path is found by name alone, so no other path
        // may bear it.
        QCOMPARE(fixture_.directly(u"SELECT D.岗位编号 FROM XZ自定义流转路径详细 D NOT INDEXED"
                                   " JOIN XZ自定义流转路径设置 P ON P.ID = D.LJID"
                                   " WHERE P.路径名称 = '巡检路径' COLLATE BINARY ORDER BY D.序号"_s),
                 posts);
    }

    void aPostWithoutTheRightIsRefused()
    {
        // The user is changed before the window is made, so the window has this post from the
        // start. The list of paths is still shown to it.
        fixture_.session().user.CurrentUserCode = u"0006"_s;
        fixture_.session().user.CurrentPostCode = u"GW006"_s;
        Window w(fixture_.session());
        addPath(w, u"新路径"_s, false);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"您没有设置公共流转路径的权限"_s});
        QCOMPARE(listed(w), QStringList{u"费用审批"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestCommonRoutesWindow)
#include "test_CommonRoutesWindow.moc"
