/*
 * Exercises the approval service on a test database: a case writes its own claim, steps and
 * related rows by SQL, lets the service answer, and reads the tables back as short texts. The
 * answer calls take a step from the service's own pending list, so a case first adds the claim,
 * then its open step, and only then looks the step up and approves or rejects it. Database, clock
 * and login are shared through the fixture and set anew before each case, which is why stamped
 * times can be compared to the second. Failure cases also compare the rows after the exception,
 * since an answer has to be stored whole or not at all.
 */
#include "claims/approval/ClaimApprovalService.h"
#include "platform/core/AppError.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Money;
using platform::RuleError;

// 陈静 (0005, GW005 经理 of 工程部) approves claims of 工程部 written for
// these cases; the clock stands at 2026-12-10 09:30:15.
class TestClaimApprovalService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // Built anew on each call, from the session's user as it stands at that moment; a case that
    // logs in differently has to do so before calling this.
    ClaimApprovalService service() { return ClaimApprovalService(db(), fixture_.session().user, fixture_.clock()); }
    // First value of the first row. value(0) on an empty list gives an empty string, so a query
    // that finds nothing shows up as a failed comparison and not as a crash.
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }

    // The post is set after the fixture's login, which is given none. Steps are matched to the
    // user by post, so without it the pending list would not find the steps these cases add.
    void loginAs(const QString& code, const QString& name, const QString& post, const QString& dept = u"0104"_s)
    {
        fixture_.loginAs(code, name, dept, QString(), u"02"_s);
        fixture_.session().user.CurrentPostCode = post;
    }

    // A submitted claim of 工程部 with one line per amount (Null: an empty amount).
    qint64 addClaim(const QString& number, const QString& kind = {}, const QVariantList& amounts = {100},
                    const QString& claimant = u"吴刚"_s)
    {
        // The claim starts undecided: 审批通过 is 0 and no 审批日期 is written. An empty kind is bound as
        // Null, not as an empty text. The fixed 流水号 900 is what textsAreTakenLiterally later
        // selects its own claims by.
        const qint64 id = db().insert(
            u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 报销日期, 报批日期, 审批通过, 报销类型, 报销费用类别,"
            " 付款方式, 报销单类型, 报销人, 制单人, 一事一报, 出纳退回)"
            " VALUES (?, 900, '0104', '2026-12-01', '2026-12-02 10:00:00', 0, '非预算', '办公费', '现金', ?, ?,"
            " '吴刚', 0, 0)"_s,
            {number, kind.isEmpty() ? QVariant() : QVariant(kind), claimant}, u"报销单ID"_s);
        // Numbers the summaries 第1行, 第2行 and so on, so a case can tell which line a summary came
        // from. An empty amount list writes no line at all, which gives the claim without lines
        // that some cases need.
        int n = 0;
        for (const QVariant& a : amounts)
            db().exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, 税额) VALUES (?, '660201', ?, ?, NULL)"_s,
                      {id, u"第%1行"_s.arg(++n), a});
        return id;
    }
    // The claim's own route: step numbers with their posts (all of 工程部's
    // department code, which the list does not compare).
    void addRoute(qint64 claim, const QList<std::pair<int, QString>>& steps)
    {
        // Rows are written in the order given, unsorted. approveWalksTheRoute relies on that to
        // store 7 before 1 and 3.
        for (const auto& [no, post] : steps)
            db().exec(u"INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号) VALUES (?, ?, '0104', ?)"_s,
                      {claim, no, post});
    }
    // The step is open because its 审批日期 stays Null; 同意 0 alone would not say so, as a rejected
    // step carries 0 too. Nothing ties the number to addRoute, so a case that needs a next step
    // has to keep the two in accord.
    void addPendingStep(qint64 claim, int no, const QString& post, const QString& dept = u"0104"_s)
    {
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, ?, ?, ?, 0)"_s,
                  {claim, dept, post, no});
    }
    // Searches the list the service gives to the present login. A claim that is not listed yields
    // a default PendingStep, so the step's post must be one this user may answer for.
    PendingStep pendingOf(qint64 claim)
    {
        for (const PendingStep& s : service().pending(ListOrder::ByDepartment))
            if (s.claimId == claim)
                return s;
        return {};
    }
    // Flag and decision time in one text: "0 open" is in approval, "1 2026-12-10 09:30:15"
    // approved, "0 2026-12-10 09:30:15" rejected. The flag cannot tell the first from the last,
    // the time does. Cutting at 19 characters drops fractions of a second.
    QString claimState(qint64 claim)
    {
        return one(u"SELECT COALESCE(审批通过, 'null') || ' ' || COALESCE(substr(审批日期, 1, 19), 'open') FROM 报销单表"
                   " WHERE 报销单ID = %1"_s.arg(claim));
    }
    // One text per step: number, post, agreed flag, time, approver, as in "3 GW005 0 open ". The
    // blank at the end stays when there is no approver, so expected texts must carry it. Rows come
    // in the order they were written, not by step number.
    QStringList steps(qint64 claim)
    {
        return fixture_.directly(u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 同意 || ' ' || COALESCE(substr(审批日期, 1, 19), 'open')"
                                 " || ' ' || COALESCE(审批人, '') FROM 报销单审批 WHERE 报销单ID = %1 ORDER BY ID"_s
                                     .arg(claim));
    }

private slots:
    // Qt Test runs this before each test function and again before each of its data rows, so no
    // row sees claims left by the one before.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        loginAs(u"0005"_s, u"陈静"_s, u"GW005"_s);
    }

    // A claim whose stored lines add up past the range of an amount keeps no
    // list from loading: it shows the sum as the database gives it.
    void pendingWithATotalPastTheRange()
    {
        // Twice 900000000000000 makes 1800000000000000. The second claim stands in the same list
        // to show that one oversized sum does not cost the others their place.
        const qint64 over = addClaim(u"T-1"_s, {}, {900000000000000LL, 900000000000000LL});
        const qint64 plain = addClaim(u"T-2"_s, {}, {100, 20.5});
        addPendingStep(over, 1, u"GW005"_s);
        addPendingStep(plain, 1, u"GW005"_s);
        QCOMPARE(pendingOf(over).number, u"T-1"_s);
        // The oversized sum appears as plain digits, while the claim below goes through the money
        // format: 100 + 20.5 becomes 120.50.
        QCOMPARE(approvalListAmount(pendingOf(over)), u"1800000000000000"_s);
        QCOMPARE(approvalListAmount(pendingOf(plain)), u"120.50"_s);
        // The stored text is kept only where the sum does not fit; for an ordinary claim it stays
        // empty.
        QCOMPARE(pendingOf(plain).storedAmount, QString());
    }

    // ------------------------------------------------------------ approving

    void approveWalksTheRoute_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("expected");
        // The tail that steps() gives for an answered row; each data row puts its step number in
        // front.
        const QString answered = u" GW005 1 2026-12-10 09:30:15 陈静"_s;
        // The route has gaps, so the next step is the next higher number on it: after 1 comes 3,
        // not 2.
        QTest::newRow("first of 1, 3, 7") << 1 << QStringList{u"1"_s + answered, u"3 GW005 0 open "_s};
        QTest::newRow("middle of 1, 3, 7") << 3 << QStringList{u"3"_s + answered, u"7 GW005 0 open "_s};
        // Nothing follows 7, so no further row is written and the claim itself is decided.
        QTest::newRow("last of 1, 3, 7") << 7 << QStringList{u"7"_s + answered};
    }
    void approveWalksTheRoute()
    {
        QFETCH(int, at);
        QFETCH(QStringList, expected);
        const qint64 id = addClaim(u"T-1"_s);
        // Stored out of order on purpose: taking the next row instead of the next number would
        // lead from 7 to 1.
        addRoute(id, {{7, u"GW005"_s}, {1, u"GW005"_s}, {3, u"GW005"_s}});
        addPendingStep(id, at, u"GW005"_s);
        // An opinion of blanks is accepted when approving and stored as 同意, as checked below;
        // rejecting refuses the same input.
        const ApprovalOutcome out = service().approve(pendingOf(id), u"  "_s);
        QCOMPARE(steps(id), expected);
        // The next step's row is written after the answered one, so the first row by ID is the
        // answer.
        QCOMPARE(one(u"SELECT 审批意见 FROM 报销单审批 WHERE 报销单ID = %1 ORDER BY ID"_s.arg(id)), u"同意"_s);
        QCOMPARE(out.finalApproval, at == 7);
        QCOMPARE(claimState(id), at == 7 ? u"1 2026-12-10 09:30:15"_s : u"0 open"_s);
    }

    void finalAllocationCreatesDepartmentClaims()
    {
        // The route holds the single step 2, so this one approval is already the final one.
        const qint64 id = addClaim(u"T-FT"_s, u"分摊"_s, {300});
        addRoute(id, {{2, u"GW005"_s}});
        addPendingStep(id, 2, u"GW005"_s);
        db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 分摊方式, 分摊类型, 分摊费用类别, 付款方式, 对应科目, 项目, 分摊日期,"
                  " 提交日期, 报销单ID, 状态, 制单人) VALUES ('FT-9', '按比例分摊', '预算', '办公费', '现金', '660201',"
                  " '打印纸', '2026-12-01', '2026-12-02', ?, '审核中', '吴刚')"_s,
                  {id});
        // The shares split the claim's 300 by 40 and 60 per cent, giving 120 and 180.
        db().exec(u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES"
                  " ('FT-9', '0101', 40, 120), ('FT-9', '0102', 60, 180)"_s);
        // The highest key so far. Only claims above it were created by the approval, which keeps
        // generated claims already in the database out of the comparison.
        const QString before = one(u"SELECT COALESCE(MAX(报销单ID), 0) FROM 报销单表"_s);
        const ApprovalOutcome out = service().approve(pendingOf(id), u"好"_s);
        QVERIFY(out.finalApproval);
        QCOMPARE(out.allocationClaims.size(), 2);
        // One claim per share, in the order of the shares, and each already approved: the
        // department claims do not go through approval again.
        QCOMPARE(fixture_.directly(u"SELECT 部门代号 || ' ' || 审批通过 FROM 报销单表"
                                   " WHERE 报销单类型 = '分摊自动生成' COLLATE BINARY AND 报销单ID > "_s
                                   + before + u" ORDER BY 报销单ID"_s),
                 (QStringList{u"0101 1"_s, u"0102 1"_s}));
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = 'FT-9' COLLATE BINARY"_s), u"审核通过"_s);
        QCOMPARE(claimState(id), u"1 2026-12-10 09:30:15"_s);
    }

    // The finalisation fails half-way: the claim stays in approval, its step
    // pending, and no department claim or sheet mark remains.
    void failedFinalisationLeavesClaimUnapproved()
    {
        // The trigger below uses SQLite's RAISE, which a server database does not know.
        if (fixture_.onServer())
            QSKIP("the failure is injected with an SQLite trigger");
        const qint64 id = addClaim(u"T-FT"_s, u"分摊"_s, {300});
        addRoute(id, {{2, u"GW005"_s}});
        addPendingStep(id, 2, u"GW005"_s);
        db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 分摊方式, 付款方式, 报销单ID, 状态) VALUES ('FT-9', '按比例分摊',"
                  " '现金', ?, '审核中')"_s,
                  {id});
        db().exec(u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES"
                  " ('FT-9', '0101', 40, 120), ('FT-9', '0102', 60, 180)"_s);
        // Only an attachment of 180, the second share's amount, sets it off. The first share's 120
        // passes, so the failure strikes when part of the work is already written.
        db().exec(u"CREATE TRIGGER fail_second BEFORE INSERT ON 报销附件"
                  " WHEN NEW.金额 = 180"
                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
        const QString claimsBefore = one(u"SELECT COUNT(*) FROM 报销单表"_s);
        // After this exception the step, the claim, the new claims and the sheet must all read as
        // before, so their writes have to share one transaction.
        QVERIFY_THROWS_EXCEPTION(platform::DbError, service().approve(pendingOf(id), u"好"_s));
        QCOMPARE(claimState(id), u"0 open"_s);
        QCOMPARE(steps(id), QStringList{u"2 GW005 0 open "_s});
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表"_s), claimsBefore);
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = 'FT-9' COLLATE BINARY"_s), u"审核中"_s);
    }

    // ------------------------------------------------------------ rejecting

    void rejectReversesByOrigin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("reserved");   // after the rejection
        // The state before any reversal, one text per table. The positions matter: with() changes
        // an entry by its index, and the test builds its own list in the same order.
        const QStringList untouched{u"plan 1 400"_s, u"payment 0"_s, u"bill T-R"_s, u"purchase plan 600"_s,
                                    u"purchase -"_s, u"sheet 审核中"_s};
        // Works on a copy, so untouched stays the common starting point of all rows.
        auto with = [&](int i, const QString& row) {
            QStringList r = untouched;
            r[i] = row;
            return r;
        };
        // Two entries change: the payment of 100 goes back to the plan, 400 + 100 = 500, and the
        // payment record is marked 作废. The text replaced occurs in one entry only.
        QTest::newRow("合同付款") << u"合同付款"_s << with(0, u"plan 1 500"_s).replaceInStrings(u"payment 0"_s, u"payment 1"_s);
        // The bill loses its 退款凭证编号; the Null is shown as "-".
        QTest::newRow("结账退款") << u"结账退款"_s << with(2, u"bill -"_s);
        // Here the paid sum goes down, 600 - 100 = 500, and the payment record is kept with 审批未通过
        // as its result.
        QTest::newRow("物资采购") << u"物资采购"_s
                              << with(3, u"purchase plan 500"_s).replaceInStrings(u"purchase -"_s, u"purchase 审批未通过"_s);
        QTest::newRow("分摊") << u"分摊"_s << with(5, u"sheet 审核未通过"_s);
        // A kind with no reservation of its own must leave all six entries alone, although rows
        // bearing this claim's number or key exist.
        QTest::newRow("other") << u"日常"_s << untouched;
    }
    void rejectReversesByOrigin()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, reserved);
        // Number T-R matters: the contract payment and the bill below refer to the claim by this
        // text, the purchase payment and the sheet by its key.
        const qint64 id = addClaim(u"T-R"_s, kind);
        addPendingStep(id, 1, u"GW005"_s);
        // What each kind of claim reserved, all under this claim's number and key.
        const qint64 contractPlan =
            db().insert(u"INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES ('HT-1', 1000, 400)"_s, {}, u"ID"_s);
        db().exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 凭证编号, 作废) VALUES (?, 100, 'T-R', 0)"_s,
                  {contractPlan});
        const qint64 bill = db().insert(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_Jzrq, 退款凭证编号)"
                                        " VALUES (9, '01', '202611', 120, '2026-11-30', 'T-R')"_s,
                                        {}, u"ZJ_ID"_s);
        const qint64 plan = db().insert(u"INSERT INTO KC采购付款计划 (采购单清单ID, 计划金额, 已付金额) VALUES (1, 900, 600)"_s,
                                        {}, u"ID"_s);
        db().exec(u"INSERT INTO KC采购付款记录 (计划ID, 报销单ID, 金额) VALUES (?, ?, 100)"_s, {plan, id});
        db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 报销单ID, 状态) VALUES ('FT-1', ?, '审核中')"_s, {id});

        service().reject(pendingOf(id), u"金额不符"_s);

        // A rejection decides the claim: the flag stays 0 but the time is set. The step is
        // answered the same way, with 同意 0, a time and a name.
        QCOMPARE(claimState(id), u"0 2026-12-10 09:30:15"_s);
        QCOMPARE(steps(id), QStringList{u"1 GW005 0 2026-12-10 09:30:15 陈静"_s});
        // Amounts are cast to whole numbers so that the text does not depend on how the database
        // prints decimals.
        const QStringList found{
            u"plan 1 "_s + one(u"SELECT CAST(余额 AS INTEGER) FROM 合同付款计划表 WHERE ID = %1"_s.arg(contractPlan)),
            u"payment "_s + one(u"SELECT 作废 FROM 合同付款记录 WHERE 合同付款计划ID = %1"_s.arg(contractPlan)),
            u"bill "_s + one(u"SELECT COALESCE(退款凭证编号, '-') FROM WYZJ WHERE ZJ_ID = %1"_s.arg(bill)),
            u"purchase plan "_s + one(u"SELECT CAST(已付金额 AS INTEGER) FROM KC采购付款计划 WHERE ID = %1"_s.arg(plan)),
            u"purchase "_s + one(u"SELECT COALESCE(处理结果, '-') FROM KC采购付款记录 WHERE 计划ID = %1"_s.arg(plan)),
            u"sheet "_s + one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = 'FT-1' COLLATE BINARY"_s)};
        QCOMPARE(found, reserved);
    }

    // A reversal that fails leaves the claim in approval and its step pending.
    void failedReversalLeavesClaimInApproval()
    {
        const qint64 id = addClaim(u"T-R"_s, u"合同付款"_s);
        addPendingStep(id, 1, u"GW005"_s);
        // The payment names no plan, so there is nothing to give the 100 back to and the reversal
        // has to fail.
        db().exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 凭证编号, 作废) VALUES (NULL, 100, 'T-R', 0)"_s);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, service().reject(pendingOf(id), u"不符"_s));
        // The rejection must not survive its failed reversal, otherwise the claim would be closed
        // with its money still reserved.
        QCOMPARE(claimState(id), u"0 open"_s);
        QCOMPARE(steps(id), QStringList{u"1 GW005 0 open "_s});
    }

    // Line breaks count as blank too, and the refusal comes before anything is written: the step
    // is still open afterwards.
    void rejectNeedsAnOpinion()
    {
        const qint64 id = addClaim(u"T-R"_s);
        addPendingStep(id, 1, u"GW005"_s);
        QVERIFY_THROWS_EXCEPTION(RuleError, service().reject(pendingOf(id), u" \r\n "_s));
        QCOMPARE(steps(id), QStringList{u"1 GW005 0 open "_s});
    }

    // ------------------------------------------------------------ guards

    // Two stations hold the same step: one answer, one next step.
    void twoConnectionsAnswerOneStep()
    {
        const qint64 id = addClaim(u"T-2"_s);
        addRoute(id, {{1, u"GW005"_s}, {2, u"GW003"_s}});
        addPendingStep(id, 1, u"GW005"_s);
        // Taken once and used by both stations, so the second one answers from a list that has
        // become stale.
        const PendingStep step = pendingOf(id);

        platform::Db second;
        platform::ConnectionSettings settings = db().settings();
        // Short waits, so that the blocked answer below fails quickly instead of holding up the
        // test.
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(settings);
        ClaimApprovalService other(second, fixture_.session().user, fixture_.clock());
        if (!fixture_.onServer()) {
            // The outer transaction keeps the first answer uncommitted while the second station
            // tries, which must fail on the lock with a DbError.
            platform::Transaction tx(db());
            service().approve(step, u"甲"_s);
            // Not committed yet: the other station cannot answer meanwhile.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, other.approve(step, u"乙"_s));
            tx.commit();
        } else {
            service().approve(step, u"甲"_s);
        }
        // Once the first answer is committed nothing blocks any more, yet the stale step is
        // refused by rule, for approving and rejecting alike.
        QVERIFY_THROWS_EXCEPTION(RuleError, other.approve(step, u"乙"_s));
        QVERIFY_THROWS_EXCEPTION(RuleError, other.reject(step, u"乙"_s));
        // A single row for step 2 shows that the refused answers did not move the claim on a
        // second time.
        QCOMPARE(steps(id), (QStringList{u"1 GW005 1 2026-12-10 09:30:15 陈静"_s, u"2 GW003 0 open "_s}));
        QCOMPARE(one(u"SELECT 审批意见 FROM 报销单审批 WHERE 审批环节序号 = 1 AND 报销单ID = %1"_s.arg(id)), u"甲"_s);
    }

    // A claim voided or decided after the list was built is not answered.
    void decidedClaimIsNotAnswered_data()
    {
        // Holds the SET part of an UPDATE, which the test puts straight into its statement.
        QTest::addColumn<QString>("change");
        QTest::newRow("voided") << u"作废日期 = '2026-12-09'"_s;
        QTest::newRow("decided") << u"审批日期 = '2026-12-09', 审批通过 = 1"_s;
    }
    void decidedClaimIsNotAnswered()
    {
        QFETCH(QString, change);
        const qint64 id = addClaim(u"T-3"_s);
        addRoute(id, {{1, u"GW005"_s}, {2, u"GW003"_s}});
        addPendingStep(id, 1, u"GW005"_s);
        // Must be read before the update: it stands for a list built while the claim was still
        // open.
        const PendingStep step = pendingOf(id);
        db().exec(u"UPDATE 报销单表 SET "_s + change + u" WHERE 报销单ID = ?"_s, {id});
        QVERIFY_THROWS_EXCEPTION(RuleError, service().approve(step, u"好"_s));
        QVERIFY_THROWS_EXCEPTION(RuleError, service().reject(step, u"不"_s));
        QCOMPARE(steps(id), QStringList{u"1 GW005 0 open "_s});
    }

    // GW001 (张伟) delegated its claim approvals to GW005: valid at the
    // moment of the answer, or expired (or not begun) by then.
    void delegationAtTheMoment_data()
    {
        // These limits replace those of the delegation after the list has been read.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<bool>("answers");
        QTest::newRow("valid now") << u"2026-12-01"_s << u"2027-01-01"_s << true;
        // Ended 15 seconds before the clock's 09:30:15 on the same day, so comparing dates without
        // times would wrongly let it pass.
        QTest::newRow("ended this morning") << u"2026-12-01"_s << u"2026-12-10 09:30:00"_s << false;
        // The end itself is outside the period: a delegation ending at 09:30:15 no longer holds at
        // 09:30:15.
        QTest::newRow("ends at this second") << u"2026-12-01"_s << u"2026-12-10 09:30:15"_s << false;
        QTest::newRow("begins later today") << u"2026-12-10 10:00:00"_s << u"2027-01-01"_s << false;
    }
    void delegationAtTheMoment()
    {
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(bool, answers);
        const qint64 id = addClaim(u"T-D"_s);
        // The step waits at GW001 while the user holds GW005, so only the delegation brings it
        // into the list.
        addPendingStep(id, 5, u"GW001"_s, u"01"_s);
        // The list was built while the delegation held; the answer comes later.
        db().exec(u"INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES"
                  " ('GW001', 'GW005', '报销单审批', '2026-01-01', '2030-01-01')"_s);
        const PendingStep step = pendingOf(id);
        // The step keeps the delegating post, not the user's own; the identity line and the note
        // are derived from it.
        QCOMPARE(step.stepPost, u"GW001"_s);
        QCOMPARE(service().identityLine(u"GW001"_s), u"你现在的审批身份：总公司 总经理 张伟"_s);
        db().exec(u"UPDATE 权限委托设置 SET 委托开始日期 = ?, 委托结束日期 = ? WHERE 岗位 = 'GW001' AND 受委托岗位 = 'GW005'"_s,
                  {from, until});
        // The posts are worked out from the clock on each call, so the changed limits count at
        // once.
        QCOMPARE(service().approverPosts().contains(u"GW001"_s), answers);
        if (!answers) {
            QVERIFY_THROWS_EXCEPTION(RuleError, service().approve(step, u"可以"_s));
            QCOMPARE(steps(id), QStringList{u"5 GW001 0 open "_s});
            return;
        }
        // The note goes on a line of its own below the opinion and names both the one who answers
        // and the one he answers for.
        service().approve(step, u"可以"_s);
        QCOMPARE(one(u"SELECT 审批意见 FROM 报销单审批 WHERE 报销单ID = %1"_s.arg(id)),
                 u"可以\r\n由陈静经授权，代张伟审批"_s);
    }

    // The note names the holder read from the post, none for a vacant post.
    void delegationNoteForVacantPost()
    {
        // Only the post is filled in, as it alone decides about the note. GW005 is the user's own,
        // so the opinion is merely trimmed.
        PendingStep own;
        own.stepPost = u"GW005"_s;
        PendingStep vacant;
        vacant.stepPost = u"GW009"_s;
        QCOMPARE(service().opinionText(own, u" 好 "_s), u"好"_s);
        QCOMPARE(service().opinionText(vacant, u"好"_s), u"好\r\n由陈静经授权，代审批"_s);
        // The two blanks at the end belong to the text: the place of the name stays empty for a
        // vacant post.
        QCOMPARE(service().identityLine(u"GW009"_s), u"你现在的审批身份：财务部 出纳  "_s);
        QCOMPARE(service().identityLine(u"GW005"_s), QString());
    }

    // ------------------------------------------------------------ texts

    void textsAreTakenLiterally_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        // As a LIKE wildcard % would match all six claimants; taken literally it finds one.
        QTest::newRow("percent") << u"%"_s << QStringList{u"王%五"_s};
        // An unescaped _ stands for any one character and would match every name here.
        QTest::newRow("underscore") << u"_"_s << QStringList{u"王_五"_s};
        QTest::newRow("quote") << u"'"_s << QStringList{u"李'四"_s};
        // In some databases' LIKE a bracket opens a set of characters, so it needs escaping as
        // well.
        QTest::newRow("bracket") << u"[a"_s << QStringList{u"[a]赵"_s};
        QTest::newRow("backslash") << u"\\"_s << QStringList{u"钱\\六"_s};
        // The search matches anywhere in the name, hence three hits. They are listed in code point
        // order, which is what the sort in the test yields.
        QTest::newRow("plain") << u"五"_s << QStringList{u"王%五"_s, u"王_五"_s, u"王五"_s};
    }
    void textsAreTakenLiterally()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const QStringList claimants{u"王%五"_s, u"王_五"_s, u"王五"_s, u"李'四"_s, u"[a]赵"_s, u"钱\\六"_s};
        for (const QString& c : claimants) {
            const qint64 id = addClaim(u"T-"_s + c, {}, {100}, c);
            addPendingStep(id, 1, u"GW005"_s);
            service().approve(pendingOf(id), u"他说'可以' 100% _[x]"_s);
        }
        // DISTINCT over the six answers gives one text only if each opinion was stored exactly as
        // typed, quotes and wildcards included.
        QCOMPARE(fixture_.directly(u"SELECT DISTINCT 审批意见 COLLATE BINARY FROM 报销单审批 NOT INDEXED WHERE 同意 = 1"
                                   " AND 报销单ID IN (SELECT 报销单ID FROM 报销单表 WHERE 流水号 = 900)"_s),
                 QStringList{u"他说'可以' 100% _[x]"_s});
        AnsweredFilter f;
        f.claimant = search;
        f.order = ListOrder::ByClaimDate;
        QStringList names;
        for (const AnsweredClaim& c : service().answered(f))
            names << c.claimant;
        // All these claims bear the same date, so the list's own order says nothing about them;
        // sorting makes the comparison stable.
        names.sort();
        QCOMPARE(names, found);
    }

    void answeredDateRangeIncludesTheToDate()
    {
        // The moments lie around both ends: the last second before the from date, its first
        // second, the afternoon of the to date, and the first second after it.
        const QStringList moments{u"2026-12-04 23:59:59"_s, u"2026-12-05 00:00:00"_s, u"2026-12-10 17:45:00"_s,
                                  u"2026-12-11 00:00:00"_s};
        for (const QString& at : moments) {
            const qint64 id = addClaim(u"T-"_s + at);
            db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期) VALUES"
                      " (?, '0104', 'GW005', 1, 1, ?)"_s,
                      {id, at});
        }
        AnsweredFilter f;
        f.from = QDate(2026, 12, 5);
        // The to date means the whole day: 17:45 on the 10th is in, 00:00 on the 11th is out.
        f.to = QDate(2026, 12, 10);
        QStringList numbers;
        for (const AnsweredClaim& c : service().answered(f))
            if (c.number.startsWith(u"T-"_s))   // the demo's answers stand beside these
                numbers << c.number;
        QCOMPARE(numbers, (QStringList{u"T-2026-12-05 00:00:00"_s, u"T-2026-12-10 17:45:00"_s}));
        // A department of blanks is refused, not taken as no restriction.
        f.department = u"  "_s;
        QVERIFY_THROWS_EXCEPTION(RuleError, service().answered(f));
    }

    // ------------------------------------------------------------ lists and sheet

    void pendingListMembership()
    {
        // Five claims, of which one qualifies. The others are voided, have no lines, wait at
        // another post or have been answered.
        const qint64 listed = addClaim(u"T-A"_s, {}, {100, 50.5});
        const qint64 voided = addClaim(u"T-V"_s);
        const qint64 empty = addClaim(u"T-E"_s, {}, {});
        const qint64 elsewhere = addClaim(u"T-X"_s);
        const qint64 answered = addClaim(u"T-Y"_s);
        db().exec(u"UPDATE 报销单表 SET 作废日期 = '2026-12-03' WHERE 报销单ID = ?"_s, {voided});
        for (qint64 id : {listed, voided, empty, answered})
            addPendingStep(id, 1, u"GW005"_s, u"0999"_s);   // the step's department is not compared
        addPendingStep(elsewhere, 1, u"GW003"_s);
        // Only the time is set and 同意 stays 0: it is the time that takes a step off the list.
        db().exec(u"UPDATE 报销单审批 SET 审批日期 = '2026-12-03' WHERE 报销单ID = ?"_s, {answered});
        QStringList numbers;
        for (const PendingStep& s : service().pending(ListOrder::ByDepartment))
            if (s.number.startsWith(u"T-"_s))
                numbers << s.number;
        QCOMPARE(numbers, QStringList{u"T-A"_s});
        const PendingStep s = pendingOf(listed);
        // 100 + 50.5 over both lines, while the summary is that of the first line.
        QCOMPARE(s.amount, Money::fromText(u"150.5"_s));
        QCOMPARE(s.summary, u"第1行"_s);
        // The name belongs to the claim's department 0104; the step was stored with 0999.
        QCOMPARE(s.deptName, u"工程部"_s);
    }

    // Every line is on the sheet, Null amounts count 0, and the one-report flag comes along.
    void sheetShowsEveryLine()
    {
        // 1 to 7 make 28, the empty amount adds 0, and 1234.5 brings the total to 1262.50.
        const qint64 id = addClaim(u"T-S"_s, {}, {1, 2, 3, 4, 5, 6, 7, QVariant(), 1234.5});
        db().exec(u"UPDATE 报销单表 SET 一事一报 = 1, 合同编号 = 'HT-9' WHERE 报销单ID = ?"_s, {id});
        const ClaimSheet s = service().sheet(id);
        QCOMPARE(s.lines.size(), 9);
        QCOMPARE(s.amountTotal.toText(), u"1262.50"_s);
        QCOMPARE(s.lines[7].amount.toText(), u"0.00"_s);
        QVERIFY(s.oneReport);
        QCOMPARE(s.contractNo, u"HT-9"_s);
        QCOMPARE(s.contractPaid.toText(), u"0.00"_s);
        // A claim without lines has no sheet and is refused.
        QVERIFY_THROWS_EXCEPTION(RuleError, service().sheet(addClaim(u"T-none"_s, {}, {})));
    }

    // The opinion is kept on the highest step while it waits at the login
    // department and post; a delegated post's step finds no row.
    void saveOpinion()
    {
        const qint64 id = addClaim(u"T-O"_s);
        addPendingStep(id, 1, u"GW005"_s);
        service().saveOpinion(id, u"  先看发票 "_s);
        // Saving keeps the trimmed text but does not answer: the step is still open, with neither
        // time nor approver.
        QCOMPARE(steps(id), QStringList{u"1 GW005 0 open "_s});
        QCOMPARE(service().ownOpinion(id), u"先看发票"_s);
        QVERIFY_THROWS_EXCEPTION(RuleError, service().saveOpinion(id, u" "_s));

        const qint64 delegated = addClaim(u"T-P"_s);
        addPendingStep(delegated, 1, u"GW001"_s, u"01"_s);
        QVERIFY_THROWS_EXCEPTION(RuleError, service().saveOpinion(delegated, u"看"_s));
        QCOMPARE(service().ownOpinion(delegated), QString());
    }

    void historyKeepsVacantPosts()
    {
        const qint64 id = addClaim(u"T-H"_s);
        // Three steps: one answered, one open at a post without a holder, and one at a post code
        // that does not exist.
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批人, 审批意见)"
                  " VALUES (?, '0104', 'GW005', 0, 1, '2026-12-03 08:00:00', '陈静', '同意'),"
                  " (?, '0102', 'GW009', 2, 0, NULL, NULL, NULL), (?, '0102', 'GW099', 3, 0, NULL, NULL, NULL)"_s,
                  {id, id, id});
        const QList<ClaimHistoryStep> h = service().history(id);
        QCOMPARE(h.size(), 2);   // GW099 is no post
        QCOMPARE(h[0].shownApprover(), u"陈静"_s);
        QVERIFY(h[0].agreed);
        QCOMPARE(h[1].deptName, u"财务部"_s);
        QCOMPARE(h[1].shownApprover(), QString());
        // A Null time arrives as an invalid date, which is how an open step is recognised in the
        // history.
        QVERIFY(!h[1].answeredAt.isValid());
    }

    void allocationHandOverByTheClaimsOwnType()
    {
        const qint64 id = addClaim(u"T-F"_s, u"分摊"_s);
        // 按数量分摊 decides the heading 数量, so the share's 3 is shown as a count.
        db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 报销单ID, 分摊方式, 分摊说明) VALUES ('FT-2', ?, '按数量分摊', '按人数')"_s,
                  {id});
        db().exec(u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES"
                  " ('FT-2', '0101', 3, 30), ('FT-2', '0102', NULL, NULL)"_s);
        const ClaimAttachmentHandOver h = readOnlyAttachmentHandOver(db(), id, 77);
        QVERIFY(h.allocation);
        QCOMPARE(h.allocation->detailHeader, u"数量"_s);
        QCOMPARE(h.allocation->note, u"按人数"_s);
        QCOMPARE(h.allocation->shares.size(), 2);
        QCOMPARE(h.allocation->shares[0].department, u"0101 总经理办公室"_s);
        QCOMPARE(h.allocation->shares[0].detail, u"3"_s);
        // An empty share stays empty, while an empty amount becomes 0.00.
        QCOMPARE(h.allocation->shares[1].detail, QString());
        QCOMPARE(h.allocation->shares[1].amount, u"0.00"_s);
        QVERIFY(!readOnlyAttachmentHandOver(db(), addClaim(u"T-G"_s), 1).allocation);
    }
};

// Runs without a GUI application, so nothing here may create a widget.
QTEST_GUILESS_MAIN(TestClaimApprovalService)
#include "test_ClaimApprovalService.moc"
