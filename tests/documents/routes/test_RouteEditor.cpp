/*
 * Operates the route editor as a user does, against a test database, and checks three sides of it:
 * what the widgets show, the route held by the editor, and the rows written to the tables. Each
 * test makes its own RouteEditor and finds the controls in it by object name. Messages and
 * questions end up in the recorder of db_: the answers are queued before the click that asks, and
 * the texts are compared afterwards. Inside a test every step builds on the state left by the one
 * before, so the order of the calls matters.
 */
#include "documents/routes/RouteEditor.h"
#include "documents/routes/SavedRouteEditor.h"
#include "platform/grid/FlexGrid.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/WidgetLookup.h"
#include "documents/ReadBack.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;
using documents::RouteEditor;
using testsupport::readBack;

using testsupport::child;

namespace {

// Separated by commas because the post codes here have several characters, such as GW006.
QString posts(const documents::DraftRouteSteps& r)
{
    QStringList s;
    for (const auto& step : r.steps())
        s << step.岗位;
    return s.join(u',');
}

// A user cannot click what is not shown, so visibility is checked first. The check returns from
// this helper only: the test is marked as failed but carries on after the call. Tests that call
// Label1_Click directly skip this condition.
void click(QWidget* w)
{
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
}

QStringList column(platform::FlexGrid* grid, int col)
{
    QStringList texts;
    // Row 0 is the heading, so a grid without content gives an empty list.
    for (int r = 1; r < grid->rows(); ++r)
        texts << grid->textMatrix(r, col);
    return texts;
}

QStringList entries(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}


} // namespace

// One database object serves all tests, while each editor lives inside its own test function.
class TestRouteEditor : public QObject {
    Q_OBJECT
    testing::TestDb db_;

private slots:
    // QtTest calls this before every test function. Several tests compare the complete list of
    // messages, so what an earlier test wrote or was told must be gone by then.
    void init() { db_.reset(); }

    // One editing session on the default route of an approval document.
    void editsTheRoute()
    {
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        // The grid needs its real size before cells can be clicked, and isVisible() is true only
        // for children of a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // A reference to the editor's own route, so the later checks see each change without
        // fetching it again.
        auto& route = editor.route();
        auto* grid = child<platform::FlexGrid>(editor, u"MSFlexGrid2"_s);

        editor.读取路径设定(u"QS01"_s, std::pair{u"0105"_s, u"阳光花园管理处"_s});
        QCOMPARE(posts(route), u"GW006,GW003,GW001"_s);
        QVERIFY(route.ApprovalDocument);
        QCOMPARE(editor.Label1(46)->text(), u"全部为审批环节"_s);
        // The cards are laid out in rows. At least two columns are needed for the second step to
        // be at row 0, column 1.
        QVERIFY(grid->cols() >= 2);
        QCOMPARE(grid->textMatrix(0, 1), u"    [ 2 ]\n    财务部\n    经理\n    李娜\n    审批环节"_s);

        // A click on the second card shows its step buttons; the edit button
        // opens the step panel, which moves the step to the end.
        const QRect second = grid->visualRect(grid->gridModel()->index(0, 1));
        // visualRect is in the coordinates of the viewport, which is also where the cells receive
        // the mouse; a click on the grid itself would be offset.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(editor.clickedStep(), 1);
        QVERIFY(child<QToolButton>(editor, u"Picture17(0)"_s)->isVisible());
        QVERIFY(child<QToolButton>(editor, u"Picture17(1)"_s)->isVisible());
        QTest::mouseClick(child<QToolButton>(editor, u"Picture17(0)"_s), Qt::LeftButton);
        QVERIFY(child<QWidget>(editor, u"Picture2"_s)->isVisible());
        QCOMPARE(child<QLineEdit>(editor, u"Text1(0)"_s)->text(), u"0102 财务部"_s);
        QCOMPARE(child<QLineEdit>(editor, u"Text1(2)"_s)->text(), u"2"_s);
        // There are three steps, so 9 is out of range. The editor reports it and does not apply
        // the entry, and the same fields then take the corrected 3.
        child<QLineEdit>(editor, u"Text1(2)"_s)->setText(u"9"_s);
        QTest::mouseClick(editor.Label1(24), Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList{u"流转环节号只能在1 到 3范围内，请核对流转环节号"_s});
        child<QLineEdit>(editor, u"Text1(2)"_s)->setText(u"3"_s);
        child<QCheckBox>(editor, u"Check1"_s)->setChecked(false);
        QTest::mouseClick(editor.Label1(24), Qt::LeftButton);
        // GW003 went from 2 to 3 and GW001 moved up. The unticked box arrives in the same step as
        // 0, so place and mark are stored in one go.
        QCOMPARE(posts(route), u"GW006,GW001,GW003"_s);
        QCOMPARE(route.at(2).是否主送, 0);
        QCOMPARE(route.at(2).顺序, u"3"_s);
        QVERIFY(!child<QWidget>(editor, u"Picture2"_s)->isVisible());

        // Deleting the first step after the question renumbers the rest.
        db_.messages().clear();
        // Answers are used up in the order given: the first delete is declined and leaves three
        // steps, the second goes through.
        db_.messages().answers = {platform::Answer::No, platform::Answer::Yes};
        // Selects the first card without the mouse; the delete that follows acts on the selected
        // step. It is not selected again after the No.
        editor.指定Grid2(0);
        editor.Picture17_Click(1);
        QCOMPARE(route.count(), 3);
        editor.Picture17_Click(1);
        QCOMPARE(db_.messages().texts().last(), u"确定要删除阳光花园管理处 主任 这个流转环节？"_s);
        QCOMPARE(posts(route), u"GW001,GW003"_s);
        // GW003 had the number 3 and closes the gap.
        QCOMPARE(route.at(1).顺序, u"2"_s);

        // Bulk marks and the search.
        editor.Label1_Click(47);
        // The mark is the last line of the card, so the end of the text is enough to see the bulk
        // change.
        QVERIFY(grid->textMatrix(0, 0).endsWith(u"非审批环节"_s));
        // Just the holder is filled in. 李娜 belongs to GW003, which after the deletion is at index
        // 1.
        child<QLineEdit>(editor, u"Text7(2)"_s)->setText(u"李娜"_s);
        editor.Label1_Click(44);
        QCOMPARE(editor.clickedStep(), 1);

        // A post of the tree inserted first after the question.
        auto* tree = child<common::DepartmentTree>(editor, u"TreeView4"_s);
        QTreeWidgetItem* engineering = tree->itemByKey(common::DepartmentTree::departmentKey(u"0104"_s));
        // Loads the posts of the department, so that the node of GW005 is there to be clicked
        // below.
        tree->loadPosts(engineering);
        editor.Label1_Click(21);
        editor.Label1_Click(29);
        // The preset on opening is the number of the last step: 2 for a route of two.
        QCOMPARE(child<QLineEdit>(editor, u"Text12(2)"_s)->text(), u"2"_s);
        QVERIFY(tree->isVisible());
        testing::drive::clickNode(tree, tree->itemByKey(common::DepartmentTree::postKey(u"GW005"_s)));
        QCOMPARE(child<QLineEdit>(editor, u"Text12(0)"_s)->text(), u"0104 工程部"_s);
        // 1 belongs to an existing step, so this is an insertion and the editor asks first. The
        // recorder is cleared beforehand because the whole list is compared.
        child<QLineEdit>(editor, u"Text12(2)"_s)->setText(u"1"_s);
        db_.messages().clear();
        db_.messages().answers = {platform::Answer::Yes};
        editor.Label1_Click(30);
        QCOMPARE(db_.messages().texts(), QStringList{u"确定指定的流转环节其流转顺序是 1"_s});
        QCOMPARE(posts(route), u"GW005,GW001,GW003"_s);
        // After adding, the fields are made ready for another post: the department is empty and
        // the number is 4, the next free one behind three steps. On opening it was the last step's
        // own number.
        QCOMPARE(child<QLineEdit>(editor, u"Text12(2)"_s)->text(), u"4"_s);
        QVERIFY(child<QLineEdit>(editor, u"Text12(0)"_s)->text().isEmpty());
    }

    // 杨磊 (0006) keeps a path of his own in the drafting box: adds it,
    // fills and orders its steps from the tree, deletes one, renames it and
    // applies it to the route.
    void ownPathFlow()
    {
        // The user is set before the editor is built, because the lists checked right after
        // showing it are those of this user.
        db_.session().user.CurrentUserCode = u"0006"_s;
        db_.session().user.CurrentPostCode = u"GW006"_s;
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* list1 = child<QListWidget>(editor, u"List1"_s);
        auto* list2 = child<QListWidget>(editor, u"List2"_s);
        auto* grid = child<platform::FlexGrid>(editor, u"MSFlexGrid3"_s);
        auto* panel = child<QWidget>(editor, u"Picture14"_s);
        auto* namePanel = child<QWidget>(editor, u"Picture15"_s);
        auto* text6 = child<QLineEdit>(editor, u"Text6"_s);
        // List1 offers what can be applied to the route, common paths and the user's own; List2
        // holds just the own ones, which can be edited.
        QCOMPARE(entries(list1), (QStringList{u"费用审批"_s, u"维修协调"_s}));
        QCOMPARE(entries(list2), QStringList{u"维修协调"_s});

        // "编辑" opens the editor with no path loaded.
        editor.Label1_Click(21);
        editor.Label1_Click(28);
        click(editor.Label1(9));
        QVERIFY(panel->isVisible());
        // One row means the heading alone. The id column is there but has width 0, so the ids
        // travel with the rows unseen. Renaming and deleting are off until a path is loaded.
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->colWidth(documents::SavedRouteEditor::colId), 0);
        QVERIFY(!editor.Label1(14)->isEnabled() && !editor.Label1(16)->isEnabled());

        // A name of his own is refused; a common path's name is not.
        const auto addPath = [&](const QString& name) {
            // On the second call the name panel is still open from the refusal, so this button has
            // to work in that state too.
            click(editor.Label1(13));
            QVERIFY(namePanel->isVisible());
            text6->setText(name);
            // Ticked means step by step, which is stored as 0 in 单级 and shown as 逐级流转; unticked is
            // stored as 1.
            child<QCheckBox>(editor, u"Check2"_s)->setChecked(true);
            click(editor.Label1(19));
        };
        addPath(u"维修协调"_s);
        QCOMPARE(db_.messages().texts(), QStringList{u"维修协调已经存在，请输入其他的名称"_s});
        QVERIFY(namePanel->isVisible());
        addPath(u"费用审批"_s);
        QVERIFY(!namePanel->isVisible());
        QCOMPARE(entries(list2), (QStringList{u"维修协调"_s, u"费用审批"_s}));
        // The same name now stands twice in List1, once for the common path and once for his own,
        // so a path cannot be identified by its name.
        QCOMPARE(entries(list1), (QStringList{u"费用审批"_s, u"维修协调"_s, u"费用审批"_s}));
        QCOMPARE(child<QLineEdit>(editor, u"Text5"_s)->text(), u"费用审批"_s);
        QCOMPARE(child<QLabel>(editor, u"Label1(17)"_s)->text(), u"本流转环节设定为 逐级流转"_s);
        // A new path starts with one blank row numbered 1, waiting for its first step.
        QCOMPARE(column(grid, 0), QStringList{u"1"_s});
        // The id is stored with the list entry. It stays the same through the rename, so all later
        // reads from the database go by it.
        const qint64 id = list2->item(1)->data(Qt::UserRole).toLongLong();
        QCOMPARE(readBack(db_.db(), u"SELECT 工号, 路径名称, 单级 FROM XZ自定义流转路径设置 WHERE ID = ?"_s, {id}),
                 QStringList{u"0006|费用审批|0"_s});

        // Three posts double-clicked in the tree become its steps.
        auto* tree = child<common::DepartmentTree>(editor, u"TreeView1"_s);
        for (const auto& [dept, post] : {std::pair{u"0102"_s, u"GW003"_s}, {u"0106"_s, u"GW013"_s},
                                         {u"0104"_s, u"GW005"_s}}) {
            // The tree has to be opened for each post, since choosing one closes it again.
            click(child<QToolButton>(editor, u"Picture8(7)"_s));
            QVERIFY(tree->isVisible());
            QTreeWidgetItem* department = tree->itemByKey(common::DepartmentTree::departmentKey(dept));
            tree->scrollToItem(department);
            // A click on the department brings its posts into the tree; the lookup of the post
            // below depends on it.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(department).center());
            QTreeWidgetItem* item = tree->itemByKey(common::DepartmentTree::postKey(post));
            QVERIFY(item);
            tree->scrollToItem(item);
            // Taken after scrolling, because scrolling moves the entry within the viewport.
            const QPoint at = tree->visualItemRect(item).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);   // a double-click's first press
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(!tree->isVisible());
        }
        // Each double-click filled the blank row and a new one followed, hence the empty text at
        // the end.
        QCOMPARE(column(grid, 2), (QStringList{u"GW003 经理"_s, u"GW013 客服主管"_s, u"GW005 经理"_s, QString()}));

        // Up on the last step, then the first step deleted after the question.
        clickCell(grid, 3, documents::SavedRouteEditor::colUp);
        // The current row goes along with the step: GW005 moved from 3 to 2, and the selection
        // with it. The order is now GW003, GW005, GW013.
        QCOMPARE(grid->row(), 2);
        db_.messages().clear();
        db_.messages().answers = {platform::Answer::Yes};
        clickCell(grid, 1, documents::SavedRouteEditor::colDelete);
        QCOMPARE(db_.messages().texts(), QStringList{u"确认要删除财务部 经理"_s});
        QCOMPARE(column(grid, 2), (QStringList{u"GW005 经理"_s, u"GW013 客服主管"_s, QString()}));
        // A missing approver is read as '-', so that it can be told apart from an empty text in
        // the joined row.
        const QString stepsSql = u"SELECT 序号, 岗位编号, COALESCE(审批人, '-') FROM XZ自定义流转路径详细"
                                 " WHERE LJID = ? ORDER BY 序号"_s;
        // No save button was pressed: adding, moving and deleting had each been written by the
        // time the rows are read. The numbers in the table have closed up to 1 and 2.
        QCOMPARE(readBack(db_.db(), stepsSql, {id}), (QStringList{u"1|GW005|陈静"_s, u"2|GW013|-"_s}));

        // Renamed, parallel now; "× 删除" does nothing here.
        click(editor.Label1(16));
        // The panel used for a new name opens here with the current one filled in.
        QCOMPARE(text6->text(), u"费用审批"_s);
        text6->setText(u"工程回访"_s);
        child<QCheckBox>(editor, u"Check2"_s)->setChecked(false);
        click(editor.Label1(19));
        QCOMPARE(entries(list2), (QStringList{u"维修协调"_s, u"工程回访"_s}));
        QCOMPARE(child<QLabel>(editor, u"Label1(17)"_s)->text(), u"本流转环节设定为 平行流转"_s);
        click(editor.Label1(14));
        // Read after the click on delete, so it shows both that the rename and the new form were
        // stored and that the path is still there.
        QCOMPARE(readBack(db_.db(), u"SELECT 工号, 路径名称, 单级 FROM XZ自定义流转路径设置 WHERE ID = ?"_s, {id}),
                 QStringList{u"0006|工程回访|1"_s});
        click(editor.Label1(15));
        QVERIFY(!panel->isVisible());

        // Chosen in List1 and added to the route, its steps in their order.
        click(child<QToolButton>(editor, u"Picture8(5)"_s));
        QVERIFY(list1->isVisible());
        QCOMPARE(entries(list1), (QStringList{u"费用审批"_s, u"维修协调"_s, u"工程回访"_s}));
        // The third entry is his own path; the rename changed its text and kept its place.
        QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(2)).center());
        QVERIFY(!list1->isVisible());
        QCOMPARE(child<QLineEdit>(editor, u"Text4"_s)->text(), u"工程回访"_s);
        QCOMPARE(child<QLabel>(editor, u"Label1(36)"_s)->text(), u"流转方式：平行流转"_s);
        click(editor.Label1(27));
        QCOMPARE(posts(editor.route()), u"GW005,GW013"_s);
        // The path is parallel but the route is still step by step, and the route's form decides:
        // the second step gets 2, not 0.
        QCOMPARE(editor.route().at(1).顺序, u"2"_s);
    }

    void fixedRouteOffersNoStepButtons()
    {
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.读取路径设定(u"JY01"_s, std::nullopt);
        // isHidden() asks for the widget's own state, so the answer does not depend on whether the
        // panel around it is open.
        QVERIFY(editor.Label1(21)->isHidden());
        QVERIFY(!child<QLabel>(editor, u"Label9(1)"_s)->isHidden());
        QCOMPARE(editor.Label1(46)->text(), u"全部需回复"_s);
        // Selecting a card is still possible on a fixed route, but the edit button does not appear
        // with it.
        editor.指定Grid2(1);
        QVERIFY(!child<QToolButton>(editor, u"Picture17(0)"_s)->isVisible());
        // Called directly because the panel with this label has not been opened in this test. No
        // path was chosen, so the editor asks for one.
        editor.Label1_Click(27);
        QCOMPARE(db_.messages().texts(), QStringList{u"请确定你自定义的流转环节"_s});
    }

    // The search panel goes once it has found a step, when the user
    // clicks a card, on its 返回, and when the route is shown again; a
    // search that finds nothing keeps it.
    void theSearchPanelGoesAway()
    {
        RouteEditor editor(db_.session());
        editor.resize(1000, 640);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.读取路径设定(u"QS01"_s, std::pair{u"0105"_s, u"阳光花园管理处"_s});
        click(editor.Label1(37));
        auto* search = child<QWidget>(editor, u"Picture19"_s);
        auto* grid = child<platform::FlexGrid>(editor, u"MSFlexGrid2"_s);
        auto* holder = child<QLineEdit>(editor, u"Text7(2)"_s);

        click(editor.Label1(10));
        QVERIFY(search->isVisible());
        // keyClicks sends Latin-1 characters, enough for this word; the Chinese name below goes
        // through the drive helper.
        QTest::keyClicks(holder, u"nobody"_s);
        click(editor.Label1(44));
        QCOMPARE(db_.messages().texts(), QStringList{u"匹配环节未找到"_s});
        QVERIFY(search->isVisible());
        // Typing adds to what is in the field, so the failed search text has to go first.
        holder->clear();
        testing::drive::type(holder, u"李娜"_s);
        click(editor.Label1(44));
        QCOMPARE(editor.clickedStep(), 1);
        QVERIFY(!search->isVisible());

        click(editor.Label1(10));
        QVERIFY(search->isVisible());
        const QRect last = grid->visualRect(grid->gridModel()->index(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, last.center());
        // The click selects the third card and closes the panel in one go; the user does not have
        // to click twice.
        QCOMPARE(editor.clickedStep(), 2);
        QVERIFY(!search->isVisible());

        click(editor.Label1(10));
        click(editor.Label1(45));
        QVERIFY(!search->isVisible());

        // The route closed with the search open comes up again without it.
        click(editor.Label1(10));
        click(editor.Label1(22));
        click(editor.Label1(37));
        QVERIFY(child<QWidget>(editor, u"Picture3"_s)->isVisible());
        QVERIFY(!search->isVisible());
    }

    // The editor of the user's own paths over the whole route takes the keys:
    // Right and Space there leave the route's cards alone; 返回 gives the
    // cards their keys again.
    void thePathEditorTakesTheKeys()
    {
        RouteEditor editor(db_.session());
        QVERIFY(testing::drive::showAt(editor, 1000, 640));
        // Keys go to the focus widget, and there is one only while the window is active.
        testing::drive::makeActive(&editor);
        editor.读取路径设定(u"QS01"_s, std::pair{u"0105"_s, u"阳光花园管理处"_s});
        auto* grid = child<platform::FlexGrid>(editor, u"MSFlexGrid2"_s);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->gridModel()->index(0, 0)).center());
        QCOMPARE(editor.clickedStep(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        click(editor.Label1(21));   // 添加流转环节
        click(editor.Label1(28));   // 添加自定义的环节
        click(editor.Label1(9));    // 编辑
        QWidget* paths = child<QWidget>(editor, u"Picture14"_s);
        QVERIFY(paths->isVisible());
        // Kept before any key is sent, since the keys themselves could move the focus. The check
        // on it comes after the more telling one, that the selected card has not changed.
        QWidget* withThePaths = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Had the cards still received the keys, Right and Space would have selected the second
        // one. The end of this test sends the same two keys to the cards and gets 1.
        QCOMPARE(editor.clickedStep(), 0);
        QVERIFY2(paths->isAncestorOf(withThePaths), qPrintable(withThePaths->objectName()));
        click(editor.Label1(15));   // 返回
        QVERIFY(!paths->isVisible());
        // The keys are back where they were when 编辑 opened the editor, on
        // the add-steps panel; Esc puts that away, and they are on the cards.
        QWidget* steps = child<QWidget>(editor, u"Picture13"_s);
        QVERIFY(steps->isVisible());
        QVERIFY2(steps->isAncestorOf(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!steps->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(editor.clickedStep(), 1);
    }

    // The editor is not shown, so the label is triggered directly and just values are checked.
    // Setting a post code looks up its holder, and the clearing call has to empty both the stored
    // code and the fields, or an old name would remain on view.
    void recipientPanel()
    {
        RouteEditor editor(db_.session());
        editor.获取收件岗位(u"GW006"_s);
        QCOMPARE(editor.recipientPost(), u"GW006"_s);
        QCOMPARE(child<QLineEdit>(editor, u"Text1(5)"_s)->text(), u"杨磊"_s);
        editor.Label1_Click(54);
        QCOMPARE(editor.recipientPost(), QString());
        QVERIFY(child<QLineEdit>(editor, u"Text1(3)"_s)->text().isEmpty());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestRouteEditor)
#include "test_RouteEditor.moc"
