// Starting an evaluation run on the embedded database: 300 evaluated
// departments, a system of 10 subjective items with 8 scorer rows each
// (four superior scorers for all objects, four independent scorers), from
// the start button to the last score row: 300 sheets, 3,000 sheet items and
// 24,000 score rows, written in one transaction.
//   BM_StartRun   RunService::start of one run, and beside it the very same
//                 statements with the same values run on SQLite alone
//                 (bench/RawSqlite.h) in one transaction; the counter
//                 "vs_sqlite" is the client's time over SQLite's.
// Both sides begin, run the statements and roll back, so every iteration
// starts the same run on the same file and the two write identical rows.

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "evaluation/run/RunService.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int objectTotal = 300;
constexpr int itemTotal = 10;

struct World : bench::BenchSession {
    qint64 systemId = 0;
    QList<evaluation::run::Candidate> objects;

    World()
    {
        clock.fix(QDateTime(QDate(2026, 3, 31), QTime(16, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = u"0002"_s;
        session.user.CurrentDeptCode = u"B0"_s;
        session.user.CurrentPostCode = u"BGW0"_s;
        systemId = bench::addDepartmentSystem(session.db(), itemTotal, u"标准"_s);
        for (int o = 1; o <= objectTotal; ++o)
            objects.append({u"B%1"_s.arg(o, 3, 10, QChar(u'0')), u"部门%1"_s.arg(o), u"BH%1"_s.arg(o)});
    }
};

World& world()
{
    static World w;
    return w;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartRun(benchmark::State& state)
{
    World& w = world();
    platform::Db& db = w.session.db();
    evaluation::run::RunService service(w.session);
    evaluation::run::RunService reader(w.session);
    bench::RawConnection raw(w.paths.embeddedDatabase(), [&w] { return w.clock.now(); });
    raw.exec("PRAGMA cache_size = -262144");
    raw.exec("PRAGMA mmap_size = 1073741824");

    evaluation::run::StartRequest request;
    request.system = *reader.system(w.systemId);
    request.run = {w.systemId, QDate(2026, 1, 1), QDate(2026, 3, 31), u"第1次"_s};
    request.objects = w.objects;

    QList<std::pair<QString, QVariantList>> statements;
    int steps = 0;
    auto clientStart = [&] {
        statements.clear();
        platform::Transaction outer(db);   // never committed: the run is rolled back
        db.setStatementObserver([&](const QString& sql, const QVariantList& values) { statements.append({sql, values}); });
        benchmark::DoNotOptimize(service.start(request, [&steps](int) { ++steps; }));
        db.setStatementObserver({});
    };
    qint64 written = 0;
    auto rawStart = [&] {
        raw.exec("BEGIN IMMEDIATE");
        const qint64 before = sqlite3_total_changes64(raw.db);
        for (const auto& [sql, values] : statements)
            raw.runAsClient(sql, values);
        written = sqlite3_total_changes64(raw.db) - before;
        raw.exec("ROLLBACK");
    };
    clientStart();   // both connections warm before the first timing
    rawStart();

    double clientSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        clientStart();
        const double c = secondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        rawStart();
        const double r = secondsSince(t0);
        clientSeconds += c;
        rawSeconds += r;
        state.SetIterationTime(c);
    }
    state.counters["sqlite_ms"] = benchmark::Counter(rawSeconds * 1000 / double(state.iterations()));
    state.counters["vs_sqlite"] = benchmark::Counter(rawSeconds > 0 ? clientSeconds / rawSeconds : 0);
    state.counters["statements"] = benchmark::Counter(double(statements.size()));
    std::fprintf(stderr, "%lld statements per start, %lld rows written by SQLite alone, %d progress steps\n",
                 qint64(statements.size()), written, steps);
}
BENCHMARK(BM_StartRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
