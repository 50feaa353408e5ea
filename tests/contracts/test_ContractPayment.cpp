/*
 * Tests the posting of contract payments at the service, without a window: what post() writes as
 * claim, lines, document, payment records and plan balances, and that a refused or failed post
 * leaves nothing behind. init() seeds contract HT-T1 with two instalments and sets up the next
 * claim serial. Payments start from contractPaymentDraft(), whose placeholder plan ids
 * withPlanIds() swaps for the stored ones before posting. Further tests cover voiding a claim, the
 * budget figures of an account and the loading queries.
 */
#include "contracts/ContractPaymentCase.h"
#include "contracts/ContractPaymentService.h"
#include "platform/core/AppError.h"
#include "common/ClaimSettlement.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using contracts::ContractPayment;
using contracts::ContractPaymentService;
using contracts::PostedDetail;
using contracts::PostedInstalment;
using platform::Money;

// Lets a ContractPayment travel in a QVariant, as the test data table needs; the macro has to
// stand at global scope.
Q_DECLARE_METATYPE(ContractPayment)

namespace {

// Amounts are built from text, so no rounding of a double gets into the expected figures.
Money m(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

} // namespace

class TestContractPayment : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // The ids the database gave the two instalments; init() sets them anew for each test and data
    // row.
    qint64 planA_ = 0, planB_ = 0;

    // Makes a new service per call, acting for user 0006, whose code the tests expect in the CzyDH
    // columns.
    ContractPaymentService service() { return ContractPaymentService(db(), u"0006"_s); }

    // A row of a table as "a|b|c", Null as "NULL", read past the client.
    QString rowOf(const QString& table, const QStringList& columns, const QString& where)
    {
        QStringList parts;
        for (const QString& c : columns)
            parts << u"COALESCE(CAST("_s + c + u" AS TEXT), 'NULL')"_s;
        const QStringList rows = fixture_.directly(u"SELECT "_s + parts.join(u" || '|' || "_s) + u" FROM "_s + table
                                                   + u" WHERE "_s + where);
        return rows.isEmpty() ? u"<none>"_s : rows.join(u"\n"_s);
    }
    QString balances()
    {
        // An emptied balance shows as empty text: ",10000" means nothing stored on the first
        // instalment.
        return fixture_.directly(u"SELECT 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-T1' ORDER BY ID"_s)
            .join(u","_s);
    }
    int count(const QString& table)
    {
        return fixture_.directly(u"SELECT COUNT(*) FROM "_s + table + u" NOT INDEXED"_s).value(0).toInt();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, u"03"_s);
        // Claim serials start afresh: the largest is 41.
        db().exec(u"UPDATE 报销单表 SET 流水号 = 1"_s);
        // The serial runs on across departments and years: this claim belongs to 0102, yet the
        // next one for 0105 gets 42, even when it is dated 2018.
        db().exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号) VALUES ('2026-0102-000041', 41, '0102')"_s);
        // The first instalment has 5000 of its 10000 left, the second is untouched. Expected
        // balances are listed in this order.
        planA_ = db().insert(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES ('HT-T1', '2026-11-01', 10000, 5000)"_s,
                             {}, u"ID"_s);
        planB_ = db().insert(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES ('HT-T1', '2026-12-01', 10000, 10000)"_s,
                             {}, u"ID"_s);
    }

    void posting_data()
    {
        QTest::addColumn<ContractPayment>("payment");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("balances");

        // The fields follow headerColumns in posting(). A bank payment fills the payee's name,
        // account and bank and leaves the three card fields NULL. In normal mode the amount and
        // the invoice number stay NULL here too, as the line and the document carry them.
        const QString bankHeader =
            u"42|03|0105|0|办公费|预算|2026-12-10|银行-网上银行|NULL|NULL|NULL|绿源园林|601382|中国银行|合同付款|杨磊|杨磊||0006|NULL|NULL|NULL"_s;
        // Normal mode writes a single line for the whole payment, with its four budget figures
        // NULL.
        const QString normalLine = u"支付测试养护合同的合同款|660203|3000|NULL|NULL|NULL|NULL|0006"_s;
        const QString document = u"合同|HT-T1 测试养护合同|3000|1|FP-01|HT-T1|绿源园林|0006"_s;

        ContractPayment p = contractPaymentDraft();
        // The draft pays 3000 on the first instalment, which leaves 5000 - 3000 = 2000.
        QTest::newRow("normal, bank") << p << u"2026-0105-000042"_s << bankHeader << normalLine << document
                                      << u"2026-12-10|3000|2026-0105-000042|660203|0"_s << u"2000,10000"_s;

        // Each row starts from a fresh draft, so that the changes for one row don't carry over
        // into the next.
        p = contractPaymentDraft();
        p.methodIndex = 1;
        p.methodText = u"现金"_s;
        // For cash the card of the handler fills the card fields and the payee's fields stay NULL.
        // The name behind the code becomes 制单人 and 报销人, while CzyDH remains the user who posts.
        p.handlerText = u"0009 周杰"_s;
        QTest::newRow("normal, cash")
            << p << u"2026-0105-000042"_s
            << u"42|03|0105|0|办公费|预算|2026-12-10|现金|中国银行|报销卡|6216610105000099|NULL|NULL|NULL|合同付款|周杰|周杰||0006|NULL|NULL|NULL"_s
            << normalLine << document << u"2026-12-10|3000|2026-0105-000042|660203|0"_s << u"2000,10000"_s;

        p = contractPaymentDraft();
        // Without a ticked instalment the claim is still posted in full, but no payment record is
        // written and the balances stay as they were.
        p.instalments[0].ticked = false;
        QTest::newRow("no ticked row") << p << u"2026-0105-000042"_s << bankHeader << normalLine << document
                                       << u"<none>"_s << u"5000,10000"_s;

        p = contractPaymentDraft();
        // A tick without an amount counts like no tick: no record, no change of balance.
        p.instalments[0].amount.reset();
        QTest::newRow("ticked row without amount") << p << u"2026-0105-000042"_s << bankHeader << normalLine
                                                   << document << u"<none>"_s << u"5000,10000"_s;

        p = contractPaymentDraft();
        p.invoiceNo.clear();
        // The year in the claim number comes from the payment date, 2018, and not from the posting
        // time in 2019. The cleared invoice number is stored as NULL on the document.
        p.paymentDate = QDate(2018, 12, 31);
        p.instalments[0].amount = m("1500");
        // Plan id 0 stands for an instalment not stored yet, which post() adds to the plan. It is
        // paid at once, so the balances end as 5000 - 1500 = 3500, the untouched 10000, and 1500 -
        // 1500 = 0.
        p.instalments.append({0, m("1500"), true, m("1500")});
        QTest::newRow("dated last year, with a new instalment")
            << p << u"2018-0105-000042"_s
            << u"42|03|0105|0|办公费|预算|2018-12-31|银行-网上银行|NULL|NULL|NULL|绿源园林|601382|中国银行|合同付款|杨磊|杨磊||0006|NULL|NULL|NULL"_s
            << normalLine << u"合同|HT-T1 测试养护合同|3000|1|NULL|HT-T1|绿源园林|0006"_s
            << u"2018-12-31|1500|2018-0105-000042|660203|0\n2018-12-31|1500|2018-0105-000042|660203|0"_s
            << u"3500,10000,0"_s;

        p = contractPaymentDraft();
        // In this mode the detail lines replace the single line, no document is written, and the
        // invoice number and contract figures go into the header.
        p.oneClaimOneReport = true;
        // Contract paid so far: 5000 + 3000.5 = 8000.5. Left of 30000: 21999.5. The first
        // instalment keeps 5000 - 3000.5 = 1999.5.
        p.amount = m("3000.50");
        p.instalments[0].amount = m("3000.50");
        p.reason = u"修理费 支付2000\r\n办公费 支付1000.5"_s;
        p.totals = {m("6000"), m("1200"), m("4200.5"), m("1799.5")};
        // The line without an account is dropped: two lines are written, and its 99 is not part of
        // 2000 + 1000.5 = 3000.5. In a line's figures the third is used plus amount, 200 + 2000 =
        // 2200, and the fourth is what is left, 3000 - 2200 = 800.
        p.details = {{u"660203"_s, u"绿化修剪"_s, m("2000"), {m("3000"), m("200"), m("2200"), m("800")}},
                     {QString(), u"未选科目"_s, m("99"), {}},
                     {u"660201"_s, u"打印纸"_s, m("1000.5"), {m("3000"), m("1000"), m("2000.5"), m("999.5")}}};
        QTest::newRow("one claim one report")
            << p << u"2026-0105-000042"_s
            << u"42|03|0105|1|办公费|预算|2026-12-10|银行-网上银行|NULL|NULL|NULL|绿源园林|601382|中国银行|合同付款|杨磊|杨磊||0006|NULL|NULL|FP-01|HT-T1|绿源园林"_s
               u"|测试养护合同|测试物业公司|绿源园林|30000|5000|3000.5|8000.5|21999.5|修理费 支付2000\r\n办公费 支付1000.5|6000|1200|4200.5|1799.5"_s
            << u"绿化修剪|660203|2000|3000|200|2200|800|0006\n打印纸|660201|1000.5|3000|1000|2000.5|999.5|0006"_s
            << u"<none>"_s << u"2026-12-10|3000.5|2026-0105-000042|660203|0"_s << u"1999.5,10000"_s;
    }

    ContractPayment withPlanIds(ContractPayment p)
    {
        // QTest builds the data rows before init() runs, when the stored ids don't exist yet; the
        // drafts therefore carry 1 and 2 as placeholders. Any other id becomes 0, a new
        // instalment. So a draft must pass through here just once, and stored ids such as planB_
        // may be put in only afterwards.
        for (PostedInstalment& i : p.instalments)
            i.planId = i.planId == 1 ? planA_ : i.planId == 2 ? planB_ : 0;
        return p;
    }

    void posting()
    {
        QFETCH(ContractPayment, payment);
        payment = withPlanIds(payment);
        QFETCH(QString, number);
        // The tables already hold other rows, so documents are counted as a difference.
        const int documentsBefore = count(u"报销附件"_s);
        QStringList told;
        // The posting time differs from the payment dates on purpose: it must appear in updatedate
        // and nowhere in the claim number.
        const auto r = service().post(payment, QDateTime(QDate(2019, 1, 5), QTime(9, 30, 15)),
                                      [&told](const QString& t) { told << t; });
        QCOMPARE(r.claimNumber, number);
        QCOMPARE(told, QStringList{u"正在处理付款记录........."_s});
        const QString id = QString::number(r.claimId);

        // substr() keeps the ten characters of the date, so a stored time of day makes no
        // difference.
        QStringList headerColumns{u"流水号"_s, u"部门类别编号"_s, u"部门代号"_s, u"一事一报"_s, u"报销费用类别"_s,
                                  u"报销类型"_s, u"substr(报销日期, 1, 10)"_s, u"付款方式"_s, u"发卡银行"_s,
                                  u"银行卡种类"_s, u"银行卡号"_s, u"对方单位名称"_s, u"对方帐号"_s, u"对方银行"_s,
                                  u"报销单类型"_s, u"制单人"_s, u"报销人"_s, u"备注"_s, u"CzyDH"_s, u"报批日期"_s,
                                  u"金额"_s, u"票据编号"_s};
        if (payment.oneClaimOneReport)
            headerColumns << u"合同编号"_s << u"出票单位"_s << u"合同名称"_s << u"甲方"_s << u"乙方"_s << u"合同总金额"_s
                          << u"合同已付金额"_s << u"本次请款金额"_s << u"合同累计付款"_s << u"合同剩余金额"_s
                          << u"申请付款理由"_s << u"预算"_s << u"预算余额"_s << u"累计余额"_s << u"剩余预算余额"_s;
        QTEST(rowOf(u"报销单表"_s, headerColumns, u"报销单编号 COLLATE BINARY = '"_s + number + u"'"_s), "header");
        QCOMPARE(rowOf(u"报销单表"_s, {u"updatedate"_s}, u"报销单ID = "_s + id).left(19), u"2019-01-05 09:30:15"_s);
        QTEST(rowOf(u"报销单明细"_s,
                    {u"摘要"_s, u"科目代号"_s, u"金额"_s, u"预算"_s, u"预算余额"_s, u"累计余额"_s, u"剩余预算余额"_s,
                     u"CzyDH"_s},
                    u"报销单ID = "_s + id + u" ORDER BY ID"_s),
              "lines");
        QTEST(rowOf(u"报销附件"_s,
                    {u"附件类型"_s, u"项目"_s, u"金额"_s, u"附件数量"_s, u"票据编号"_s, u"合同编号"_s, u"出票单位"_s,
                     u"CzyDH"_s},
                    u"报销单明细ID IN (SELECT ID FROM 报销单明细 WHERE 报销单ID = "_s + id + u")"_s),
              "document");
        // One document per claim in normal mode, none with one claim one report.
        QCOMPARE(count(u"报销附件"_s), documentsBefore + (payment.oneClaimOneReport ? 0 : 1));
        QTEST(rowOf(u"合同付款记录"_s,
                    {u"substr(付款日期, 1, 10)"_s, u"付款金额"_s, u"凭证编号"_s, u"科目代号"_s, u"作废"_s},
                    u"凭证编号 COLLATE BINARY = '"_s + number + u"' ORDER BY ID"_s),
              "records");
        QTEST(balances(), "balances");
        // The draft has two instalments, so whatever was appended beyond these is new and must
        // come back with an id.
        QCOMPARE(r.newPlanIds.size(), payment.instalments.size() - 2);
        // A new plan row is dated with the payment date and carries the amount given for it.
        for (qint64 newId : r.newPlanIds)
            QCOMPARE(rowOf(u"合同付款计划表"_s, {u"合同编号"_s, u"substr(付款日期, 1, 10)"_s, u"付款金额"_s},
                           u"ID = "_s + QString::number(newId)),
                     u"HT-T1|2018-12-31|1500"_s);
    }

    void aTakenNumberMovesTheSerialOn()
    {
        // The number is taken, but its serial is stored as 2, so the largest serial is still 41.
        // The first try is 42 again, which collides, and post() must move on to 43.
        db().exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号) VALUES ('2026-0105-000042', 2, '0105')"_s);
        const auto r = service().post(withPlanIds(contractPaymentDraft()), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        QCOMPARE(r.claimNumber, u"2026-0105-000043"_s);
        // The serial column has to move along with the number; left at 42, it would no longer
        // agree with the number.
        QCOMPARE(rowOf(u"报销单表"_s, {u"流水号"_s}, u"报销单ID = "_s + QString::number(r.claimId)), u"43"_s);
    }

    void aFailureAfterTheHeaderLeavesNothing()
    {
        // The trigger lets the claim header in and fails on its first line, so what is already
        // written has to be rolled back.
        db().exec(u"CREATE TRIGGER 测试_拒绝明细 BEFORE INSERT ON 报销单明细 BEGIN SELECT RAISE(ABORT, '明细写入失败'); END"_s);
        const int claims = count(u"报销单表"_s);
        const int plans = count(u"合同付款计划表"_s);
        ContractPayment p = withPlanIds(contractPaymentDraft());
        p.instalments[0].amount = m("1500");
        // The payment is split into 1500 and 1500, the second for a new instalment, to see that no
        // added plan row is left behind either.
        p.instalments.append({0, m("1500"), true, m("1500")});
        QVERIFY_THROWS_EXCEPTION(platform::DbError, service().post(p, QDateTime(QDate(2026, 12, 10), QTime(10, 0))));
        QCOMPARE(count(u"报销单表"_s), claims);
        QCOMPARE(count(u"合同付款计划表"_s), plans);
        // No claim number came back from the failed post, so records are looked for by department
        // and year.
        QCOMPARE(rowOf(u"合同付款记录"_s, {u"ID"_s}, u"凭证编号 COLLATE BINARY LIKE '2026-0105-%'"_s), u"<none>"_s);
        QCOMPARE(balances(), u"5000,10000"_s);
    }

    // The contract figures of a one-claim-one-report header are sums of the
    // amounts handed over; one past the range raises the overflow error and
    // leaves nothing written.
    void contractFiguresPastTheRangeLeaveNothing()
    {
        const int claims = count(u"报销单表"_s);
        const int plans = count(u"合同付款计划表"_s);
        ContractPayment p = withPlanIds(contractPaymentDraft());
        p.oneClaimOneReport = true;
        // A new instalment is included so that a plan row added before the overflow would be
        // noticed.
        p.instalments.append({0, m("1500"), true, m("1500")});
        // Either amount can be held by itself; their sum, 990000000000000, can't.
        p.contractPaid = m("900000000000000");
        p.amount = m("90000000000000");
        try {
            service().post(p, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
            QFAIL("posted past the range");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
        QCOMPARE(count(u"报销单表"_s), claims);
        QCOMPARE(count(u"合同付款计划表"_s), plans);
        QCOMPARE(balances(), u"5000,10000"_s);
    }

    void aCashHandlerWithoutCardIsRefused()
    {
        ContractPayment p = contractPaymentDraft();
        p.methodIndex = 1;
        // Method index 1 is cash, and this handler has no card set up. The refusal names the
        // handler as given, code and name.
        p.handlerText = u"0001 张伟"_s;
        const int claims = count(u"报销单表"_s);
        try {
            service().post(p, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
            QFAIL("posted without a card");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), u"你选择现金付款，但经办人 0001 张伟 的银行卡信息未设置，请核对!"_s);
        }
        QCOMPARE(count(u"报销单表"_s), claims);
    }

    void twoStationsPayingOneInstalmentBothCount()
    {
        // A second connection with the same settings plays the other station, under a user of its
        // own.
        platform::Db other;
        other.open(db().settings());
        ContractPaymentService elsewhere(other, u"0009"_s);
        ContractPayment first = withPlanIds(contractPaymentDraft());
        ContractPayment second = withPlanIds(contractPaymentDraft());
        // Posting must subtract from the stored balance: 5000 - 3000 - 1200.25 = 799.75. Writing
        // back a result worked out from the loaded 5000 would leave 3799.75 and lose the first
        // payment.
        second.instalments[0].amount = m("1200.25");
        // Both windows loaded the balance 5000; each lowers it by its own amount.
        service().post(first, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        const auto r = elsewhere.post(second, QDateTime(QDate(2026, 12, 10), QTime(10, 1)));
        QCOMPARE(r.claimNumber, u"2026-0105-000043"_s);
        QCOMPARE(balances(), u"799.75,10000"_s);
    }

    // Two stations loaded the same balance of 5000; one posts 3000 first, or
    // empties the balance (the plan window leaves the cell empty). The
    // other's payment goes through only while the stored balance still
    // covers each of its amounts; otherwise it is refused and nothing of it,
    // claim, records or balances, is written. An empty balance covers
    // nothing but an amount of 0, which lowers nothing and writes its record.
    void aBalanceTakenMeanwhileRefusesWhatItNoLongerCovers_data()
    {
        QTest::addColumn<bool>("emptied");       // the balance was emptied rather than paid on
        QTest::addColumn<QString>("onFirst");    // the later station's amount on the first instalment
        QTest::addColumn<QString>("onSecond");   // on the second; "" for none
        QTest::addColumn<bool>("posted");
        QTest::addColumn<int>("written");        // payment records the later station adds
        QTest::addColumn<QString>("balances");
        // The first station's 3000 leaves 5000 - 3000 = 2000, so 2000 passes and 2000.01 in the
        // next row doesn't.
        QTest::newRow("the rest exactly") << false << u"2000"_s << QString() << true << 1 << u"0,10000"_s;
        QTest::newRow("a cent more than the rest") << false << u"2000.01"_s << QString() << false << 0 << u"2000,10000"_s;
        QTest::newRow("the whole balance it loaded") << false << u"5000"_s << QString() << false << 0 << u"2000,10000"_s;
        // The second instalment could well bear its 1000, but 2500 is over the 2000 left on the
        // first. One refused amount refuses the whole payment, so both balances stay.
        QTest::newRow("another instalment paid with it")
            << false << u"2500"_s << u"1000"_s << false << 0 << u"2000,10000"_s;
        QTest::newRow("0 on an emptied balance") << true << u"0"_s << QString() << true << 1 << u",10000"_s;
        QTest::newRow("500 on an emptied balance") << true << u"500"_s << QString() << false << 0 << u",10000"_s;
        // The emptied balance stays empty and the other falls to 10000 - 1000 = 9000; both amounts
        // leave a record.
        QTest::newRow("0 on an emptied balance, 1000 on another")
            << true << u"0"_s << u"1000"_s << true << 2 << u",9000"_s;
    }
    void aBalanceTakenMeanwhileRefusesWhatItNoLongerCovers()
    {
        QFETCH(bool, emptied);
        QFETCH(QString, onFirst);
        QFETCH(QString, onSecond);
        QFETCH(bool, posted);
        QFETCH(int, written);
        platform::Db other;
        other.open(db().settings());
        ContractPaymentService elsewhere(other, u"0009"_s);
        ContractPayment later = withPlanIds(contractPaymentDraft());
        // Changed after withPlanIds(), as the second instalment below already carries its stored
        // id.
        later.instalments[0].amount = Money::fromText(onFirst);
        if (!onSecond.isEmpty())
            later.instalments[1] = {planB_, m("10000"), true, Money::fromText(onSecond)};
        // Left at the draft's 3000, a row paying 5000 would be refused for exceeding the payment,
        // with another message than the one tested here.
        later.amount = Money::fromText(onFirst) + Money::fromText(onSecond);   // the claim pays what the plan loses
        if (emptied)
            other.exec(u"UPDATE 合同付款计划表 SET 余额 = NULL WHERE ID = ?"_s, {planA_});
        else
            elsewhere.post(withPlanIds(contractPaymentDraft()), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        // Counted after the first station's post, so that the differences below belong to the
        // later station alone.
        const int claims = count(u"报销单表"_s);
        const int records = count(u"合同付款记录"_s);
        try {
            service().post(later, QDateTime(QDate(2026, 12, 10), QTime(10, 1)));
            // A post that should have been refused fails here; the refusals expected arrive in the
            // handler below, where the text is checked.
            QVERIFY2(posted, "posted more than the stored balance");
            QCOMPARE(count(u"报销单表"_s), claims + 1);
        } catch (const platform::RuleError& e) {
            QVERIFY2(!posted, qPrintable(e.description()));
            QCOMPARE(e.description(), u"超出合同应付总额，请核对"_s);
            QCOMPARE(count(u"报销单表"_s), claims);
        }
        QCOMPARE(count(u"合同付款记录"_s), records + written);
        // An amount of 0 must still leave its record, and on the first instalment; where none was
        // posted, no record with amount 0 may exist.
        const bool zeroBooked = posted && Money::fromText(onFirst).isZero();
        QCOMPARE(rowOf(u"合同付款记录"_s, {u"合同付款计划ID"_s}, u"付款金额 = 0"_s),
                 zeroBooked ? QString::number(planA_) : u"<none>"_s);
        QTEST(balances(), "balances");
    }

    // A balance the engine's own arithmetic left (100.10 less 0.20 is held
    // as 99.89999999999999) covers the 99.9 it is listed as, to the cent:
    // paying it whole is posted and leaves nothing; a cent more is refused.
    void aBalanceWorkedOutCoversWhatItIsListedAs_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("balances");
        QTest::newRow("the rest exactly") << u"99.9"_s << true << u"0.00,10000.00"_s;
        QTest::newRow("part of it") << u"99.8"_s << true << u"0.10,10000.00"_s;
        QTest::newRow("a cent more") << u"99.91"_s << false << u"99.90,10000.00"_s;
    }
    void aBalanceWorkedOutCoversWhatItIsListedAs()
    {
        QFETCH(QString, paid);
        QFETCH(bool, posted);
        // The balance is set and then lowered by the database in a second statement. Storing 99.90
        // directly would not leave the inexact value this test is about.
        db().exec(u"UPDATE 合同付款计划表 SET 余额 = ? WHERE ID = ?"_s, {m("100.10").toValue(), planA_});
        db().exec(u"UPDATE 合同付款计划表 SET 余额 = 余额 - ? WHERE ID = ?"_s, {m("0.20").toValue(), planA_});
        ContractPayment p = withPlanIds(contractPaymentDraft());
        p.instalments[0].amount = Money::fromText(paid);
        // The payment equals the instalment amount, so that the stored balance alone decides.
        p.amount = Money::fromText(paid);
        try {
            service().post(p, QDateTime(QDate(2026, 12, 10), QTime(10, 1)));
            QVERIFY2(posted, "posted more than the stored balance");
        } catch (const platform::RuleError& e) {
            QVERIFY2(!posted, qPrintable(e.description()));
            QCOMPARE(e.description(), u"超出合同应付总额，请核对"_s);
        }
        // Two places are printed, as a tiny remainder below the cent would otherwise show in the
        // text.
        QTEST(fixture_.directly(u"SELECT printf('%.2f', 余额) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-T1'"
                                " ORDER BY ID"_s)
                  .join(u","_s),
              "balances");
    }

    // Instalment amounts that together exceed the payment would take more
    // off the plan than the claim pays: refused, nothing written.
    void instalmentsBeyondThePaymentAreRefused_data()
    {
        QTest::addColumn<QString>("onFirst");
        QTest::addColumn<QString>("onSecond");   // "" for an untouched second instalment
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("balances");
        QTest::addColumn<QString>("refusal");
        const QString beyond = u"本次付款金额合计超过付款金额，请核对"_s;
        // The draft pays 3000 in all: 2000 + 1000 just reaches it, and 2000 + 1000.01 in the next
        // row is a cent beyond.
        QTest::newRow("the payment exactly") << u"2000"_s << u"1000"_s << true << u"3000,9000"_s << QString();
        QTest::newRow("a cent more") << u"2000"_s << u"1000.01"_s << false << u"5000,10000"_s << beyond;
        // Both amounts are covered by their balances, so it is the payment of 3000 that they
        // exceed.
        QTest::newRow("the whole balances") << u"5000"_s << u"10000"_s << false << u"5000,10000"_s << beyond;
        // Paying off less than the payment is allowed: 1000 comes off the plan although the claim
        // is for 3000.
        QTest::newRow("less than the payment") << u"1000"_s << QString() << true << u"4000,10000"_s << QString();
        // A negative amount would give the instalment more than it had,
        // however the amounts add up.
        QTest::newRow("a negative instalment") << u"7000"_s << u"-4000"_s << false << u"5000,10000"_s
                                               << u"本次付款金额不能为负数，请核对"_s;
    }
    void instalmentsBeyondThePaymentAreRefused()
    {
        QFETCH(QString, onFirst);
        QFETCH(QString, onSecond);
        QFETCH(bool, posted);
        ContractPayment p = withPlanIds(contractPaymentDraft());
        p.instalments[0].amount = Money::fromText(onFirst);
        if (!onSecond.isEmpty())
            p.instalments[1] = {planB_, m("10000"), true, Money::fromText(onSecond)};
        const int claims = count(u"报销单表"_s);
        const int records = count(u"合同付款记录"_s);
        try {
            service().post(p, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
            QVERIFY(posted);
            QCOMPARE(count(u"报销单表"_s), claims + 1);
        } catch (const platform::RuleError& e) {
            QVERIFY2(!posted, qPrintable(e.description()));
            // Three rules can refuse a payment here, so the text is compared to make sure the
            // right one did.
            QTEST(e.description(), "refusal");
            QCOMPARE(count(u"报销单表"_s), claims);
            QCOMPARE(count(u"合同付款记录"_s), records);
        }
        QTEST(balances(), "balances");
    }

    void voidingTheClaimGivesTheAmountsBack()
    {
        ContractPayment p = contractPaymentDraft();
        // The id 2 is still a placeholder, swapped when withPlanIds() runs at the post. The
        // amounts add up to 3000 + 2345.67 = 5345.67, and 10000 - 2345.67 = 7654.33 remains.
        p.instalments[1] = {2, m("10000"), true, m("2345.67")};
        p.amount = m("5345.67");
        const auto r = service().post(withPlanIds(p), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        QCOMPARE(balances(), u"2000,7654.33"_s);
        common::ClaimSettlement settlement(db(), u"0006"_s, fixture_.clock());
        // Both records are voided and their amounts returned to the instalments; the records
        // themselves stay, marked 作废.
        QCOMPARE(settlement.voidContractPayments(r.claimNumber), 2);
        QCOMPARE(balances(), u"5000,10000"_s);
        QCOMPARE(rowOf(u"合同付款记录"_s, {u"作废"_s}, u"凭证编号 COLLATE BINARY = '"_s + r.claimNumber + u"'"_s),
                 u"1\n1"_s);
    }

    // Budget figures of a department's account, for the line amount 100.
    void budgetFigures_data()
    {
        // The setup statements run on top of the plan P-T that budgetFigures() inserts first; some
        // rows change that plan or refer to it.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("figures");   // budget|used|cumulative|remaining

        const QDate march(2026, 3, 20);
        // January to March at 1000 each give 3000. Cumulative is used plus the line's 100, and
        // remaining is 3000 - 100 = 2900.
        QTest::newRow("plan to March") << QStringList() << u"660203"_s << march << u"3000.00|0.00|100.00|2900.00"_s;
        QTest::newRow("January") << QStringList() << u"660203"_s << QDate(2026, 1, 5) << u"1000.00|0.00|100.00|900.00"_s;
        QTest::newRow("December") << QStringList() << u"660203"_s << QDate(2026, 12, 31)
                                  << u"12000.00|0.00|100.00|11900.00"_s;
        // The plan has no line for this account, so the budget is 0 and the 100 takes the
        // remainder to -100.
        QTest::newRow("no plan line") << QStringList() << u"660202"_s << march << u"0.00|0.00|100.00|-100.00"_s;
        // An empty month up to the current one leaves the plan part out
        // altogether (its sum is Null); adjustments and income still count.
        QTest::newRow("an empty month leaves the plan out") << QStringList() << u"660201"_s << march
                                                            << u"0.00|0.00|100.00|-100.00"_s;
        // The plan part is left out because February is empty, but the adjustment still adds its
        // difference, 1500 - 1000 = 500; less the 100, 400 remain.
        QTest::newRow("an empty month, an adjustment")
            << QStringList{u"INSERT INTO 预算调整审批单 (ID, 预算计划编号, 是否通过) VALUES (903, 'P-T', 1)"_s,
                           u"INSERT INTO 预算调整详细 (预算调整ID, 科目代码, 月份, 原预算金额, 拟调整预算额) VALUES (903, '660201', '三月', 1000, 1500)"_s}
            << u"660201"_s << march << u"500.00|0.00|100.00|400.00"_s;
        // In January the empty February is still ahead and does no harm: the 500 for January
        // counts.
        QTest::newRow("an empty month after this one") << QStringList() << u"660201"_s << QDate(2026, 1, 20)
                                                       << u"500.00|0.00|100.00|400.00"_s;
        QTest::newRow("an unapproved plan is no plan")
            << QStringList{u"UPDATE 预算计划 SET 审核通过 = 0 WHERE 计划编号 = 'P-T'"_s} << u"660203"_s << march
            << u"0.00|0.00|100.00|-100.00"_s;
        // The approved adjustment adds 1500 - 1000 = 500 from March on. The second is not
        // approved; were it counted, its 8000 for January would show in both rows that use this
        // list.
        const QStringList adjustment{
            u"INSERT INTO 预算调整审批单 (ID, 预算计划编号, 是否通过) VALUES (901, 'P-T', 1)"_s,
            u"INSERT INTO 预算调整详细 (预算调整ID, 科目代码, 月份, 原预算金额, 拟调整预算额) VALUES (901, '660203', '三月', 1000, 1500)"_s,
            u"INSERT INTO 预算调整审批单 (ID, 预算计划编号, 是否通过) VALUES (902, 'P-T', 0)"_s,
            u"INSERT INTO 预算调整详细 (预算调整ID, 科目代码, 月份, 原预算金额, 拟调整预算额) VALUES (902, '660203', '一月', 1000, 9000)"_s};
        QTest::newRow("adjustment counts from its month") << adjustment << u"660203"_s << march
                                                          << u"3500.00|0.00|100.00|3400.00"_s;
        // In February the March adjustment is not due yet, which leaves two months at 1000.
        QTest::newRow("adjustment not before its month") << adjustment << u"660203"_s << QDate(2026, 2, 1)
                                                         << u"2000.00|0.00|100.00|1900.00"_s;
        // Makes a voucher of 200 with one line. The date and the account are quoted here; the four
        // arguments between them go in as SQL, so they bring their own quotes or are NULL.
        const auto voucher = [](int id, const QString& date, const QString& handedIn, const QString& voided,
                                const QString& decided, const QString& agreed, const QString& account) {
            return QStringList{
                u"INSERT INTO 收入凭证 (ID, 收款部门编号, 凭证日期, 交审日期, 作废日期, 审批日期, 审批同意) VALUES (%1, 'T01', '%2', %3, %4, %5, %6)"_s
                    .arg(id).arg(date, handedIn, voided, decided, agreed),
                u"INSERT INTO 收入凭证明细 (凭证ID, 科目代号, 科目名称, 贷方金额) VALUES (%1, '%2', '', 200)"_s.arg(id).arg(account)};
        };
        // Income on this account is taken off the budget: 3000 - 200 = 2800. The voucher has no
        // decision yet and counts all the same.
        QTest::newRow("income lowers an expenditure account")
            << voucher(801, u"2026-02-10"_s, u"'2026-02-11'"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"660203"_s)
            << u"660203"_s << march << u"2800.00|0.00|100.00|2700.00"_s;
        // Here income is added: 3 * 100 + 200 = 500. The voucher is dated after today, the 20th,
        // and late on the last day of the month, so the whole current month counts; being handed
        // in and agreed in April doesn't matter.
        QTest::newRow("income raises another account")
            << voucher(802, u"2026-03-31 18:00:00"_s, u"'2026-04-01'"_s, u"NULL"_s, u"'2026-04-02'"_s, u"1"_s, u"6051"_s)
            << u"6051"_s << march << u"500.00|0.00|100.00|400.00"_s;
        // Five vouchers that must each be passed over, in this order: not handed in, voided,
        // decided without agreement, dated in the next month, and dated in the year before though
        // handed in this year.
        QStringList ignored = voucher(803, u"2026-02-10"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"660203"_s);
        ignored += voucher(804, u"2026-02-10"_s, u"'2026-02-11'"_s, u"'2026-02-12'"_s, u"NULL"_s, u"NULL"_s, u"660203"_s);
        ignored += voucher(805, u"2026-02-10"_s, u"'2026-02-11'"_s, u"NULL"_s, u"'2026-02-12'"_s, u"0"_s, u"660203"_s);
        ignored += voucher(806, u"2026-04-01"_s, u"'2026-04-02'"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"660203"_s);
        ignored += voucher(807, u"2025-12-31"_s, u"'2026-01-02'"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"660203"_s);
        QTest::newRow("vouchers that do not count") << ignored << u"660203"_s << march << u"3000.00|0.00|100.00|2900.00"_s;

        // Makes a claim of department T01 with one line on 660203. The columns and values must
        // match in number and order; the values go in as SQL with their own quotes.
        const auto claim = [](int id, const QString& columns, const QString& values, const QString& amount) {
            return QStringList{
                u"INSERT INTO 报销单表 (报销单ID, 报销单编号, 部门代号, 报销类型, 出纳退回, %2) VALUES (%1, 'T-%1', 'T01', '预算', 0, %3)"_s
                    .arg(id).arg(columns, values),
                u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) VALUES (%1, '660203', %2)"_s.arg(id).arg(amount)};
        };
        QStringList used = claim(701, u"报批日期, 审批通过"_s, u"'2026-03-01', 0"_s, u"300"_s);   // under approval
        used += claim(702, u"报批日期, 审批通过, 审批日期"_s, u"'2024-05-01', 1, '2024-05-03'"_s, u"45.5"_s);   // approved, earlier year
        used += claim(703, u"报批日期, 审批通过, 审批日期"_s, u"'2026-03-01', 0, '2026-03-02'"_s, u"1000"_s);   // rejected
        used += claim(704, u"报批日期, 审批通过, 作废日期"_s, u"'2026-03-01', 0, '2026-03-02'"_s, u"1000"_s);   // void
        used += claim(705, u"报批日期, 审批通过, 报销单类型"_s, u"'2026-03-01', 0, '分摊'"_s, u"1000"_s);   // allocation
        used += claim(706, u"审批通过"_s, u"0"_s, u"1000"_s);   // not submitted
        // Three more that don't count: a claim of another type than 预算, one with 出纳退回 set, and one
        // of another department. With 1000 each, a claim counted by mistake would show at once.
        used += {u"INSERT INTO 报销单表 (报销单ID, 报销单编号, 部门代号, 报销类型, 出纳退回, 报批日期, 审批通过) VALUES (707, 'T-707', 'T01', '非预算', 0, '2026-03-01', 0)"_s,
                 u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) VALUES (707, '660203', 1000)"_s,
                 u"INSERT INTO 报销单表 (报销单ID, 报销单编号, 部门代号, 报销类型, 出纳退回, 报批日期, 审批通过) VALUES (708, 'T-708', 'T01', '预算', 1, '2026-03-01', 0)"_s,
                 u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) VALUES (708, '660203', 1000)"_s,
                 u"INSERT INTO 报销单表 (报销单ID, 报销单编号, 部门代号, 报销类型, 出纳退回, 报批日期, 审批通过) VALUES (709, 'T-709', 'T02', '预算', 0, '2026-03-01', 0)"_s,
                 u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) VALUES (709, '660203', 1000)"_s};
        // The claim under approval and the approved one count, 300 + 45.5 = 345.5, the latter
        // although it is from 2024. With the line's 100 that makes 445.5, and 3000 - 445.5 =
        // 2554.5 remain.
        QTest::newRow("used by counted claims") << used << u"660203"_s << march << u"3000.00|345.50|445.50|2554.50"_s;
    }

    void budgetFigures()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, account);
        QFETCH(QDate, today);
        db().exec(u"INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 审核通过, 审核完成日期) VALUES ('P-T', 'T01', 2026, 1, '2026-01-02')"_s);
        // Account 660201 has NULL for February, on which the rows about an empty month depend.
        db().exec(u"INSERT INTO 预算详细 (计划编号, 科目代码, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月, 十月, 十一月, 十二月)"
                  " VALUES ('P-T', '660203', 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000),"
                  " ('P-T', '660201', 500, NULL, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000),"
                  " ('P-T', '6051', 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100)"_s);
        for (const QString& sql : setup)
            db().exec(sql);
        const contracts::BudgetFigures f = service().figures(account, m("100"), u"T01"_s, today);
        QTEST(QStringList({f.budget.toText(), f.used.toText(), f.cumulative.toText(), f.remaining.toText()}).join(u"|"_s),
              "figures");
    }

    void loading()
    {
        ContractPaymentService s = service();
        const auto plan = s.plan(u"HT2024-001"_s);
        QCOMPARE(plan.size(), 3);
        QCOMPARE(plan[0].paid.toText(), u"20000.00"_s);
        QCOMPARE(plan[0].balance->toText(), u"4000.00"_s);
        QCOMPARE(plan[1].paid.toText(), u"0.00"_s);
        QCOMPARE(plan[0].date, u"2026/11/15"_s);
        // A void payment counts for nothing paid.
        db().exec(u"UPDATE 合同付款记录 SET 作废 = 1 WHERE 凭证编号 = 'HT2024-001-01'"_s);
        // The plan is read afresh by each call, so the change made just before is seen.
        QCOMPARE(s.plan(u"HT2024-001"_s)[0].paid.toText(), u"0.00"_s);
        // The voided payment is still listed, though it no longer counts as paid.
        QCOMPARE(s.payments(u"HT2024-001"_s).size(), 1);

        const auto a = s.account(u"660201"_s);
        QVERIFY(a);
        QCOMPARE(a->accountClass, u"预算"_s);
        QCOMPARE(a->category, u"办公费"_s);
        QVERIFY(!s.account(u"9999"_s));
        // The year is taken from the system clock, so the seeded budget lines have to belong to
        // the current year.
        const auto line = s.budgetLine(u"0105"_s, QDate::currentDate().year(), u"6602"_s);
        QVERIFY(line && line->formula && !line->extracted);
        QVERIFY(!s.budgetLine(u"0105"_s, QDate::currentDate().year(), u"660202"_s));

        QStringList handlers;
        for (const auto& h : s.handlers(u"0105"_s))
            handlers << h.code + u" "_s + h.name;
        QVERIFY(handlers.contains(u"0006 杨磊"_s));
        QVERIFY(handlers.contains(u"0009 周杰"_s));
        // The fallback turns a missing category into a failed comparison instead of reading an
        // empty optional.
        QCOMPARE(s.deptCategory(u"0105"_s).value_or(u"?"_s), u"03"_s);
        QVERIFY(!s.deptCategory(u"none"_s));
        // An empty text means that the handler's card is in order.
        QCOMPARE(s.cashCardProblem(u"0006 杨磊"_s), QString());
        db().exec(u"UPDATE 银行卡设置 SET 卡号 = NULL WHERE 员工编号 = '0009'"_s);
        QCOMPARE(s.cashCardProblem(u"0009 周杰"_s), u"0009 周杰银行卡号未设置，请核对!"_s);
        // The card number is still missing at this point, yet the bank is the one reported: it is
        // checked before the number.
        db().exec(u"UPDATE 银行卡设置 SET 银行 = NULL WHERE 员工编号 = '0009'"_s);
        QCOMPARE(s.cashCardProblem(u"0009 周杰"_s), u"0009 周杰发卡银行未设置，请核对!"_s);
    }
};


// No widgets are used here, so the test runs on a plain core application without a display.
QTEST_GUILESS_MAIN(TestContractPayment)
#include "test_ContractPayment.moc"
