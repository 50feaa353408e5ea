/*
 * Drives a RouteEditor as a user would, by mouse clicks and by its click handlers, on a database
 * reset before each case. The route is held by reference, so every comparison sees the steps as
 * the last action left them, next to the grid cards and panel fields drawn from them. Answers to
 * questions are queued in the messages object before the click that asks. The long case is one
 * continuous session: its later checks rest on the order the earlier edits produced.
 */
#include "documents/RouteEditor.h"
#include "platform/FlexGrid.h"
#include "shell/DepartmentTree.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using documents::RouteEditor;

namespace {

// Joins the posts in step order, so one string comparison checks order and number of steps
// together; an empty route gives an empty string.
QString posts(const documents::DraftRouteSteps& r)
{
    QStringList s;
    for (const auto& step : r.steps())
        s << step.岗位;
    return s.join(u',');
}

// A missing widget ends the whole run with its name, because callers use the pointer at once
// without a null check.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

} // namespace

class TestRouteEditor : public QObject {
    Q_OBJECT
    testing::TestDb db_;

private slots:
    void init() { db_.reset(); }

    // One editing session on the default route of an approval document.
    void editsTheRoute()
    {
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto& route = editor.route();
        auto* grid = child<platform::FlexGrid>(editor, u"MSFlexGrid2"_s);

        editor.读取路径设定(u"QS01"_s, std::pair{u"0105"_s, u"阳光花园管理处"_s});
        QCOMPARE(posts(route), u"GW006,GW003,GW001"_s);
        QVERIFY(route.ApprovalDocument);
        QCOMPARE(editor.Label1(46)->text(), u"全部为审批环节"_s);
        QVERIFY(grid->cols() >= 2);
        // Columns count from 0 and step numbers from 1, so column 1 carries card 2.
        QCOMPARE(grid->textMatrix(0, 1), u"    [ 2 ]\n    财务部\n    经理\n    李娜\n    审批环节"_s);

        // A click on the second card shows its step buttons; the edit button
        // opens the step panel, which moves the step to the end.
        const QRect second = grid->visualRect(grid->gridModel()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(editor.clickedStep(), 1);
        QVERIFY(child<QToolButton>(editor, u"Picture17(0)"_s)->isVisible());
        QVERIFY(child<QToolButton>(editor, u"Picture17(1)"_s)->isVisible());
        QTest::mouseClick(child<QToolButton>(editor, u"Picture17(0)"_s), Qt::LeftButton);
        QVERIFY(child<QWidget>(editor, u"Picture2"_s)->isVisible());
        QCOMPARE(child<QLineEdit>(editor, u"Text1(0)"_s)->text(), u"0102 财务部"_s);
        QCOMPARE(child<QLineEdit>(editor, u"Text1(2)"_s)->text(), u"2"_s);
        // With three steps 9 is out of range: the message comes and nothing moves. The panel keeps
        // the step, so the next lines correct the number and press the same label again.
        child<QLineEdit>(editor, u"Text1(2)"_s)->setText(u"9"_s);
        QTest::mouseClick(editor.Label1(24), Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList{u"流转环节号只能在1 到 3范围内，请核对流转环节号"_s});
        child<QLineEdit>(editor, u"Text1(2)"_s)->setText(u"3"_s);
        child<QCheckBox>(editor, u"Check1"_s)->setChecked(false);
        QTest::mouseClick(editor.Label1(24), Qt::LeftButton);
        // Step 2 moved to place 3 turns GW006,GW003,GW001 into GW006,GW001,GW003, and the moved
        // step takes the number 3.
        QCOMPARE(posts(route), u"GW006,GW001,GW003"_s);
        QCOMPARE(route.at(2).是否主送, 0);
        QCOMPARE(route.at(2).顺序, u"3"_s);
        QVERIFY(!child<QWidget>(editor, u"Picture2"_s)->isVisible());

        // Deleting the first step after the question renumbers the rest.
        db_.messages().clear();
        // The answers are used in order: the first click is declined and leaves three steps, the
        // second deletes. The card chosen by 指定Grid2 stays chosen in between.
        db_.messages().answers = {platform::Answer::No, platform::Answer::Yes};
        editor.指定Grid2(0);
        editor.Picture17_Click(1);
        QCOMPARE(route.count(), 3);
        editor.Picture17_Click(1);
        QCOMPARE(db_.messages().texts().last(), u"确定要删除阳光花园管理处 主任 这个流转环节？"_s);
        QCOMPARE(posts(route), u"GW001,GW003"_s);
        QCOMPARE(route.at(1).顺序, u"2"_s);

        // Bulk marks and the search.
        editor.Label1_Click(47);
        QVERIFY(grid->textMatrix(0, 0).endsWith(u"非审批环节"_s));
        child<QLineEdit>(editor, u"Text7(2)"_s)->setText(u"李娜"_s);
        editor.Label1_Click(44);
        // 李娜 stood on the GW003 card above, and after the move and the delete GW003 is at index 1.
        QCOMPARE(editor.clickedStep(), 1);

        // A post of the tree inserted first after the question.
        auto* tree = child<shell::DepartmentTree>(editor, u"TreeView4"_s);
        QTreeWidgetItem* engineering = tree->itemByKey(shell::DepartmentTree::departmentKey(u"0104"_s));
        // The department's posts are loaded first because GW005 is looked up among the tree's
        // items below.
        tree->loadPosts(engineering);
        editor.Label1_Click(21);
        editor.Label1_Click(29);
        QCOMPARE(child<QLineEdit>(editor, u"Text12(2)"_s)->text(), u"2"_s);
        emit tree->itemClicked(tree->itemByKey(shell::DepartmentTree::postKey(u"GW005"_s)), 0);
        QCOMPARE(child<QLineEdit>(editor, u"Text12(0)"_s)->text(), u"0104 工程部"_s);
        child<QLineEdit>(editor, u"Text12(2)"_s)->setText(u"1"_s);
        db_.messages().clear();
        db_.messages().answers = {platform::Answer::Yes};
        editor.Label1_Click(30);
        QCOMPARE(db_.messages().texts(), QStringList{u"确定指定的流转环节其流转顺序是 1"_s});
        QCOMPARE(posts(route), u"GW005,GW001,GW003"_s);
        // After the insertion the fields are ready for another step: the number is one past the
        // three steps, and the post is empty.
        QCOMPARE(child<QLineEdit>(editor, u"Text12(2)"_s)->text(), u"4"_s);
        QVERIFY(child<QLineEdit>(editor, u"Text12(0)"_s)->text().isEmpty());
    }

    void fixedRouteOffersNoStepButtons()
    {
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.读取路径设定(u"JY01"_s, std::nullopt);
        QVERIFY(editor.Label1(21)->isHidden());
        QVERIFY(!child<QLabel>(editor, u"Label9(1)"_s)->isHidden());
        QCOMPARE(editor.Label1(46)->text(), u"全部需回复"_s);
        editor.指定Grid2(1);
        // Choosing a card brings up no edit button here, unlike on the route of the first case.
        QVERIFY(!child<QToolButton>(editor, u"Picture17(0)"_s)->isVisible());
        editor.Label1_Click(27);
        QCOMPARE(db_.messages().texts(), QStringList{u"请确定你自定义的流转环节"_s});
    }

    void recipientPanel()
    {
        // This editor is never shown, so the case compares texts and not visibility.
        RouteEditor editor(db_.session());
        editor.获取收件岗位(u"GW006"_s);
        QCOMPARE(editor.recipientPost(), u"GW006"_s);
        QCOMPARE(child<QLineEdit>(editor, u"Text1(5)"_s)->text(), u"杨磊"_s);
        editor.Label1_Click(54);
        QCOMPARE(editor.recipientPost(), QString());
        QVERIFY(child<QLineEdit>(editor, u"Text1(3)"_s)->text().isEmpty());
    }
};

QTEST_MAIN(TestRouteEditor)
#include "test_RouteEditor.moc"
