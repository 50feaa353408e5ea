/*
 * Drives SignoffService through submitting, adding steps and answering, then compares the rows it
 * left in the database with expected text. Before each test, init() resets the fixture, the clock
 * and the current user; a test then arranges its route or waiting step by SQL, takes on an
 * approver's post with as() and calls the service. Results are mostly read back by plain queries
 * in steps() and outcome(), so they are judged apart from the service's own reading methods. A
 * refusal is expected as a RuleError, often followed by a check that the rows are unchanged.
 */
#include "platform/core/AppError.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/SignoffService.h"
#include "support/TestDb.h"

#include <QTest>

#include <latch>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using namespace signoff;

// The approval side of SignoffService on the demo routes: 减免签报 of the
// estate offices (category 03) goes to GW003 (顺序 1), then GW001 (顺序 2).
class TestSignoffApproval : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    shell::CurrentUser& user() { return fixture_.session().user; }
    // Built anew for each call, so a change made through as() counts from the next call, and what
    // one call leaves for the next is in the database.
    SignoffService service() { return SignoffService(db(), user(), fixture_.clock()); }

    // Changes only the post and the name. The user code and department set in init() stay, so the
    // drafter's identity is still there when a test acts as an approver.
    void as(const QString& post, const QString& name)
    {
        user().CurrentPostCode = post;
        user().CurrentUserName = name;
    }

    // The waiting step of a sign-off at a post.
    qint64 waitingAt(const QString& number, const QString& post)
    {
        // An empty 日期 marks a step as unanswered. The result names one step only as long as the
        // sign-off has a single open step at that post, which holds for the tests here.
        return db().scalar(u"SELECT ID FROM 签报流转情况表 WHERE 签报文号 = ? AND 岗位编号 = ? AND 日期 IS NULL"_s,
                           {number, post})
            .toLongLong();
    }

    QStringList steps(const QString& number)
    {
        // One text per row, fields parted by '|' and nulls shown as <null>. ORDER BY ID gives the
        // order of insertion, not of 顺序, so added steps come after the main step they precede in
        // the flow. COALESCE lets a main row stored without 附加流程 read 0.
        return signoffReadBack(db(), u"SELECT 岗位编号, 顺序, 流程序, COALESCE(附加流程, 0), 同意, 审批人"
                                     " FROM 签报流转情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                               {number});
    }

    QString outcome(const QString& number)
    {
        // "<null>|<null>" is a sign-off still undecided; a decided one reads date, then 1 or 0.
        // Joining with ';' would make a second matching row visible instead of hiding it.
        return signoffReadBack(db(), u"SELECT 审批日期, 同意修改 FROM 签报情况表 WHERE 文号字 = ?"_s, {number}).join(u';');
    }

    // A waiver of 周杰's with one waiting main step at GW003, route position p.
    QString waiverWaitingAt(int position)
    {
        const QString number = u"JM2026-00000001"_s;
        // Written by SQL rather than through submit(), so that the waiting step can stand at a
        // route position of the test's choice. 顺序 and 流程序 start out equal; adding steps later
        // raises only the first.
        db().exec(u"UPDATE 签报情况表 SET 提交日期 = '2026-12-01' WHERE 文号字 = ?"_s, {number});
        db().exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序) VALUES (?, '0102', 'GW003', ?, ?)"_s,
                  {number, position, position});
        return number;
    }

private slots:
    void init()
    {
        fixture_.reset();
        // A fixed time makes the stored approval date predictable. 10:00 also leaves room for a
        // route whose start lies later on the same day.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Clears whatever post and name the previous test left behind through as().
        user() = {};
        user().CurrentUserCode = u"0009"_s;
        user().CurrentUserName = u"周杰"_s;
        user().CurrentDeptCode = u"0105"_s;
        user().CurrentDeptCategoryCode = u"03"_s;
        user().CurrentPostCode = u"GW012"_s;
    }

    void theRoadOfASignoff_data()
    {
        // The two rows vary which added step is answered first and how both are answered. Together
        // they show that added steps may be answered in either order and that a "no" on one
        // doesn't stop the main flow.
        QTest::addColumn<bool>("eFirst");
        QTest::addColumn<bool>("addedAgree");
        QTest::newRow("d then e, agreeing") << false << true;
        QTest::newRow("e then d, not agreeing") << true << false;
    }
    void theRoadOfASignoff()
    {
        QFETCH(bool, eFirst);
        QFETCH(bool, addedAgree);
        // A third route step shows which number leads onward. After two steps are added, GW001
        // stands at 顺序 4 but still at 流程序 2. Going by 流程序 finds step 3 at GW002; going by 顺序 would
        // find nothing beyond 4 and end the sign-off too early.
        db().exec(u"INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES ('QB01', 3, '0101', 'GW002')"_s);
        const QString n = u"JM2026-00000001"_s;
        const QString a = addedAgree ? u"1"_s : u"0"_s;
        struct Action {
            QString post, name, what;   // what: submit, agree, disagree, add
            // Left empty for the last two actions, whose expected rows are derived in the loop
            // from those of the action before.
            QStringList rows;           // the step rows after it
            QString end;
        };
        const QString open = u"<null>|<null>"_s;
        // Each row text reads post, 顺序, 流程序, added flag, answer, approver. When GW001 adds two
        // steps they take 顺序 2 and 3 and GW001 moves from 2 to 4, while all three keep 流程序 2.
        const QList<Action> road = {
            {u"GW012"_s, u"周杰"_s, u"submit"_s, {u"GW003|1|1|0|<null>|<null>"_s}, open},
            {u"GW003"_s, u"李娜"_s, u"agree"_s, {u"GW003|1|1|0|1|李娜"_s, u"GW001|2|2|0|<null>|<null>"_s}, open},
            {u"GW001"_s, u"张伟"_s, u"add"_s,
             {u"GW003|1|1|0|1|李娜"_s, u"GW001|4|2|0|<null>|<null>"_s, u"GW005|2|2|1|<null>|<null>"_s,
              u"GW013|3|2|1|<null>|<null>"_s},
             open},
            {eFirst ? u"GW013"_s : u"GW005"_s, u"甲"_s, addedAgree ? u"agree"_s : u"disagree"_s,
             {u"GW003|1|1|0|1|李娜"_s, u"GW001|4|2|0|<null>|<null>"_s,
              eFirst ? u"GW005|2|2|1|<null>|<null>"_s : u"GW005|2|2|1|"_s + a + u"|甲"_s,
              eFirst ? u"GW013|3|2|1|"_s + a + u"|甲"_s : u"GW013|3|2|1|<null>|<null>"_s},
             open},
            {eFirst ? u"GW005"_s : u"GW013"_s, u"乙"_s, addedAgree ? u"agree"_s : u"disagree"_s,
             {u"GW003|1|1|0|1|李娜"_s, u"GW001|4|2|0|<null>|<null>"_s,
              u"GW005|2|2|1|"_s + a + (eFirst ? u"|乙"_s : u"|甲"_s),
              u"GW013|3|2|1|"_s + a + (eFirst ? u"|甲"_s : u"|乙"_s)},
             open},
            {u"GW001"_s, u"张伟"_s, u"agree"_s, {}, open},
            {u"GW002"_s, u"王芳"_s, u"agree"_s, {}, u"2026-12-12 00:00:00.000|1"_s},
        };
        // Lives outside the loop because the last two actions change only part of the previous
        // rows.
        QStringList expected;
        for (const Action& step : road) {
            as(step.post, step.name);
            if (step.what == u"submit"_s) {
                service().submit(Kind::Waiver, n);
            } else if (step.what == u"add"_s) {
                const SavedAddedSteps saved =
                    service().addSteps(n, waitingAt(n, step.post), {{u"0104"_s, u"GW005"_s}, {u"0106"_s, u"GW013"_s}});
                // GW001 stood at 2 and two steps went in front of it: 2 + 2 = 4.
                QCOMPARE(saved.order, 4);
                QCOMPARE(saved.ids.size(), 2);
            } else {
                // The action's word doubles as the opinion, which must not be empty when the
                // answer is "disagree".
                service().answerStep(n, waitingAt(n, step.post), step.what == u"agree"_s, step.what);
            }
            if (!step.rows.isEmpty())
                expected = step.rows;
            else if (step.post == u"GW001"_s)   // r2 answered, r5 written at the route's third step
                expected = QStringList{expected[0], u"GW001|4|2|0|1|张伟"_s, expected[2], expected[3],
                                       u"GW002|3|3|0|<null>|<null>"_s};
            else
                expected[4] = u"GW002|3|3|0|1|王芳"_s;
            QCOMPARE(steps(n), expected);
            QCOMPARE(outcome(n), step.end);
        }
        // Agreed to the end, it waits in its drafter's group of approved sign-offs.
        as(u"GW012"_s, u"周杰"_s);
        QCOMPARE(service().openSignoffs(Kind::Waiver).first().state, QChar(states::approved));
    }

    void nextStepOfTodaysRoutes_data()
    {
        // Each row changes the routes or the sign-off, names the 流程序 of the step being answered,
        // and gives what must follow.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("next");   // "post|顺序|流程序", "end", or the refusal
        // Gaps in the numbering show that the next step is the lowest 顺序 above the current one,
        // not the current one plus 1: from 2 comes 5, from 5 comes 9, and after 9 the sign-off
        // ends.
        const QString steps259 = u"UPDATE 签报流程设置 SET 顺序 = CASE 岗位编号 WHEN 'GW003' THEN 2 ELSE 5 END"
                                 " WHERE 流程代号 = 'QB01'"_s;
        const QString step9 = u"INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES ('QB01', 9, '0101', 'GW002')"_s;
        // Same sign-off type and department category as QB01 and no end date, so both routes can
        // be valid on the same day.
        const QString secondRoute = u"INSERT INTO 签报流程 (流程代号, 签报类型名称, 签报类别, 部门类别, 设置日期) VALUES"
                                    " ('QB09', '减免签报', '减免签报', '03', '2026-01-01')"_s;
        const QString secondRouteStep = u"INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES"
                                        " ('QB09', 2, '0104', 'GW005')"_s;
        QTest::newRow("steps 2, 5, 9: from 2") << QStringList{steps259, step9} << 2 << u"GW001|5|5"_s;
        QTest::newRow("steps 2, 5, 9: from 5") << QStringList{steps259, step9} << 5 << u"GW002|9|9"_s;
        QTest::newRow("steps 2, 5, 9: from 9") << QStringList{steps259, step9} << 9 << u"end"_s;
        // QB01 now has steps 1 and 4, QB09 has step 2. From 1 the lowest higher step over both
        // routes is 2, at GW005.
        QTest::newRow("two valid routes merged")
            << QStringList{u"UPDATE 签报流程设置 SET 顺序 = 4 WHERE 流程代号 = 'QB01' AND 岗位编号 = 'GW001'"_s,
                           secondRoute, secondRouteStep}
            << 1 << u"GW005|2|2"_s;
        // A route is no longer valid on its end date itself. The routes are looked up again at
        // each answer, so a sign-off that began on QB01 goes on along QB09.
        QTest::newRow("route ended between two answers")
            << QStringList{u"UPDATE 签报流程 SET 终止日期 = '2026-12-12' WHERE 流程代号 = 'QB01'"_s, secondRoute,
                           secondRouteStep}
            << 1 << u"GW005|2|2"_s;
        // Validity goes by the day: a start at 23:00 today counts although the clock stands at
        // 10:00.
        QTest::newRow("route begun later today") << QStringList{u"UPDATE 签报流程 SET 设置日期 = '2026-12-12 23:00:00'"
                                                                " WHERE 流程代号 = 'QB01'"_s}
                                                 << 1 << u"GW001|2|2"_s;
        // Without a valid route the answer is refused; it is not taken as the end of the route,
        // which would approve the sign-off.
        QTest::newRow("no valid route: ended today")
            << QStringList{u"UPDATE 签报流程 SET 终止日期 = '2026-12-12' WHERE 流程代号 = 'QB01'"_s} << 1
            << texts::noValidRoute;
        QTest::newRow("no valid route: begins tomorrow")
            << QStringList{u"UPDATE 签报流程 SET 设置日期 = '2026-12-13' WHERE 流程代号 = 'QB01'"_s} << 1
            << texts::noValidRoute;
        // Only the sign-off's department changes while the user keeps category 03, so the route
        // follows the sign-off and not the person answering.
        QTest::newRow("no valid route: other department category")
            << QStringList{u"UPDATE 签报情况表 SET 部门编号 = '02' WHERE 文号字 = 'JM2026-00000001'"_s} << 1
            << texts::noValidRoute;
        QTest::newRow("type without routes")
            << QStringList{u"UPDATE 签报情况表 SET 签报类型 = '收费标准调整签报' WHERE 文号字 = 'JM2026-00000001'"_s} << 1
            << texts::typeNotRouted(u"收费标准调整签报"_s);
    }
    void nextStepOfTodaysRoutes()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, position);
        QFETCH(QString, next);
        for (const QString& sql : setup)
            db().exec(sql);
        const QString n = waiverWaitingAt(position);
        as(u"GW003"_s, u"李娜"_s);
        const QStringList before = steps(n);
        const qint64 id = waitingAt(n, u"GW003"_s);
        // A '|' marks an expected row and "end" an approved sign-off; anything else is the text of
        // the refusal.
        if (next.contains(u'|') || next == u"end"_s) {
            service().answerStep(n, id, true, u"同意"_s);
            const QStringList after = steps(n);
            if (next == u"end"_s) {
                // After the last route step no new row is written; the decision goes onto the
                // sign-off itself.
                QCOMPARE(after.size(), 1);
                QCOMPARE(outcome(n), u"2026-12-12 00:00:00.000|1"_s);
            } else {
                QCOMPARE(after.size(), 2);
                QCOMPARE(after[1], next + u"|0|<null>|<null>"_s);
                QCOMPARE(outcome(n), u"<null>|<null>"_s);
            }
            return;
        }
        try {
            service().answerStep(n, id, true, u"同意"_s);
            QFAIL("answered");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), next);
        }
        // The answer and the step that follows it stand or fall together: when no next step can be
        // determined, the answered row must not be left behind either.
        QCOMPARE(steps(n), before);
        QCOMPARE(outcome(n), u"<null>|<null>"_s);
    }

    void aMainStepWaitsForItsAddedSteps()
    {
        const QString n = waiverWaitingAt(1);
        as(u"GW003"_s, u"李娜"_s);
        const qint64 main = waitingAt(n, u"GW003"_s);
        service().addSteps(n, main, {{u"0104"_s, u"GW005"_s}});
        // The second argument is the route position, 流程序, which the main step shares with the
        // steps added to it. The main step's own 顺序 is already 2 here.
        QCOMPARE(service().pendingAddedSteps(n, 1), 1);
        const QStringList before = steps(n);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().answerStep(n, main, true, u"同意"_s));
        QCOMPARE(steps(n), before);
        as(u"GW005"_s, u"陈静"_s);
        service().answerStep(n, waitingAt(n, u"GW005"_s), true, u"同意"_s);
        as(u"GW003"_s, u"李娜"_s);
        // The id read before the steps were added still serves, because adding renumbers the main
        // row in place.
        service().answerStep(n, main, true, u"同意"_s);
        QCOMPARE(steps(n).last(), u"GW001|2|2|0|<null>|<null>"_s);
    }

    // Neither answer is taken on a main step while a step added in front of
    // it waits; nothing is written.
    void addedStepsWaitingRefuseBothAnswers_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agree") << true;
        QTest::newRow("disagree") << false;
    }
    void addedStepsWaitingRefuseBothAnswers()
    {
        QFETCH(bool, agree);
        const QString n = waiverWaitingAt(1);
        as(u"GW003"_s, u"李娜"_s);
        const qint64 main = waitingAt(n, u"GW003"_s);
        service().addSteps(n, main, {{u"0104"_s, u"GW005"_s}});
        const QStringList before = steps(n);
        // The opinion is filled in so that the "disagree" row can't be refused merely for lacking
        // one.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().answerStep(n, main, agree, u"不行"_s));
        QCOMPARE(steps(n), before);
        QCOMPARE(outcome(n), u"<null>|<null>"_s);
    }

    // A sign-off already decided takes no further answer, even on a step
    // still open.
    void aDecidedSignoffTakesNoAnswer()
    {
        const QString n = waiverWaitingAt(1);
        // Only the sign-off is marked as decided. Its step keeps an empty 日期, so waitingAt() still
        // finds it and the refusal must come from the decision.
        db().exec(u"UPDATE 签报情况表 SET 审批日期 = '2026-12-11', 同意修改 = 0 WHERE 文号字 = ?"_s, {n});
        as(u"GW003"_s, u"李娜"_s);
        const QStringList before = steps(n);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().answerStep(n, waitingAt(n, u"GW003"_s), true, u"同意"_s));
        QCOMPARE(steps(n), before);
    }

    void disagreeing_data()
    {
        QTest::addColumn<bool>("onAdded");
        QTest::addColumn<QString>("end");
        QTest::newRow("main step ends the sign-off") << false << u"2026-12-12 00:00:00.000|0"_s;
        QTest::newRow("added step only answers") << true << u"<null>|<null>"_s;
    }
    void disagreeing()
    {
        QFETCH(bool, onAdded);
        QFETCH(QString, end);
        const QString n = waiverWaitingAt(1);
        as(u"GW003"_s, u"李娜"_s);
        if (onAdded) {
            service().addSteps(n, waitingAt(n, u"GW003"_s), {{u"0104"_s, u"GW005"_s}});
            as(u"GW005"_s, u"陈静"_s);
        }
        // Disagreeing needs an opinion. The refused try must leave the step open, since the next
        // line looks it up again.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().answerStep(n, waitingAt(n, user().CurrentPostCode), false, QString()));
        // Two blanks are accepted: the opinion is tested for being empty, not trimmed first.
        service().answerStep(n, waitingAt(n, user().CurrentPostCode), false, u"  "_s);
        QCOMPARE(outcome(n), end);
        // No next step is written in either case: one row for the main step alone, two when a step
        // was added in front of it.
        QCOMPARE(steps(n).size(), onAdded ? 2 : 1);
        // From field 4 on, a row holds the answer and the approver. The last row by ID is the
        // added step if there is one, otherwise the main step.
        QCOMPARE(steps(n).last().section(u'|', 4), u"0|"_s + user().CurrentUserName);
        // Refused at a main step, it joins its drafter's refused group.
        QCOMPARE(service().closedSignoffs(Kind::Waiver, QChar(states::refused), {u"202601"_s, u"202612"_s}).size(),
                 onAdded ? 1 : 2);
    }

    void anOpinionIsStoredAsTyped()
    {
        const QString n = waiverWaitingAt(1);
        as(u"GW003"_s, u"李娜"_s);
        // Quotes of both kinds, a semicolon and a comment marker must all reach 意见 as plain text,
        // unchanged.
        const QString opinion = u"同意'; DROP TABLE 签报情况表; --\" 请按\"规定\"办理"_s;
        service().answerStep(n, waitingAt(n, u"GW003"_s), true, opinion);
        QCOMPARE(signoffReadBack(db(), u"SELECT 意见 FROM 签报流转情况表 WHERE 签报文号 = ? AND 岗位编号 = 'GW003'"_s, {n}),
                 QStringList{opinion});
    }

    void onlyAStepWaitingAtTheUsersPostIsAnswered()
    {
        const QString n = waiverWaitingAt(1);
        const qint64 id = waitingAt(n, u"GW003"_s);
        as(u"GW001"_s, u"张伟"_s);
        // The id belongs to a waiting step, but one at GW003, so from GW001 neither answering nor
        // adding is allowed.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().answerStep(n, id, true, u"同意"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().addSteps(n, id, {{u"0104"_s, u"GW005"_s}}));
        as(u"GW003"_s, u"李娜"_s);
        service().answerStep(n, id, true, u"同意"_s);
        QVERIFY(service().stepRow(id)->answered);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().answerStep(n, id, true, u"同意"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().addSteps(n, id, {}));
        // The answered step and its one successor: the repeated tries wrote no second next step.
        QCOMPARE(steps(n).size(), 2);
    }

    void twoApproversAtOnePostAnswerOnce()
    {
        const QString n = waiverWaitingAt(1);
        as(u"GW003"_s, u"李娜"_s);
        const qint64 id = waitingAt(n, u"GW003"_s);
        // Settings and user are copied before the threads start, so that each approver works on a
        // connection of its own with the same identity.
        const platform::ConnectionSettings settings = db().settings();
        const shell::CurrentUser who = user();
        std::latch start(2);
        QStringList failures;
        std::mutex failed;
        auto approver = [&] {
            try {
                platform::Db own;
                own.open(settings);
                SignoffService s(own, who, fixture_.clock());
                // Holds each thread until both have connected, so that the two answers really
                // compete instead of running one after the other.
                start.arrive_and_wait();
                s.answerStep(n, id, true, u"同意"_s);
            } catch (const platform::AppError& e) {
                // Both threads may report a failure, and a QStringList can't be appended to from
                // two threads at once. The list is read only after both joins.
                std::lock_guard lock(failed);
                failures << e.description();
            }
        };
        std::thread a(approver);
        std::thread b(approver);
        a.join();
        b.join();
        // Exactly one approver loses, and is told that the step is no longer waiting. The rows
        // below show one answer and one next step, not two.
        QCOMPARE(failures, QStringList{texts::stepNotWaiting});
        QCOMPARE(steps(n), (QStringList{u"GW003|1|1|0|1|李娜"_s, u"GW001|2|2|0|<null>|<null>"_s}));
    }

    void addedStepsTakeTheAddersOrder()
    {
        const QString n = waiverWaitingAt(2);
        as(u"GW003"_s, u"李娜"_s);
        const qint64 adder = waitingAt(n, u"GW003"_s);
        SavedAddedSteps saved = service().addSteps(n, adder, {{u"0104"_s, u"GW005"_s}, {u"0106"_s, u"GW013"_s}});
        QCOMPARE(saved.order, 4);
        // A later addition goes behind the earlier ones and directly before the adder: the new
        // step takes 4, the adder moves on to 5, and GW005 and GW013 keep 2 and 3.
        saved = service().addSteps(n, adder, {{u"0101"_s, u"GW010"_s}});
        QCOMPARE(saved.order, 5);
        QCOMPARE(steps(n), (QStringList{u"GW003|5|2|0|<null>|<null>"_s, u"GW005|2|2|1|<null>|<null>"_s,
                                        u"GW013|3|2|1|<null>|<null>"_s, u"GW010|4|2|1|<null>|<null>"_s}));
        const QList<AddedStep> added = service().addedSteps(n, 2);
        QCOMPARE(added.size(), 3);
        QCOMPARE(added[0].departmentName, u"工程部"_s);
        QCOMPARE(added[0].person, u"陈静"_s);
        QCOMPARE(added[1].person, QString());   // GW013 is vacant
        // saved now holds the second call's result, whose single id is that of the step listed
        // last.
        QCOMPARE(added[2].id, saved.ids.first());
        // An added step adds no further steps.
        as(u"GW005"_s, u"陈静"_s);
        // The user stands at the added step's own post and the step is still waiting, so the
        // refusal is due to its being an added step.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().addSteps(n, added[0].id, {{u"0101"_s, u"GW002"_s}}));
    }

    void workListsAtThePost()
    {
        as(u"GW001"_s, u"张伟"_s);
        // The rows come from the fixture, not from this test. The flag chooses between steps
        // waiting at the user's post and steps answered there.
        const QList<WorkStep> waiting = service().workSteps(false);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting[0].text(), u"TZ2026-00000009 收费标准调整(1号楼物业管理费标准调整)"_s);
        QCOMPARE(waiting[0].tag(), u"2,0,3"_s);
        QCOMPARE(waiting[0].estateName, u"翠湖苑"_s);
        QStringList answered;
        for (const WorkStep& s : service().workSteps(true))
            answered << s.number;
        QCOMPARE(answered, (QStringList{u"JM2026-00000003"_s, u"JM2026-00000006"_s}));
        as(u"GW005"_s, u"陈静"_s);
        QCOMPARE(service().workSteps(true).first().tag(), u"2,1,2"_s);
    }

    void aFeeAdjustmentSheet()
    {
        const ApprovalSheet s = *service().approvalSheet(u"TZ2026-00000009"_s);
        QCOMPARE(s.type, u"收费标准调整"_s);
        QCOMPARE(s.feeItemCode + u' ' + s.feeItemName, u"01 物业管理费"_s);
        QCOMPARE(s.departmentCategory, u"03"_s);
        const QList<FeeAdjustmentLine> lines = service().feeAdjustmentLines(u"TZ2026-00000009"_s);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].address, u"1号楼101室[赵六]"_s);
        QCOMPARE(lines[1].address, u"1号楼102室[孙七]"_s);
        QCOMPARE(lines[0].unitPrice, u"1.3"_s);   // its plain value, as the detail grid shows it
        // An unknown number gives an empty result, not an error, so a caller must test it before
        // dereferencing as is done above for a number known to exist.
        QVERIFY(!service().approvalSheet(u"nothing"_s));
    }
};

// Runs without a GUI application object. The .moc file is included below because a Q_OBJECT class
// defined in a .cpp needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestSignoffApproval)
#include "test_SignoffApproval.moc"
