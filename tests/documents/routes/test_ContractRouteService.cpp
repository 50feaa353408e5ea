/*
 * Checks the rules for adding, removing and moving steps of a contract's route by calling the
 * service directly, without a window. seedRoute writes the starting rows, the service is called
 * once, and routeText and countersignText turn the two tables into short strings to compare. Most
 * rules depend on whether the route is multi-level, with steps numbered from 1, or single-level,
 * with all steps numbered 0. Refused calls are checked for their text and, in most cases, for
 * leaving the tables as they were.
 */
#include "documents/routes/ContractRouteService.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::ContractRouteOpenTags;
using documents::ContractRouteService;
using documents::RouteMove;

namespace {

// This contract has no route in the demo data, as the nullopt check in
// listsTheDemoRouteWithItsVeto shows, so a test sees just the steps it seeds.
const QString contract = u"HT-T1"_s;

// Posts of the demo organisation by department.
const QHash<QString, QString> deptOf{{u"GW001"_s, u"01"_s}, {u"GW002"_s, u"0101"_s}, {u"GW003"_s, u"0102"_s},
                                     {u"GW005"_s, u"0104"_s}, {u"GW006"_s, u"0105"_s}};

} // namespace

class TestContractRouteService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // The database is taken from the fixture at each use, so no test keeps a reference from before
    // a reset.
    platform::Db& db() { return fixture_.db(); }

    // A route of the given posts: numbered 1.. on a multi-level route, all 0
    // on a single-level one, which also has each step's pending countersign row.
    void seedRoute(const QStringList& posts, bool single)
    {
        // Posts must be in deptOf, since value() gives an empty string for others. Seeded steps
        // have no veto: GW003 and GW002 become numbers 1 and 2 on a multi-level route, 0 and 0 on
        // a single-level one.
        for (int i = 0; i < posts.size(); ++i) {
            db().exec(u"INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转)"
                      " VALUES (?, ?, ?, ?, 0, ?)"_s,
                      {contract, single ? 0 : i + 1, deptOf.value(posts[i]), posts[i], single ? 1 : 0});
            if (single)
                db().exec(u"INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权) VALUES (?, 0, ?, ?, 0)"_s,
                          {contract, deptOf.value(posts[i]), posts[i]});
        }
    }
    qint64 idOf(const QString& post)
    {
        // IDs come from the database, so the tests name a step by its post. That is unambiguous
        // because a post stands only once on a route.
        return db().scalar(u"SELECT ID FROM 合同实际流转路径设置 WHERE 合同编号 = ? AND 岗位编号 = ?"_s, {contract, post})
            .toLongLong();
    }
    // The route as "post:number" in listed order.
    QStringList routeText()
    {
        QStringList out;
        // Reads through the service's own route(), so its sorting is tested along with the change.
        for (const auto& s : ContractRouteService(db()).route(contract))
            out.append(s.岗位编号 + u':' + QString::number(s.环节序号));
        return out;
    }
    // The countersign rows as "post:number:veto:answered".
    QStringList countersignText()
    {
        QStringList out;
        // Sorted by post code and not by the order of adding, so GW001 comes before GW003 in the
        // expected lists. A row counts as answered once its 日期 is filled.
        for (const auto& r : db().query(u"SELECT 岗位编号, 环节序号, 决策权, 日期 FROM 合同流转信息表 WHERE 合同编号 = ?"
                                        " ORDER BY 岗位编号"_s,
                                        {contract}))
            out.append(u"%1:%2:%3:%4"_s.arg(r.text(u"岗位编号"_s)).arg(r.integer(u"环节序号"_s))
                           .arg(r.flag(u"决策权"_s) ? 1 : 0).arg(r.isNull(u"日期"_s) ? u"open"_s : u"answered"_s));
        return out;
    }

private slots:
    void init() { fixture_.reset(); }

    void readsTheHandOverTexts_data()
    {
        QTest::addColumn<QString>("countText");
        QTest::addColumn<int>("routed");   // -1: refused
        QTest::newRow("none routed") << u"0"_s << 0;
        // Spaces around the number are accepted. Empty text is refused and not read as 0.
        QTest::newRow("two routed") << u" 2 "_s << 2;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("not a number") << u"两"_s << -1;
    }
    void readsTheHandOverTexts()
    {
        QFETCH(QString, countText);
        QFETCH(int, routed);
        if (routed < 0) {
            QVERIFY_THROWS_EXCEPTION(platform::AppError, ContractRouteOpenTags::fromTags(contract, countText));
            return;
        }
        // The whole value is compared, so the contract number must come through unchanged too.
        QCOMPARE(ContractRouteOpenTags::fromTags(contract, countText), (ContractRouteOpenTags{contract, routed}));
    }

    void listsTheDemoRouteWithItsVeto()
    {
        const auto steps = ContractRouteService(db()).route(u"HT2024-001"_s);
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps[0].职能部门名称, u"财务部"_s);
        QCOMPARE(steps[2].岗位名称, u"总经理"_s);
        QCOMPARE(steps[2].是否有决策权, true);
        QCOMPARE(steps[0].是否有决策权, false);
        // Three results are possible: true, false, and no value for a contract without steps,
        // which has no kind of route yet.
        QCOMPARE(ContractRouteService(db()).singleLevel(u"HT2024-001"_s), std::optional<bool>(false));
        QCOMPARE(ContractRouteService(db()).singleLevel(contract), std::nullopt);
    }

    void addsAStep_data()
    {
        // The route and countersign columns give the tables after the call, also where it is
        // refused. The single column takes effect only through seeded steps, since addStep is not
        // told the kind of route.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("veto");
        QTest::addColumn<QString>("refusal");   // empty: added
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QStringList>("countersign");
        QTest::newRow("first step of a new route is multi-level step 1")
            << QStringList{} << false << u"0102 财务部"_s << u"GW003 经理"_s << false << QString()
            << QStringList{u"GW003:1"_s} << QStringList{};
        // The department text is trimmed before its code 01 is read. Two steps exist, so the new
        // one gets number 3, and no countersign row is written.
        QTest::newRow("multi-level: next number, nothing delivered")
            << QStringList{u"GW003"_s, u"GW002"_s} << false << u" 01 总公司 "_s << u"GW001 总经理"_s << true
            << QString() << QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW001:3"_s} << QStringList{};
        // On a single-level route adding a step also writes its countersign row, with the veto
        // taken from the step: GW001 has 1, while the seeded GW003 keeps 0.
        QTest::newRow("single-level: number 0, delivered with its veto")
            << QStringList{u"GW003"_s} << true << u"01 总公司"_s << u"GW001 总经理"_s << true << QString()
            << QStringList{u"GW003:0"_s, u"GW001:0"_s} << QStringList{u"GW001:0:1:open"_s, u"GW003:0:0:open"_s};
        QTest::newRow("single-level without veto")
            << QStringList{u"GW003"_s} << true << u"0104 工程部"_s << u"GW005 经理"_s << false << QString()
            << QStringList{u"GW003:0"_s, u"GW005:0"_s} << QStringList{u"GW003:0:0:open"_s, u"GW005:0:0:open"_s};
        // GW005 belongs to 0104, not 0101. An ended post and an unknown one are refused with the
        // same text.
        QTest::newRow("post of another department")
            << QStringList{u"GW003"_s} << true << u"0101 总经理办公室"_s << u"GW005 经理"_s << false
            << documents::texts::postNotInDepartment << QStringList{u"GW003:0"_s} << QStringList{u"GW003:0:0:open"_s};
        QTest::newRow("ended post") << QStringList{} << false << u"0107 保安部"_s << u"GW014 经理"_s << false
                                    << documents::texts::postNotInDepartment << QStringList{} << QStringList{};
        QTest::newRow("no such post") << QStringList{} << true << u"0102 财务部"_s << u"GW999 出纳"_s << false
                                      << documents::texts::postNotInDepartment << QStringList{} << QStringList{};
        // The post decides, not the veto: asking for GW003 again with a veto neither adds a step
        // nor changes the one there.
        QTest::newRow("post already on the route")
            << QStringList{u"GW003"_s, u"GW002"_s} << false << u"0102 财务部"_s << u"GW003 经理"_s << true
            << documents::texts::postAlreadyOnRoute << QStringList{u"GW003:1"_s, u"GW002:2"_s} << QStringList{};
        // A department of spaces only counts as none chosen.
        QTest::newRow("no department") << QStringList{} << false << u"  "_s << u"GW003 经理"_s << false
                                       << documents::texts::chooseDepartment << QStringList{} << QStringList{};
        QTest::newRow("no post") << QStringList{} << false << u"0102 财务部"_s << QString() << false
                                 << documents::texts::chooseRoutePost << QStringList{} << QStringList{};
        // The text has no space after GW003, and this is refused with a text of its own, different
        // from the one for no post.
        QTest::newRow("post without a code") << QStringList{} << false << u"0102 财务部"_s << u"GW003"_s << false
                                             << u"无效的过程调用或参数"_s << QStringList{} << QStringList{};
    }
    void addsAStep()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, single);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(bool, veto);
        QFETCH(QString, refusal);
        QFETCH(QStringList, route);
        QFETCH(QStringList, countersign);
        seedRoute(existing, single);
        ContractRouteService s(db());
        try {
            const qint64 id = s.addStep(contract, {dept, post, veto});
            // Reached only when nothing was thrown, so a case with a refusal fails here. A throw
            // where none is expected fails in the handler, where the text is compared with an
            // empty one.
            QVERIFY2(refusal.isEmpty(), "added although it should have been refused");
            // The ID that addStep returns must be that of the new row. The row takes its 单级流转 from
            // the steps already there, or 0 on a new route.
            const auto row = db().first(u"SELECT 是否有决策权, 单级流转 FROM 合同实际流转路径设置 WHERE ID = ?"_s, {id});
            QVERIFY(row);
            QCOMPARE(row->flag(u"是否有决策权"_s), veto);
            QCOMPARE(row->flag(u"单级流转"_s), single);
        } catch (const platform::AppError& e) {
            QCOMPARE(e.description(), refusal);
        }
        // Compared after a refusal as well, so a refused step must not leave a row in either
        // table.
        QCOMPARE(routeText(), route);
        QCOMPARE(countersignText(), countersign);
    }

    void removesAStep_data()
    {
        // The routed column is the number of steps already routed, handed to removeStep by the
        // caller.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("routed");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QStringList>("countersign");
        const QStringList four{u"GW003"_s, u"GW002"_s, u"GW005"_s, u"GW001"_s};
        // Removing number 2 closes the gap: GW005 goes from 3 to 2 and GW001 from 4 to 3.
        QTest::newRow("multi-level: later steps move up") << four << false << 0 << u"GW002"_s << QString()
            << QStringList{u"GW003:1"_s, u"GW005:2"_s, u"GW001:3"_s} << QStringList{};
        QTest::newRow("multi-level: the only step") << QStringList{u"GW003"_s} << false << 0 << u"GW003"_s
                                                    << QString() << QStringList{} << QStringList{};
        // With two steps routed, numbers 1 and 2 are fixed. Number 3 in the next case is the first
        // that may go.
        QTest::newRow("multi-level: a routed step stays") << four << false << 2 << u"GW002"_s
            << documents::texts::routedCannotDelete
            << QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW005:3"_s, u"GW001:4"_s} << QStringList{};
        QTest::newRow("multi-level: first step after the routed ones") << four << false << 2 << u"GW005"_s
            << QString() << QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW001:3"_s} << QStringList{};
        QTest::newRow("single-level: the step and its open row") << QStringList{u"GW003"_s, u"GW001"_s} << true
            << 0 << u"GW003"_s << QString() << QStringList{u"GW001:0"_s} << QStringList{u"GW001:0:0:open"_s};
        // All numbers are 0 here, so the routed count protects no step, even when it equals the
        // length of the route.
        QTest::newRow("single-level: routed steps go too") << QStringList{u"GW003"_s, u"GW001"_s} << true << 2
            << u"GW001"_s << QString() << QStringList{u"GW003:0"_s} << QStringList{u"GW003:0:0:open"_s};
        // Only an open countersign row is deleted with its step. An answer already given is kept
        // although the step is gone.
        QTest::newRow("single-level: an answered row stays") << QStringList{u"GW003"_s, u"GW006"_s} << true << 0
            << u"GW006"_s << QString() << QStringList{u"GW003:0"_s}
            << QStringList{u"GW003:0:0:open"_s, u"GW006:0:0:answered"_s};
    }
    void removesAStep()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, single);
        QFETCH(int, routed);
        QFETCH(QString, post);
        QFETCH(QString, refusal);
        QFETCH(QStringList, route);
        QFETCH(QStringList, countersign);
        // Seeding comes before the update below, which fills the 日期 of a countersign row that must
        // exist by then. It changes nothing of this contract where GW006 is not on the route.
        seedRoute(existing, single);
        // 杨磊 (GW006) has answered already
        db().exec(u"UPDATE 合同流转信息表 SET 审批人 = ?, 同意 = 1, 意见 = ?, 日期 = ? WHERE 岗位编号 = ?"_s,
                  {u"杨磊"_s, u"同意"_s, u"2024-05-06 10:00:00"_s, u"GW006"_s});
        try {
            ContractRouteService(db()).removeStep(contract, idOf(post), routed);
            QVERIFY2(refusal.isEmpty(), "removed although it should have been refused");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(routeText(), route);
        QCOMPARE(countersignText(), countersign);
    }

    void movesAStep_data()
    {
        // The select column is the row, counted from 1, that moveStep returns for the caller to
        // make current.
        QTest::addColumn<int>("routed");
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("select");   // 0: refused
        QTest::addColumn<QStringList>("route");
        const QStringList unchanged{u"GW003:1"_s, u"GW002:2"_s, u"GW005:3"_s, u"GW001:4"_s};
        // GW005 has number 3 and the step above it is routed. The move is passed over without an
        // error and returns its own row 3.
        QTest::newRow("up onto a routed step") << 2 << u"GW005"_s << true << 3 << unchanged;
        // GW001 and GW005 swap the numbers 4 and 3, and the returned row 3 follows the moved step.
        QTest::newRow("up") << 2 << u"GW001"_s << true << 3
                            << QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW001:3"_s, u"GW005:4"_s};
        QTest::newRow("down from the last") << 2 << u"GW001"_s << false << 4 << unchanged;
        // Moving a routed step itself is refused with an exception, unlike moving another step
        // towards it.
        QTest::newRow("a routed step") << 2 << u"GW002"_s << false << 0 << unchanged;
        QTest::newRow("down") << 0 << u"GW003"_s << false << 2
                              << QStringList{u"GW002:1"_s, u"GW003:2"_s, u"GW005:3"_s, u"GW001:4"_s};
        QTest::newRow("up from the first") << 0 << u"GW003"_s << true << 1 << unchanged;
    }
    void movesAStep()
    {
        QFETCH(int, routed);
        QFETCH(QString, post);
        QFETCH(bool, up);
        QFETCH(int, select);
        QFETCH(QStringList, route);
        seedRoute({u"GW003"_s, u"GW002"_s, u"GW005"_s, u"GW001"_s}, false);
        ContractRouteService s(db());
        // The ID is looked up by post at the call, and both branches below make the same move.
        const auto move = [&] { return s.moveStep(contract, idOf(post), up ? RouteMove::Up : RouteMove::Down, routed); };
        if (select == 0) {
            try {
                move();
                QFAIL("moved a routed step");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), documents::texts::routedCannotMove);
            }
        } else {
            QCOMPARE(move(), select);
        }
        QCOMPARE(routeText(), route);
    }

    void aNeighbourOutOfStepKeepsItsNumber()
    {
        seedRoute({u"GW003"_s, u"GW002"_s}, false);
        // Leaves a gap, GW003 at 1 and GW002 at 5. Moving up takes one off the step's own number,
        // giving 4, and GW003 keeps 1 because it does not hold the number 4.
        db().exec(u"UPDATE 合同实际流转路径设置 SET 环节序号 = 5 WHERE 岗位编号 = ?"_s, {u"GW002"_s});
        QCOMPARE(ContractRouteService(db()).moveStep(contract, idOf(u"GW002"_s), RouteMove::Up, 0), 1);
        QCOMPARE(routeText(), (QStringList{u"GW003:1"_s, u"GW002:4"_s}));
    }

    void aSingleLevelRouteDoesNotMove()
    {
        seedRoute({u"GW003"_s, u"GW002"_s}, true);
        // The steps share the number 0, so there is no order to change. The call returns the
        // step's own row, 2.
        QCOMPARE(ContractRouteService(db()).moveStep(contract, idOf(u"GW002"_s), RouteMove::Up, 0), 2);
        QCOMPARE(routeText(), (QStringList{u"GW003:0"_s, u"GW002:0"_s}));
    }
};

// Starts a core application without a GUI, so widgets cannot be created in these tests.
QTEST_GUILESS_MAIN(TestContractRouteService)
#include "test_ContractRouteService.moc"
