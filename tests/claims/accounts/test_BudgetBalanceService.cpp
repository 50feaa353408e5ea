/*
 * Checks the balance of one budget line as text and as a yes-or-no check of an amount. init()
 * restores the data before each row, so rows do not affect one another; balance() then lets the
 * row's kind choose a helper that writes a claim, an adjustment or an income, and asks the service
 * last. The args are mostly SQL assignments joined into an UPDATE, so a new case is written as
 * column = value.
 */
#include "claims/accounts/BudgetBalanceService.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Money;

// 工程部's plan YS-0104, made a plan of 2026 here; its line of 660202 is
// set to 1000 in January and nothing in the other months. Balances are
// taken to the end of March 2026.
class TestBudgetBalanceService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // A claim of 工程部 with one line of 100 on 660202, submitted in March
    // and under approval unless `set` changes it.
    void addClaim(const QString& set)
    {
        // 审批日期 stays NULL and 审批通过 is 0, which is how a claim under approval looks. 报销单类型 is left
        // NULL as well.
        const qint64 id = db().insert(
            u"INSERT INTO 报销单表 (报销单编号, 部门代号, 报销类型, 报批日期, 审批通过, 出纳退回)"
            " VALUES ('2026-0104-000100', '0104', '预算', '2026-03-15', 0, 0)"_s,
            {}, u"报销单ID"_s);
        // Runs after the insert, so the row's assignments override the values above.
        if (!set.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + set + u" WHERE 报销单ID = ?"_s, {id});
        db().exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) VALUES (?, '660202', 100)"_s, {id});
    }
    // Raises the month from 100 to 300. Only the difference counts: approved for February, it
    // gives 1000 + 200 = 1200.
    void addAdjustment(const QString& month, int approved)
    {
        const qint64 id = db().insert(u"INSERT INTO 预算调整审批单 (预算计划编号, 是否通过) VALUES ('YS-0104', ?)"_s,
                                      {approved}, u"ID"_s);
        db().exec(u"INSERT INTO 预算调整详细 (预算调整ID, 科目代码, 月份, 原预算金额, 拟调整预算额)"
                  " VALUES (?, '660202', ?, 100, 300)"_s,
                  {id, month});
    }
    void addIncome(const QString& set)
    {
        const qint64 id = db().insert(u"INSERT INTO 收入凭证 (收款部门编号, 凭证日期, 交审日期) VALUES ('0104', '2026-02-10', '2026-02-11')"_s,
                                      {}, u"ID"_s);
        if (!set.isEmpty())
            db().exec(u"UPDATE 收入凭证 SET "_s + set + u" WHERE ID = ?"_s, {id});
        // On a spending line the credit less the debit is added: 1000 + 300 - 50 = 1250. The
        // income line's expected 700 matches 1000 less the credit of 300 alone.
        db().exec(u"INSERT INTO 收入凭证明细 (凭证ID, 科目代号, 科目名称, 贷方金额, 借方金额) VALUES (?, '660202', '差旅费', 300, 50)"_s,
                  {id});
    }

private slots:
    void init()
    {
        fixture_.reset();
        db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        // Only January to April are set; the balances end in March, so later months must not
        // matter.
        db().exec(u"UPDATE 预算详细 SET 一月 = 1000, 二月 = 0, 三月 = 0, 四月 = 0 WHERE 科目代码 = '660202'"_s);
    }

    // An empty kind changes nothing; otherwise kind selects the set-up in balance() and arg is its
    // input.
    void balance_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plan only") << QString() << QString() << u"1000.00"_s;
        // 1000 + 500 + 0: one NULL month must not make the whole sum NULL.
        QTest::newRow("Null month counts 0") << u"plan"_s << u"二月 = 500, 三月 = NULL"_s << u"1500.00"_s;
        QTest::newRow("empty source") << u"plan"_s << u"数据来源 = ''"_s << u"0.00"_s;
        QTest::newRow("other source") << u"plan"_s << u"数据来源 = '其他'"_s << u"0.00"_s;
        QTest::newRow("adjusted in February") << u"adjust"_s << u"二月"_s << u"1200.00"_s;
        // April lies after the March cut-off, so the 200 is left out.
        QTest::newRow("adjusted in April") << u"adjust"_s << u"四月"_s << u"1000.00"_s;
        // 全年 is no single month, and the row expects the balance to stay as planned.
        QTest::newRow("adjusted for the year") << u"adjust"_s << u"全年"_s << u"1000.00"_s;
        QTest::newRow("adjustment not approved") << u"adjust-no"_s << u"二月"_s << u"1000.00"_s;
        // A claim takes its 100 from the balance before it is approved: 1000 - 100 = 900.
        QTest::newRow("claim under approval, Null kind") << u"claim"_s << QString() << u"900.00"_s;
        QTest::newRow("claim approved") << u"claim"_s << u"审批通过 = 1, 审批日期 = '2026-03-16'"_s << u"900.00"_s;
        QTest::newRow("contract claim") << u"claim"_s << u"报销单类型 = '合同付款'"_s << u"900.00"_s;
        // A date in 审批日期 while 审批通过 stays 0 means a rejection, which frees the amount again.
        QTest::newRow("claim rejected") << u"claim"_s << u"审批日期 = '2026-03-16'"_s << u"1000.00"_s;
        QTest::newRow("claim voided") << u"claim"_s << u"作废日期 = '2026-03-16'"_s << u"1000.00"_s;
        QTest::newRow("claim refused by cashier") << u"claim"_s << u"出纳退回 = 1"_s << u"1000.00"_s;
        QTest::newRow("non-budget claim") << u"claim"_s << u"报销类型 = '非预算'"_s << u"1000.00"_s;
        QTest::newRow("other claim") << u"claim"_s << u"报销类型 = '其他'"_s << u"1000.00"_s;
        QTest::newRow("allocation claim") << u"claim"_s << u"报销单类型 = '分摊'"_s << u"1000.00"_s;
        QTest::newRow("unsubmitted claim") << u"claim"_s << u"报批日期 = NULL"_s << u"1000.00"_s;
        // This date and the next row's, 1 April, lie before and after the counted months, January
        // to March 2026.
        QTest::newRow("claim of last December") << u"claim"_s << u"报批日期 = '2025-12-20'"_s << u"1000.00"_s;
        QTest::newRow("claim of April") << u"claim"_s << u"报批日期 = '2026-04-01'"_s << u"1000.00"_s;
        QTest::newRow("claim of another department") << u"claim"_s << u"部门代号 = '0101'"_s << u"1000.00"_s;
        QTest::newRow("income, spending line") << u"income"_s << QString() << u"1250.00"_s;
        QTest::newRow("income, income line") << u"income-in"_s << QString() << u"700.00"_s;
        QTest::newRow("income not handed in") << u"income"_s << u"交审日期 = NULL"_s << u"1000.00"_s;
        // Refusal needs both the date and 审批同意 = 0; income without a date is still pending and
        // counts.
        QTest::newRow("income refused") << u"income"_s << u"审批日期 = '2026-02-12', 审批同意 = 0"_s << u"1000.00"_s;
        QTest::newRow("income agreed") << u"income"_s << u"审批日期 = '2026-02-12', 审批同意 = 1"_s << u"1250.00"_s;
        QTest::newRow("negative") << u"plan"_s << u"一月 = -20"_s << u"-20.00"_s;
        QTest::newRow("half cents") << u"plan"_s << u"一月 = 1234.5"_s << u"1234.50"_s;
    }
    void balance()
    {
        QFETCH(QString, kind);
        QFETCH(QString, arg);
        QFETCH(QString, expected);
        // For income-in the plan line itself becomes an income line; the income is added further
        // down, as the kind also starts with "income".
        if (kind == u"plan"_s || kind == u"income-in"_s)
            db().exec(u"UPDATE 预算详细 SET "_s + (kind == u"plan"_s ? arg : u"数据来源 = '收入预算'"_s)
                      + u" WHERE 科目代码 = '660202'"_s);
        // adjust-no takes the same path and differs only in storing the adjustment as not
        // approved.
        if (kind.startsWith(u"adjust"_s))
            addAdjustment(arg, kind == u"adjust"_s ? 1 : 0);
        if (kind == u"claim"_s)
            addClaim(arg);
        if (kind.startsWith(u"income"_s))
            addIncome(arg);
        QCOMPARE(BudgetBalanceService(db()).balanceText(u"YS-0104"_s, u"660202"_s, 2026, 3, u"0104"_s), expected);
    }

    // A missing plan line or an empty plan number gives "0", while a line that exists but counts
    // nothing gives "0.00".
    void noPlanLine()
    {
        BudgetBalanceService s(db());
        QCOMPARE(s.balanceText(u"YS-0104"_s, u"660204"_s, 2026, 3, u"0104"_s), u"0"_s);
        QCOMPARE(s.balanceText(QString(), u"660202"_s, 2026, 3, u"0104"_s), u"0"_s);
    }

    void check_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        // The limit is inclusive: 1000 against 1000.00 passes, and one cent more fails.
        QTest::newRow("equal") << u"660202"_s << u"1000"_s << true << u"1000.00"_s;
        QTest::newRow("a cent more") << u"660202"_s << u"1000.01"_s << false << u"1000.00"_s;
        QTest::newRow("no plan, nothing") << u"660204"_s << u"0"_s << true << u"0"_s;
        QTest::newRow("no plan, a cent") << u"660204"_s << u"0.01"_s << false << u"0"_s;
    }
    void check()
    {
        QFETCH(QString, subject);
        QFETCH(QString, amount);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        // No plan number is passed, so the service finds the plan from department and date. 31
        // March gives the same cut-off as balance().
        const auto c = BudgetBalanceService(db()).check(u"0104"_s, subject, Money::fromText(amount), QDate(2026, 3, 31));
        QCOMPARE(c.ok, ok);
        QCOMPARE(c.balance, shown);
    }

    void monthNames()
    {
        // Outside 1 to 12 the name is empty, and a text that is no month gives 0.
        QCOMPARE(budgetMonthName(11), u"十一月"_s);
        QCOMPARE(budgetMonthName(13), QString());
        QCOMPARE(budgetMonthOf(u"十二月"_s), 12);
        QCOMPARE(budgetMonthOf(u"全年"_s), 0);
    }
};

// No widget is used here, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestBudgetBalanceService)
#include "test_BudgetBalanceService.moc"
