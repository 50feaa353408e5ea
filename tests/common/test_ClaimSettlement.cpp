/*
 * Checks what settling a claim writes to the database: deciding an allocation sheet, whose shares
 * become claims on approval, and giving back contract, refund and purchase payments. The tests put
 * rows in with addSheet(), addClaim() and addPayments(), then call ClaimSettlement directly or the
 * functions that take a session, and read the tables back. Snapshots from writtenRows() and
 * paymentRows() show that a repeated or failed call changed nothing, and runTogether() lets two
 * connections compete. init() sets the clock and the user first, so that stamps can be compared
 * exactly.
 */
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/core/Messages.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"
#include "support/TestDb.h"

#include <QTest>

#include <functional>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Db;

namespace {

// One allocation sheet of the fixture, under approval with claim `claimId`.
struct Sheet {
    QString number;
    // Stored in the sheet's 报销单ID and used as the key for finaliseAllocation(), which is not given
    // the sheet number.
    qint64 claimId = 0;
    QString mode = u"按数量分摊"_s;
    QString payment = u"银行-网上银行"_s;
    QStringList depts;
    // May be shorter than depts, in which case a missing ratio is stored as 0. amounts needs an
    // entry for every department.
    QList<double> ratios;
    QList<double> amounts;
};

} // namespace

class TestClaimSettlement : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // with the demo organisation: departments and their categories
    // A time other than midnight lets the tests tell a full time stamp from a bare date.
    const QDateTime now_{QDate(2026, 3, 15), QTime(10, 20, 30)};
    const QString user_ = u"0004"_s;

    Db& db() { return fixture_.db(); }
    // Every call makes a new object, so nothing kept in one can reach the next. What stops a
    // second decision or reversal has to be found in the database.
    common::ClaimSettlement settlement() { return common::ClaimSettlement(db(), user_, fixture_.clock()); }
    int count(const QString& table) { return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    // The sheet's total is the sum of its share amounts, and its state starts as 审核中. Card and
    // payee columns are both filled, so that paymentColumns() can see which group is copied.
    // Quantity 10 at 25.5 makes 255, which is also what the shares add up to in
    // approvalMakesOneClaimPerShare().
    void addSheet(Db& on, const Sheet& s)
    {
        double total = 0;
        for (double a : s.amounts)
            total += a;
        on.exec(u"INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊日期, 分摊方式, 分摊类型, 分摊费用类别, 付款方式,"
                " 发卡银行, 银行卡种类, 银行卡号, 对方单位名称, 对方银行, 对方帐号, 分摊部门, 制单人, 报销人,"
                " 对应科目, 附件类型, 项目, 出票单位, 签报号, 规格型号, 品名, 数量, 单价, 票据编号, 票据数量,"
                " 金额, 状态, 分摊说明, 提交日期, 报销单ID)"
                " VALUES (?, 1, ?, ?, '预算', '办公费', ?, '工商银行', '借记卡', '6222001', '华新文具', '建设银行',"
                " '4367002', '0102', '刘洋', '李娜', '660201', '发票', '打印纸', '华新文具', 'QB-7', 'A4 70g',"
                " '复印纸', 10, 25.5, 'FP-0088', 2, ?, '审核中', '按人数分摊', ?, ?)"_s,
                {s.number, QDate(2026, 3, 2), s.mode, s.payment, total,
                 QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15)), s.claimId});
        for (qsizetype i = 0; i < s.depts.size(); ++i)
            on.exec(u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES (?, ?, ?, ?)"_s,
                    {s.number, s.depts[i], s.ratios.value(i), s.amounts[i]});
    }

    // A null serial occupies the claim number without raising the largest serial, which is what
    // the "number taken already" case needs.
    void addClaim(const QString& number, const QVariant& serial)
    {
        db().exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号) VALUES (?, ?, '0101')"_s, {number, serial});
    }

    // Everything finalisation may write, for before/after comparisons.
    QStringList writtenRows()
    {
        // Claims are listed by number, shares by the claim number they received and sheets by
        // decision and time, so an extra claim, a share filled in or a rewritten date makes two
        // snapshots differ.
        QStringList rows;
        for (const auto& r : db().query(u"SELECT 报销单编号 FROM 报销单表 ORDER BY 报销单ID"_s))
            rows << u"claim "_s + r.text(u"报销单编号"_s);
        rows << u"lines %1 documents %2"_s.arg(count(u"报销单明细"_s)).arg(count(u"报销附件"_s));
        for (const auto& r : db().query(u"SELECT ID, 报销单编号 FROM 分摊单明细表 ORDER BY ID"_s))
            rows << u"share %1 %2"_s.arg(r.text(u"ID"_s), r.text(u"报销单编号"_s));
        for (const auto& r : db().query(u"SELECT 分摊单编号, 状态, 是否通过, 通过日期 FROM 分摊单表"_s))
            rows << u"sheet %1 %2 %3 %4"_s.arg(r.text(u"分摊单编号"_s), r.text(u"状态"_s), r.text(u"是否通过"_s),
                                             r.text(u"通过日期"_s));
        return rows;
    }

    // Everything the reversals may write.
    QStringList paymentRows()
    {
        QStringList rows;
        for (const auto& r : db().query(u"SELECT ID, 余额 FROM 合同付款计划表 ORDER BY ID"_s))
            rows << u"plan %1 %2"_s.arg(r.text(u"ID"_s)).arg(r.number(u"余额"_s));
        for (const auto& r : db().query(u"SELECT ID, 作废 FROM 合同付款记录 ORDER BY ID"_s))
            rows << u"payment %1 %2"_s.arg(r.text(u"ID"_s), r.text(u"作废"_s));
        // updatedate is part of the snapshot, so a bill that is reset twice shows up when the
        // clock has moved in between, although its other columns stay empty.
        for (const auto& r : db().query(u"SELECT ZJ_ID, 退款凭证编号, ZJ_Jzrq, ZJ_TZRQ, ZJ_Tkrq, updatedate FROM WYZJ"
                                        " ORDER BY ZJ_ID"_s))
            rows << u"bill %1 %2 %3 %4 %5 %6"_s.arg(r.text(u"ZJ_ID"_s), r.text(u"退款凭证编号"_s), r.text(u"ZJ_Jzrq"_s),
                                                 r.text(u"ZJ_TZRQ"_s), r.text(u"ZJ_Tkrq"_s), r.text(u"updatedate"_s));
        for (const auto& r : db().query(u"SELECT ID, 已付金额 FROM KC采购付款计划 ORDER BY ID"_s))
            rows << u"purchase plan %1 %2"_s.arg(r.text(u"ID"_s)).arg(r.number(u"已付金额"_s));
        for (const auto& r : db().query(u"SELECT 计划ID, 报销单ID, 处理结果 FROM KC采购付款记录 ORDER BY rowid"_s))
            rows << u"purchase %1 %2 %3"_s.arg(r.text(u"计划ID"_s), r.text(u"报销单ID"_s), r.text(u"处理结果"_s));
        return rows;
    }

    // Contract claim 2026-0104-000031 paid plan row 1 twice and plan row 2
    // once, one of them voided already; refund claim 2026-0105-000032
    // refunded two bills; purchase claim 77 paid three planned payments.
    void addPayments()
    {
        db().exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES"
                  " ('HT-01', 1000, 400), ('HT-01', 500, 500), ('HT-02', 800, 0)"_s);
        // Plans are named by the literal IDs 1 to 3, which holds as long as the rows above are the
        // first that the plan table numbers.
        db().exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 凭证编号, 作废) VALUES"
                  " (1, 100, '2026-0104-000031', 0), (1, 50, '2026-0104-000031', 0),"
                  " (2, 70, '2026-0104-000031', 1), (3, 800, '2026-0104-000040', 0)"_s);
        db().exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_Jzrq, ZJ_TZRQ, ZJ_Tkrq, 退款凭证编号, updatedate) VALUES"
                  " (9, '01', '202601', 120, '2026-01-31', '2026-02-01', '2026-02-03', '2026-0105-000032', '2026-02-03'),"
                  " (9, '01', '202602', 120, '2026-02-28', '2026-03-01', '2026-03-02', '2026-0105-000032', '2026-03-02'),"
                  " (9, '01', '202603', 120, '2026-03-31', '2026-03-31', '2026-03-31', '2026-0105-000099', '2026-03-31')"_s);
        db().exec(u"INSERT INTO KC采购付款计划 (采购单清单ID, 计划金额, 已付金额) VALUES (1, 900, 600), (2, 300, 300)"_s);
        // These IDs are looked up by the planned amount, because init() deletes the rows that were
        // here before and the numbering need not start again at 1.
        const QVariant first = db().scalar(u"SELECT ID FROM KC采购付款计划 WHERE 计划金额 = 900"_s);
        const QVariant second = db().scalar(u"SELECT ID FROM KC采购付款计划 WHERE 计划金额 = 300"_s);
        // Claim 77 has paid 200 + 100 on the first plan and 300 on the second. The record marked
        // 已付款 is reversed like those without a result; the one of claim 78 must stay untouched.
        db().exec(u"INSERT INTO KC采购付款记录 (计划ID, 报销单ID, 金额, 处理结果) VALUES"
                  " (?, 77, 200, NULL), (?, 77, 100, NULL), (?, 77, 300, '已付款'), (?, 78, 0, NULL)"_s,
                  {first, first, second, second});
    }

    // Runs `work` on two clients at once, each on a connection of its own
    // to the fixture's database; answers what failed.
    QStringList runTogether(const std::function<void(common::ClaimSettlement&, int)>& work)
    {
        // Read before the threads start, so that neither client has to use the fixture's own
        // connection.
        const platform::ConnectionSettings settings = db().settings();
        std::latch start(2);
        QStringList failures[2];
        auto client = [&](int which) {
            try {
                Db own;
                own.open(settings);
                common::ClaimSettlement s(own, user_, fixture_.clock());
                // Both clients wait here until the other has its connection open. Otherwise the
                // first could be finished before the second begins, and nothing would compete.
                start.arrive_and_wait();
                work(s, which);
            } catch (const platform::AppError& e) {
                // An exception that leaves a thread function ends the whole program, so the error
                // is kept as text. Each client writes to its own list, and the lists are read
                // after both joins, so no lock is needed.
                failures[which].append(e.description());
            }
        };
        std::thread first(client, 0);
        std::thread second(client, 1);
        first.join();
        second.join();
        return failures[0] + failures[1];
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        // The cases count the claims an approval makes and the purchase
        // payments a reversal gives back: the demo's claims, allocation
        // sheets and purchases stay out.
        db().exec(u"DELETE FROM 分摊单明细表"_s);
        db().exec(u"DELETE FROM 分摊单表"_s);
        db().exec(u"DELETE FROM KC采购付款记录"_s);
        db().exec(u"DELETE FROM KC采购付款计划"_s);
        // Pictures refer to documents, documents to lines and lines to claims, so the rows are
        // deleted in that order and no row is left pointing at a missing one.
        db().exec(u"DELETE FROM 报销附件图片"_s);
        db().exec(u"DELETE FROM 报销附件"_s);
        db().exec(u"DELETE FROM 报销单明细"_s);
        db().exec(u"DELETE FROM 报销单表"_s);
        // Has to come before any settlement call: the year in new claim numbers and all approval
        // stamps are compared with this time.
        fixture_.clock().fix(now_);
        fixture_.session().user.CurrentUserCode = user_;
    }

    void approvalMakesOneClaimPerShare_data()
    {
        // A claim number is year, department and serial. The serial starts one above the largest
        // stored, whatever year that came from: 156 under 2025 leads to 000157 under 2026. All
        // shares of a sheet use the same serial as long as the resulting number is free.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("depts");
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<int>("largestSerial");   // 0: no claim yet
        QTest::addColumn<QString>("taken");       // a number stored with no serial
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("three departments by quantity")
            << u"按数量分摊"_s << QStringList{u"0102"_s, u"0104"_s, u"0105"_s} << QList<double>{2, 3, 5}
            << QList<double>{51, 76.5, 127.5} << 156 << QString()
            << QStringList{u"2026-0102-000157"_s, u"2026-0104-000157"_s, u"2026-0105-000157"_s};
        QTest::newRow("two departments by percentage, no claim yet")
            << u"按比例分摊"_s << QStringList{u"0101"_s, u"0106"_s} << QList<double>{40, 60}
            << QList<double>{102, 153} << 0 << QString()
            << QStringList{u"2026-0101-000001"_s, u"2026-0106-000001"_s};
        // The second share of 0102 finds 000042 taken by the first and moves to 000043. The serial
        // does not go back afterwards, so 0104 gets 000043 although its 000042 is free.
        QTest::newRow("one department twice")
            << u"按数量分摊"_s << QStringList{u"0102"_s, u"0102"_s, u"0104"_s} << QList<double>{1, 1, 1}
            << QList<double>{85, 85, 85} << 41 << QString()
            << QStringList{u"2026-0102-000042"_s, u"2026-0102-000043"_s, u"2026-0104-000043"_s};
        // The largest serial is 41, but 2026-0104-000042 exists without a serial. The first share
        // therefore steps on to 43, and the second stays there.
        QTest::newRow("number taken already")
            << u"按数量分摊"_s << QStringList{u"0104"_s, u"0102"_s} << QList<double>{1, 2}
            << QList<double>{85, 170} << 41 << u"2026-0104-000042"_s
            << QStringList{u"2026-0104-000043"_s, u"2026-0102-000043"_s};
        // Six digits are the minimum width and not a limit: 999999 + 1 is written out in full.
        QTest::newRow("serial of seven digits")
            << u"按数量分摊"_s << QStringList{u"0103"_s} << QList<double>{1} << QList<double>{255} << 999999
            << QString() << QStringList{u"2026-0103-1000000"_s};
    }
    void approvalMakesOneClaimPerShare()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, depts);
        QFETCH(QList<double>, ratios);
        QFETCH(QList<double>, amounts);
        QFETCH(int, largestSerial);
        QFETCH(QString, taken);
        QFETCH(QStringList, numbers);
        if (largestSerial > 0)
            addClaim(u"2025-0101-%1"_s.arg(largestSerial, 6, 10, QChar(u'0')), largestSerial);
        if (!taken.isEmpty())
            addClaim(taken, QVariant());
        addSheet(db(), {u"2026-0102-000001"_s, 900, mode, u"银行-网上银行"_s, depts, ratios, amounts});

        // The numbers come back in the order of the shares, which the loop below relies on when it
        // pairs numbers[i] with depts[i] and amounts[i].
        QCOMPARE(settlement().finaliseAllocation(900, true), numbers);

        const auto shares = db().query(u"SELECT 部门编号, 分摊金额, 报销单编号 FROM 分摊单明细表 ORDER BY ID"_s);
        QCOMPARE(shares.size(), numbers.size());
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            QCOMPARE(shares[i].text(u"报销单编号"_s), numbers[i]);
            // The join brings in the department's own category, so that the category copied into
            // the claim can be compared with its source.
            const auto c = db().first(
                u"SELECT * FROM 报销单表 INNER JOIN 职能部门new ON 报销单表.部门代号 = 职能部门new.职能部门编号"
                " WHERE 报销单编号 = ?"_s,
                {numbers[i]});
            QVERIFY(c);
            QCOMPARE(c->text(u"部门代号"_s), depts[i]);
            QCOMPARE(c->text(u"部门类别编号"_s), c->text(u"职能部门类别代号"_s));
            // section() takes what follows the second dash, so 2026-0102-000157 gives 157, which
            // must equal the serial stored beside it.
            QCOMPARE(c->integer(u"流水号"_s), numbers[i].section(u'-', 2).toLongLong());
            QCOMPARE(c->integer(u"审批通过"_s), qint64(1));
            QCOMPARE(c->dateTime(u"审批日期"_s), now_);
            QCOMPARE(c->dateTime(u"updatedate"_s), now_);
            // The claim keeps the sheet's dates: the allocation date becomes 报销日期 and the
            // submission time 报批日期. The approval stamps above come from the clock instead.
            QCOMPARE(c->dateTime(u"报销日期"_s), QDate(2026, 3, 2).startOfDay());
            QCOMPARE(c->dateTime(u"报批日期"_s), QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15)));
            QCOMPARE(c->text(u"报销费用类别"_s), u"办公费"_s);
            QCOMPARE(c->text(u"报销类型"_s), u"预算"_s);
            QCOMPARE(c->text(u"制单人"_s), u"刘洋"_s);
            QCOMPARE(c->text(u"报销人"_s), u"李娜"_s);
            QCOMPARE(c->text(u"备注"_s), u"费用分摊"_s);
            QCOMPARE(c->text(u"报销单类型"_s), u"分摊自动生成"_s);
            QCOMPARE(c->text(u"CzyDH"_s), user_);
            // The claim row itself carries no amount; the share's amount is on its line and
            // document, for example 51 for department 0102 in the first case.
            QVERIFY(c->isNull(u"金额"_s));
            QVERIFY(c->isNull(u"审批路径编号"_s));

            const auto line = db().first(
                u"SELECT 报销单明细.摘要, 报销单明细.科目代号, 报销单明细.金额 AS 行金额, 报销单明细.CzyDH,"
                " 报销附件.附件类型, 报销附件.项目, 报销附件.品名, 报销附件.型号, 报销附件.签报号, 报销附件.数量,"
                " 报销附件.单价, 报销附件.金额 AS 票据金额, 报销附件.附件数量, 报销附件.票据编号, 报销附件.出票单位"
                " FROM 报销单明细 INNER JOIN 报销附件 ON 报销附件.报销单明细ID = 报销单明细.ID"
                " WHERE 报销单明细.报销单ID = ?"_s,
                {c->value(u"报销单ID"_s)});
            QVERIFY(line);
            // The summary is the sheet's 项目 followed by a fixed suffix in brackets.
            QCOMPARE(line->text(u"摘要"_s), u"打印纸(费用分摊)"_s);
            QCOMPARE(line->text(u"科目代号"_s), u"660201"_s);
            QCOMPARE(line->number(u"行金额"_s), amounts[i]);
            QCOMPARE(line->text(u"CzyDH"_s), user_);
            QCOMPARE(line->number(u"票据金额"_s), amounts[i]);
            QCOMPARE(line->number(u"数量"_s), 10.0);    // the sheet's, in every department's claim
            QCOMPARE(line->number(u"单价"_s), 25.5);
            QCOMPARE(line->number(u"附件数量"_s), 2.0);
            QCOMPARE(line->text(u"型号"_s), u"A4 70g"_s);
            QCOMPARE(line->text(u"品名"_s), u"复印纸"_s);
            QCOMPARE(line->text(u"签报号"_s), u"QB-7"_s);
            QCOMPARE(line->text(u"票据编号"_s), u"FP-0088"_s);
            QCOMPARE(line->text(u"出票单位"_s), u"华新文具"_s);
        }
        // Every joined row above could still hide a surplus one, so the totals must match too: one
        // line and one document per claim.
        QCOMPARE(count(u"报销单明细"_s), int(numbers.size()));
        QCOMPARE(count(u"报销附件"_s), int(numbers.size()));
        const auto sheet = db().first(u"SELECT 是否通过, 状态, 通过日期 FROM 分摊单表"_s);
        QCOMPARE(sheet->integer(u"是否通过"_s), qint64(1));
        QCOMPARE(sheet->text(u"状态"_s), u"审核通过"_s);
        QCOMPARE(sheet->dateTime(u"通过日期"_s), now_);
    }

    void paymentColumns_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("card");
        QTest::newRow("cash copies the card") << u"现金"_s << true;
        QTest::newRow("bank copies the payee") << u"银行-网上银行"_s << false;
        QTest::newRow("internal copies the payee") << u"内部结算"_s << false;
        QTest::newRow("none copies the payee") << QString() << false;
    }
    void paymentColumns()
    {
        QFETCH(QString, payment);
        QFETCH(bool, card);
        // The sheet holds card and payee data at once. Cash takes the three card columns and
        // leaves the payee empty; every other payment tried here, even an empty one, does the
        // reverse.
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, payment, {u"0102"_s}, {1}, {10}});
        settlement().finaliseAllocation(900, true);
        const auto c = db().first(u"SELECT * FROM 报销单表"_s);
        QCOMPARE(c->text(u"付款方式"_s), payment);
        QCOMPARE(c->text(u"发卡银行"_s), card ? u"工商银行"_s : QString());
        QCOMPARE(c->text(u"银行卡种类"_s), card ? u"借记卡"_s : QString());
        QCOMPARE(c->text(u"银行卡号"_s), card ? u"6222001"_s : QString());
        QCOMPARE(c->text(u"对方单位名称"_s), card ? QString() : u"华新文具"_s);
        QCOMPARE(c->text(u"对方银行"_s), card ? QString() : u"建设银行"_s);
        QCOMPARE(c->text(u"对方帐号"_s), card ? QString() : u"4367002"_s);
    }

    void rejectionOnlyMarksTheSheet_data()
    {
        QTest::addColumn<QStringList>("depts");
        QTest::newRow("with shares") << QStringList{u"0102"_s, u"0104"_s};
        QTest::newRow("without shares") << QStringList{};
    }
    void rejectionOnlyMarksTheSheet()
    {
        QFETCH(QStringList, depts);
        // No ratios are given, so they are stored as 0; every department gets an amount of 10.
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, depts, {}, QList<double>(depts.size(), 10)});
        common::FinaliseAllocation(fixture_.session(), 900, false);
        QCOMPARE(count(u"报销单表"_s), 0);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 分摊单明细表 WHERE 报销单编号 IS NOT NULL"_s).toInt(), 0);
        const auto sheet = db().first(u"SELECT 是否通过, 状态, 通过日期 FROM 分摊单表"_s);
        // A rejection stores an explicit 0 together with the state and the time, and this holds
        // for a sheet without shares as well.
        QCOMPARE(sheet->text(u"是否通过"_s), u"0"_s);
        QCOMPARE(sheet->text(u"状态"_s), u"审核未通过"_s);
        QCOMPARE(sheet->dateTime(u"通过日期"_s), now_);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void aDecidedSheetIsNotDecidedAgain_data()
    {
        QTest::addColumn<bool>("throughTheEntryPoint");
        QTest::addColumn<bool>("secondApproves");
        QTest::newRow("approval retried") << false << true;
        QTest::newRow("approval retried through the entry point") << true << true;
        QTest::newRow("rejection after approval") << false << false;
        QTest::newRow("rejection after approval, entry point") << true << false;
    }
    void aDecidedSheetIsNotDecidedAgain()
    {
        QFETCH(bool, throughTheEntryPoint);
        QFETCH(bool, secondApproves);
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {u"0102"_s, u"0104"_s}, {1, 1}, {10, 20}});
        QCOMPARE(settlement().finaliseAllocation(900, true).size(), 2);
        const QStringList approved = writtenRows();

        // An hour later, so that a second decision which wrote the sheet again would change 通过日期
        // and with it the snapshot.
        fixture_.clock().fix(now_.addSecs(3600));
        if (throughTheEntryPoint)
            common::FinaliseAllocation(fixture_.session(), 900, secondApproves);
        else
            QCOMPARE(settlement().finaliseAllocation(900, secondApproves), QStringList());

        QCOMPARE(writtenRows(), approved);   // no claim more, the sheet's decision and time kept
        QCOMPARE(count(u"报销单表"_s), 2);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void aRejectedSheetMayStillBeApproved()
    {
        // The rejected claim can be filled in again and sent along its route once more.
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {u"0102"_s}, {1}, {10}});
        // Approval is final but rejection is not, so the check for an earlier decision must look
        // at what was decided and not just at whether a date is present.
        settlement().finaliseAllocation(900, false);
        QCOMPARE(settlement().finaliseAllocation(900, true).size(), 1);
        QCOMPARE(db().scalar(u"SELECT 状态 FROM 分摊单表"_s).toString(), u"审核通过"_s);
    }

    void twoStationsApprovingAtOnceMakeTheClaimsOnce()
    {
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {u"0102"_s, u"0104"_s, u"0105"_s}, {1, 1, 1},
                        {10, 20, 30}});
        int made[2] = {};
        QCOMPARE(runTogether([&](common::ClaimSettlement& s, int which) {
                     made[which] = int(s.finaliseAllocation(900, true).size());
                 }),
                 QStringList());
        // Which client wins is open, so the sum is checked. The loser gets an empty list and no
        // error; if both had worked from the same undecided sheet, the sum would be 6.
        QCOMPARE(made[0] + made[1], 3);
        QCOMPARE(count(u"报销单表"_s), 3);
        QCOMPARE(count(u"报销单明细"_s), 3);
        QCOMPARE(count(u"报销附件"_s), 3);
    }

    void approvalWithoutSharesWritesNothing_data()
    {
        QTest::addColumn<qint64>("claimId");
        QTest::newRow("no sheet carries the claim") << qint64(901);
        QTest::newRow("sheet without shares") << qint64(900);
    }
    void approvalWithoutSharesWritesNothing()
    {
        QFETCH(qint64, claimId);
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {}, {}, {}});
        // Approval without shares leaves even the sheet's state as it was, unlike a rejection,
        // which marks a sheet that has no shares.
        const QStringList before = writtenRows();
        common::FinaliseAllocation(fixture_.session(), claimId, true);
        QCOMPARE(writtenRows(), before);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void failureHalfWayLeavesNothingWritten_data()
    {
        QTest::addColumn<bool>("trigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("second department has no category") << false << u"无效使用 Null"_s;
        QTest::newRow("the sheet's last update fails") << true << u"分摊单被锁定"_s;
    }
    void failureHalfWayLeavesNothingWritten()
    {
        QFETCH(bool, trigger);
        QFETCH(QString, message);
        if (trigger) {
            // RAISE(ABORT) is SQLite syntax, so this case is skipped on a database server.
            if (fixture_.onServer())
                QSKIP("the failing trigger is written for the embedded database");
            db().exec(u"CREATE TRIGGER 锁定分摊单 BEFORE UPDATE OF 状态 ON 分摊单表"
                      " BEGIN SELECT RAISE(ABORT, '分摊单被锁定'); END"_s);
        } else {
            // 0104 is the second of three shares, so the failure comes when the claim for 0102 has
            // been worked on and has to be taken back.
            db().exec(u"UPDATE 职能部门new SET 职能部门类别代号 = NULL WHERE 职能部门编号 = '0104'"_s);
        }
        // An earlier claim has to survive the rollback; it is part of the snapshot taken below.
        addClaim(u"2025-0101-000156"_s, 156);
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {u"0102"_s, u"0104"_s, u"0105"_s}, {1, 1, 1},
                        {10, 10, 10}});
        const QStringList before = writtenRows();

        // The entry point does not throw. The failure shows up as one information box, and the
        // caller gets no other sign of it here.
        common::FinaliseAllocation(fixture_.session(), 900, true);

        QCOMPARE(writtenRows(), before);
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(message), qPrintable(shown[0].text));
        QVERIFY(!shown[0].text.startsWith(u"错误号"_s));   // the description alone
        QCOMPARE(shown[0].icon, platform::Icon::Information);
        QCOMPARE(shown[0].title, platform::programFileTitle());
        // A transaction left open would take in whatever the connection writes next.
        QVERIFY(!db().inTransaction());
    }

    void finalisingInsideTheCallersTransactionFailsItWhole()
    {
        db().exec(u"UPDATE 职能部门new SET 职能部门类别代号 = NULL WHERE 职能部门编号 = '0104'"_s);
        addSheet(db(), {u"S1"_s, 900, u"按数量分摊"_s, u"现金"_s, {u"0102"_s, u"0104"_s}, {1, 1}, {10, 10}});
        const QStringList before = writtenRows();
        {
            // The inner block makes the transaction object go out of scope before the tables are
            // read again.
            platform::Transaction approval(db());
            db().exec(u"UPDATE 分摊单表 SET 分摊说明 = '已审批' WHERE 报销单ID = 900"_s);
            // Fails at department 0104 and returns normally after reporting it, so the caller's
            // code runs on as if nothing had happened.
            common::FinaliseAllocation(fixture_.session(), 900, true);
            // The failed inner work makes the outer commit throw. Without that, the caller would
            // store its own update with no claims made to go with it.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, approval.commit());
        }
        QCOMPARE(writtenRows(), before);
        // The caller's own update is undone too: the text is back to what addSheet() stored.
        QCOMPARE(db().scalar(u"SELECT 分摊说明 FROM 分摊单表"_s).toString(), u"按人数分摊"_s);
    }

    void concurrentFinalisationsTakeDistinctNumbers()
    {
        // Their departments differ, so only the serial can collide.
        constexpr int sheetsEach = 40;
        // Even sheets go to the first client with departments 0102 and 0105, odd ones to the
        // second with 0104 and 0106. Two sheets with the same serial would still have different
        // claim numbers, which is why the serials are counted separately below.
        const QStringList depts[2] = {{u"0102"_s, u"0105"_s}, {u"0104"_s, u"0106"_s}};
        for (int i = 0; i < 2 * sheetsEach; ++i)
            addSheet(db(), {u"S%1"_s.arg(i), 1000 + i, u"按数量分摊"_s, u"现金"_s, depts[i % 2], {1, 1}, {10, 20}});

        // The first client takes claims 1000, 1002 and so on, the second 1001, 1003 and so on, so
        // they never decide the same sheet.
        QCOMPARE(runTogether([&](common::ClaimSettlement& s, int which) {
                     for (int i = which; i < 2 * sheetsEach; i += 2)
                         s.finaliseAllocation(1000 + i, true);
                 }),
                 QStringList());

        // 80 sheets with two shares each make 160 claims.
        QCOMPARE(count(u"报销单表"_s), 4 * sheetsEach);
        QCOMPARE(db().scalar(u"SELECT COUNT(DISTINCT 报销单编号) FROM 报销单表"_s).toInt(), 4 * sheetsEach);
        // Each sheet has a serial of its own, shared by its two departments.
        QCOMPARE(db().scalar(u"SELECT COUNT(DISTINCT 流水号) FROM 报销单表"_s).toInt(), 2 * sheetsEach);
        // 80 different serials with 80 as the largest mean that 1 to 80 were given out without a
        // gap.
        QCOMPARE(db().scalar(u"SELECT MAX(流水号) FROM 报销单表"_s).toInt(), 2 * sheetsEach);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 分摊单表 WHERE 状态 = '审核通过'"_s).toInt(), 2 * sheetsEach);
    }

    void concurrentReversalsCountOnce()
    {
        addPayments();
        int reversed[2] = {};
        QCOMPARE(runTogether([&](common::ClaimSettlement& s, int which) {
                     // The two reversals run one after the other in each client, so one client may
                     // win the contract payments and the other the purchase payments.
                     reversed[which] = s.voidContractPayments(u"2026-0104-000031"_s)
                         + s.reversePurchasePayments(77, u"作废"_s);
                 }),
                 QStringList());
        // Two contract and three purchase records, whoever reversed them. Counted twice, the
        // contract balance below would be 700 instead of 400 + 150 = 550, and the paid amount 0
        // instead of 600 - 300 = 300.
        QCOMPARE(reversed[0] + reversed[1], 5);
        QCOMPARE(db().scalar(u"SELECT 余额 FROM 合同付款计划表 WHERE ID = 1"_s).toDouble(), 550.0);
        QCOMPARE(db().scalar(u"SELECT 已付金额 FROM KC采购付款计划 WHERE 计划金额 = 900"_s).toDouble(), 300.0);
    }

    void contractPaymentsAreGivenBack()
    {
        addPayments();
        // The count covers records voided by this call. Plan 1 goes from 400 to 550 by 100 + 50;
        // the payment of 70 on plan 2 was void before, and adding it again would give 570.
        QCOMPARE(settlement().voidContractPayments(u"2026-0104-000031"_s), 2);
        const auto plans = db().query(u"SELECT 余额 FROM 合同付款计划表 ORDER BY ID"_s);
        QCOMPARE(plans[0].number(u"余额"_s), 550.0);   // both records of row 1, one after the other
        QCOMPARE(plans[1].number(u"余额"_s), 500.0);   // its record was void already
        QCOMPARE(plans[2].number(u"余额"_s), 0.0);     // another claim's
        // Two voided now and one from before; the record itself stays in the table.
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 合同付款记录 WHERE 作废 = 1"_s).toInt(), 3);
        QCOMPARE(db().scalar(u"SELECT 作废 FROM 合同付款记录 WHERE 凭证编号 = '2026-0104-000040'"_s).toInt(), 0);
    }

    void refundBillsAreReset()
    {
        addPayments();
        // Bills are found by the voucher number. Both lose that number and their three dates, so
        // the same call finds nothing to reset the second time.
        QCOMPARE(settlement().resetRefundByVoucher(u"2026-0105-000032"_s), 2);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM WYZJ WHERE 退款凭证编号 IS NULL AND ZJ_Jzrq IS NULL"
                             " AND ZJ_TZRQ IS NULL AND ZJ_Tkrq IS NULL AND updatedate = ?"_s,
                             {QDate(2026, 3, 15)})
                     .toInt(),
                 2);
        const auto other = db().first(u"SELECT * FROM WYZJ WHERE ZH_ID = 9 AND ZJ_CNY = '202603'"_s);
        QCOMPARE(other->text(u"退款凭证编号"_s), u"2026-0105-000099"_s);
        QVERIFY(!other->isNull(u"ZJ_Jzrq"_s));
    }

    void purchasePaymentsAreTakenOff_data()
    {
        QTest::addColumn<QString>("result");
        QTest::newRow("voided") << u"作废"_s;
        QTest::newRow("rejected") << u"审批未通过"_s;
    }
    void purchasePaymentsAreTakenOff()
    {
        QFETCH(QString, result);
        addPayments();
        // The result text is stored in the records as given, so the same function serves for
        // voided and for rejected claims.
        QVERIFY(common::ReversePurchasePayments(fixture_.session(), 77, result));
        const auto plans = db().query(u"SELECT 已付金额 FROM KC采购付款计划 ORDER BY ID"_s);
        // 600 - 200 - 100 = 300 on the first plan, and 300 - 300 = 0 on the second.
        QCOMPARE(plans[0].number(u"已付金额"_s), 300.0);
        QCOMPARE(plans[1].number(u"已付金额"_s), 0.0);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM KC采购付款记录 WHERE 报销单ID = 77 AND 处理结果 = ?"_s, {result})
                     .toInt(),
                 3);
        QVERIFY(db().scalar(u"SELECT 处理结果 FROM KC采购付款记录 WHERE 报销单ID = 78"_s).isNull());
    }

    void secondReversalChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("contract payment") << 0;
        QTest::newRow("refund") << 1;
        QTest::newRow("purchase, voided then rejected") << 2;
        QTest::newRow("purchase, rejected twice") << 3;
    }
    void secondReversalChangesNothing()
    {
        QFETCH(int, kind);
        addPayments();
        const QStringList before = paymentRows();
        // Indexed by kind. Each entry is called twice, and the count it returns must be above 0
        // the first time and 0 the second.
        const std::function<int()> reverse[] = {
            [&] { return settlement().voidContractPayments(u"2026-0104-000031"_s); },
            [&] { return settlement().resetRefundByVoucher(u"2026-0105-000032"_s); },
            [&, first = true]() mutable {
                // The lambda keeps its own flag between calls: the first run passes 作废, the second
                // 审批未通过. The first result has to stay in the records.
                const QString result = first ? u"作废"_s : u"审批未通过"_s;
                first = false;
                return settlement().reversePurchasePayments(77, result);
            },
            [&] { return settlement().reversePurchasePayments(77, u"审批未通过"_s); },
        };
        // The first reversal runs a day earlier than the second.
        fixture_.clock().fix(now_.addDays(-1));
        QVERIFY(reverse[kind]() > 0);
        const QStringList once = paymentRows();
        QVERIFY(once != before);
        fixture_.clock().fix(now_);   // a later day would show in a rewritten stamp
        QCOMPARE(reverse[kind](), 0);
        QCOMPARE(paymentRows(), once);
    }

    void reversalOfAnIncompleteRecordWritesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("contract payment without amount") << 0;
        QTest::newRow("purchase payment without plan") << 2;
    }
    void reversalOfAnIncompleteRecordWritesNothing()
    {
        QFETCH(int, kind);
        addPayments();
        // The claim also has complete payments. They must stay as they are when one record cannot
        // be reversed, so the reversal succeeds or fails as a whole.
        db().exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 凭证编号) VALUES (2, NULL, '2026-0104-000031')"_s);
        // Both incomplete rows are inserted for either kind; since they belong to different
        // tables, each reversal meets just one of them.
        db().exec(u"INSERT INTO KC采购付款记录 (计划ID, 报销单ID, 金额) VALUES (NULL, 77, 10)"_s);
        const QStringList before = paymentRows();
        if (kind == 0)
            QVERIFY_THROWS_EXCEPTION(platform::AppError, common::VoidContractPayments(fixture_.session(), u"2026-0104-000031"_s));
        else
            QVERIFY_THROWS_EXCEPTION(platform::AppError, common::ReversePurchasePayments(fixture_.session(), 77, u"作废"_s));
        // Unlike FinaliseAllocation(), these entry points pass the error on to the caller, and by
        // then nothing of the reversal may remain.
        QCOMPARE(paymentRows(), before);
        QVERIFY(!db().inTransaction());
    }

    void reversalsOfAClaimWithoutRecordsChangeNothing()
    {
        addPayments();
        const QStringList before = paymentRows();
        QCOMPARE(settlement().voidContractPayments(u"2026-0101-000500"_s), 0);
        QCOMPARE(settlement().resetRefundByVoucher(u"2026-0101-000500"_s), 0);
        QCOMPARE(settlement().reversePurchasePayments(500, u"作废"_s), 0);
        // An empty or blank claim number matches no record and gives 0, not an error.
        QCOMPARE(settlement().voidContractPayments(QString()), 0);
        QCOMPARE(settlement().resetRefundByVoucher(u"  "_s), 0);
        QCOMPARE(paymentRows(), before);
    }
};

QTEST_GUILESS_MAIN(TestClaimSettlement)
#include "test_ClaimSettlement.moc"
