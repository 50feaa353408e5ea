// The days of 300,000 time-clock punches, grouped as the scheduling window
// groups a person's punches (the day text of 时间 in style 112), over the
// whole table: 300 people punching four times a day for 250 days of 2026,
// every punch in the canonical form.
//   BM_PunchDays        the statement with the dialect's day text, which reads
//                       every date through the client's reading (client_date)
//   BM_PunchDaysEngine  the same statement with the engine's own date function
//                       reading the column: the measure the client is held to
//   BM_PunchDaysBoth    both timed in turn, in processor time; the counter
//                       "ratio" is the first's time over the second's (at
//                       most 1.5)

#include "BenchSupport.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int punches = 300000;

struct World : bench::BenchSession {
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::Db& db = session.db();
        platform::openEmbeddedDatabase(db, paths.embeddedDatabase(), clock.today());
        platform::Transaction tx(db);
        db.exec(u"DELETE FROM 考勤机数据"_s);
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1)"
                " INSERT INTO 考勤机数据 (CodeNo, 时间, 考勤机编号)"
                " SELECT printf('%04d', i % 300),"
                "   strftime('%Y-%m-%d %H:%M:%f', '2026-01-01', '+' || (i / 1200) || ' days',"
                "            '+' || (7 + (i / 300) % 4 * 3) || ' hours', '+' || (i % 60) || ' minutes'), 'K1'"
                " FROM n"_s.arg(punches));
        tx.commit();
        std::fprintf(stderr, "%lld punches\n", db.scalar(u"SELECT COUNT(*) FROM 考勤机数据"_s).toLongLong());
    }

    // The grouping of every punch by the day `dayText` makes of it; the days
    // read.
    qsizetype days(const QString& dayText)
    {
        return session.db()
            .query(u"SELECT COUNT(*) AS L, "_s + dayText + u" AS 时间 From 考勤机数据 GROUP BY "_s + dayText)
            .size();
    }
};

World& world()
{
    static World w;
    return w;
}

QString clientDayText()
{
    return world().session.db().dialect().dateText(u"时间"_s, 112, 8);
}

const QString engineDayText = u"substr(strftime('%Y%m%d', 时间), 1, 8)"_s;

void BM_PunchDays(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().days(clientDayText()));
}
BENCHMARK(BM_PunchDays)->Unit(benchmark::kMillisecond);

void BM_PunchDaysEngine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().days(engineDayText));
}
BENCHMARK(BM_PunchDaysEngine)->Unit(benchmark::kMillisecond);

void BM_PunchDaysBoth(benchmark::State& state)
{
    double client = 0;
    double engine = 0;
    for (auto _ : state) {
        client += bench::processorSecondsOf([] { benchmark::DoNotOptimize(world().days(clientDayText())); });
        engine += bench::processorSecondsOf([] { benchmark::DoNotOptimize(world().days(engineDayText)); });
    }
    state.counters["client_s"] = client / double(state.iterations());
    state.counters["engine_s"] = engine / double(state.iterations());
    state.counters["ratio"] = engine > 0 ? client / engine : 0;
}
BENCHMARK(BM_PunchDaysBoth)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
