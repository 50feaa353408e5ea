/*
 * Drives the supplier and contract panels with mouse clicks on their grids and pickers and
 * compares the grid with the rows stored in 考评对象设置. A test adds a system of the kind its panel
 * serves, show() loads it, and an empty system opens with a pending row. Picking a category or
 * type and then a partner completes that row and opens the next; saving writes the completed rows
 * and drops the pending one.
 */
#include "evaluation/setup/SupplierContractPanels.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;
using namespace setupdrive;

// The supplier and contract panels driven as a user does: the pending row,
// picks that open the next row, the order of the pickers and the writes.
class TestSupplierContractPanels : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Not set by init(): a test assigns it before calling show() or stored(), since the two panels
    // need systems of different kinds.
    qint64 system_ = 0;

    // '<null>' keeps a missing name apart from an empty one: "GX2/" is an empty name, "TX
    // 测试/<null>" a Null.
    QStringList stored()
    {
        return fixture_.directly(u"SELECT 对象编号 || '/' || IFNULL(对象名称, '<null>') FROM 考评对象设置"
                                 " WHERE 体系ID = %1 ORDER BY ID"_s.arg(system_));
    }
    // system_ must be set by now. The panel is exposed before it loads, so its pickers can be seen
    // and clicked.
    template <typename P> void show(P& panel)
    {
        panel.resize(760, 380);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setSystem(system_);
    }
    // Picks an entry of a picker from its drop-down list, as a user does.
    static void pick(QComboBox* box, const QString& text)
    {
        QVERIFY(box->isVisible());
        const int target = box->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        // The choice is made in the open list, so the signals of a real pick are sent. The entry
        // is scrolled into view first, because a click outside the viewport would miss it.
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex index = view->model()->index(target, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // The list may close a moment after the click, and a step taken earlier could still meet
        // the popup.
        QTRY_VERIFY(!view->window()->isVisible());
    }

private slots:
    void init()
    {
        setupfixture::startAsKeeper(fixture_);
        fixture_.db().exec(u"INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别) VALUES ('GX1', '绿洁 保洁公司', '03'),"
                           " ('GX2', NULL, '03')"_s);
    }

    void suppliersPickedInTurn()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"G1"_s, u"针对供方测评"_s, u"GW004"_s);
        SupplierPanel panel(fixture_.session());
        show(panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid3"_s);
        auto* categories = child<QComboBox>(panel, u"Combo6"_s);
        auto* suppliers = child<QComboBox>(panel, u"Combo4"_s);
        QCOMPARE(grid->rows(), 2);
        QVERIFY(categories->isVisible());
        QCOMPARE(child<QPushButton>(panel, u"Command14"_s)->text(), u"取消添加"_s);
        QVERIFY(child<QPushButton>(panel, u"Command13"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(panel, u"Command12"_s)->isEnabled());

        // The second column before the first.
        clickCell(grid, 1, 2);
        // A supplier can be picked only within a category, so the click is answered with a message
        // and the category picker stays open.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请先选择供应商类别"_s});
        QVERIFY(categories->isVisible());

        pick(categories, u"03 保洁服务"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"03 保洁服务"_s);
        clickCell(grid, 1, 2);
        QVERIFY(suppliers->isVisible());
        // The texts are kept because the loop below goes on picking by text, whatever the picker
        // shows by then.
        const QStringList three{suppliers->itemText(0), suppliers->itemText(1), suppliers->itemText(2)};
        QCOMPARE(suppliers->count(), 3);
        pick(suppliers, u"GX1 绿洁 保洁公司"_s);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(2, 1), u"03 保洁服务"_s);   // the next row keeps the category
        for (const QString& s : three) {
            if (s.startsWith(u"GX1"_s))
                continue;
            clickCell(grid, grid->rows() - 1, 2);
            pick(suppliers, s);
        }
        // The caption, three picks and a new pending row.
        QCOMPARE(grid->rows(), 5);
        click(panel, u"Command13"_s);
        const QStringList saved = stored();
        QCOMPARE(saved.size(), 3);
        QVERIFY(saved.contains(u"GX1/绿洁 保洁公司"_s));
        // GX2 has a Null name in 供方信息, and picking it stores an empty name.
        QVERIFY(saved.contains(u"GX2/"_s));
        QCOMPARE(grid->rows(), 4);
        QVERIFY(!child<QPushButton>(panel, u"Command13"_s)->isEnabled());

        // An unsaved pick deleted from the grid sends nothing.
        click(panel, u"Command14"_s);
        pick(categories, u"01 建材供应"_s);
        clickCell(grid, 4, 2);
        // Takes the rest of the first entry after its five-character number, so the text matches
        // only if GF001 heads the list.
        pick(suppliers, u"GF001"_s + suppliers->itemText(0).mid(5));
        QCOMPARE(grid->rows(), 6);
        clickCell(grid, 4, 1);   // drops the pending row only
        QCOMPARE(grid->rows(), 5);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        click(panel, u"Command12"_s);
        QCOMPARE(fixture_.messages().texts().first().right(3), u"供方?"_s);
        // From 5 rows to 4: the unsaved pick leaves the grid, and the three stored rows are
        // untouched.
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(stored().size(), 3);
    }

    void contractCounterparts()
    {
        system_ = setupfixture::addSystem(fixture_.db(), u"C1"_s, u"合同执行情况考评"_s, u"GW004"_s);
        fixture_.db().exec(u"INSERT INTO 合同类型 (合同类型编号, 合同类型) VALUES ('TX', '测试')"_s);
        ContractPanel panel(fixture_.session());
        show(panel);
        auto* grid = child<platform::FlexGrid>(panel, u"MSFlexGrid4"_s);
        auto* types = child<QComboBox>(panel, u"Combo8"_s);
        auto* counterparts = child<QComboBox>(panel, u"Combo10"_s);
        pick(types, u"TX 测试"_s);
        clickCell(grid, 1, 2);
        // No contract exists for the type just added, so there is no counterpart to offer.
        QCOMPARE(counterparts->count(), 1);   // "无" alone
        pick(counterparts, u"无"_s);
        QCOMPARE(grid->rows(), 3);
        // The pending row's type with an empty counterpart: a new row, then 确定.
        clickCell(grid, 1, 1);
        // Clicking the type of the completed row 1 drops the pending row 2.
        QCOMPARE(grid->rows(), 2);
        click(panel, u"Command15"_s);
        pick(types, u"TX 测试"_s);
        click(panel, u"Command16"_s);   // drops the pending row
        // The row with a type but no counterpart was not stored.
        QCOMPARE(stored(), QStringList{u"TX 测试/无"_s});

        // A stored row without a counterpart is listed with an empty cell and
        // written back as Null.
        fixture_.db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号) VALUES (?, 'TX 测试')"_s, {system_});
        // The row was inserted behind the panel's back, so the system is set again to load it.
        panel.setSystem(system_);
        // The caption and two stored rows; a system that already has rows opens without a pending
        // one.
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(2, 2), QString());
        clickCell(grid, 2, 1);
        click(panel, u"Command16"_s);
        QCOMPARE(stored(), (QStringList{u"TX 测试/无"_s, u"TX 测试/<null>"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSupplierContractPanels)
#include "test_SupplierContractPanels.moc"
