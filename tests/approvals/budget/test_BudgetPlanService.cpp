/*
 * Tests the approval route and the comparison of budget plans against a real test database rather
 * than mocks. A typical test picks a user with userOf(), builds a service from the fixture's
 * connection, the fixture's clock and that user, calls it, and then reads the tables back as flat
 * strings to compare with the expected ones. The fixture is the shared state, and init() rebuilds
 * it and fixes the clock, so the expected values rest on the seeded plans plus the one row that
 * init() adds. Two tests open a second connection to the same database to check how answers behave
 * when they overlap.
 */
#include "approvals/budget/BudgetPlanService.h"
#include "platform/core/AppError.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using approvals::budget::BudgetPlanService;

namespace {

// Plain UTF-16 pointers keep this a literal type, which the constexpr table below needs; a QString
// member would rule that out.
struct Approver {
    const char16_t* code;
    const char16_t* name;
    const char16_t* dept;
    const char16_t* post;
};
// The demo approvers: 财务部 经理, 总经理, 工程部 经理.
constexpr Approver approvers[] = {
    {u"0003", u"李娜", u"0102", u"GW003"},
    {u"0001", u"张伟", u"01", u"GW001"},
    {u"0005", u"陈静", u"0104", u"GW005"},
};

// Looks the code up in the table and copies all four fields, so a test needs to name a user by
// code alone. The post matters as much as the code: 0003 brings GW003, the post on the first step
// of both routes under test. An unknown code gives back a default-constructed user without any
// failure.
shell::CurrentUser userOf(const QString& code)
{
    shell::CurrentUser u;
    for (const Approver& a : approvers)
        if (code == QStringView(a.code)) {
            u.CurrentUserCode = QString::fromUtf16(a.code);
            u.CurrentUserName = QString::fromUtf16(a.name);
            u.CurrentDeptCode = QString::fromUtf16(a.dept);
            u.CurrentPostCode = QString::fromUtf16(a.post);
        }
    return u;
}

} // namespace

// One fixture serves all slots, so a test may change data and clock freely as long as init()
// restores them. Slots ending in _data feed the slot of the same name, which Qt Test runs once per
// row.
class TestBudgetPlanService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    platform::Db& db() { return fixture_.db(); }
    QStringList read(const QString& sql) { return fixture_.directly(sql); }

    // Flattens an approval row to "step post passed answered|pending opinion", for example "1
    // GW003 1 answered 意见1". COALESCE is needed because joining a NULL opinion would turn the
    // whole string into NULL; an empty opinion therefore leaves a trailing space, which the
    // expected strings carry too. Rows come in ID order, not in the order they were answered.
    QStringList approvalRows(const QString& plan)
    {
        return read(u"SELECT 环节序号 || ' ' || 岗位代号 || ' ' || 是否通过 || ' '"
                    " || CASE WHEN 审核日期 IS NULL THEN 'pending' ELSE 'answered' END || ' ' || COALESCE(审批记录, '')"
                    " FROM 预算计划审批 WHERE 计划编码 = '%1' COLLATE BINARY ORDER BY ID"_s.arg(plan));
    }
    // Gives "state passed step open|closed", for example "审核中 0 2 open". A route without a current
    // step, as on the parallel plan, shows "-". An unknown plan yields an empty string, because
    // value(0) tolerates an empty list.
    QString planState(const QString& plan)
    {
        return read(u"SELECT COALESCE(审核状态, '') || ' ' || 审核通过 || ' ' || COALESCE(审批环节序号, '-') || ' '"
                    " || CASE WHEN 审核完成日期 IS NULL THEN 'open' ELSE 'closed' END"
                    " FROM 预算计划 WHERE 计划编号 = '%1' COLLATE BINARY"_s.arg(plan))
            .value(0);
    }
    // Sorted explicitly, since a table has no order of its own. Duplicate rows stay in the list,
    // so a line stored twice can be seen here.
    QStringList comparedRows()
    {
        return read(u"SELECT 科目代码 || ' ' || 计划编号 FROM 预算比较结果表"
                    " ORDER BY 科目代码 COLLATE BINARY, 计划编号 COLLATE BINARY"_s);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the answers of the one before. The reset must come first, as the extra approval row would
    // otherwise be wiped with the old data.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // A third step on the parallel route: 工程部 经理.
        db().exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过) VALUES ('YS-0104-02', 3, '0104', 'GW005', 0)"_s);
    }

    // User 0001 does not see YS-0105-01: that plan is sequential and still waits at step 1, which
    // belongs to GW003. The parallel plan is open to both posts at once.
    void pendingPlansOfThePost_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("财务部 经理") << u"0003"_s << QStringList{u"YS-0105-01(审核中)"_s, u"YS-0104-02(审核中)"_s};
        QTest::newRow("总经理") << u"0001"_s << QStringList{u"YS-0104-02(审核中)"_s};
    }
    void pendingPlansOfThePost()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, items);
        const shell::CurrentUser who = userOf(user);
        BudgetPlanService s(db(), fixture_.clock(), who);
        QStringList got;
        for (const auto& p : s.ListPendingPlans())
            got << p.itemText();
        QCOMPARE(got, items);
        // The text is cut at the first bracket, not the last: "A(1)(审核中)" gives "A", not "A(1)".
        QCOMPARE(approvals::budget::planNoOfItem(u"A(1)(审核中)"_s), u"A"_s);
    }

    // Each case: answers in turn ("who action [step]"; a trailing "!" expects
    // the answer refused as already given), then the plan and its rows.
    void routeOutcomes_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("rows");
        // A sequential route creates its rows as it advances. The plan starts with the row of step
        // 1 alone; agreeing to it adds the pending row of step 2 and moves the plan's step from 1
        // to 2.
        QTest::newRow("sequential, middle step") << u"YS-0105-01"_s << QStringList{u"0003 agree 1"_s}
                                                 << u"审核中 0 2 open"_s
                                                 << QStringList{u"1 GW003 1 answered 意见1"_s, u"2 GW001 0 pending "_s};
        QTest::newRow("sequential, last step")
            << u"YS-0105-01"_s << QStringList{u"0003 agree 1"_s, u"0001 agree 2"_s} << u"审核通过 1 2 closed"_s
            << QStringList{u"1 GW003 1 answered 意见1"_s, u"2 GW001 1 answered 意见2"_s};
        // Disagreeing ends a sequential route on the spot: the plan closes at step 1 and no row
        // for step 2 appears.
        QTest::newRow("sequential, disagree") << u"YS-0105-01"_s << QStringList{u"0003 disagree 1"_s}
                                              << u"审核未通过 0 1 closed"_s
                                              << QStringList{u"1 GW003 0 answered 意见1"_s};
        QTest::newRow("sequential, answered twice")
            << u"YS-0105-01"_s << QStringList{u"0003 agree 1"_s, u"0003 disagree 1 !"_s} << u"审核中 0 2 open"_s
            << QStringList{u"1 GW003 1 answered 意见1"_s, u"2 GW001 0 pending "_s};
        // Saving stores the opinion without answering: the row stays pending, the plan stays open,
        // and the second save overwrites the first.
        QTest::newRow("sequential, save twice")
            << u"YS-0105-01"_s << QStringList{u"0003 save 1"_s, u"0003 save 1"_s} << u"审核中 0 1 open"_s
            << QStringList{u"1 GW003 0 pending 意见2"_s};
        // On a parallel route a disagreement does not close the plan by itself. The row of GW005
        // is still pending, so the plan stays open until that answer is in.
        QTest::newRow("parallel, still pending")
            << u"YS-0104-02"_s << QStringList{u"0003 disagree"_s, u"0001 agree"_s} << u"审核中 0 - open"_s
            << QStringList{u"1 GW003 0 answered 意见1"_s, u"2 GW001 1 answered 意见2"_s, u"3 GW005 0 pending "_s};
        // The last answer is an agreement, yet the plan fails: the decision weighs all rows, not
        // just the one that completes the route.
        QTest::newRow("parallel, one disagrees and two agree")
            << u"YS-0104-02"_s << QStringList{u"0003 disagree"_s, u"0001 agree"_s, u"0005 agree"_s}
            << u"审核未通过 0 - closed"_s
            << QStringList{u"1 GW003 0 answered 意见1"_s, u"2 GW001 1 answered 意见2"_s, u"3 GW005 1 answered 意见3"_s};
        // Opinions are numbered by the order of answering, rows are listed by ID. 0005 answers
        // first, so 意见1 stands on the third row.
        QTest::newRow("parallel, all agree")
            << u"YS-0104-02"_s << QStringList{u"0005 agree"_s, u"0003 agree"_s, u"0001 agree"_s}
            << u"审核通过 1 - closed"_s
            << QStringList{u"1 GW003 1 answered 意见2"_s, u"2 GW001 1 answered 意见3"_s, u"3 GW005 1 answered 意见1"_s};
        QTest::newRow("parallel, the last answer disagrees")
            << u"YS-0104-02"_s << QStringList{u"0005 agree"_s, u"0003 agree"_s, u"0001 disagree"_s}
            << u"审核未通过 0 - closed"_s
            << QStringList{u"1 GW003 1 answered 意见2"_s, u"2 GW001 0 answered 意见3"_s, u"3 GW005 1 answered 意见1"_s};
        // Once answered, a row refuses a different answer and a plain save alike, and keeps 意见1.
        QTest::newRow("parallel, answered twice")
            << u"YS-0104-02"_s << QStringList{u"0003 agree"_s, u"0003 disagree !"_s, u"0003 save !"_s}
            << u"审核中 0 - open"_s
            << QStringList{u"1 GW003 1 answered 意见1"_s, u"2 GW001 0 pending "_s, u"3 GW005 0 pending "_s};
        QTest::newRow("parallel, save twice")
            << u"YS-0104-02"_s << QStringList{u"0001 save"_s, u"0001 save"_s} << u"审核中 0 - open"_s
            << QStringList{u"1 GW003 0 pending "_s, u"2 GW001 0 pending 意见2"_s, u"3 GW005 0 pending "_s};
        // The waiting row belongs to GW003 while user 0001 holds GW001, so the answer is refused
        // and nothing changes.
        QTest::newRow("not a step of the user") << u"YS-0105-01"_s << QStringList{u"0001 agree 1 !"_s}
                                                << u"审核中 0 1 open"_s << QStringList{u"1 GW003 0 pending "_s};
    }
    void routeOutcomes()
    {
        QFETCH(QString, plan);
        QFETCH(QStringList, actions);
        QFETCH(QString, state);
        QFETCH(QStringList, rows);
        int n = 0;
        for (const QString& action : actions) {
            const QStringList part = action.split(u' ');
            const shell::CurrentUser who = userOf(part[0]);
            // A fresh service for each action, since the user is fixed when the service is built.
            BudgetPlanService s(db(), fixture_.clock(), who);
            // Numbered opinions show which action wrote a row. "0003 agree 1" writes 意见1, the next
            // accepted action 意见2.
            const QString opinion = u"意见"_s + QString::number(++n);
            // The step may be missing, and then "!" can sit in its place: "0003 disagree !" has
            // "!" at index 2 and means no step, while "0003 disagree 1 !" has the step there and
            // "!" after it. value(2) gives an empty string when there is no third part.
            const QString step = part.value(2) == u"!"_s ? QString() : part.value(2);
            const bool refused = part.last() == u"!"_s;
            // Agree and Disagree refuse by throwing, whereas SaveOpinion may also report a failure
            // as returned text. Turning that text into a RuleError lets all three be checked the
            // same way, and makes an unexpected failed save end the test instead of passing
            // unnoticed.
            const auto act = [&] {
                if (part[1] == u"agree"_s)
                    s.Agree(plan, opinion, step);
                else if (part[1] == u"disagree"_s)
                    s.Disagree(plan, opinion, step);
                else if (const QString answer = s.SaveOpinion(plan, opinion, step); !answer.isEmpty())
                    throw platform::RuleError(answer);
            };
            if (refused) {
                QVERIFY_THROWS_EXCEPTION(platform::RuleError, act());
                // A refused action gives its number back, so the expected opinions count accepted
                // actions only.
                --n;
            } else {
                act();
            }
        }
        QCOMPARE(planState(plan), state);
        QCOMPARE(approvalRows(plan), rows);
    }

    // A step answered keeps the opinion it was answered with: a later save
    // of it is refused, a save for no row says so, and neither leaves the
    // transaction half done.
    void savingOnAnAnsweredStep()
    {
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        s.Agree(u"YS-0105-01"_s, u"同意"_s, u"1"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.SaveOpinion(u"YS-0105-01"_s, u"改了"_s, u"1"_s));
        const QString stored = u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY"
                               u" AND 环节序号 = 1"_s;
        QCOMPARE(read(stored), QStringList{u"同意"_s});
        // Step 9 has no row, and that is reported as returned text, not as an exception like the
        // answered step above.
        QCOMPARE(s.SaveOpinion(u"YS-0105-01"_s, u"x"_s, u"9"_s), u"数据保存失败，未找到对应数据！"_s);
        QCOMPARE(read(stored), QStringList{u"同意"_s});
    }

    // Opinions go in as typed; the user's stamps and the clock's dates.
    void answerStampsAndVerbatimOpinion()
    {
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        // The quote, bracket and second statement must be stored as plain characters. Pasted into
        // the SQL text, they would end the literal and mark all plans as passed.
        const QString opinion = u"同意'); UPDATE 预算计划 SET 审核通过 = 1; --"_s;
        s.Agree(u"YS-0105-01"_s, opinion, u"1"_s);
        QCOMPARE(db().scalar(u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' AND 环节序号 = 1"_s).toString(),
                 opinion);
        // Two rows carry the user's code: the answered step and the next step that the answer
        // created. The parentheses around the list are needed because the preprocessor would split
        // the macro arguments at the comma inside the braces.
        QCOMPARE(read(u"SELECT czydh FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0003"_s, u"0003"_s}));
        // Matches the moment fixed in init(), so the stamp comes from the injected clock and not
        // from the system time.
        QCOMPARE(db().scalar(u"SELECT 审核日期 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' AND 环节序号 = 1"_s)
                     .toDateTime(),
                 QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // This plan has passed one step but not its route, so the count stays at the two plans
        // that had already passed.
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划 WHERE 审核通过 = 1"_s), QStringList{u"2"_s});
    }

    void holderOfAPostAtAMoment_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("name");
        QTest::newRow("current holder") << QDateTime(QDate(2026, 1, 1), QTime(9, 0)) << u"GW011"_s << u"吴刚"_s;
        QTest::newRow("earlier holder") << QDateTime(QDate(2020, 6, 1), QTime(9, 0)) << u"GW011"_s << u"周杰"_s;
        // Taken at 15:00 on purpose: the whole last day counts, so comparing the moment with
        // midnight of the end date would wrongly lose the holder.
        QTest::newRow("last day of the earlier holder")
            << QDateTime(QDate(2022, 12, 31), QTime(15, 0)) << u"GW011"_s << u"周杰"_s;
        QTest::newRow("first day of the current holder")
            << QDateTime(QDate(2023, 1, 1), QTime(9, 0)) << u"GW011"_s << u"吴刚"_s;
        // No holder is expected as an empty name, both before the first holder and for a vacant
        // post.
        QTest::newRow("before anyone") << QDateTime(QDate(2010, 1, 1), QTime(9, 0)) << u"GW011"_s << QString();
        QTest::newRow("vacant post") << QDateTime(QDate(2026, 1, 1), QTime(9, 0)) << u"GW013"_s << QString();
    }
    void holderOfAPostAtAMoment()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, post);
        QFETCH(QString, name);
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        // The clock still stands at the date set in init(), so this shows that FindName goes by
        // the moment passed in.
        QCOMPARE(s.FindName(at, post), name);

        // The plan's approval rows name the holders by the same rule.
        db().exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过) VALUES ('YS-T', 1, '0104', ?, 0)"_s,
                  {post});
        // The row lookup takes no moment of its own and works from the clock, so the clock has to
        // be moved before the call.
        fixture_.clock().fix(at);
        QStringList holders;
        for (const approvals::budget::PlanApprovalHolder& r :
             approvals::budget::cmdlYSSP(db(), fixture_.clock()).GetYSJHSPInfo(u"YS-T"_s))
            holders << r.姓名;
        // A row whose post has no holder drops out of the result altogether; it does not come back
        // with an empty name.
        QCOMPARE(holders, name.isEmpty() ? QStringList() : QStringList{name});
    }

    void approvalRowsOfAPlan()
    {
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        QStringList got;
        for (const auto& a : s.PlanApprovals(u"YS-0104"_s))
            got << a.approver + u' ' + a.opinion + u' ' + a.result + u' ' + a.step + u' ' + a.post;
        QCOMPARE(got, (QStringList{u"李娜 同意 是 1 GW003"_s, u"张伟 同意 是 2 GW001"_s}));
        // An unknown plan raises an error, so it cannot be mistaken for a sequential route.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, s.IsParallelRoute(u"无此计划"_s));
        QVERIFY(s.IsParallelRoute(u"YS-0104-02"_s));
        QVERIFY(!s.IsParallelRoute(u"YS-0105-01"_s));
    }

    // Two stations answer the same step: one answer, one next row.
    void twoConnectionsAnswerOneStep()
    {
        platform::Db second;
        platform::ConnectionSettings settings = db().settings();
        // Keeps the blocked answer below short; the rest of the settings are copied so that both
        // connections reach the same database.
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(settings);
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService here(db(), fixture_.clock(), who);
        BudgetPlanService there(second, fixture_.clock(), who);
        {
            // The outer transaction keeps the locks taken by Agree until commit(). Without it the
            // other station would not have to wait, and the DbError below would not occur.
            platform::Transaction tx(db());
            here.Agree(u"YS-0105-01"_s, u"甲"_s, u"1"_s);
            // Not committed yet: the other station waits its turn.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, there.Disagree(u"YS-0105-01"_s, u"乙"_s, u"1"_s));
            tx.commit();
        }
        // The lock is gone now, so the refusal has a different cause: the step is already
        // answered, which is a RuleError. The same service is used again after its time-out, so a
        // failed wait must leave its connection fit for work.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, there.Agree(u"YS-0105-01"_s, u"乙"_s, u"1"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, there.Disagree(u"YS-0105-01"_s, u"乙"_s, u"1"_s));
        QCOMPARE(approvalRows(u"YS-0105-01"_s), (QStringList{u"1 GW003 1 answered 甲"_s, u"2 GW001 0 pending "_s}));
        QCOMPARE(planState(u"YS-0105-01"_s), u"审核中 0 2 open"_s);
    }

    // The last two rows of a parallel route answered at once: one decision.
    void lastParallelRowsAtOnce()
    {
        // Removes the row added by init(), leaving GW003 and GW001, so that the two answers below
        // are the last two.
        db().exec(u"DELETE FROM 预算计划审批 WHERE 计划编码 = 'YS-0104-02' AND 岗位代号 = 'GW005'"_s);
        platform::Db second;
        platform::ConnectionSettings settings = db().settings();
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(settings);
        const shell::CurrentUser li = userOf(u"0003"_s);
        const shell::CurrentUser zhang = userOf(u"0001"_s);
        BudgetPlanService here(db(), fixture_.clock(), li);
        BudgetPlanService there(second, fixture_.clock(), zhang);
        {
            platform::Transaction tx(db());
            // The empty step is how a parallel route is answered; the row is found by the user's
            // post.
            here.Agree(u"YS-0104-02"_s, u"甲"_s, {});
            QVERIFY_THROWS_EXCEPTION(platform::DbError, there.Agree(u"YS-0104-02"_s, u"乙"_s, {}));
            QCOMPARE(planState(u"YS-0104-02"_s), u"审核中 0 - open"_s);
            tx.commit();
        }
        // Still open after the commit: the answer that timed out left nothing behind, so one row
        // is pending.
        QCOMPARE(planState(u"YS-0104-02"_s), u"审核中 0 - open"_s);
        // Repeating the answer now sees the committed row of the other station, finds none pending
        // and closes the plan.
        there.Agree(u"YS-0104-02"_s, u"乙"_s, {});
        QCOMPARE(planState(u"YS-0104-02"_s), u"审核通过 1 - closed"_s);
        // The plan carries the code of the user whose answer decided it, not of the first to
        // answer.
        QCOMPARE(read(u"SELECT czydh FROM 预算计划 WHERE 计划编号 = 'YS-0104-02' COLLATE BINARY"_s),
                 QStringList{u"0001"_s});
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, here.Disagree(u"YS-0104-02"_s, u"丙"_s, {}));
        QCOMPARE(planState(u"YS-0104-02"_s), u"审核通过 1 - closed"_s);
    }

    // The comparison keeps the lines of both plans whose account the other
    // plan carries, shown once each, ordered by account and plan.
    void comparison_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        // Shown lines hold account, plan, account name, kind of control and the first month's
        // amount with two decimals. Two common accounts in two plans make four lines.
        const QStringList common{u"660201 YS-0104-02 办公费 年度控制 500.00"_s, u"660201 YS-0105-01 办公费 月度控制 1000.00"_s,
                                 u"660203 YS-0104-02 修理费 年度控制 2500.00"_s,
                                 u"660203 YS-0105-01 修理费 月度控制 2000.00"_s};
        QTest::newRow("two accounts in common")
            << QString() << u"YS-0105-01"_s << u"YS-0104-02"_s << common
            << QStringList{u"660201 YS-0104-02"_s, u"660201 YS-0105-01"_s, u"660203 YS-0104-02"_s,
                           u"660203 YS-0105-01"_s};
        // YS-9 has the single account 660204, which the other plan lacks, so neither plan
        // contributes a line.
        QTest::newRow("no account in common")
            << u"INSERT INTO 预算详细 (计划编号, 科目代码, 一月) VALUES ('YS-9', '660204', 1);"
               "INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 预算体系编号) VALUES ('YS-9', '0106', 2026, 'YS01')"_s
            << u"YS-9"_s << u"YS-0105-01"_s << QStringList{} << QStringList{};
        QTest::newRow("an account twice in one plan")
            << u"INSERT INTO 预算详细 (计划编号, 科目代码, 年度预算总额, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月,"
               " 十月, 十一月, 十二月, 备注) SELECT 计划编号, 科目代码, 年度预算总额, 一月, 二月, 三月, 四月, 五月, 六月, 七月,"
               " 八月, 九月, 十月, 十一月, 十二月, 备注 FROM 预算详细 WHERE 计划编号 = 'YS-0104-02' AND 科目代码 = '660201'"_s
            << u"YS-0104-02"_s << u"YS-0105-01"_s << common
            << QStringList{u"660201 YS-0104-02"_s, u"660201 YS-0104-02"_s, u"660201 YS-0105-01"_s,
                           u"660203 YS-0104-02"_s, u"660203 YS-0105-01"_s};
        // Both sides name the same plan, yet each line is stored once, giving two rows and not
        // four.
        QTest::newRow("a plan with itself")
            << QString() << u"YS-0104-02"_s << u"YS-0104-02"_s
            << QStringList{u"660201 YS-0104-02 办公费 年度控制 500.00"_s, u"660203 YS-0104-02 修理费 年度控制 2500.00"_s}
            << QStringList{u"660201 YS-0104-02"_s, u"660203 YS-0104-02"_s};
    }
    void comparison()
    {
        QFETCH(QString, setup);
        QFETCH(QString, selected);
        QFETCH(QString, other);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        // Statements run one at a time, split at semicolons, so a setup text must not have a
        // semicolon inside a literal. An empty setup runs nothing.
        for (const QString& sql : setup.split(u';', Qt::SkipEmptyParts))
            db().exec(sql);
        // A leftover from an earlier comparison. No expected list contains it, so a comparison has
        // to clear the table first, even when it finds nothing in common.
        db().exec(u"INSERT INTO 预算比较结果表 (计划编号, 科目代码) VALUES ('OLD', '1')"_s);
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        QStringList got;
        for (const approvals::budget::BudgetPlanLine& r : s.ComparePlans(selected, other))
            got << r.科目代码 + u' ' + r.计划编号 + u' ' + r.科目名称 + u' ' + r.预算控制 + u' '
                       + QString::number(r.months[0].toDouble(), 'f', 2);
        QCOMPARE(got, shown);
        QCOMPARE(comparedRows(), stored);
    }

    // A comparison that fails half-way leaves the previous result.
    void failedComparisonKeepsTheLastResult()
    {
        // RAISE(ABORT, ...) is SQLite trigger syntax, which a database server would not accept.
        if (fixture_.onServer())
            QSKIP("the failure is made with an embedded trigger");
        const shell::CurrentUser who = userOf(u"0003"_s);
        BudgetPlanService s(db(), fixture_.clock(), who);
        // Fills the table with the four rows that must survive the failure.
        s.ComparePlans(u"YS-0105-01"_s, u"YS-0104-02"_s);
        const QStringList before = comparedRows();
        QCOMPARE(before.size(), 4);
        // Fires for rows of YS-0104 alone, so the first comparison is unaffected and the next one
        // breaks while writing. This relies on YS-0104 sharing an account with YS-0105-01;
        // otherwise no such row would be inserted.
        db().exec(u"CREATE TRIGGER fail_compare BEFORE INSERT ON 预算比较结果表 WHEN NEW.计划编号 = 'YS-0104'"
                  " BEGIN SELECT RAISE(ABORT, 'no room'); END"_s);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, s.ComparePlans(u"YS-0105-01"_s, u"YS-0104"_s));
        // Clearing and refilling must be undone together: if the clearing were committed on its
        // own, the earlier four rows would be gone.
        QCOMPARE(comparedRows(), before);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include that follows is required
// because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBudgetPlanService)
#include "test_BudgetPlanService.moc"
