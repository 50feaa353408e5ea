/*
 * Checks how a budget adjustment request moves along its approval route: who sees the waiting
 * step, and what an agreement, a refusal or a saved opinion leaves in the step rows and in the
 * request. The tests take the waiting row from the service as a given user, answer it through a
 * service built for that user, then read the tables back as text. They share one test database and
 * one fixed clock, both set again by init() before each test, so the cases do not depend on their
 * order.
 */
#include "approvals/budget/BudgetAdjustmentService.h"
#include "platform/core/AppError.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using approvals::budget::BudgetAdjustmentService;
using approvals::budget::PendingAdjustment;

namespace {

shell::CurrentUser userAt(const QString& code, const QString& name, const QString& dept, const QString& post)
{
    shell::CurrentUser u;
    u.CurrentUserCode = code;
    u.CurrentUserName = name;
    u.CurrentDeptCode = dept;
    u.CurrentPostCode = post;
    return u;
}

// The three users play fixed parts in the sample data: 0003 holds GW003, the post of step 10; 0004
// sits at GW008, to which GW003 delegates; 0001 holds GW001, the post of step 20.
const shell::CurrentUser liNa = userAt(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
const shell::CurrentUser liuYang = userAt(u"0004"_s, u"刘洋"_s, u"0102"_s, u"GW008"_s);
const shell::CurrentUser zhangWei = userAt(u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s);

} // namespace

class TestBudgetAdjustmentService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    platform::Db& db() { return fixture_.db(); }
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    qint64 requestId() { return db().scalar(u"SELECT ID FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'"_s).toLongLong(); }
    QStringList approvalRows()
    {
        // Single spaces join the fields, so an empty one leaves its space behind: a fresh step 20
        // reads "20 GW001 0 pending" and three spaces. COALESCE is needed since one Null would
        // turn the whole text Null. The order is that of insertion (ID), not of the step number.
        return read(u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 是否通过 || ' '"
                    " || CASE WHEN 审核日期 IS NULL THEN 'pending' ELSE 'answered' END || ' ' || COALESCE(审批记录, '')"
                    " || ' ' || COALESCE(审批人, '') || ' ' || COALESCE(备注, '')"
                    " FROM 预算调整审批 WHERE 预算调整ID = %1 ORDER BY ID"_s.arg(requestId()));
    }
    QString request()
    {
        // A dash stands for Null, so "审批中 - -" means neither a result nor a decision date is set
        // yet. The date is cut to its first ten characters, the day.
        return read(u"SELECT COALESCE(状态, '') || ' ' || COALESCE(是否通过, '-') || ' ' || COALESCE(SUBSTR(审批日期, 1, 10), '-')"
                    " FROM 预算调整审批单 WHERE ID = %1"_s.arg(requestId()))
            .value(0);
    }
    PendingAdjustment pendingFor(const shell::CurrentUser& who)
    {
        // Asks for the posts served today first, then for the rows waiting at them. A request not
        // in that list comes back as a default row, whose SPID of 0 the tests take as "nothing
        // waiting".
        BudgetAdjustmentService s(db(), fixture_.clock(), who);
        const QList<PendingAdjustment> list = s.ListPendingAdjustments(s.ServedPosts());
        for (const PendingAdjustment& a : list)
            if (a.调整单编号 == u"TZ-0105-01"_s)
                return a;
        return {};
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    }

    // The login post and the posts delegating to it: the start day counts,
    // the end day does not.
    void servedPosts_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("posts");
        QTest::newRow("inside") << QDate(2026, 12, 12) << QStringList{u"GW008"_s, u"GW003"_s};
        QTest::newRow("first day") << QDate(2024, 1, 1) << QStringList{u"GW008"_s, u"GW003"_s};
        QTest::newRow("last day") << QDate(2030, 12, 31) << QStringList{u"GW008"_s};
        QTest::newRow("before") << QDate(2023, 12, 31) << QStringList{u"GW008"_s};
    }
    void servedPosts()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, posts);
        // Midnight is the earliest moment of the day: the period is already open at 0:00 on
        // 2024-01-01 and already over at 0:00 on 2030-12-31.
        fixture_.clock().fix(QDateTime(day, QTime(0, 0)));
        BudgetAdjustmentService s(db(), fixture_.clock(), liuYang);
        QCOMPARE(s.ServedPosts(), posts);
        // A user with neither department nor post serves nothing, and an empty list of posts must
        // find no row rather than drop the filter.
        BudgetAdjustmentService none(db(), fixture_.clock(), userAt(u"超级用户"_s, u"超级用户"_s, {}, {}));
        QCOMPARE(none.ServedPosts(), QStringList());
        QCOMPARE(none.ListPendingAdjustments({}).size(), 0);
    }

    void holderAndDelegateSeeTheRequest()
    {
        QCOMPARE(pendingFor(liNa).岗位代号, u"GW003"_s);
        // The delegate's row carries the delegating post GW003, not the delegate's own GW008. Step
        // 20 has no row before step 10 is agreed, so 0001 sees nothing.
        QCOMPARE(pendingFor(liuYang).岗位代号, u"GW003"_s);
        QCOMPARE(pendingFor(zhangWei).SPID, 0);
        QCOMPARE(pendingFor(liNa).itemText(), u"TZ-0105-01(审批中)"_s);
    }

    // Each case: answers in turn ("who action"; "!" expects the answer
    // refused), then the rows and the request.
    void actionOutcomes_data()
    {
        // A statement that adds a step to the route before the first answer; empty leaves the
        // fixture's route, 10 then 20.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("state");
        QTest::newRow("middle step") << QString() << QStringList{u"0003 agree"_s}
                                     << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s, u"20 GW001 0 pending   "_s}
                                     << u"审批中 - -"_s;
        QTest::newRow("last step") << QString() << QStringList{u"0003 agree"_s, u"0001 agree"_s}
                                   << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s,
                                                  u"20 GW001 1 answered 意见2 张伟 "_s}
                                   << u"已批准 1 2026-12-12"_s;
        QTest::newRow("disagree") << QString() << QStringList{u"0003 disagree"_s}
                                  << QStringList{u"10 GW003 0 answered 意见1 李娜 "_s} << u"未批准 0 2026-12-12"_s;
        QTest::newRow("delegate's note")
            << QString() << QStringList{u"0004 agree"_s}
            << QStringList{u"10 GW003 1 answered 意见1 刘洋 经授权，由刘洋代为审批"_s, u"20 GW001 0 pending   "_s}
            << u"审批中 - -"_s;
        // With a step 30 added, agreeing at 20 no longer approves the request; it delivers 30 and
        // the state stays open.
        QTest::newRow("gaps 10-20-30")
            << u"INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZLJ01', 30, '0104', 'GW005')"_s
            << QStringList{u"0003 agree"_s, u"0001 agree"_s}
            << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s, u"20 GW001 1 answered 意见2 张伟 "_s,
                           u"30 GW005 0 pending   "_s}
            << u"审批中 - -"_s;
        QTest::newRow("shared number")
            << u"INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZLJ01', 20, '0104', 'GW005')"_s
            << QStringList{u"0003 agree"_s}
            << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s, u"20 GW001 0 pending   "_s} << u"审批中 - -"_s;
        // Rows sharing a number are told apart by department and post, not by
        // the order they were entered in.
        QTest::newRow("shared number, entered later, sorts first")
            << u"INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZLJ01', 20, '0', 'GW005')"_s
            << QStringList{u"0003 agree"_s}
            << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s, u"20 GW005 0 pending   "_s} << u"审批中 - -"_s;
        QTest::newRow("save twice") << QString() << QStringList{u"0003 save"_s, u"0004 save"_s}
                                    << QStringList{u"10 GW003 0 pending 意见2  "_s} << u"审批中 - -"_s;
        QTest::newRow("answered twice") << QString() << QStringList{u"0003 agree"_s, u"0004 disagree !"_s, u"0004 save !"_s}
                                        << QStringList{u"10 GW003 1 answered 意见1 李娜 "_s, u"20 GW001 0 pending   "_s}
                                        << u"审批中 - -"_s;
        QTest::newRow("not served") << QString() << QStringList{u"0001 agree !"_s}
                                    << QStringList{u"10 GW003 0 pending   "_s} << u"审批中 - -"_s;
    }
    void actionOutcomes()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, rows);
        QFETCH(QString, state);
        if (!route.isEmpty())
            db().exec(route);
        // Taken before the first action, so a user whose list has since emptied still has a row to
        // answer. In "answered twice" 0004 finds nothing waiting after 0003 agreed and acts on
        // this old row, which must be refused.
        const PendingAdjustment first = pendingFor(liNa);
        QVERIFY(first.SPID > 0);
        int n = 0;
        for (const QString& action : actions) {
            const QStringList part = action.split(u' ');
            const shell::CurrentUser who = part[0] == u"0003"_s ? liNa : part[0] == u"0004"_s ? liuYang : zhangWei;
            PendingAdjustment row = pendingFor(who);
            if (row.SPID == 0)
                row = first;   // what the user's window still shows
            BudgetAdjustmentService s(db(), fixture_.clock(), who);
            const QString opinion = u"意见"_s + QString::number(++n);
            // SaveOpinion reports a refusal by returning false, the other two by throwing; turning
            // false into a RuleError lets one check serve all three actions.
            const auto act = [&] {
                if (part[1] == u"agree"_s)
                    s.Agree(row, opinion);
                else if (part[1] == u"disagree"_s)
                    s.Disagree(row, opinion);
                else if (!s.SaveOpinion(row, opinion))
                    throw platform::RuleError(u"not saved"_s);
            };
            if (part.last() == u"!"_s) {
                QVERIFY_THROWS_EXCEPTION(platform::RuleError, act());
                --n;
            } else {
                act();
            }
        }
        QCOMPARE(approvalRows(), rows);
        QCOMPARE(request(), state);
    }

    // An opinion with a quote and a stacked statement is stored verbatim.
    void opinionStoredVerbatim()
    {
        const QString opinion = u"同意'; UPDATE 预算调整审批单 SET 是否通过 = 1; --"_s;
        BudgetAdjustmentService s(db(), fixture_.clock(), liNa);
        s.Agree(pendingFor(liNa), opinion);
        QCOMPARE(db().scalar(u"SELECT 审批记录 FROM 预算调整审批 WHERE 审批环节序号 = 10 AND 预算调整ID = ?"_s, {requestId()})
                     .toString(),
                 opinion);
        // Still open with no result: the UPDATE inside the opinion was stored as text and not run.
        QCOMPARE(request(), u"审批中 - -"_s);
    }

    // The holder and the delegate answer the same row on two stations: one
    // answer, one next row.
    void holderAndDelegateAtOnce()
    {
        const PendingAdjustment row = pendingFor(liNa);
        // A second connection to the same database plays the other station; the short limits make
        // its wait for the lock fail soon instead of stalling the run.
        platform::Db second;
        platform::ConnectionSettings settings = db().settings();
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(settings);
        BudgetAdjustmentService here(db(), fixture_.clock(), liNa);
        BudgetAdjustmentService there(second, fixture_.clock(), liuYang);
        {
            // The outer transaction keeps the first answer uncommitted, so its lock is still held
            // when the second station tries: that attempt fails in the database (DbError). After
            // the commit the lock is gone, and the same old row is refused because its step is
            // already answered (RuleError).
            platform::Transaction tx(db());
            here.Agree(row, u"甲"_s);
            QVERIFY_THROWS_EXCEPTION(platform::DbError, there.Agree(row, u"乙"_s));
            tx.commit();
        }
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, there.Agree(row, u"乙"_s));
        QCOMPARE(approvalRows(), (QStringList{u"10 GW003 1 answered 甲 李娜 "_s, u"20 GW001 0 pending   "_s}));
    }
};

QTEST_GUILESS_MAIN(TestBudgetAdjustmentService)
#include "test_BudgetAdjustmentService.moc"
