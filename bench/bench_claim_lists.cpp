// The six claim-list refreshes of the claim window for one department with
// 20,000 claims (100,000 lines) among 500,000 claims of 25 departments, with
// the embedded schema's indexes. The claims are spread evenly over the six
// stages; a claim in approval waits at one step.
//   BM_ClaimLists        the six lists read together through ClaimService::lists
//   BM_ClaimListsEach    the six lists read one by one through ClaimService::list

#include "BenchSupport.h"
#include "claims/entry/ClaimService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int claimTotal = 500000;
// The other 480,000 claims are shared by 24 departments, so each of those also has 20,000 and 工程部
// is no larger than the rest.
constexpr int departmentClaims = 20000;   // claims 1 .. 20000 are 工程部's
constexpr int linesPerClaim = 5;          // 工程部's; the others have one line

void fillClaims(platform::Db& db)
{
    platform::Transaction tx(db);
    const QString day = u"date('2026-01-01', '+' || (i % 300) || ' days') || ' 00:00:00.000'"_s;
    // The remainder i % 6 sets the stage: 0 is not submitted, 1 is submitted and waiting, 2 is
    // approved, 3 has an approval date without a pass, 4 is approved and returned by the cashier,
    // 5 is approved and paid. Claims 1 to 20000 run through all six, 3,333 or 3,334 each, while a
    // department Dk gets only remainder k % 6.
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型,"
            " 报销费用类别, 付款方式, 报批日期, 审批通过, 审批日期, 出纳退回, 出纳退回日期, 财务支付确认日期, CzyDH)"
            " SELECT printf('2026-X-%06d', i), i, CASE WHEN i <= %2 THEN '0104' ELSE 'D' || (i % 24) END, '02',"
            " '吴刚', '吴刚', %3, '预算', '办公费', '现金',"
            " CASE WHEN i % 6 = 0 THEN NULL ELSE %3 END,"
            " CASE WHEN i % 6 IN (2, 4, 5) THEN 1 WHEN i % 6 IN (1, 3) THEN 0 END,"
            " CASE WHEN i % 6 IN (2, 3, 4, 5) THEN %3 END,"
            " CASE WHEN i % 6 = 4 THEN 1 ELSE 0 END, CASE WHEN i % 6 = 4 THEN %3 END,"
            " CASE WHEN i % 6 = 5 THEN %3 END, '0010' FROM n"_s.arg(claimTotal).arg(departmentClaims).arg(day));
    db.exec(u"WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1)"
            " INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH)"
            " SELECT h.报销单ID, '660201', '摘要' || k.j, 100 + k.j, '0010' FROM 报销单表 h JOIN k"
            " ON k.j = 1 OR h.部门代号 = '0104'"_s.arg(linesPerClaim));
    // Picks the claims submitted but without an approval date, which among the generated ones are
    // those with i % 6 = 1. It reads the claim table, so it must come after the claim insert.
    db.exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意)"
            " SELECT 报销单ID, '0104', 'GW005', 0, 0 FROM 报销单表 WHERE 报批日期 IS NOT NULL AND 审批日期 IS NULL"_s);
    tx.commit();
}

struct World : bench::BenchSession {
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        // Department 0104 owns claims 1 to 20000, and 0010 is the CzyDH written into the generated
        // claims and lines.
        session.user.CurrentUserCode = u"0010"_s;
        session.user.CurrentDeptCode = u"0104"_s;
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        fillClaims(session.db());
        std::fprintf(stderr, "generated %d claims in %.1f s\n", claimTotal,
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0);
        claims::ClaimService service(session.db(), session.user, clock);
        // The std::string behind c_str() is a temporary that lives until the whole fprintf
        // statement ends, so the pointer stays valid for the call.
        for (claims::ClaimStatus s : claims::allStatuses)
            std::fprintf(stderr, "%s: %lld\n", claims::statusName(s).toStdString().c_str(),
                         qint64(service.list(s).size()));
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_ClaimLists(benchmark::State& state)
{
    World& w = world();
    claims::ClaimService service(w.session.db(), w.session.user, w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.lists());
}
BENCHMARK(BM_ClaimLists)->Unit(benchmark::kMillisecond);

// One iteration reads each status once, so its time compares directly with one lists() call in
// BM_ClaimLists.
void BM_ClaimListsEach(benchmark::State& state)
{
    World& w = world();
    claims::ClaimService service(w.session.db(), w.session.user, w.clock);
    for (auto _ : state)
        for (claims::ClaimStatus s : claims::allStatuses)
            benchmark::DoNotOptimize(service.list(s));
}
BENCHMARK(BM_ClaimListsEach)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
