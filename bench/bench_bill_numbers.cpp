// The next bill number over 1,000,000 bills, as a sign-off's change reads it
// inside its writing transaction: 990,000 bills numbered with eight digits,
// 9,000 waiver bills numbered with ten from their keys and 1,000 numbers with
// a trailing blank, which are no numbers.
//   BM_NextBillNumber   the largest number read through the number index
//   BM_WaiverNumberTaken   whether a waiver bill's key is taken as a number
//   BM_FirstOpening/older:0   the first opening of a copy of the file, which
//                             has the number index
//   BM_FirstOpening/older:1   the same of a copy made before the number index
//                             (the opening builds it, in one transaction)
//   BM_FirstOpening/older:2   the same as the login runs it: on a thread of its
//                             own while the windows go on painting

#include "BenchSupport.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "platform/controls/UiHelpers.h"
#include "signoff/ChangeApplication.h"
#include "signoff/FeeDataService.h"

#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct World : bench::BenchSession {
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::Db& db = session.db();
        platform::openEmbeddedDatabase(db, paths.embeddedDatabase(), clock.today());
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        platform::Transaction tx(db);
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
                " INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_HM)"
                " SELECT 100000 + i % 5000, '01', '202601', 100,"
                "   CASE WHEN i % 100 = 0 THEN printf('%08d ', i)"
                "        WHEN i % 100 < 10 THEN printf('%010d', i)"
                "        ELSE printf('%08d', i) END FROM n"_s);
        tx.commit();
        std::fprintf(stderr, "generated %lld bills in %.1f s\n",
                     db.scalar(u"SELECT COUNT(*) FROM WYZJ"_s).toLongLong(),
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0);
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_NextBillNumber(benchmark::State& state)
{
    platform::Db& db = world().session.db();
    for (auto _ : state) {
        platform::Transaction tx(db);
        benchmark::DoNotOptimize(signoff::nextBillNumber(db));
    }
}
BENCHMARK(BM_NextBillNumber)->Unit(benchmark::kMicrosecond);

void BM_WaiverNumberTaken(benchmark::State& state)
{
    platform::Db& db = world().session.db();
    for (auto _ : state) {
        platform::Transaction tx(db);
        benchmark::DoNotOptimize(signoff::billNumberTaken(db, 999999, 0));
    }
}
BENCHMARK(BM_WaiverNumberTaken)->Unit(benchmark::kMicrosecond);

void BM_FirstOpening(benchmark::State& state)
{
    World& w = world();
    const QString copy = w.dir.filePath(u"first-opening.mdb"_s);
    const bool older = state.range(0) > 0;
    const bool aside = state.range(0) == 2;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(w.paths.embeddedDatabase(), copy);
        if (older) {
            platform::Db old;
            platform::ConnectionSettings s;
            s.sqlitePath = copy;
            old.open(s);
            old.exec(u"DROP INDEX IX_WYZJ_ZJ_HM_数值"_s);
        }
        platform::Db db;
        state.ResumeTiming();
        platform::UpgradeRunner runner;
        if (aside)
            runner = [](const QString&, const std::function<void()>& work) { platform::runWhileWindowsPaint(work); };
        platform::openEmbeddedDatabase(db, copy, w.clock.today(), 30, runner);
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpening)->ArgName("older")->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
