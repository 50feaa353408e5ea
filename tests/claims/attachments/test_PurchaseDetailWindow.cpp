/*
 * Opens the purchase detail window on a seeded claim and drives it through its click handlers,
 * without showing it. The payments fill the first grid; picking one enables the button that fills
 * the second grid with the payment plan behind it and the balance total.
 */
#include "claims/attachments/Frm物资采购报销详细信息.h"
#include "platform/grid/FlexGrid.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

class TestPurchaseDetailWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the material-purchase claim 2026-0104-000003
    qint64 purchaseClaim()
    {
        return fixture_.db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'"_s).toLongLong();
    }

private slots:
    void init() { fixture_.reset(); }

    void listsThePaymentsAndThePlan()
    {
        Frm物资采购报销详细信息 w(fixture_.session(), purchaseClaim());
        auto* list = w.findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s);
        // The header row and three payments.
        QCOMPARE(list->rows(), 4);
        QCOMPARE(list->textMatrix(1, 1), u"CG2026-0001"_s);
        QCOMPARE(list->textMatrix(1, 2), u"WP001 水泥"_s);
        QCOMPARE(list->textMatrix(1, 4), u"30.00"_s);
        QCOMPARE(list->textMatrix(1, 8), u"2000.00"_s);
        QCOMPARE(list->textMatrix(3, 11), u"联达五金"_s);
        auto* show = w.findChild<QPushButton*>(u"Command2"_s);
        QVERIFY(!show->isEnabled());
        // Row 3 is the payment whose order line has one paid and one unpaid plan, so both kinds of
        // plan row appear below.
        w.MSFlexGrid1_Click(3);
        QVERIFY(show->isEnabled());
        w.Command2_Click();
        auto* plan = w.findChild<platform::FlexGrid*>(u"MSFlexGrid2"_s);
        QCOMPARE(plan->rows(), 3);
        QCOMPARE(plan->textMatrix(1, 5), u"2026-0104-000003"_s);
        QCOMPARE(plan->textMatrix(2, 4), QString());
        QCOMPARE(plan->textMatrix(2, 6), u"500.00"_s);
        QCOMPARE(plan->mergeCells(), 3);
        // Column 4 holds the single payments and stays unmerged, so each keeps its own cell.
        QVERIFY(plan->mergeCol(1) && plan->mergeCol(2) && plan->mergeCol(6) && !plan->mergeCol(4));
        QCOMPARE(w.findChild<QLabel*>(u"Label2(1)"_s)->text(), u"余额合计：500.00"_s);
        // isHidden is asked because isVisible would be false while the window itself is not shown.
        QVERIFY(!w.findChild<QWidget*>(u"Picture1"_s)->isHidden());
    }

    void noClaimNoRows()
    {
        Frm物资采购报销详细信息 w(fixture_.session(), 0);
        QCOMPARE(w.findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s)->rows(), 1);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPurchaseDetailWindow)
#include "test_PurchaseDetailWindow.moc"
