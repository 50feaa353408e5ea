// A grid of approvers' answers whose rows follow their wrapped opinions,
// beside the same grid whose rows keep one line: rows filled into the shown
// grid as the claim windows fill their trails (each row added, its number,
// department and approver columns widened to their texts), then the grid
// resized, each resize setting the other columns' widths one by one (as a
// window's panel does on its resize) while the opinion gives way beside
// them; the events the changes post are handled before the clock stops. The
// opinions are a line or two (argument 1) or said ten times over, a long
// approval's few hundred characters (argument 10); the same few opinions
// come back row after row, or each row has one of its own, as a search over
// a year of claims lists them. Each ratio is that of the processor time of
// either side's quickest run: what the machine's other work adds to a run
// is left out.
//   BM_FillAndResize  manual time: 2,000 rows filled and resized five times
//                     in the grid that follows its opinions; the counters
//                     give the same work without following (plain_s) and
//                     the ratio of the two (ratio). Following costs at most
//                     twice the plain grid: a ratio beyond 2 is reported as
//                     the row's error.
//   BM_DistinctTexts  manual time: the same work in the grid whose rows keep
//                     one line, with long opinions each row's own; the
//                     counters give the same grid with the long opinions
//                     repeated (repeated_s) and the ratio of the two
//                     (ratio). Distinct texts cost at most twice repeated
//                     ones: a ratio beyond 2 is the row's error. (Rows that
//                     follow their opinions lay each distinct one out again
//                     at every new width, where repeated ones share one
//                     layout: BM_DistinctRows holds them to the rows.)
//   BM_DistinctRows   manual time: 20,000 rows of their own long opinions
//                     filled and resized once, in the plain grid (argument
//                     0) or the one that follows them (1); the counters give
//                     2,000 such rows (rows_2000_s) and the time a row takes
//                     at 20,000 against one at 2,000 (ratio). The
//                     time grows no faster than the rows: a ratio beyond
//                     1.25 is the row's error (the rows that follow their
//                     opinions spend nearly all of it laying out each row's,
//                     and measure from 0.95 to 1.05 from run to run; work
//                     that grows with the square of the rows measures up to
//                     ten).

#include "BenchSupport.h"

#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QList<int> designWidths{450, 1800, 1000, 1200, 5200, 500};
enum Col { Number, Department, Approver, Date, Opinion, Agreed };
const QList<int> fiveResizes{760, 1100, 640, 980, 820};

// The row's opinion, its words said `times` over (a long approval's few
// hundred characters at ten); a distinct one names its row's claim first.
QString opinionOf(int row, int times, bool distinct)
{
    static const QStringList words{u"同意。"_s, u"情况属实，同意按规定报销，请财务部审核后支付。"_s,
                                   u"费用较上月偏高，请说明原因后再报；本次先予同意。"_s,
                                   u"已核对发票与明细，金额无误，同意。请经办人注意今后按时提交，附件应齐全，"
                                   "单据粘贴整齐，以免影响审批进度。"_s};
    const QString said = words[row % words.size()].repeated(times);
    return distinct ? u"报销单 BX%1："_s.arg(row, 8, 10, QChar(u'0')) + said : said;
}

struct Work {
    bool following = false;
    int times = 1;
    bool distinct = false;
    int rows = 2000;
    QList<int> widths = fiveResizes;
};

// The seconds a run takes on the clock on the wall, and in processor time.
struct Took {
    double seconds = 0;
    double processor = 0;
};

// The fill, the showing and the resizes; the time they take.
Took fillAndResize(const Work& work)
{
    platform::FlexGrid grid;
    grid.setRows(1);
    grid.setCols(int(designWidths.size()));
    grid.setFixedCols(0);
    const QStringList headings{u"序"_s, u"审批部门"_s, u"审批人"_s, u"审批时间"_s, u"审批意见"_s, u"同意"_s};
    for (int c = 0; c < designWidths.size(); ++c) {
        grid.setTextMatrix(0, c, headings[c]);
        grid.setColWidth(c, designWidths[c]);
    }
    if (work.following)
        grid.setRowsFollow({Opinion});
    grid.setGivingWay(Opinion, 1200);
    QObject::connect(&grid, &platform::FlexGrid::resized, &grid, [&grid] {
        for (const int c : {Number, Department, Approver, Date, Agreed})
            grid.setColWidth(c, designWidths[c] * grid.width() / 900);
    });
    grid.resize(900, 600);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    const auto run = [&] {
        for (int r = 1; r <= work.rows; ++r) {
            grid.addItem(u"%1\t%2部\t审批人%3\t2026/12/%4\t%5\t√"_s.arg(r).arg(r % 40).arg(r % 97).arg(r % 28 + 1)
                             .arg(opinionOf(r, work.times, work.distinct)));
            for (const int c : {Number, Department, Approver})
                grid.widenColumnTo(r, c);
        }
        QCoreApplication::processEvents();
        for (const int width : work.widths) {
            grid.resize(width, 600);
            QCoreApplication::processEvents();
        }
    };
    Took took;
    took.seconds = bench::secondsOf([&] { took.processor = bench::processorSecondsOf(run); });
    return took;
}

// Runs `against` and then `timed` once an iteration, the row timed by
// `timed` on the clock on the wall. The row's ratio is the processor time of
// `timed` to that of `against`, times `scale`, each the least of its runs
// (what the machine's other work adds to a run is left out), and its counter
// `counter` that least time of `against`; a ratio beyond `bound` is reported
// as the row's error, in the words `beyond` makes of the two and the ratio.
void compare(benchmark::State& state, const Work& against, const Work& timed, const char* counter, double scale,
             double bound, const std::function<QString(double, double, double)>& beyond)
{
    double againstSeconds = std::numeric_limits<double>::max();
    double timedSeconds = std::numeric_limits<double>::max();
    for (auto _ : state) {
        againstSeconds = std::min(againstSeconds, fillAndResize(against).processor);
        const Took took = fillAndResize(timed);
        timedSeconds = std::min(timedSeconds, took.processor);
        state.SetIterationTime(took.seconds);
    }
    state.counters[counter] = againstSeconds;
    const double ratio = timedSeconds / againstSeconds * scale;
    state.counters["ratio"] = ratio;
    if (ratio > bound) {
        const std::string error =
            (beyond(timedSeconds, againstSeconds, ratio) + u" (the bound is %1)"_s.arg(bound)).toStdString();
        state.SkipWithError(error.c_str());
    }
}

void BM_FillAndResize(benchmark::State& state)
{
    const int times = int(state.range(0));
    compare(state, {false, times}, {true, times}, "plain_s", 1, 2, [](double followed, double plain, double ratio) {
        return u"following took %1 s, %2 times the plain grid's %3 s"_s.arg(followed, 0, 'f', 3)
            .arg(ratio, 0, 'f', 2)
            .arg(plain, 0, 'f', 3);
    });
}

void BM_DistinctTexts(benchmark::State& state)
{
    compare(state, {false, 10, false}, {false, 10, true}, "repeated_s", 1, 2,
            [](double distinct, double repeated, double ratio) {
                return u"2,000 distinct opinions took %1 s, %2 times the repeated ones' %3 s"_s.arg(distinct, 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(repeated, 0, 'f', 3);
            });
}

void BM_DistinctRows(benchmark::State& state)
{
    const bool following = state.range(0) != 0;
    constexpr int few = 2000;
    constexpr int many = 20000;
    compare(state, {following, 10, true, few, {760}}, {following, 10, true, many, {760}}, "rows_2000_s",
            double(few) / many, 1.25, [](double manySeconds, double fewSeconds, double ratio) {
                return u"20,000 distinct rows took %1 s against %2 s for 2,000: a row took %3 times as long"_s
                    .arg(manySeconds, 0, 'f', 3)
                    .arg(fewSeconds, 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2);
            });
}

} // namespace

BENCHMARK(BM_FillAndResize)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistinctTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistinctRows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::run(argc, argv);
}
