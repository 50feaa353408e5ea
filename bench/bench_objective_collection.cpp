// Collecting objective data for 99,999 objects on the embedded database: an
// ordinary item with two raw-data definitions over the same objects, the
// second reading them in the opposite order, so that every row of the
// second is merged into an object the first made.
//   BM_Collect/formula   CollectionService::collect of the item, without a
//                        formula (0: the statements and the merge) and with
//                        one (1: each object's value computed too); beside
//                        it the same two statements run through the
//                        client's Db in the stored queries' scope (the
//                        counter "vs_statements" is the collection's time
//                        over theirs) and on SQLite alone ("vs_sqlite").

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "evaluation/objective/CollectionService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using evaluation::objective::RawDefinition;

namespace {

constexpr int objectCount = 99999;

struct World : bench::BenchSession {
    QList<RawDefinition> definitions;

    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        platform::Db& db = session.db();
        platform::Transaction tx(db);
        db.exec(u"CREATE TABLE 采集来源 (BH TEXT, MC TEXT, RQ TEXT, V REAL)"_s);
        db.exec(u"WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1)"
                " INSERT INTO 采集来源 (BH, MC, RQ, V) SELECT printf('D%06d', j), '部门' || j, '2026-12-05', j * 1.5 FROM k"_s
                    .arg(objectCount));
        tx.commit();
        definitions = {definition(u"Y-000001"_s, u"SELECT BH, MC, V FROM 采集来源"_s, u"ORDER BY BH"_s),
                       definition(u"Y-000002"_s, u"SELECT BH, MC, V * 2 AS V FROM 采集来源"_s, u"ORDER BY BH DESC"_s)};
    }

    static RawDefinition definition(const QString& y, const QString& select, const QString& order)
    {
        RawDefinition d;
        d.Y编号 = y;
        d.Y名称 = y;
        d.Select语句 = select;
        d.Where语句 = u"WHERE RQ BETWEEN '@参数1' AND '@参数2'"_s;
        d.Group语句 = order;
        d.对象编号字段 = u"BH"_s;
        d.对象名称字段 = u"MC"_s;
        d.数据字段 = u"V"_s;
        d.默认值 = u"0"_s;
        d.参数数据格式 = u"YYYY-MM-DD"_s;
        return d;
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_Collect(benchmark::State& state)
{
    World& w = world();
    platform::Db& db = w.session.db();
    evaluation::objective::CollectionService service(w.session);
    evaluation::objective::ObjectiveItem item;
    item.K编号 = u"K-000001"_s;
    item.运算公式 = state.range(0) != 0 ? u"[Y-000001]+[Y-000002]/2"_s : QString();
    item.数据格式 = u"0.00"_s;
    item.默认值 = u"0"_s;
    const QString start = u"2026-12-01"_s;
    const QString end = u"2026-12-31"_s;
    QList<evaluation::objective::RawQuery> queries;
    for (const RawDefinition& d : w.definitions)
        queries.append(evaluation::objective::CollectionService::rawQuery(db.dialect(), d, start, end));
    bench::RawConnection raw(w.paths.embeddedDatabase(), [&w] { return w.clock.now(); });
    raw.exec("PRAGMA cache_size = -262144");
    raw.exec("PRAGMA mmap_size = 1073741824");

    qsizetype objects = 0;
    auto collect = [&] { objects = service.collect(item, w.definitions, start, end).rows.size(); };
    auto statements = [&] {
        const platform::Db::StoredQueryScope limited(db);
        for (const auto& q : queries)
            benchmark::DoNotOptimize(db.query(q.sql, q.values));
    };
    auto sqliteAlone = [&] {
        for (const auto& q : queries)
            benchmark::DoNotOptimize(raw.readAll(bench::utf8(q.sql), q.values));
    };
    collect();   // every connection warm before the first timing
    statements();
    sqliteAlone();
    if (objects != objectCount)
        state.SkipWithError("not every object collected");

    double collectSeconds = 0, statementSeconds = 0, sqliteSeconds = 0;
    for (auto _ : state) {
        const double c = bench::secondsOf(collect);
        const double s = bench::secondsOf(statements);
        const double r = bench::secondsOf(sqliteAlone);
        collectSeconds += c;
        statementSeconds += s;
        sqliteSeconds += r;
        state.SetIterationTime(c);
    }
    const double n = double(state.iterations());
    state.counters["statements_ms"] = benchmark::Counter(statementSeconds * 1000 / n);
    state.counters["vs_statements"] = benchmark::Counter(statementSeconds > 0 ? collectSeconds / statementSeconds : 0);
    state.counters["sqlite_ms"] = benchmark::Counter(sqliteSeconds * 1000 / n);
    state.counters["vs_sqlite"] = benchmark::Counter(sqliteSeconds > 0 ? collectSeconds / sqliteSeconds : 0);
}
BENCHMARK(BM_Collect)->ArgName("formula")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
