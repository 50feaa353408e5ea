// The two fee statistics for one department over 1,000,000 bills of 5,000
// households, with the embedded schema's indexes. The department's estate
// holds 5,000 households in 50 buildings; each household has 100 months of
// 物业管理费 and 停车费 (2019-09 to 2027-12), most paid in their month, every
// fifth month paid a month ahead and the last year open.
//   BM_Receipts   the receipts of 2026 by fee item, up to December
//   BM_Advances   the advance receipts of 2026, every receipt month

#include "BenchSupport.h"
#include "feestats/FeeStatsService.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int households = 5000;
constexpr int months = 100;

void fillBills(platform::Db& db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('B1', '测试小区', '0199')"_s);
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
            " INSERT INTO 楼表 (L_ID, 管理处) SELECT 10000 + i, 'B1' FROM n"_s);
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 室表 (S_ID, L_ID, 室) SELECT 100000 + i, 10001 + (i % 50), i FROM n"_s.arg(households));
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 业主表 (ZH_ID, S_ID, 说明) SELECT 100000 + i, 100000 + i, '新进户' FROM n"_s.arg(households));
    // month k (0..99) is 2019-09 + k
    db.exec(u"WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < %1),"
            " f(dh, je) AS (SELECT '01', 100 UNION ALL SELECT '03', 150),"
            " m(j, cny, paid) AS (SELECT j, printf('%04d%02d', 2019 + (8 + j) / 12, 1 + (8 + j) % 12),"
            "   CASE WHEN j >= 88 THEN NULL"
            "   ELSE date(printf('%04d-%02d-15', 2019 + (8 + j) / 12, 1 + (8 + j) % 12),"
            "             CASE WHEN j % 5 = 0 THEN '-1 months' ELSE '+0 days' END) || ' 10:00:00.000' END FROM k)"
            " INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ)"
            " SELECT h.ZH_ID, f.dh, m.cny, f.je, m.paid FROM 业主表 h CROSS JOIN f CROSS JOIN m"
            " WHERE h.ZH_ID > 100000"_s.arg(months - 1));
    tx.commit();
}

struct World : bench::BenchSession {
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        fillBills(session.db());
        std::fprintf(stderr, "generated %lld bills in %.1f s\n",
                     session.db().scalar(u"SELECT COUNT(*) FROM WYZJ"_s).toLongLong(),
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0);
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_Receipts(benchmark::State& state)
{
    feestats::FeeStatsService service(world().session.db());
    const QList<feestats::FeeItem> items{{u"01"_s, u"物业管理费"_s}, {u"03"_s, u"停车费"_s}};
    for (auto _ : state)
        benchmark::DoNotOptimize(service.receipts(u"0199"_s, u"202612"_s, items));
}
BENCHMARK(BM_Receipts)->Unit(benchmark::kMillisecond);

void BM_Advances(benchmark::State& state)
{
    feestats::FeeStatsService service(world().session.db());
    for (auto _ : state)
        benchmark::DoNotOptimize(service.advances(u"0199"_s, u"202612"_s, {u"01"_s, u"03"_s}));
}
BENCHMARK(BM_Advances)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
