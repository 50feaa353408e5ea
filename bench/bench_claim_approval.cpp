// The claim approval window's two lists over 300,000 claims (two lines each)
// of 25 departments with 1,000,000 approval step rows at 50 posts, with the
// embedded database's indexes (beside the demo's claims). Post GW005 has
// 2,000 pending steps and about 18,000 answered ones, spread over 300 days.
//   BM_PendingList        the pending list of GW005 (ClaimApprovalService::pending)
//   BM_AnsweredMonth      its answered steps of one month (about 1,800 rows)
//   BM_AnsweredClaimant   its answered steps whose claimant contains a text

#include "BenchSupport.h"
#include "claims/approval/ClaimApprovalService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int claimTotal = 300000;
constexpr int stepTotal = 1000000;
// Steps up to j = 2000 * 50 = 100000 stay unanswered at every post, and one in 50 of them is at
// GW005, which gives its 2,000. All 1,000,000 steps give it 20,000, so 18,000 are answered.
constexpr int pendingAtPost = 2000;   // steps j = 50, 100, ... at GW005 stay pending

void fillApprovals(platform::Db& db)
{
    platform::Transaction tx(db);
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 24)"
            " INSERT INTO 职能部门new (职能部门编号, 职能部门ID, 职能部门名称, 职能部门类别代号, 显示协调位置)"
            " SELECT 'D' || i, i + 1, '部门' || i, '02', i FROM n"_s);
    // SQL text spliced into the insert below, where i is the claim's number: i = 301 gives
    // 2026-01-02. The days run to 2026-10-27.
    const QString day = u"date('2026-01-01', '+' || (i % 300) || ' days') || ' 00:00:00.000'"_s;
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型,"
            " 报销费用类别, 付款方式, 报销单类型, 报批日期, 审批通过, 出纳退回, CzyDH)"
            " SELECT printf('2026-X-%06d', i), i, 'D' || (i % 25), '02', '报销人' || (i % 97), '制单人', %2, '预算',"
            " '办公费', '现金', NULL, %2, 0, 0, '0010' FROM n"_s.arg(claimTotal).arg(day));
    // Both line inserts read the whole claim table, so they must follow the claim insert; each
    // claim gains 100 + 20.5 = 120.5.
    db.exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH)"
            " SELECT 报销单ID, '660201', '摘要甲', 100, '0010' FROM 报销单表"_s);
    db.exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH)"
            " SELECT 报销单ID, '660203', '摘要乙', 20.5, '0010' FROM 报销单表"_s);
    // j / 50 is a whole-number division that counts GW005's own steps. With j % 300 its steps, all
    // multiples of 50, would fall on only six days; this way the 18,000 answered ones land 60 on
    // each of 300 days, so March has 31 * 60 = 1,860.
    const QString answeredDay = u"date('2026-01-01', '+' || (j / 50 % 300) || ' days') || ' 10:00:00.000'"_s;
    // Step j goes to claim j % 300000 + 1, so a claim gets three or four steps: j = 50, 300050,
    // 600050 and 900050 all belong to claim 51.
    db.exec(u"WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1)"
            " INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批人, 审批意见)"
            " SELECT j % %2 + 1, 'D1', CASE WHEN j % 50 = 0 THEN 'GW005' ELSE 'P' || (j % 50) END, j % 4, 1,"
            " CASE WHEN j <= %3 THEN NULL ELSE %4 END,"
            " CASE WHEN j <= %3 THEN NULL ELSE '审批人' END, CASE WHEN j <= %3 THEN NULL ELSE '同意' END FROM k"_s
                .arg(stepTotal)
                .arg(claimTotal)
                .arg(pendingAtPost * 50)
                .arg(answeredDay));
    tx.commit();
    // Run once the rows are in, so that SQLite's planner statistics describe the filled tables.
    db.exec(u"ANALYZE"_s);
}

struct World : bench::BenchSession {
    World()
    {
        // Fixed after the last generated day, so no generated claim or answer lies in the future
        // and each run sees the same date.
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        // The department and post set here are those of the generated GW005 steps; the service
        // made below is given this user.
        session.user.CurrentUserCode = u"0005"_s;
        session.user.CurrentUserName = u"陈静"_s;
        session.user.CurrentDeptCode = u"D1"_s;
        session.user.CurrentPostCode = u"GW005"_s;
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        fillApprovals(session.db());
        std::fprintf(stderr, "generated %d claims and %d steps in %.1f s\n", claimTotal, stepTotal,
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0);
        claims::ClaimApprovalService service(session.db(), session.user, clock);
        std::fprintf(stderr, "pending at GW005: %lld, answered in March: %lld, answered with claimant 报销人5: %lld\n",
                     qint64(service.pending(claims::ListOrder::ByDepartment).size()),
                     qint64(service.answered(month()).size()), qint64(service.answered(claimant()).size()));
    }
    static claims::AnsweredFilter month()
    {
        claims::AnsweredFilter f;
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
        return f;
    }
    // Taken as a contained text, 报销人5 fits 报销人5 itself and 报销人50 to 报销人59, eleven of the 97
    // generated names.
    static claims::AnsweredFilter claimant()
    {
        claims::AnsweredFilter f;
        f.claimant = u"报销人5"_s;
        return f;
    }
};

// The static is built on the first call and shared afterwards; main makes that call through
// prepare, so the fill falls outside the timings.
World& world()
{
    static World w;
    return w;
}

void BM_PendingList(benchmark::State& state)
{
    World& w = world();
    // Made outside the loop, so an iteration times the reading and not the service's construction.
    claims::ClaimApprovalService service(w.session.db(), w.session.user, w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.pending(claims::ListOrder::ByDepartment));
}
BENCHMARK(BM_PendingList)->Unit(benchmark::kMillisecond);

void BM_AnsweredMonth(benchmark::State& state)
{
    World& w = world();
    claims::ClaimApprovalService service(w.session.db(), w.session.user, w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.answered(World::month()));
}
BENCHMARK(BM_AnsweredMonth)->Unit(benchmark::kMillisecond);

void BM_AnsweredClaimant(benchmark::State& state)
{
    World& w = world();
    claims::ClaimApprovalService service(w.session.db(), w.session.user, w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.answered(World::claimant()));
}
BENCHMARK(BM_AnsweredClaimant)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
