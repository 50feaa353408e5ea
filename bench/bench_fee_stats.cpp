// The two fee statistics for one department over 1,000,000 bills of 5,000
// households, with the embedded schema's indexes. The department's estate
// holds 5,000 households in 50 buildings; each household has 100 months of
// 物业管理费 and 停车费 (2019-09 to 2027-12), most paid in their month, every
// fifth month paid a month ahead and the last year open.
//   BM_Receipts   the receipts of 2026 by fee item, up to December
//   BM_Advances   the advance receipts of 2026, every receipt month
//   BM_RawReceipts, BM_RawAdvances   the same statistics as the window's
//                 first design ran them (four statements for the receipts,
//                 one a receipt month for the advances), with bound values,
//                 straight on SQLite: the measure the client is held to.
//   BM_RawOneReceipts, BM_RawOneAdvances   the client's own statement of
//                 each statistic straight on SQLite: what the client adds.
// FEE_STATS_DEPARTMENTS=n in the environment gives n departments of the same
// size (n × 1,000,000 bills), and FEE_STATS_HOUSEHOLDS=h h households a
// department instead of 5,000 (200 bills each); the statistics read the first
// department's share.

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "feestats/FeeStatsService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

int householdCount()
{
    const char* n = std::getenv("FEE_STATS_HOUSEHOLDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 5000;
}

const int households = householdCount();
constexpr int months = 100;

int departmentCount()
{
    const char* n = std::getenv("FEE_STATS_DEPARTMENTS");
    return n && std::atoi(n) > 1 ? std::atoi(n) : 1;
}

void fillBills(platform::Db& db)
{
    platform::Transaction tx(db);
    // Department d (0-based) runs estate B<d+1> with buildings 10000 + 100d +
    // 1..50 and the households' next share of 100000 + 1..; department 0 is
    // 0199.
    const int departments = departmentCount();
    db.exec(u"INSERT OR IGNORE INTO SETUPSFXM (DH, XM) VALUES ('01', '物业管理费'), ('03', '停车费')"_s);
    for (int d = 0; d < departments; ++d) {
        db.exec(u"INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES (?, ?, ?)"_s,
                {u"B%1"_s.arg(d + 1), u"测试小区%1"_s.arg(d + 1), u"%1"_s.arg(199 + d, 4, 10, QChar(u'0'))});
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
                " INSERT INTO 楼表 (L_ID, 管理处) SELECT 10000 + 100 * ? + i, ? FROM n"_s,
                {d, u"B%1"_s.arg(d + 1)});
    }
    const int all = households * departments;
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 室表 (S_ID, L_ID, 室) SELECT 100001 + i, 10001 + 100 * (i / %2) + (i % 50), i FROM n"_s
                .arg(all - 1)
                .arg(households));
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO 业主表 (ZH_ID, S_ID, 说明) SELECT 100000 + i, 100000 + i, '新进户' FROM n"_s.arg(all));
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

// The joins and the filter every statement of the first design shares; the
// fee codes and the department bound.
const std::string joins = " INNER JOIN 业主表 ON WYZJ.ZH_ID = 业主表.ZH_ID"
                          " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID"
                          " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                          " INNER JOIN 设置管理处 ON 楼表.管理处 = 设置管理处.GYD_DH";
const std::string filter = " AND WYZJ.ZJ_LX IN (?, ?) AND 设置管理处.对应部门代号 = ?";

bench::RawConnection& raw()
{
    static bench::RawConnection connection(world().paths.embeddedDatabase(), [] { return world().clock.now(); });
    return connection;
}

// The receipts of 2026 up to December: four statements, one for each span of
// charge months.
void BM_RawReceipts(benchmark::State& state)
{
    const std::string head = "SELECT SETUPSFXM.XM, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ" + joins
                             + " INNER JOIN SETUPSFXM ON WYZJ.ZJ_LX = SETUPSFXM.DH"
                               " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ < ?";
    const QVariantList period{QDate(2026, 1, 1), QDate(2027, 1, 1)};
    const QVariantList codes{u"01"_s, u"03"_s, u"0199"_s};
    const std::vector<std::pair<std::string, QVariantList>> parts{
        {" AND WYZJ.ZJ_CNY < ?", {u"202601"_s}},
        {" AND WYZJ.ZJ_CNY >= ? AND WYZJ.ZJ_CNY <= ?", {u"202601"_s, u"202612"_s}},
        {" AND WYZJ.ZJ_CNY > ? AND WYZJ.ZJ_CNY <= ?", {u"202612"_s, u"202612"_s}},
        {" AND WYZJ.ZJ_CNY > ?", {u"202612"_s}},
    };
    for (auto _ : state)
        for (const auto& [condition, months] : parts)
            benchmark::DoNotOptimize(
                raw().readAll(head + condition + filter + " GROUP BY SETUPSFXM.XM", period + months + codes));
}
BENCHMARK(BM_RawReceipts)->Unit(benchmark::kMillisecond);

// The advance receipts of 2026: the row before the year and one statement a
// receipt month, January to December.
void BM_RawAdvances(benchmark::State& state)
{
    const std::string months = "SELECT WYZJ.ZJ_CNY AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ" + joins;
    const std::string later = "SELECT '以后年度' AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ" + joins;
    const QVariantList codes{u"01"_s, u"03"_s, u"0199"_s};
    struct Statement {
        std::string sql;
        QVariantList values;
    };
    std::vector<Statement> statements;
    statements.push_back(
        {months + " WHERE WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY >= ? AND WYZJ.ZJ_CNY <= ?" + filter
             + " GROUP BY WYZJ.ZJ_CNY UNION ALL " + later + " WHERE WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY > ?" + filter
             + " ORDER BY 年月",
         QVariantList{QDate(2026, 1, 1), u"202601"_s, u"202612"_s} + codes
             + QVariantList{QDate(2026, 1, 1), u"202612"_s} + codes});
    for (int m = 1; m <= 11; ++m) {
        const QVariantList range{QDate(2026, m, 1), QDate(2026, m + 1, 1)};
        statements.push_back(
            {months + " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY > ? AND WYZJ.ZJ_CNY <= ?"
                 + filter + " GROUP BY WYZJ.ZJ_CNY UNION ALL " + later
                 + " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY > ?" + filter + " ORDER BY 年月",
             range + QVariantList{u"2026%1"_s.arg(m, 2, 10, QChar(u'0')), u"202612"_s} + codes + range
                 + QVariantList{u"202612"_s} + codes});
    }
    statements.push_back({later + " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ <= ? AND WYZJ.ZJ_CNY > ?" + filter,
                          QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 31), u"202612"_s} + codes});
    for (auto _ : state)
        for (const Statement& s : statements)
            benchmark::DoNotOptimize(raw().readAll(s.sql, s.values));
}
BENCHMARK(BM_RawAdvances)->Unit(benchmark::kMillisecond);

// The one statement the service runs for the receipts, with its values.
void BM_RawOneReceipts(benchmark::State& state)
{
    const std::string sql = "SELECT WYZJ.ZJ_LX AS 项目, WYZJ.ZJ_CNY AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ" + joins
                            + " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ < ? AND 设置管理处.对应部门代号 = ?"
                              " GROUP BY WYZJ.ZJ_LX, WYZJ.ZJ_CNY";
    const QVariantList values{QDate(2026, 1, 1), QDate(2027, 1, 1), u"0199"_s};
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().readAll(sql, values));
}
BENCHMARK(BM_RawOneReceipts)->Unit(benchmark::kMillisecond);

// The one statement the service runs for the advances, with its values.
void BM_RawOneAdvances(benchmark::State& state)
{
    const std::string month = bench::utf8(world().session.db().dialect().dateText(u"WYZJ.ZJ_SKRQ"_s, 112, 6));
    const std::string sql = "SELECT " + month
                            + " AS 收款月, WYZJ.ZJ_LX AS 项目, WYZJ.ZJ_CNY AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ"
                            + joins + " WHERE WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY > ? AND 设置管理处.对应部门代号 = ?"
                            + " GROUP BY " + month + ", WYZJ.ZJ_LX, WYZJ.ZJ_CNY";
    const QVariantList values{QDate(2027, 1, 1), u"202600"_s, u"0199"_s};
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().readAll(sql, values));
}
BENCHMARK(BM_RawOneAdvances)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
