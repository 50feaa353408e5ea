// Moving through a document window's tree with the arrow keys chooses the
// node the keys land on, just as a click on it does.
#include "documents/routes/RouteEditor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "common/DepartmentTree.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/WidgetLookup.h"
#include "documents/DraftingBoxFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::child;
using testsupport::node;

namespace {

// One tree of one window: how to open the window with the tree in reach,
// the node to start from, and what the window shows for the chosen node.
struct TreeCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(testing::TestDb&)> open;
    QString tree;
    std::function<QTreeWidgetItem*(QTreeWidget*)> start;
    std::function<QString(QWidget&)> shown;
    std::function<QString(QTreeWidgetItem*)> expected;
};

std::unique_ptr<QWidget> draftingBox(testing::TestDb& db, bool sealPanel)
{
    testsupport::loginAsDemoDrafter(db);
    auto box = std::make_unique<documents::frmXZ文件草稿箱New>(db.session());
    box->resize(1100, 700);
    box->show();
    box->Form_Activate();
    if (sealPanel)
        child<QWidget>(*box, u"Picture1"_s)->show();
    return box;
}

std::unique_ptr<QWidget> routeEditorAddPanel(testing::TestDb& db)
{
    auto editor = std::make_unique<documents::RouteEditor>(db.session());
    editor->resize(1000, 640);
    editor->show();
    editor->读取路径设定(u"QS01"_s, std::pair{u"0105"_s, u"阳光花园管理处"_s});
    auto* tree = child<common::DepartmentTree>(*editor, u"TreeView4"_s);
    tree->loadPosts(tree->itemByKey(common::DepartmentTree::departmentKey(u"0104"_s)));
    editor->Label1_Click(21);
    editor->Label1_Click(29);
    return editor;
}

QString postText(QTreeWidgetItem* item)
{
    const auto post = common::DepartmentTree::pickedPost(item);
    return post ? post->departmentCode + u' ' + post->departmentName : u"<no post>"_s;
}

QList<TreeCase> cases()
{
    return {
        {"drafting box document types", [](testing::TestDb& db) { return draftingBox(db, false); }, u"TreeView2"_s,
         [](QTreeWidget* t) { return node(t, u"请示报告(多级)"_s); },
         [](QWidget& w) { return child<QLabel>(w, u"Label1(39)"_s)->text(); },
         [](QTreeWidgetItem* n) { return n->text(0); }},
        {"drafting box seals", [](testing::TestDb& db) { return draftingBox(db, true); }, u"TreeView3"_s,
         [](QTreeWidget* t) { return t->topLevelItem(0); },
         [](QWidget& w) { return child<QLineEdit>(w, u"Text11"_s)->text(); },
         [](QTreeWidgetItem* n) { return n->text(0) == u"无需盖章"_s ? QString() : n->text(0); }},
        {"route editor added step", [](testing::TestDb& db) { return routeEditorAddPanel(db); }, u"TreeView4"_s,
         [](QTreeWidget* t) {
             QTreeWidgetItem* engineering =
                 static_cast<common::DepartmentTree*>(t)->itemByKey(common::DepartmentTree::departmentKey(u"0104"_s));
             engineering->setExpanded(true);
             return engineering;
         },
         [](QWidget& w) { return child<QLineEdit>(w, u"Text12(0)"_s)->text(); }, postText},
    };
}

} // namespace

class TestKeyboardNodeChoice : public QObject {
    Q_OBJECT
    testing::TestDb db_;

private slots:
    void init() { db_.reset(); }

    // Down onto a node, then Up back: each move is a choice, and the window
    // shows the node the keys made current; making a node current from code
    // chooses nothing.
    void arrowKeysChoose()
    {
        for (const TreeCase& c : cases()) {
            db_.reset();
            auto window = c.open(db_);
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            auto* tree = child<QTreeWidget>(*window, c.tree);
            QTreeWidgetItem* start = c.start(tree);
            QVERIFY2(start, c.name);
            tree->setFocus();
            tree->setCurrentItem(start);
            const QString before = c.shown(*window);

            QTest::keyClick(tree, Qt::Key_Down);
            QTreeWidgetItem* below = tree->currentItem();
            QVERIFY2(below && below != start, c.name);
            QVERIFY2(c.expected(below) != before, c.name);
            QCOMPARE(c.shown(*window), c.expected(below));

            QTest::keyClick(tree, Qt::Key_Up);
            QCOMPARE(tree->currentItem(), start);
            if (c.expected(start) != u"<no post>"_s)
                QCOMPARE(c.shown(*window), c.expected(start));
            else
                QCOMPARE(c.shown(*window), c.expected(below));   // a department picks nothing
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestKeyboardNodeChoice)
#include "test_KeyboardNodeChoice.moc"
