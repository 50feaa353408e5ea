// Stored statements that do their work inside one row of the embedded file,
// where the engine's progress handler never looks, each at the time limit it
// was found to run past: how long each runs before it is stopped with the
// time-out's kind of error (the limit is the `limit_ms` counter; `by_time` is
// 1 when the time stopped it, 0 when the memory budget did first; a statement
// that comes back instead is reported as an error). Three runs each (mean,
// median and spread).
//   BM_OneRowOfCalls/<function>      one row of 1,900 calls of len, upper, substring or datalength over a
//                                    text of 2,000,000 characters, at a limit of 2 s (function: 0 len,
//                                    1 upper, 2 substring, 3 datalength)
//   BM_SortUnderCollation/<sort>     60,000 keys of 300 characters sorted under the server's collation, at a
//                                    limit of 1 s (sort: 0 a window's, 1 a GROUP BY's)
//   BM_EngineOperators/<form>        the engine's own operators in one row over texts of 4,000,000
//                                    characters, at a limit of 2 s (form: 0 one chain `x || '' || ...` of 900,
//                                    1 one `x IN (y, ...)` of 8,000 values, 2 a row of 1,900 `x = y`)

#include "BenchSupport.h"
#include "platform/AppError.h"
#include "platform/Db.h"
#include "platform/Schema.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct World : bench::BenchSession {
    World() { platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today()); }
};

World& world()
{
    static World w;
    return w;
}

// Runs `sql` in a stored query's scope at `limit`, reporting whether it was
// stopped by the time-out.
void stoppedAt(benchmark::State& state, const QString& sql, std::chrono::milliseconds limit)
{
    platform::Db& db = world().session.db();
    const auto usual = db.storedQueryLimit();
    db.setStoredQueryLimit(limit);
    bool byTime = false;
    for (auto _ : state) {
        const platform::Db::StoredQueryScope scope(db);
        try {
            db.query(sql);
            state.SkipWithError("the statement came back");
        } catch (const platform::DbError& e) {
            if (e.number() != platform::errnum::queryTimeout)
                state.SkipWithError(qPrintable(e.description()));
            // By the time-out's own message, or by the budget's, of the same kind.
            byTime = e.description().startsWith(u"查询超过"_s);
        }
    }
    state.counters["by_time"] = byTime ? 1 : 0;
    db.setStoredQueryLimit(usual);
    state.counters["limit_ms"] = double(limit.count());
}

void BM_OneRowOfCalls(benchmark::State& state)
{
    static const char* const calls[] = {"len(x)", "upper(x) = ''", "substring(x, 2, 3)", "datalength(x)"};
    const QStringList row(1900, QString::fromUtf8(calls[state.range(0)]));
    stoppedAt(state,
              u"WITH t (x) AS (SELECT replicate('管', 2000000)) SELECT "_s + row.join(u", "_s) + u" FROM t"_s,
              std::chrono::seconds(2));
}
BENCHMARK(BM_OneRowOfCalls)
    ->ArgName("function")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_SortUnderCollation(benchmark::State& state)
{
    // Keys that differ first in a Chinese character, which the collation
    // compares as whole texts.
    const QString keys = u"WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000),"
                         " k (key) AS (SELECT char(19968 + (i * 7919) % 20000) || replicate('管', 299) FROM n) "_s;
    const QString sort = state.range(0) == 0
                             ? u"SELECT max(r) FROM (SELECT row_number() OVER (ORDER BY key COLLATE SQLSERVER) AS r FROM k)"_s
                             : u"SELECT count(*) FROM (SELECT key COLLATE SQLSERVER AS key FROM k GROUP BY 1)"_s;
    stoppedAt(state, keys + sort, std::chrono::seconds(1));
}
BENCHMARK(BM_SortUnderCollation)
    ->ArgName("sort")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_EngineOperators(benchmark::State& state)
{
    const QString t = u"WITH t (x, y) AS (SELECT replicate('管', 4000000) || '甲', replicate('管', 4000000) || '乙') "_s;
    QString sql;
    if (state.range(0) == 0) {
        sql = t + u"SELECT x"_s + QString(u" || ''"_s).repeated(900) + u" FROM t"_s;
    } else if (state.range(0) == 1) {
        const QStringList values(8000, u"y"_s);
        sql = t + u"SELECT x IN ("_s + values.join(u", "_s) + u") FROM t"_s;
    } else {
        const QStringList row(1900, u"x = y"_s);
        sql = t + u"SELECT "_s + row.join(u", "_s) + u" FROM t"_s;
    }
    stoppedAt(state, sql, std::chrono::seconds(2));
}
BENCHMARK(BM_EngineOperators)
    ->ArgName("form")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
