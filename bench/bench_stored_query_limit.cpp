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
//   BM_CollatedComparisons/<collation>/<form>
//                                    comparisons of two long texts (for NOCASE of 12,000,000 bytes, for RTRIM
//                                    a character and 12,000,000 blanks, for CLIENTDATE two dates a day apart
//                                    each followed by 12,000,000 blanks) that the engine holds
//                                    in its registers (max(x), max(y)) under the engine's NOCASE or RTRIM or
//                                    the date columns' CLIENTDATE, at a limit of 2 s (collation: 0 NOCASE,
//                                    1 RTRIM, 2 CLIENTDATE; form: 0 one CASE of 1,900 WHENs, 1 one IN of 3,000
//                                    values, 2 a row of 1,200 BETWEENs, 3 one `CASE 0 WHEN max(x) BETWEEN max(y)
//                                    AND max(x) COLLATE <collation> ...` of 900 WHENs, half of its comparisons
//                                    under the engine's own order)
//   BM_CollectionComparing/<collation>
//                                    a raw-data statement of the objective-data collection (the collection
//                                    service's collect, as its 开始采集 runs it) whose one row compares a
//                                    stored text of 12,000,000 bytes (under CLIENTDATE a date and its blanks) with
//                                    1,900 WHENs of one CASE, at a limit of 2 s (collation: 0 NOCASE,
//                                    1 CLIENTDATE)

#include "BenchSupport.h"
#include "evaluation/objective/CollectionService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Two long texts that differ in one character, where each comparison under
// `collation` goes through them: for NOCASE two of 12,000,000 bytes that
// differ in their last character (the first with 1,000,000 blanks after
// it), as the collection's raw-data statement reads them from a table; for
// RTRIM a character followed by 12,000,000 blanks, which it passes over; for
// CLIENTDATE two dates a day apart, each followed by 12,000,000 blanks, which
// its reading of a date passes over.
QString longTexts(const QString& collation)
{
    if (collation == u"RTRIM"_s)
        return u"SELECT '甲' || space(12000000), '乙' || space(12000000)"_s;
    if (collation == u"CLIENTDATE"_s)
        return u"SELECT '2026-12-12' || space(12000000), '2026-12-13' || space(12000000)"_s;
    return u"SELECT replicate('管', 4000000) || '甲' || space(1000000), replicate('管', 4000000) || '乙'"_s;
}

struct World : bench::BenchSession {
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        platform::Db& db = session.db();
        platform::Transaction tx(db);
        db.exec(u"CREATE TABLE 长文来源 (BH TEXT, MC TEXT, RQ TEXT, X TEXT, Y TEXT)"_s);
        db.exec(u"WITH t (x, y) AS ("_s + longTexts(u"NOCASE"_s)
                + u") INSERT INTO 长文来源 (BH, MC, RQ, X, Y) SELECT 'D000001', '部门1', '2026-12-05', x, y FROM t"_s);
        db.exec(u"CREATE TABLE 长日期来源 (BH TEXT, MC TEXT, RQ TEXT, X TEXT, Y TEXT)"_s);
        db.exec(u"WITH t (x, y) AS ("_s + longTexts(u"CLIENTDATE"_s)
                + u") INSERT INTO 长日期来源 (BH, MC, RQ, X, Y) SELECT 'D000001', '部门1', '2026-12-05', x, y FROM t"_s);
        tx.commit();
    }
};

World& world()
{
    static World w;
    return w;
}

// Runs `run` at the stored queries' `limit`, reporting whether it was
// stopped by the time-out; `what` names what must not come back.
void stoppedAt(benchmark::State& state, std::chrono::milliseconds limit, const char* what,
               const std::function<void(platform::Db&)>& run)
{
    platform::Db& db = world().session.db();
    const auto usual = db.storedQueryLimit();
    db.setStoredQueryLimit(limit);
    bool byTime = false;
    for (auto _ : state) {
        try {
            run(db);
            state.SkipWithError(what);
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

// Runs `sql` in a stored query's scope at `limit`.
void stoppedAt(benchmark::State& state, const QString& sql, std::chrono::milliseconds limit)
{
    stoppedAt(state, limit, "the statement came back", [&](platform::Db& db) {
        const platform::Db::StoredQueryScope scope(db);
        db.query(sql);
    });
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

// The comparisons of one form, each of max(x) and max(y) under `collation`.
QString comparisons(const QString& collation, int form)
{
    const QString x = u"max(x) COLLATE "_s + collation;
    if (form == 0)
        return u"CASE "_s + x + QString(u" WHEN max(y) THEN 1"_s).repeated(1900) + u" ELSE 0 END"_s;
    if (form == 1)
        return x + u" IN ("_s + QStringList(3000, u"max(y)"_s).join(u", "_s) + u")"_s;
    if (form == 3)
        return u"CASE 0"_s + QString(u" WHEN max(x) BETWEEN max(y) AND "_s + x + u" THEN 1"_s).repeated(900)
            + u" ELSE 0 END"_s;
    return QStringList(1200, x + u" BETWEEN max(y) AND max(y)"_s).join(u", "_s);
}

void BM_CollatedComparisons(benchmark::State& state)
{
    static const QString collations[] = {u"NOCASE"_s, u"RTRIM"_s, u"CLIENTDATE"_s};
    const QString collation = collations[state.range(0)];
    stoppedAt(state,
              u"WITH t (x, y) AS ("_s + longTexts(collation) + u") SELECT "_s + comparisons(collation, int(state.range(1)))
                  + u" FROM t"_s,
              std::chrono::seconds(2));
}
BENCHMARK(BM_CollatedComparisons)
    ->ArgNames({"collation", "form"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CollectionComparing(benchmark::State& state)
{
    World& w = world();
    evaluation::objective::CollectionService service(w.session);
    evaluation::objective::ObjectiveItem item;
    item.K编号 = u"K-000001"_s;
    item.默认值 = u"0"_s;
    evaluation::objective::RawDefinition d;
    d.Y编号 = u"Y-000001"_s;
    d.Y名称 = u"比对"_s;
    d.Select语句 = u"SELECT max(BH) AS BH, max(MC) AS MC, "_s
        + (state.range(0) == 0 ? comparisons(u"NOCASE"_s, 0) + u" AS V FROM 长文来源"_s
                               : comparisons(u"CLIENTDATE"_s, 0) + u" AS V FROM 长日期来源"_s);
    d.Where语句 = u"WHERE RQ BETWEEN '@参数1' AND '@参数2'"_s;
    d.对象编号字段 = u"BH"_s;
    d.对象名称字段 = u"MC"_s;
    d.数据字段 = u"V"_s;
    d.默认值 = u"0"_s;
    d.参数数据格式 = u"YYYY-MM-DD"_s;
    stoppedAt(state, std::chrono::seconds(2), "the collection came back",
              [&](platform::Db&) { service.collect(item, {d}, u"2026-12-01"_s, u"2026-12-31"_s); });
}
BENCHMARK(BM_CollectionComparing)
    ->ArgName("collation")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
