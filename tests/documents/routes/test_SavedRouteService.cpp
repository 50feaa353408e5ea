/*
 * Exercises saved routing paths, each a row in one table with numbered steps in another, together
 * with the rules on who may change them. Each test picks a user and post with loginAs(), builds a
 * SavedRouteService from that session user, then writes through it and reads back through it or by
 * direct SQL. Own and common paths share the tables and differ by owner code, 00000000 marking the
 * common ones. Refused writes are expected to throw and leave the rows as they were.
 */
#include "documents/routes/SavedRouteService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::RouteOwner;
using documents::SavedRouteService;
using documents::SavedRouteStep;

namespace {

// Id and position are left at 0 because the service assigns both when it stores the step. Holder
// and English name are empty by default, which the tests use for the NULL checks.
SavedRouteStep step(const QString& post, const QString& holder = {}, const QString& english = {})
{
    return {0, 0, u"0102"_s, u"财务部"_s, post, u"岗"_s + post, holder, english};
}

// Shows position and post together, for example "2:GW001", so a comparison catches wrong numbering
// as well as wrong order.
QStringList posts(const QList<SavedRouteStep>& steps)
{
    QStringList list;
    for (const SavedRouteStep& s : steps)
        list.append(u"%1:%2"_s.arg(s.position).arg(s.postCode));
    return list;
}

} // namespace

// On the demo organisation: the common path 费用审批 and 杨磊's (0006) own
// path 维修协调. 总经理 GW001 is granted 公共流转路径设置; 主任 GW006 is not.
class TestSavedRouteService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    void loginAs(const QString& user, const QString& post)
    {
        // Clearing the whole user first keeps details of an earlier login from carrying over when
        // a test switches users.
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = user;
        fixture_.session().user.CurrentPostCode = post;
    }
    // Takes the session user as it is now, so loginAs() comes first; after switching users the
    // tests ask for a new service.
    SavedRouteService service() { return SavedRouteService(db(), fixture_.session().user); }
    qint64 routeId(const QString& name)
    {
        return db().scalar(u"SELECT ID FROM XZ自定义流转路径设置 WHERE 路径名称 = ?"_s, {name}).toLongLong();
    }
    int count(const QString& table)
    {
        // A placeholder can bind a value but not a table name, so the name is joined into the
        // text. Callers pass literals.
        return int(db().scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong());
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The default user owns 维修协调 but sits at a post without the grant for common paths; tests
        // that need the grant log in again.
        loginAs(u"0006"_s, u"GW006"_s);
    }

    void listsOwnAndCommonPaths()
    {
        SavedRouteService s = service();
        QCOMPARE(s.ownRoutes().size(), 1);
        QCOMPARE(s.ownRoutes().first().name, u"维修协调"_s);
        QVERIFY(s.ownRoutes().first().isParallel());
        QCOMPARE(s.commonRoutes().size(), 1);
        QCOMPARE(s.commonRoutes().first().modeText(), u"逐级流转"_s);
        QCOMPARE(s.ownAndCommonRoutes().size(), 2);
        const auto common = s.steps(s.commonRoutes().first().id);
        QCOMPARE(posts(common), (QStringList{u"1:GW003"_s, u"2:GW001"_s}));
        QCOMPARE(common.first().approverEnglishName, u"Li Na"_s);
        QCOMPARE(s.steps(s.ownRoutes().first().id).last().approverName, QString());
        loginAs(documents::commonRouteOwner, QString());   // the common paths are nobody's own
        QVERIFY(service().ownRoutes().isEmpty());
        // This user's own code is also the common owner code, yet the common path must be listed
        // once, not twice.
        QCOMPARE(service().ownAndCommonRoutes().size(), 1);
    }

    void savesAndReadsBackInOrder_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("post");
        QTest::addColumn<RouteOwner>("owner");
        QTest::addColumn<QString>("ownerCode");
        QTest::newRow("own") << u"0006"_s << u"GW006"_s << RouteOwner::Own << u"0006"_s;
        QTest::newRow("common, granted post") << u"0001"_s << u"GW001"_s << RouteOwner::Common << u"00000000"_s;
        QTest::newRow("common, superuser") << shell::superUserCode() << QString() << RouteOwner::Common
                                           << u"00000000"_s;
        // An own path is stored under the user's code, so for user 00000000 it ends up with the
        // same owner code as a common path.
        QTest::newRow("own of 00000000 is common") << u"00000000"_s << QString() << RouteOwner::Own
                                                   << u"00000000"_s;
    }
    void savesAndReadsBackInOrder()
    {
        QFETCH(QString, user);
        QFETCH(QString, post);
        QFETCH(RouteOwner, owner);
        QFETCH(QString, ownerCode);
        loginAs(user, post);
        SavedRouteService s = service();
        const qint64 id = s.saveRoute(owner, u"新路径"_s, true,
                                      {step(u"GW009"_s), step(u"GW003"_s, u"李娜"_s), step(u"GW008"_s, u"刘洋"_s, u"Liu"_s)});
        // The mode argument true is stored as singleLevel 0. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(*s.route(id), (documents::SavedRoute{id, ownerCode, u"新路径"_s, 0}));
        const auto steps = s.steps(id);
        QCOMPARE(posts(steps), (QStringList{u"1:GW009"_s, u"2:GW003"_s, u"3:GW008"_s}));
        // Empty names must be stored as NULL, not as empty text. The first step has no holder at
        // all, the second has a holder but no English name, and the third has both.
        QVERIFY(db().first(u"SELECT 审批人, 审批人Eng FROM XZ自定义流转路径详细 WHERE ID = ?"_s, {steps[0].id})
                    ->isNull(u"审批人"_s));
        QVERIFY(db().first(u"SELECT 审批人Eng FROM XZ自定义流转路径详细 WHERE ID = ?"_s, {steps[1].id})
                    ->isNull(u"审批人Eng"_s));
        QCOMPARE(steps[2].approverEnglishName, u"Liu"_s);
    }

    void nameRule_data()
    {
        QTest::addColumn<RouteOwner>("owner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("own name again") << RouteOwner::Own << u"维修协调"_s << true;
        QTest::newRow("common name as own") << RouteOwner::Own << u"费用审批"_s << false;
        // Differs from the taken name only by a trailing space and must still be accepted. SQL
        // Server's = ignores trailing blanks, so a plain comparison there would report it as
        // taken.
        QTest::newRow("case counts") << RouteOwner::Own << u"维修协调 "_s << false;
        QTest::newRow("common name again") << RouteOwner::Common << u"费用审批"_s << true;
        QTest::newRow("own name as common") << RouteOwner::Common << u"维修协调"_s << false;
    }
    void nameRule()
    {
        QFETCH(RouteOwner, owner);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        // One login has to cover both kinds of owner: user 0006 owns 维修协调, and post GW001 may
        // write common paths. A refusal in this test can then only come from the name.
        loginAs(u"0006"_s, u"GW001"_s);   // 杨磊 standing in at the granted post
        SavedRouteService s = service();
        const int before = count(u"XZ自定义流转路径设置"_s);
        if (!taken) {
            s.addRoute(owner, name, false);
            QCOMPARE(count(u"XZ自定义流转路径设置"_s), before + 1);
            return;
        }
        // Caught by hand because the message is checked too, and it has to begin with the rejected
        // name. The count afterwards shows that no row was added.
        try {
            s.addRoute(owner, name, false);
            QFAIL("accepted a taken name");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), name + u"已经存在，请输入其他的名称"_s);
        }
        QCOMPARE(count(u"XZ自定义流转路径设置"_s), before);
    }

    void renameKeepsOwnNameAndWritesMode()
    {
        SavedRouteService s = service();
        const qint64 id = routeId(u"维修协调"_s);
        // Keeping the name while changing the mode must pass, so the check for a taken name may
        // not count the path itself.
        s.renameRoute(*s.route(id), u"维修协调"_s, true);
        QCOMPARE(s.route(id)->singleLevel, 0);
        s.addRoute(RouteOwner::Own, u"另一条"_s, false);
        // A name held by another of the user's paths is refused, and the old name stays in place.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.renameRoute(*s.route(id), u"另一条"_s, false));
        QCOMPARE(s.route(id)->name, u"维修协调"_s);
    }

    void accessRule_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own path") << u"0006"_s << u"GW006"_s << u"维修协调"_s << true;
        QTest::newRow("another user's path") << u"0007"_s << u"GW007"_s << u"维修协调"_s << false;
        // The grant covers common paths only; it gives no right over a path that belongs to
        // another user.
        QTest::newRow("another's path at a granted post") << u"0001"_s << u"GW001"_s << u"维修协调"_s << false;
        QTest::newRow("common path, post not granted") << u"0006"_s << u"GW006"_s << u"费用审批"_s << false;
        QTest::newRow("common path, granted post") << u"0001"_s << u"GW001"_s << u"费用审批"_s << true;
    }
    void accessRule()
    {
        QFETCH(QString, user);
        QFETCH(QString, post);
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        loginAs(user, post);
        SavedRouteService s = service();
        const qint64 id = routeId(path);
        // Reading is open to users who may not write: the refused rows also get their steps here.
        // The path needs at least one step for first() to be valid.
        const qint64 first = s.steps(id).first().id;
        const auto steps = [&] { return posts(s.steps(id)); };
        // The step and the path as the lists show them at each write.
        const auto listed = [&] {
            for (const SavedRouteStep& x : s.steps(id))
                if (x.id == first)
                    return x;
            return SavedRouteStep{};
        };
        const QStringList before = steps();
        // Order matters for the allowed rows, where each write works on the result of the one
        // before. On the common path the first step is replaced, moved to position 2 and then
        // deleted, so listed() reads it afresh each time. Deleting the path comes last because the
        // other writes need it.
        const QList<std::function<void()>> writes{
            [&] { s.appendStep(id, step(u"GW009"_s)); },
            [&] { s.replaceStep(listed(), step(u"GW009"_s)); },
            [&] { s.moveStep(first, 1); },
            [&] { s.deleteStep(listed()); },
            [&] { s.renameRoute(*s.route(id), u"改名"_s, false); },
            [&] { s.deleteRoute(*s.route(id)); },
        };
        for (const auto& write : writes) {
            if (allowed) {
                write();
                continue;
            }
            // Each write is refused on its own, and the steps are compared after every attempt, so
            // one that changed rows before throwing would be noticed.
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, write());
            QCOMPARE(steps(), before);
        }
        // The last write deletes the path, so it is gone exactly when the user was allowed to
        // write.
        QCOMPARE(s.route(id).has_value(), !allowed);
    }

    void aFailedSaveLeavesNothing()
    {
        // A step the database refuses part-way through the save.
        const bool server = fixture_.onServer();
        // RAISE(ABORT) in SQLite undoes only the failing statement and leaves the transaction
        // open. The path row and the GW003 step written before BAD therefore disappear only if the
        // save itself rolls back.
        db().exec(server ? u"CREATE TRIGGER 拒绝岗位 ON XZ自定义流转路径详细 AFTER INSERT AS"
                           " IF EXISTS (SELECT 1 FROM inserted WHERE 岗位编号 = 'BAD') THROW 50000, 'refused', 1"_s
                         : u"CREATE TEMP TRIGGER 拒绝岗位 BEFORE INSERT ON XZ自定义流转路径详细"
                           " WHEN NEW.岗位编号 = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        const int paths = count(u"XZ自定义流转路径设置"_s);
        const int steps = count(u"XZ自定义流转路径详细"_s);
        SavedRouteService s = service();
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 s.saveRoute(RouteOwner::Own, u"新路径"_s, false, {step(u"GW003"_s), step(u"BAD"_s)}));
        // The SQLite trigger is TEMP and belongs to its connection, while the one on the server is
        // a lasting object in the database and has to be dropped.
        if (server)
            db().exec(u"DROP TRIGGER 拒绝岗位"_s);
        QCOMPARE(count(u"XZ自定义流转路径设置"_s), paths);
        QCOMPARE(count(u"XZ自定义流转路径详细"_s), steps);
    }

    void stepActions()
    {
        SavedRouteService s = service();
        const qint64 id = s.saveRoute(RouteOwner::Own, u"步骤"_s, false,
                                      {step(u"A"_s), step(u"B"_s), step(u"C"_s)});
        // Ids stay with a step while positions shift, so the moves below name steps by the ids
        // noted at the start.
        auto ids = [&] { QList<qint64> l; for (const auto& x : s.steps(id)) l.append(x.id); return l; };
        const QList<qint64> start = ids();
        // A move past either end returns false instead of throwing, and changes nothing: the next
        // successful move still starts from A, B, C.
        QVERIFY(!s.moveStep(start[0], -1));
        QVERIFY(!s.moveStep(start[2], 1));
        QVERIFY(s.moveStep(start[2], -1));
        QCOMPARE(posts(s.steps(id)), (QStringList{u"1:A"_s, u"2:C"_s, u"3:B"_s}));
        s.deleteStep(s.steps(id)[1]);   // the step that was third, moved up
        QCOMPARE(posts(s.steps(id)), (QStringList{u"1:A"_s, u"2:B"_s}));
        const qint64 added = s.appendStep(id, step(u"D"_s, u"某人"_s));
        QCOMPARE(posts(s.steps(id)), (QStringList{u"1:A"_s, u"2:B"_s, u"3:D"_s}));
        // The replacement carries id 0 and position 0, but the stored step keeps its own id and
        // position 1; only the department, post and holder change.
        s.replaceStep(s.steps(id)[0], {0, 0, u"0104"_s, u"工程部"_s, u"GW005"_s, u"经理"_s, u"陈静"_s, {}});
        const auto after = s.steps(id);
        QCOMPARE(after[0], (SavedRouteStep{start[0], 1, u"0104"_s, u"工程部"_s, u"GW005"_s, u"经理"_s, u"陈静"_s, {}}));
        QCOMPARE(after[2].id, added);
        s.deleteRoute(*s.route(id));   // the steps stay behind
        QVERIFY(!s.route(id));
        QCOMPARE(s.steps(id).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSavedRouteService)
#include "test_SavedRouteService.moc"
