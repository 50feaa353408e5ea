/*
 * Checks what PurchaseDetailService reads back for one seeded material-purchase claim: the
 * payments under the claim, the payment plan of an order line, and the balances worked out from
 * both. Each slot starts on a reset database, finds the claim and its lines by their business
 * numbers, and compares the result with fixed figures. A change to the seed data therefore changes
 * the expected values here too.
 */
#include "claims/attachments/PurchaseDetailService.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Money;

class TestPurchaseDetailService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the material-purchase claim 2026-0104-000003 with its orders and plans
    platform::Db& db() { return fixture_.db(); }
    qint64 purchaseClaim()
    {
        return db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'"_s).toLongLong();
    }
    qint64 lineOf(const QString& item)
    {
        // Filters by item number alone, so the id is unambiguous only while the seed has a single
        // order line for that item.
        return db().scalar(u"SELECT ID FROM KC采购单清单 WHERE 物品编号 = ?"_s, {item}).toLongLong();
    }

private slots:
    void init() { fixture_.reset(); }

    void paymentsInOrderNumberOrder()
    {
        const QList<PurchasePayment> list = PurchaseDetailService(db()).payments(purchaseClaim());
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].orderNo, u"CG2026-0001"_s);
        QCOMPARE(list[0].paid, std::optional(Money::fromText(u"2000"_s)));
        QCOMPARE(list[1].invoiceNo, u"FP-HT-02"_s);
        QCOMPARE(list[2].orderNo, u"CG2026-0002"_s);
        QCOMPARE(list[2].itemName, u"角阀"_s);
        QCOMPARE(list[2].quantity, u"50"_s);
        QCOMPARE(list[2].lineId, lineOf(u"WP002"_s));
        // Claim id 0 gives an empty list, not an error.
        QVERIFY(PurchaseDetailService(db()).payments(0).isEmpty());
    }

    // A plan paid twice shows two rows with its balance counted once; a plan
    // without payments one row with empty payment cells.
    void planWithBalance_data()
    {
        QTest::addColumn<QString>("item");
        // One string per expected row, in the order planned, paid, claim text, balance.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("paid twice") << u"WP001"_s
                                    << QStringList{u"3000.00|2000.00|2026-0104-000003|0.00"_s,
                                                   u"3000.00|1000.00|2026-0104-000003|0.00"_s}
                                    << u"0.00"_s;
        // The first plan leaves 500.00 - 500.00 = 0.00, the second is unpaid and leaves its whole
        // 500.00, so the total is 500.00.
        QTest::newRow("one not paid") << u"WP002"_s
                                      << QStringList{u"500.00|500.00|2026-0104-000003|0.00"_s,
                                                     u"500.00|||500.00"_s}
                                      << u"500.00"_s;
    }
    void planWithBalance()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        const QList<PlanRow> plan = PurchaseDetailService(db()).plan(lineOf(item));
        QStringList shown;
        // A missing payment becomes an empty string, which keeps four fields in the row:
        // 500.00|||500.00.
        for (const PlanRow& r : plan)
            shown << QStringList{r.planned.toText(), r.paid ? r.paid->toText() : QString(), r.claimText(),
                                 r.balance().toText()}
                         .join(u'|');
        QCOMPARE(shown, rows);
        QCOMPARE(planBalanceTotal(plan).toText(), total);
    }

    // A plan with Null amounts counts them as 0; a rejected claim's payment
    // shows its result after the claim number.
    void nullAmountsAndResults()
    {
        db().exec(u"UPDATE KC采购付款计划 SET 已付金额 = NULL WHERE 计划日期 = '2026-12-31'"_s);
        db().exec(u"UPDATE KC采购付款记录 SET 处理结果 = '审批未通过' WHERE 发票编号 = 'FP-LD-01'"_s);
        const QList<PlanRow> plan = PurchaseDetailService(db()).plan(lineOf(u"WP002"_s));
        QCOMPARE(plan[0].claimText(), u"2026-0104-000003 审批未通过"_s);
        // With the Null read as 0, the balance stays 500.00 - 0 = 500.00.
        QCOMPARE(plan[1].balance().toText(), u"500.00"_s);
    }
};

QTEST_GUILESS_MAIN(TestPurchaseDetailService)
#include "test_PurchaseDetailService.moc"
