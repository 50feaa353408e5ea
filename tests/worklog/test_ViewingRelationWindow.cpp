/*
 * Drives the window through its two trees and then reads the table 工作日志查看关系 through the fixture,
 * so a test judges what was stored and not only what the window shows. A test picks a viewer in
 * TreeView2, ticks posts in TreeView1, queues the answer Yes and clicks Command2, in that order.
 * Node keys put "$" before a department code and "G" before a post code, so the node GGW001 stands
 * for the stored post GW001.
 */
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "worklog/Frm工作日志查看关系设置.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The viewing-relations window: picking a viewer, ticking viewed posts and
// saving them.
class TestViewingRelationWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Finds a control at any depth by type and object name. A missing name or a wrong type ends
    // the whole program through qFatal, so callers use the result without a null check.
    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // QVERIFY2 returns only from this helper: an unknown key marks the test failed, but the
    // calling test goes on to its next line.
    static void click(common::DepartmentTree* tree, const QString& key)
    {
        QTreeWidgetItem* item = tree->itemByKey(key);
        QVERIFY2(item, qPrintable(key));
        // Scrolling comes first because the item's rectangle is in viewport coordinates, and a
        // click outside the visible part would miss the row.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

private slots:
    // Qt Test runs this before every test function and every data row, so relations saved by one
    // do not reach the next.
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
    }

    void savedTicksBelongToThePickedViewer()
    {
        worklog::Frm工作日志查看关系设置 w(fixture_.session());
        w.show();
        auto* viewers = child<common::DepartmentTree>(&w, u"TreeView2"_s);
        auto* viewed = child<common::DepartmentTree>(&w, u"TreeView1"_s);
        viewers->expandAll();
        click(viewers, u"$01"_s);
        // Choosing $01 loads its posts, so the tree is expanded a second time to open what has
        // arrived.
        viewers->expandAll();
        click(viewers, u"GGW001"_s);
        viewed->expandAll();
        click(viewed, u"$0101"_s);
        viewed->expandAll();
        viewed->itemByKey(u"GGW002"_s)->setCheckState(0, Qt::Checked);
        // Queued before the click, since the click runs the save and its question before it
        // returns.
        fixture_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        // Reads the table without a WHERE, so a surplus row for another viewer or post fails the
        // comparison too.
        QCOMPARE(fixture_.directly(u"SELECT 查看人岗位代号 || '|' || 查看人工号 || '|' || 被查看人岗位代号 || '|' || 被查看人工号 "
                                   u"FROM 工作日志查看关系"_s),
                 QStringList{u"GW001|0001|GW002|0002"_s});
        // Moves to GW003, for whom nothing was saved, and back to GW001: the tick on GW002 has to
        // go and then return.
        click(viewers, u"$0102"_s);
        viewers->expandAll();
        click(viewers, u"GGW003"_s);
        QCOMPARE(viewed->itemByKey(u"GGW002"_s)->checkState(0), Qt::Unchecked);
        click(viewers, u"GGW001"_s);
        QCOMPARE(viewed->itemByKey(u"GGW002"_s)->checkState(0), Qt::Checked);
    }

    // The viewer a save writes for is the post the user chose last in the
    // viewer tree, by a click or by the arrow keys; choosing a department
    // afterwards leaves the viewer as it was.
    void theSaveIsForTheChosenViewer_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click") << u"click"_s;
        QTest::newRow("arrow key") << u"key"_s;
        QTest::newRow("department afterwards") << u"department"_s;
    }
    void theSaveIsForTheChosenViewer()
    {
        QFETCH(QString, gesture);
        worklog::Frm工作日志查看关系设置 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* viewers = child<common::DepartmentTree>(&w, u"TreeView2"_s);
        auto* viewed = child<common::DepartmentTree>(&w, u"TreeView1"_s);
        viewers->expandAll();
        testing::drive::clickNode(viewers, viewers->itemByKey(u"$01"_s));
        testing::drive::clickNode(viewers, viewers->itemByKey(u"$0102"_s));
        viewers->expandAll();
        // GW001 is chosen first in every case, so a save that kept the earlier viewer would store
        // GW001|GW002 instead of GW003|GW002.
        testing::drive::clickNode(viewers, viewers->itemByKey(u"GGW001"_s));
        QTreeWidgetItem* post = viewers->itemByKey(u"GGW003"_s);
        QVERIFY(post);
        if (gesture == u"click"_s) {
            testing::drive::clickNode(viewers, post);
        } else if (gesture == u"key"_s) {
            // Choosing a department loads its posts: go on until the node
            // above the post stays the same.
            QTreeWidgetItem* above = nullptr;
            // Each click may put new nodes between the clicked one and the post. Once the node
            // above is the one clicked last, it is directly adjacent, and a single Down must land
            // on the post.
            while (viewers->itemAbove(post) != above) {
                above = viewers->itemAbove(post);
                testing::drive::clickNode(viewers, above);
            }
            testing::drive::key(viewers, Qt::Key_Down);
            QCOMPARE(viewers->currentItem(), post);
        } else {
            testing::drive::clickNode(viewers, post);
            testing::drive::clickNode(viewers, viewers->itemByKey(u"$0101"_s));
        }
        testing::drive::clickNode(viewed, viewed->itemByKey(u"$0101"_s));
        viewed->itemByKey(u"GGW002"_s)->setCheckState(0, Qt::Checked);
        fixture_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 查看人岗位代号 || '|' || 被查看人岗位代号 FROM 工作日志查看关系 NOT INDEXED"_s),
                 QStringList{u"GW003|GW002"_s});
    }

    // The ticks come from the viewer's saved rows: a re-save keeps the
    // relation to a vacant post, and the row of an ended post, which the tree
    // no longer shows, stays as it was. A department's tick ticks no post.
    void aResaveKeepsVacantAndEndedPosts()
    {
        // GW002 has a holder, GW009 is the vacant post with an empty holder, and GW014 is the
        // ended one.
        fixture_.db().exec(u"INSERT INTO 工作日志查看关系 (查看人岗位代号, 查看人工号, 被查看人岗位代号, 被查看人工号) VALUES "
                           u"('GW001', '0001', 'GW002', '0002'), ('GW001', '0001', 'GW009', ''), "
                           u"('GW001', '0001', 'GW014', '0011')"_s);
        worklog::Frm工作日志查看关系设置 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* viewers = child<common::DepartmentTree>(&w, u"TreeView2"_s);
        auto* viewed = child<common::DepartmentTree>(&w, u"TreeView1"_s);
        viewers->expandAll();
        testing::drive::clickNode(viewers, viewers->itemByKey(u"$01"_s));
        viewers->expandAll();
        QCOMPARE(viewers->itemByKey(u"GGW001"_s)->text(0), u"总经理 [0001] 张伟"_s);
        testing::drive::clickNode(viewers, viewers->itemByKey(u"GGW001"_s));
        QCOMPARE(viewed->itemByKey(u"GGW002"_s)->text(0), u"主任 [0002] 王芳"_s);
        QCOMPARE(viewed->itemByKey(u"GGW009"_s)->text(0), u"出纳 [] "_s);
        QCOMPARE(viewed->itemByKey(u"GGW002"_s)->checkState(0), Qt::Checked);
        QCOMPARE(viewed->itemByKey(u"GGW009"_s)->checkState(0), Qt::Checked);
        QCOMPARE(viewed->itemByKey(u"GGW008"_s)->checkState(0), Qt::Unchecked);
        // $0104 is ticked before it is chosen and $0102 while GGW008 is already in the tree, so
        // both orders of ticking and loading are covered.
        viewed->itemByKey(u"$0104"_s)->setCheckState(0, Qt::Checked);
        testing::drive::clickNode(viewed, viewed->itemByKey(u"$0104"_s));
        viewed->expandAll();
        QCOMPARE(viewed->itemByKey(u"GGW005"_s)->checkState(0), Qt::Unchecked);
        viewed->itemByKey(u"$0102"_s)->setCheckState(0, Qt::Checked);
        QCOMPARE(viewed->itemByKey(u"GGW008"_s)->checkState(0), Qt::Unchecked);
        viewed->itemByKey(u"GGW011"_s)->setCheckState(0, Qt::Checked);
        fixture_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        // GW002 and GW009 stay through their ticks, GW011 is new and GW014 is untouched; GW005 and
        // GW008 are absent, so the department ticks stored nothing. The holder of GW009 must still
        // be an empty string: a NULL would turn the whole joined text into NULL.
        QCOMPARE(fixture_.directly(u"SELECT 查看人岗位代号 || '|' || 查看人工号 || '|' || 被查看人岗位代号 || '|' || 被查看人工号 "
                                   u"FROM 工作日志查看关系 NOT INDEXED ORDER BY 被查看人岗位代号 COLLATE BINARY"_s),
                 (QStringList{u"GW001|0001|GW002|0002"_s, u"GW001|0001|GW009|"_s, u"GW001|0001|GW011|0010"_s,
                              u"GW001|0001|GW014|0011"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestViewingRelationWindow)
#include "test_ViewingRelationWindow.moc"
