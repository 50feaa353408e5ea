/*
 * Seeds contracts and routes, answers them through CountersignService and checks the outcome in
 * the tables themselves, mostly read back by SELECT and not through the service. A test goes
 * through the same stages: insert the contract with its route rows and open step rows, log in as
 * the post that answers, call the service, then compare the result column, the end date and the
 * step rows. The fixture holds the database, the session and the clock that these stages share, so
 * the login has to come before the answer it stands for. The last test reads the demo data instead
 * and covers the listing and display calls.
 */
#include "contracts/CountersignService.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using contracts::CountersignService;
using contracts::Decision;

namespace {

// The SELECT texts below repeat this number as a literal, so a change here has to be made in them
// too.
const QString contract = u"HT-T1"_s;

// Posts of the demo organisation by department.
const QHash<QString, QString> deptOf{{u"GW001"_s, u"01"_s}, {u"GW002"_s, u"0101"_s}, {u"GW003"_s, u"0102"_s},
                                     {u"GW005"_s, u"0104"_s}, {u"GW006"_s, u"0105"_s}};

} // namespace

class TestCountersignService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Code and name are built from the post: GW003 logs in as UGW003, named 审批人GW003, in
    // department 0102. The post itself is set on the session's user after the login. A post that
    // deptOf lacks would log in with an empty department.
    void actAs(const QString& post)
    {
        fixture_.loginAs(u"U"_s + post, u"审批人"_s + post, deptOf.value(post), QString(), QString());
        fixture_.session().user.CurrentPostCode = post;
    }
    // A contract of our own with its route: "GW003:1:0" is post, step number
    // and veto. `mode` is "single", "multi" or "null" (单级流转 left empty);
    // a single-level route has every step's open row, a multi-level one
    // only its first step's.
    void seed(const QString& route, const QString& mode)
    {
        db().exec(u"INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 合同金额) VALUES (?, '测试合同', 'FK01', '0104', 1000)"_s,
                  {contract});
        bool first = true;
        // Skipping empty parts lets an empty route mean no steps at all. Without it the split
        // would yield one empty step, and p[1] below would be out of range.
        for (const QString& step : route.split(u',', Qt::SkipEmptyParts)) {
            const QStringList p = step.split(u':');
            // An invalid QVariant is bound as NULL, which is how the column is left empty; a mode
            // that is neither "null" nor "single" gives 0.
            const QVariant single = mode == u"null"_s ? QVariant() : QVariant(mode == u"single"_s ? 1 : 0);
            db().exec(u"INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转)"
                      " VALUES (?, ?, ?, ?, ?, ?)"_s,
                      {contract, p[1].toInt(), deptOf.value(p[0]), p[0], p[2].toInt(), single});
            // "First" is the order in the route text, not the lowest number, so a multi-level
            // route has to list its opening step first. "GW003:1:0,GW002:2:0" in mode "multi"
            // writes two route rows but one open row, GW003's.
            if (mode == u"single"_s || first)
                db().exec(u"INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权) VALUES (?, ?, ?, ?, ?)"_s,
                          {contract, p[1].toInt(), deptOf.value(p[0]), p[0], p[2].toInt()});
            first = false;
        }
    }
    // The result column as "" (null), "0" or "1".
    QString result()
    {
        // COALESCE makes a null read as "", and a contract that does not exist reads the same way
        // through value(0).
        const QStringList r = fixture_.directly(u"SELECT COALESCE(流转通过, '') FROM 合同信息 WHERE 合同编号 COLLATE BINARY = 'HT-T1'"_s);
        return r.value(0);
    }
    bool ended()
    {
        return !fixture_.directly(u"SELECT 流转结束日期 FROM 合同信息 WHERE 合同编号 COLLATE BINARY = 'HT-T1' AND 流转结束日期 IS NOT NULL"_s)
                    .isEmpty();
    }
    // The step rows as "post:number:answer" (answer 1, 0 or "open"), in step order.
    QString rows()
    {
        // Ties in the step number are ordered by post. Single-level rows all carry number 0, so
        // they come out as GW001, GW003, GW005 in whatever order they were answered.
        return fixture_
            .directly(u"SELECT 岗位编号 || ':' || 环节序号 || ':' || CASE WHEN 日期 IS NULL THEN 'open' ELSE 同意 END"
                      " FROM 合同流转信息表 WHERE 合同编号 COLLATE BINARY = 'HT-T1' ORDER BY 环节序号, 岗位编号 COLLATE BINARY"_s)
            .join(u',');
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the answers of the one before. The fixed time is what answerWithoutRoute expects to find
    // stored.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    }

    // The answers and results columns run in parallel: "GW001-,GW003+,GW005+" with ",,0" means
    // null after the first two answers and 0 after the third.
    void decisions_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("answers");   // post followed by + (agree) or - (disagree)
        QTest::addColumn<QString>("results");   // 流转通过 after each answer, "" while null
        QTest::addColumn<QString>("finalRows");

        // The disagreement with veto settles nothing until all three posts have answered; only
        // then does the result become 0.
        QTest::newRow("single: veto disagrees first, others agree")
            << u"single"_s << u"GW003:0:0,GW005:0:0,GW001:0:1"_s << u"GW001-,GW003+,GW005+"_s << u",,0"_s
            << u"GW001:0:0,GW003:0:1,GW005:0:1"_s;
        // Two of three disagree and the contract still passes, because the only post with veto
        // agrees: votes are not counted.
        QTest::newRow("single: only non-veto disagreements")
            << u"single"_s << u"GW003:0:0,GW005:0:0,GW001:0:1"_s << u"GW003-,GW005-,GW001+"_s << u",,1"_s
            << u"GW001:0:1,GW003:0:0,GW005:0:0"_s;
        QTest::newRow("multi: agreement at each step")
            << u"multi"_s << u"GW003:1:0,GW002:2:0,GW001:3:1"_s << u"GW003+,GW002+,GW001+"_s << u",,1"_s
            << u"GW003:1:1,GW002:2:1,GW001:3:1"_s;
        // GW001 at step 3 gets no row, since the rejection at step 2 ends the route. Hence two
        // final rows out of a route of three.
        QTest::newRow("multi: veto disagreement at step 2 rejects at once")
            << u"multi"_s << u"GW003:1:0,GW002:2:1,GW001:3:0"_s << u"GW003+,GW002-"_s << u",0"_s
            << u"GW003:1:1,GW002:2:0"_s;
        QTest::newRow("multi: non-veto disagreement passes the contract on")
            << u"multi"_s << u"GW003:1:0,GW002:2:0,GW001:3:1"_s << u"GW003-"_s << u""_s
            << u"GW003:1:0,GW002:2:open"_s;
        QTest::newRow("multi: non-veto disagreement at the last step ends as passed")
            << u"multi"_s << u"GW003:1:0,GW002:2:0"_s << u"GW003+,GW002-"_s << u",1"_s << u"GW003:1:1,GW002:2:0"_s;
        QTest::newRow("route mode left empty is multi-level")
            << u"null"_s << u"GW003:1:0,GW002:2:0"_s << u"GW003+"_s << u""_s << u"GW003:1:1,GW002:2:open"_s;
        // Steps 1, 3 and 7 follow one another, so the next step cannot be found by adding one to
        // the current number.
        QTest::newRow("multi: a gap in the numbering takes the next step by number")
            << u"multi"_s << u"GW003:1:0,GW002:3:0,GW001:7:0"_s << u"GW003+,GW002+,GW001+"_s << u",,1"_s
            << u"GW003:1:1,GW002:3:1,GW001:7:1"_s;
        QTest::newRow("no route: the answer only")
            << u"multi"_s << u""_s << u""_s << u""_s << u""_s;
    }
    void decisions()
    {
        QFETCH(QString, mode);
        QFETCH(QString, route);
        QFETCH(QString, answers);
        QFETCH(QString, results);
        QFETCH(QString, finalRows);
        seed(route, mode);
        const QStringList steps = answers.split(u',', Qt::SkipEmptyParts);
        // Empty parts are kept here, unlike in the answers, because an empty part stands for
        // "still null".
        const QStringList expected = results.split(u',');
        for (int i = 0; i < steps.size(); ++i) {
            // Cutting the last character off "GW001-" leaves the post to log in as; the sign is
            // read again for the decision.
            actAs(steps[i].chopped(1));
            CountersignService(db(), fixture_.session().user, fixture_.clock())
                .decide(contract, steps[i].endsWith(u'+') ? Decision::Agree : Decision::Disagree, QString());
            QCOMPARE(result(), expected.value(i));
            // The end date has to appear with the result, neither earlier nor later.
            QCOMPARE(ended(), !expected.value(i).isEmpty());
        }
        QCOMPARE(rows(), finalRows);
    }

    // The first step's row written without a step number (the column's
    // default 0): each answer still moves the contract on to the next post.
    void anUnnumberedFirstRowMovesOn()
    {
        seed(u"GW003:1:0,GW002:2:0,GW001:3:1"_s, u"multi"_s);
        // The update names only the contract, which is enough because the multi-level seed has
        // opened a single row.
        db().exec(u"UPDATE 合同流转信息表 SET 环节序号 = 0 WHERE 合同编号 = ?"_s, {contract});
        // The first row keeps its 0 throughout, yet the row opened after it is step 2 and not step
        // 1, which is GW003's own place in the route.
        const QStringList expected{u"GW003:0:1,GW002:2:open"_s, u"GW003:0:1,GW002:2:1,GW001:3:open"_s,
                                   u"GW003:0:1,GW002:2:1,GW001:3:1"_s};
        const QStringList posts{u"GW003"_s, u"GW002"_s, u"GW001"_s};
        for (int i = 0; i < posts.size(); ++i) {
            actAs(posts[i]);
            CountersignService(db(), fixture_.session().user, fixture_.clock()).decide(contract, Decision::Agree, QString());
            QCOMPARE(rows(), expected[i]);
        }
        QCOMPARE(result(), u"1"_s);
    }

    // The contract has an open row but no route rows. GW003 disagrees with veto, and the answer is
    // recorded while the contract's result stays null. The opinion loses its surrounding blanks,
    // and the stored time is the fixed clock's, with milliseconds.
    void answerWithoutRoute()
    {
        db().exec(u"INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门) VALUES (?, '测试合同', 'FK01', '0104')"_s, {contract});
        db().exec(u"INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权) VALUES (?, 0, '0102', 'GW003', 1)"_s,
                  {contract});
        actAs(u"GW003"_s);
        CountersignService(db(), fixture_.session().user, fixture_.clock()).decide(contract, Decision::Disagree, u"  价格偏高  "_s);
        QCOMPARE(rows(), u"GW003:0:0"_s);
        QCOMPARE(result(), QString());
        QCOMPARE(fixture_.directly(u"SELECT 意见 || '|' || 审批人 || '|' || 日期 FROM 合同流转信息表 WHERE 合同编号 COLLATE BINARY = 'HT-T1'"_s),
                 QStringList{u"价格偏高|审批人GW003|2026-12-13 09:30:15.000"_s});
    }

    void emptyOpinions_data()
    {
        QTest::addColumn<int>("action");   // 0 agree, 1 disagree, 2 save
        QTest::addColumn<QString>("stored");
        QTest::newRow("agree") << 0 << u"同意"_s;
        QTest::newRow("disagree") << 1 << u"不同意"_s;
        QTest::newRow("save") << 2 << u""_s;
    }
    void emptyOpinions()
    {
        QFETCH(int, action);
        QFETCH(QString, stored);
        seed(u"GW003:1:0,GW002:2:0"_s, u"multi"_s);
        // An opinion is already there, so the test shows that blank input replaces it and does not
        // leave it standing.
        db().exec(u"UPDATE 合同流转信息表 SET 意见 = '旧意见' WHERE 合同编号 = 'HT-T1'"_s);
        actAs(u"GW003"_s);
        CountersignService s(db(), fixture_.session().user, fixture_.clock());
        if (action == 2)
            s.saveOpinion(contract, u"   "_s);
        else
            s.decide(contract, action == 0 ? Decision::Agree : Decision::Disagree, u"  "_s);
        QCOMPARE(fixture_.directly(u"SELECT 意见 FROM 合同流转信息表 WHERE 岗位编号 COLLATE BINARY = 'GW003'"
                                   " AND 合同编号 COLLATE BINARY = 'HT-T1'"_s),
                 QStringList{stored});
        // Saving leaves the step open and opens no other, while either decision closes step 1 and
        // opens step 2.
        QCOMPARE(rows(), action == 2 ? u"GW003:1:open"_s : u"GW003:1:%1,GW002:2:open"_s.arg(action == 0 ? 1 : 0));
    }

    // Two holders of one post answer one step from screens filled before
    // either answer: the second is refused and nothing is opened twice.
    void secondAnswerFromStaleScreen()
    {
        seed(u"GW003:1:0,GW002:2:0,GW001:3:1"_s, u"multi"_s);
        actAs(u"GW003"_s);
        // A second connection with the same settings plays the other holder's machine.
        platform::Db other;
        other.open(db().settings());
        CountersignService first(db(), fixture_.session().user, fixture_.clock());
        CountersignService second(other, fixture_.session().user, fixture_.clock());
        // Both lists are read before either answer, so each side has seen the contract as waiting.
        QCOMPARE(first.pending().size(), 3);   // with the demo's two
        QCOMPARE(second.pending().size(), 3);
        first.decide(contract, Decision::Agree, u"同意签订"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, second.decide(contract, Decision::Disagree, u"晚到的意见"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, second.saveOpinion(contract, u"晚到的意见"_s));
        QCOMPARE(rows(), u"GW003:1:1,GW002:2:open"_s);
        QCOMPARE(fixture_.directly(u"SELECT 意见 FROM 合同流转信息表 WHERE 岗位编号 COLLATE BINARY = 'GW003'"
                                   " AND 合同编号 COLLATE BINARY = 'HT-T1'"_s),
                 QStringList{u"同意签订"_s});
    }

    void pendingAndSheet()
    {
        actAs(u"GW003"_s);
        CountersignService s(db(), fixture_.session().user, fixture_.clock());
        QStringList listed;
        for (const auto& p : s.pending())
            listed.append(u"%1 %2 %3 %4"_s.arg(p.deptCode, p.number, p.name).arg(p.veto));
        QCOMPARE(listed, (QStringList{u"0104 HT2024-001 阳光花园电梯改造工程合同 0"_s,
                                      u"0106 HT2024-002 翠湖苑保洁服务合同 0"_s}));
        // The service is not built again after the change of login: pending() has to follow the
        // session's user as it is at the time of the call.
        actAs(u"GW001"_s);
        QCOMPARE(s.pending().size(), 1);
        QVERIFY(s.pending().first().veto);

        const auto sheet = s.sheet(u"HT2024-001"_s);
        QVERIFY(sheet);
        QCOMPARE(sheet->amountText, u"80000.00"_s);
        QCOMPARE(sheet->typeName, u"工程维修合同"_s);
        QVERIFY(!sheet->receipts());
        QVERIFY(s.sheet(u"HT2024-003"_s)->receipts());
        QCOMPARE(s.attachments(sheet->id).size(), 2);
        QVERIFY(s.attachments(sheet->id).first().picture);

        const auto steps = s.approvals(u"HT2024-002"_s);
        QCOMPARE(steps.size(), 3);
        QStringList shown;
        for (const auto& a : steps)
            shown.append(a.place + u'|' + a.approver + u'|' + a.opinion + u'|' + a.decision);
        // The last field is empty because 陈静 has saved an opinion without deciding.
        QVERIFY(shown.contains(u"工程部 经理|陈静|请补充保洁人员名单|"_s));
        // A contract whose type is missing is not shown.
        db().exec(u"UPDATE 合同信息 SET 合同类型 = 'XX' WHERE 合同编号 = 'HT2024-001'"_s);
        QVERIFY(!s.sheet(u"HT2024-001"_s));
    }
};

QTEST_GUILESS_MAIN(TestCountersignService)
#include "test_CountersignService.moc"
