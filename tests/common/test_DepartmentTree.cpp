/*
 * Drives a DepartmentTree over the demo database and checks its nodes, posts, ticks and messages.
 * refresh() builds the department nodes alone; posts are read later, when the user chooses a
 * department by mouse or key, or when a spreading tick reaches it. Nodes are found by key, "$"
 * plus the department code or "G" plus the post code, so a post can be looked up only once its
 * department's posts are loaded. The cases share one fixture, which is reset before each of them.
 */
#include "platform/db/Db.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using common::DepartmentTree;

// On the demo organisation: 总公司 01 with 0101 to 0106 below it (保安部
// 0107 has ended); 工程部 0104 moved from 0101 to 01.
class TestDepartmentTree : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // A click on a node of the tree, shown on screen as the user sees it.
    static void click(DepartmentTree& tree, QTreeWidgetItem* item)
    {
        // A hidden tree is sized and shown first, and the wait for exposure makes sure the node
        // has a place on screen before it is clicked. Later clicks in the same case find the tree
        // visible and go straight on.
        if (!tree.isVisible()) {
            tree.resize(400, 600);
            tree.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tree));
        }
        testing::drive::clickNode(&tree, item);
    }

private slots:
    // Qt Test calls this before each test function, so rows that one case inserts do not change
    // the counts another relies on.
    void init() { fixture_.reset(); }

    void buildsTheDepartmentNodes()
    {
        DepartmentTree tree(fixture_.session());
        tree.refresh();
        // 总公司 has no superior and is the sole root; the other departments hang below it.
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* top = tree.topLevelItem(0);
        QCOMPARE(top->text(0), u"01 总公司"_s);
        QCOMPARE(top->data(0, DepartmentTree::KeyRole).toString(), u"$01"_s);
        QStringList children;
        for (int i = 0; i < top->childCount(); ++i)
            children.append(top->child(i)->data(0, DepartmentTree::KeyRole).toString());
        // The order counts as well as the set. 0104 must stand here under its present superior 01,
        // not under 0101 where it was before.
        QCOMPARE(children, (QStringList{u"$0101"_s, u"$0102"_s, u"$0103"_s, u"$0104"_s, u"$0105"_s, u"$0106"_s}));
        QVERIFY(!tree.itemByKey(u"$0107"_s));
        QVERIFY(DepartmentTree::isDepartment(top));
        // The children counted so far are departments; building the tree reads no posts, not even
        // for the root.
        QVERIFY(!DepartmentTree::postsLoaded(top));
        tree.refresh();   // again: nothing doubles
        QCOMPARE(tree.topLevelItem(0)->childCount(), 6);
    }

    // A current department under the ended 保安部, one under no department
    // and two naming each other are no nodes; the build still ends.
    void departmentsOutsideTheTreeAreLeftOut()
    {
        platform::Db& db = fixture_.db();
        // Pairs of department and superior. 010801 is the indirect case: its superior 0108 is a
        // current department, but has no place itself because 99 does not exist.
        for (const auto& [code, superior] : {std::pair{u"010701"_s, u"0107"_s}, {u"0108"_s, u"99"_s},
                                             {u"0109"_s, u"0110"_s}, {u"0110"_s, u"0109"_s},
                                             {u"010801"_s, u"0108"_s}}) {
            // No end date is given, so these departments are current and can be missing from the
            // tree only because of their superiors.
            db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES (?, ?, 9)"_s,
                    {code, u"部门"_s + code});
            db.exec(u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2020-01-01')"_s,
                    {code, superior});
        }
        DepartmentTree tree(fixture_.session());
        tree.refresh();
        for (const QString code : {u"010701"_s, u"0108"_s, u"0109"_s, u"0110"_s, u"010801"_s})
            QVERIFY2(!tree.itemByKey(DepartmentTree::departmentKey(code)), qPrintable(code));
        // The misplaced departments must not turn up as extra roots either: the counts are those
        // of the untouched demo data.
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 6);
    }

    void firstClickAddsThePostsOnce()
    {
        DepartmentTree tree(fixture_.session());
        tree.refresh();
        QTreeWidgetItem* finance = tree.itemByKey(u"$0102"_s);
        // The first click reads the three posts of 0102. Were the second to add them again, the
        // count below would be 6.
        click(tree, finance);
        click(tree, finance);
        QCOMPARE(finance->childCount(), 3);
        QTreeWidgetItem* cashier = tree.itemByKey(u"GGW009"_s);
        // By default a post reads "code name [holder]"; a vacant one keeps its brackets, empty.
        QCOMPARE(cashier->text(0), u"GW009 出纳 []"_s);
        QCOMPARE(tree.itemByKey(u"GGW003"_s)->text(0), u"GW003 经理 [李娜]"_s);
        // The picked post also carries its department's code and name, then the post, the holder's
        // two names and the staff number, so a caller needs no second look at the tree.
        QCOMPARE(DepartmentTree::pickedPost(tree.itemByKey(u"GGW008"_s)),
                 (common::PickedPost{u"0102"_s, u"财务部"_s, u"GW008"_s, u"会计"_s, u"刘洋"_s, u"Liu Yang"_s, u"0004"_s}));
        // A department node yields no picked post, so callers must test the result before using
        // it.
        QVERIFY(!DepartmentTree::pickedPost(finance));
        QVERIFY(DepartmentTree::postsLoaded(finance));
        QVERIFY(!DepartmentTree::postsLoaded(tree.itemByKey(u"$0101"_s)));
        // selectedPost() follows the current item, however it became current; no click is needed.
        tree.setCurrentItem(cashier);
        QCOMPARE(tree.selectedPost()->postCode, u"GW009"_s);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    // Arrow keys choosing a department add its posts as a click does; code
    // making a node current adds nothing.
    void aKeyChoosesLikeAClick()
    {
        DepartmentTree tree(fixture_.session());
        tree.refresh();
        click(tree, tree.itemByKey(u"$0101"_s));
        // 0102 has no posts yet, so it is the row directly above 0103 and one press of Up reaches
        // it. With its posts unfolded, Up would stop at the last of them instead.
        tree.setCurrentItem(tree.itemByKey(u"$0103"_s));
        QVERIFY(!DepartmentTree::postsLoaded(tree.itemByKey(u"$0103"_s)));
        testing::drive::key(&tree, Qt::Key_Up);   // back to 财务部 0102
        QVERIFY(DepartmentTree::postsLoaded(tree.itemByKey(u"$0102"_s)));
        QCOMPARE(tree.itemByKey(u"$0102"_s)->childCount(), 3);
    }

    void aTickSpreadsDown()
    {
        DepartmentTree tree(fixture_.session());
        tree.setCheckable(true);
        tree.refresh();
        click(tree, tree.itemByKey(u"$0104"_s));   // 工程部's posts come first
        // Besides marking the nodes already there, the tick loads posts of departments nobody has
        // opened: GW012 under 0105 can be found below although only 0104 was clicked.
        tree.itemByKey(u"$01"_s)->setCheckState(0, Qt::Checked);
        QCOMPARE(tree.itemByKey(u"$0106"_s)->checkState(0), Qt::Checked);
        QCOMPARE(tree.itemByKey(u"GGW013"_s)->checkState(0), Qt::Checked);
        QStringList ticked;
        for (const auto& p : tree.checkedPosts())
            ticked.append(p.postCode);
        QCOMPARE(ticked.first(), u"GW005"_s);
        QCOMPARE(ticked.size(), 13);   // every current post
        // Unticking spreads down like ticking, but not up: 01 stays fully checked though a branch
        // below it is no longer ticked.
        tree.itemByKey(u"$0105"_s)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(tree.itemByKey(u"GGW012"_s)->checkState(0), Qt::Unchecked);
        QCOMPARE(tree.itemByKey(u"$01"_s)->checkState(0), Qt::Checked);
        tree.itemByKey(u"GGW001"_s)->setCheckState(0, Qt::Unchecked);   // a post marks only itself
        // Of the 13 posts, those of 0105 went with its tick and GW001 by itself, which leaves 10.
        QCOMPARE(tree.checkedPosts().size(), 10);
    }

    // Ticks that do not spread: a department's tick is its own, and posts
    // come unticked; posts read "name [staff number] holder".
    void ticksThatStayPut()
    {
        DepartmentTree tree(fixture_.session());
        tree.setCheckable(true);
        tree.setTicksSpread(false);
        tree.setPostText(DepartmentTree::PostText::NameNumberHolder);
        tree.refresh();
        // Ticked before its posts are loaded, so the click that follows shows whether new posts
        // take over the department's tick.
        tree.itemByKey(u"$0102"_s)->setCheckState(0, Qt::Checked);
        click(tree, tree.itemByKey(u"$0102"_s));
        QCOMPARE(tree.itemByKey(u"$0102"_s)->childCount(), 3);
        QCOMPARE(tree.itemByKey(u"GGW008"_s)->checkState(0), Qt::Unchecked);
        QCOMPARE(tree.itemByKey(u"GGW008"_s)->text(0), u"会计 [0004] 刘洋"_s);
        // A vacant post leaves both the number and the holder empty, and the space after the
        // brackets remains.
        QCOMPARE(tree.itemByKey(u"GGW009"_s)->text(0), u"出纳 [] "_s);
        // checkedPosts() lists posts only, so the ticked department adds nothing to it.
        QVERIFY(tree.checkedPosts().isEmpty());
    }

    void aFailedPostReadIsReported()
    {
        DepartmentTree tree(fixture_.session());
        tree.refresh();
        // Closed only after refresh(), so the nodes exist and it is the reading of posts that
        // fails.
        fixture_.db().close();
        click(tree, tree.itemByKey(u"$0102"_s));
        QCOMPARE(fixture_.messages().shown.size(), 1);
        // A failed read must not mark the department as loaded, or it would pass for one without
        // posts.
        QVERIFY(!DepartmentTree::postsLoaded(tree.itemByKey(u"$0102"_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDepartmentTree)
#include "test_DepartmentTree.moc"
