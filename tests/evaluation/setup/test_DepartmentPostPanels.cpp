/*
 * Drives the department and post panels with simulated clicks and keys against a seeded test
 * database, then compares the grid, the messages shown and the rows stored. A test adds a system,
 * keeps its ID in system_, builds the panel on the fixture's session and calls show(), which hands
 * that ID to the panel. The ID must be set before show() and stored(), because both use it. Some
 * tests go by mouse, others by keyboard, where the focus decides which widget gets a key.
 */
#include "evaluation/setup/DepartmentPostPanels.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;
using namespace setupdrive;

// The department and post panels driven as a user does: the add row, picks
// from the tree and the post list, duplicates, 添加全部, 确定 and 删除.
class TestDepartmentPostPanels : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // ID of the system under test, used by show() and stored(). Qt Test runs the slots on one
    // object and init() does not clear this, so a test that did not set it would work on the
    // previous test's ID.
    qint64 system_ = 0;

    // Reads the system's objects from the table, not from the grid, as "number/name" in ID order.
    // IFNULL is needed because || with a NULL operand gives NULL and would lose the number too.
    QStringList stored()
    {
        return fixture_.directly(u"SELECT 对象编号 || '/' || IFNULL(对象名称, '<null>') FROM 考评对象设置"
                                 " WHERE 体系ID = %1 ORDER BY ID"_s.arg(system_));
    }
    // Picks the node whose text matches in full, searching nested nodes as well, and expects
    // exactly one. The item is scrolled into view first because visualItemRect gives viewport
    // coordinates, and the click goes to the viewport, where an item view receives its mouse
    // events. A failed check returns from this helper alone; the calling test goes on.
    static void pickNode(QWidget& panel, const QString& text)
    {
        auto* tree = child<QTreeWidget>(panel, u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    // Shows the panel first and loads the system afterwards, so the clicks that follow act on a
    // window already exposed. If the wait fails, QVERIFY returns here and setSystem() is not
    // reached.
    template <typename P> void show(P& panel)
    {
        panel.resize(900, 420);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setSystem(system_);
    }

private slots:
    void init()
    {
        setupfixture::startAsKeeper(fixture_);
    }

    void departmentsPickedFromTheTree()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"D1"_s, u"针对部门考核"_s, u"GW004"_s);
        DepartmentPanel panel(fixture_.session());
        show(panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(child<QPushButton>(panel, u"Command3"_s)->text(), u"取消添加"_s);
        QVERIFY(child<QPushButton>(panel, u"Command6"_s)->isVisible());
        QVERIFY(!child<QPushButton>(panel, u"Command5"_s)->isEnabled());
        click(panel, u"Command3"_s);   // with the add row alone the mode stays
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(child<QPushButton>(panel, u"Command3"_s)->text(), u"取消添加"_s);

        // The pick fills row 1, the add row, and a fresh add row follows it, so the count goes
        // from 2 to 3.
        click(panel, u"Command6"_s);
        pickNode(panel, u"0102 财务部"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"0102"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"财务部"_s);
        QCOMPARE(grid->rows(), 3);
        QVERIFY(!child<QTreeWidget>(panel, u"TreeView1"_s)->isVisible());
        click(panel, u"Command6"_s);
        pickNode(panel, u"0102 财务部"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"0102 财务部已经在列表中"_s});
        QCOMPARE(grid->rows(), 3);
        // The refused duplicate left the tree open, so this pick needs no further press of
        // Command6.
        pickNode(panel, u"0104 工程部"_s);
        QCOMPARE(grid->rows(), 4);

        // An unsaved row is deleted from the grid only.
        fixture_.messages().clear();
        // The four rows are the heading, 0102, 0104 and the add row. Clicking 0104 in row 2 drops
        // the add row, leaving 3, and the confirmed delete leaves the heading and 0102. The answer
        // is queued beforehand because the question comes up during the click on Command5.
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(grid, 2, 1);
        QCOMPARE(grid->rows(), 3);   // the add row went with the click
        QCOMPARE(child<QPushButton>(panel, u"Command3"_s)->text(), u"添加"_s);
        click(panel, u"Command5"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确认要删除考评对象工程部部门?"_s});
        QCOMPARE(grid->rows(), 2);
        QVERIFY(stored().isEmpty());

        click(panel, u"Command4"_s);
        QCOMPARE(stored(), QStringList{u"0102/财务部"_s});
        QCOMPARE(grid->rows(), 2);
        QVERIFY(!child<QPushButton>(panel, u"Command4"_s)->isEnabled());

        // Another department for the saved row changes that row.
        clickCell(grid, 1, 2);
        click(panel, u"Command6"_s);
        pickNode(panel, u"0105 阳光花园管理处"_s);
        click(panel, u"Command4"_s);
        QCOMPARE(stored(), QStringList{u"0105/阳光花园管理处"_s});

        // Deleting the only object leaves the add row.
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(grid, 1, 1);
        click(panel, u"Command5"_s);
        QVERIFY(stored().isEmpty());
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(child<QPushButton>(panel, u"Command3"_s)->text(), u"取消添加"_s);
    }

    // A save with one changed row and one new row must take effect whole or not at all. The
    // trigger makes SQLite abort the insert of 0104, and the table must still hold 0101, so the
    // change of row 1 to 0102 may not remain either.
    void aFailingSaveLeavesTheObjects()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"D1"_s, u"针对部门考核"_s, u"GW004"_s);
        fixture_.db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称) VALUES (?, '0101', '总经理办公室')"_s,
                           {system_});
        fixture_.db().exec(u"CREATE TRIGGER refuse_0104 BEFORE INSERT ON 考评对象设置 WHEN NEW.对象编号 = '0104'"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        DepartmentPanel panel(fixture_.session());
        show(panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid1"_s);
        clickCell(grid, 1, 2);
        click(panel, u"Command6"_s);
        pickNode(panel, u"0102 财务部"_s);
        // Opens a new row, so that the second pick does not replace 0102 in row 1.
        click(panel, u"Command3"_s);
        click(panel, u"Command6"_s);
        pickNode(panel, u"0104 工程部"_s);
        click(panel, u"Command4"_s);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(fixture_.messages().texts().first().contains(u"refused"_s));
        QCOMPARE(stored(), QStringList{u"0101/总经理办公室"_s});
    }

    void postsFoundByDepartment()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"P1"_s, u"针对岗位考核"_s, u"GW004"_s);
        // The new name has spaces in it, and the list texts also put a space between number and
        // name. Code that split at every space would keep just 出纳; the check of row 3 below
        // expects the whole name.
        fixture_.db().exec(u"UPDATE 岗位信息new SET 岗位名称 = '出纳 兼 收银' WHERE 岗位代号 = 'GW009'"_s);
        PostPanel panel(fixture_.session());
        show(panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid2"_s);
        auto* box = child<QLineEdit>(panel, u"Text2"_s);
        auto* posts = child<QListWidget>(panel, u"List1"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(child<QPushButton>(panel, u"Command8"_s)->text(), u"取消添加"_s);
        QCOMPARE(child<QListWidget>(panel, u"List2"_s)->count(), 2);

        // 添加全部 does nothing while no department is chosen.
        click(panel, u"Command18"_s);
        QCOMPARE(grid->rows(), 2);

        click(panel, u"Command7"_s);
        pickNode(panel, u"0102 财务部"_s);
        QCOMPARE(box->text(), u"0102 财务部"_s);
        QCOMPARE(posts->count(), 3);
        QVERIFY(child<QPushButton>(panel, u"Command18"_s)->isEnabled());

        click(panel, u"Command11"_s);
        QVERIFY(posts->isVisible());
        // The same item pointer serves both clicks, so the list must keep its items between the
        // two picks. The second pick of GW008 is refused with a message and adds no row.
        QListWidgetItem* accountant = posts->findItems(u"GW008 会计"_s, Qt::MatchExactly).first();
        QTest::mouseClick(posts->viewport(), Qt::LeftButton, {}, posts->visualItemRect(accountant).center());
        QCOMPARE(grid->textMatrix(1, 2), u"GW008"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"0102 财务部"_s);
        QCOMPARE(grid->rows(), 3);
        click(panel, u"Command11"_s);
        QTest::mouseClick(posts->viewport(), Qt::LeftButton, {}, posts->visualItemRect(accountant).center());
        QCOMPARE(fixture_.messages().texts(), QStringList{u"GW008 会计已经存在"_s});

        // From the heading, GW008 and the add row, 3 together, adding the remaining two posts of
        // 0102 gives 5. GW008 is not doubled, and GW003 and GW009 land in rows 2 and 3.
        click(panel, u"Command18"_s);   // the other two, names whole
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(3, 3), u"出纳 兼 收银"_s);

        // A category narrows the search.
        auto* category = child<QComboBox>(panel, u"Combo1"_s);
        category->setFocus();
        QTest::keyClick(category, Qt::Key_Down);
        QCOMPARE(category->currentText().left(2), u"01"_s);
        QCOMPARE(posts->count(), 1);

        auto* staff = child<QListWidget>(panel, u"List2"_s);
        auto* all = child<QCheckBox>(panel, u"Check1"_s);
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        QVERIFY(all->isChecked());
        // Ticking the box writes both category numbers straight away, joined by a comma: this read
        // comes before Command9 is pressed.
        QCOMPARE(fixture_.directly(u"SELECT 被考核岗位类别代号 FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(system_)),
                 QStringList{u"01,02"_s});
        staff->item(0)->setCheckState(Qt::Unchecked);
        click(panel, u"Command9"_s);
        QCOMPARE(stored(), (QStringList{u"GW008/会计"_s, u"GW003/经理"_s, u"GW009/出纳 兼 收银"_s}));
        QCOMPARE(fixture_.directly(u"SELECT 被考核岗位类别代号 FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(system_)),
                 QStringList{u"02"_s});
        // Saving removes the add row, leaving the heading and three posts. The department column
        // now holds the name alone, where the unsaved row showed number and name.
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(1, 1), u"财务部"_s);

        // A saved post's row, chosen, puts its department back in the box.
        click(panel, u"Command7"_s);
        // Another department is put in the box first; otherwise it would still read 0102 财务部 and
        // the check after clicking GW003 would prove nothing.
        pickNode(panel, u"0101 总经理办公室"_s);
        QCOMPARE(box->text(), u"0101 总经理办公室"_s);
        clickCell(grid, 2, 3);
        QCOMPARE(grid->textMatrix(2, 2), u"GW003"_s);
        QCOMPARE(box->text(), u"0102 财务部"_s);
    }

    // The tree dropped down over the grid takes the keys: Down goes through
    // its departments and Enter picks one for the row; the grid beneath is no
    // Tab stop meanwhile; the pick closes the tree and the keys go back to
    // its button. 确定 stores the department picked.
    void theDroppedTreeTakesTheKeys()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"D1"_s, u"针对部门考核"_s, u"GW004"_s);
        DepartmentPanel panel(fixture_.session());
        show(panel);
        // The keys below go to the application's focus widget, which exists just while a window is
        // active, so the panel is activated before anything is pressed.
        testing::drive::makeActive(&panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid1"_s);
        auto* tree = child<QTreeWidget>(panel, u"TreeView1"_s);
        auto* drop = child<QPushButton>(panel, u"Command6"_s);
        click(panel, u"Command6"_s);
        QVERIFY(tree->isVisible());
        QWidget* withTheTree = QApplication::focusWidget();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() != grid, "Shift+Tab reached the grid under the tree");
        }
        withTheTree->setFocus(Qt::MouseFocusReason);
        // The limit of 20 presses ends the loop if the department is missing, so the test fails on
        // the grid check instead of hanging. The null test covers a tree that has no current item
        // yet.
        for (int i = 0; i < 20 && (!tree->currentItem() || tree->currentItem()->text(0) != u"0102 财务部"_s); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(tree->isVisible());   // moving through the tree picks nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, 1), u"0102"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"财务部"_s);
        QVERIFY(!tree->isVisible());
        QCOMPARE(withTheTree, static_cast<QWidget*>(tree));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(drop));
        click(panel, u"Command4"_s);
        QCOMPARE(stored(), QStringList{u"0102/财务部"_s});
    }

    // Esc puts the dropped tree away, as a second press of its button does:
    // the keys go back to the button, the grid beneath takes them again, and
    // 确定 stores nothing, no department having been picked.
    void escPutsTheDroppedTreeAway()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"D1"_s, u"针对部门考核"_s, u"GW004"_s);
        DepartmentPanel panel(fixture_.session());
        show(panel);
        testing::drive::makeActive(&panel);
        auto* tree = child<QTreeWidget>(panel, u"TreeView1"_s);
        auto* drop = child<QPushButton>(panel, u"Command6"_s);
        click(panel, u"Command6"_s);
        QVERIFY(tree->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        // Moves to a department before Esc, so the empty table at the end shows that a node merely
        // passed over is not taken as picked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!tree->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(drop));
        QVERIFY(child<platform::FlexGrid>(panel, u"MSFlexGrid1"_s)->focusPolicy() != Qt::NoFocus);
        click(panel, u"Command4"_s);
        QCOMPARE(stored(), QStringList());
    }

    // The post panel's department tree and post list, dropped down over the
    // grid, take the keys the same way: Down goes through them and Enter
    // picks; the keys go back to the button that dropped them.
    void thePostPanelsDroppedListsTakeTheKeys()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"P1"_s, u"针对岗位考核"_s, u"GW004"_s);
        PostPanel panel(fixture_.session());
        show(panel);
        testing::drive::makeActive(&panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid2"_s);
        auto* tree = child<QTreeWidget>(panel, u"TreeView1"_s);
        auto* posts = child<QListWidget>(panel, u"List1"_s);
        // Presses Down until the wanted text is current, at most 20 times, then Enter. The reader
        // function lets one loop serve both the tree and the list. Enter is sent even if the text
        // was not found, and the checks after the call then fail.
        const auto downTo = [](const std::function<QString()>& current, const QString& wanted) {
            for (int i = 0; i < 20 && current() != wanted; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        click(panel, u"Command7"_s);
        QVERIFY(tree->isVisible());
        downTo([tree] { return tree->currentItem() ? tree->currentItem()->text(0) : QString(); }, u"0102 财务部"_s);
        QCOMPARE(child<QLineEdit>(panel, u"Text2"_s)->text(), u"0102 财务部"_s);
        QVERIFY(!tree->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(panel, u"Command7"_s));
        click(panel, u"Command11"_s);
        QVERIFY(posts->isVisible());
        downTo([posts] { return posts->currentItem() ? posts->currentItem()->text() : QString(); }, u"GW008 会计"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"GW008"_s);
        QVERIFY(!posts->isVisible());
        click(panel, u"Command9"_s);
        QCOMPARE(stored(), QStringList{u"GW008/会计"_s});
    }

    void aPostSystemOfAnotherPostIsNotWritten()
    {
        // The system belongs to GW001 while init() logged in at GW004, so saving must bring up the
        // refusal.
        system_ = setupfixture::addSystem(fixture_.db(), u"P1"_s, u"针对岗位考核"_s, u"GW001"_s);
        PostPanel panel(fixture_.session());
        show(panel);
        click(panel, u"Command9"_s);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(fixture_.messages().texts().first().contains(u"不能修改"_s));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDepartmentPostPanels)
#include "test_DepartmentPostPanels.moc"
