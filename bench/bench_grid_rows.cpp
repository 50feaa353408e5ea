// A grid of approvers' answers whose rows follow their wrapped opinions,
// beside the same grid whose rows keep one line: 2,000 rows filled into the
// shown grid as the claim windows fill their trails (each row added, its
// number, department and approver columns widened to their texts), then the
// grid resized five times, each resize setting the other columns' widths one by one (as a
// window's panel does on its resize) while the opinion gives way beside them;
// the events the changes post are handled before the clock stops. The
// opinions are a line or two (argument 1) or said ten times over, a long
// approval's few hundred characters (argument 10).
//   BM_FillAndResize  manual time: the grid that follows its opinions; the
//                     counters give the same work without following
//                     (plain_s) and the ratio of the two (ratio). Following
//                     costs at most twice the plain grid: a ratio beyond 2
//                     is reported as the row's error.

#include "BenchSupport.h"

#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowCount = 2000;
const QList<int> designWidths{450, 1800, 1000, 1200, 5200, 500};
enum Col { Number, Department, Approver, Date, Opinion, Agreed };

// The row's opinion, its words said `times` over (a long approval's few
// hundred characters at ten).
QString opinionOf(int row, int times)
{
    static const QStringList words{u"同意。"_s, u"情况属实，同意按规定报销，请财务部审核后支付。"_s,
                                   u"费用较上月偏高，请说明原因后再报；本次先予同意。"_s,
                                   u"已核对发票与明细，金额无误，同意。请经办人注意今后按时提交，附件应齐全，"
                                   "单据粘贴整齐，以免影响审批进度。"_s};
    return words[row % words.size()].repeated(times);
}

// The fill, the showing and the five resizes; the seconds they take.
double fillAndResize(bool following, int times)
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
    if (following)
        grid.setRowsFollow({Opinion});
    grid.setGivingWay(Opinion, 1200);
    QObject::connect(&grid, &platform::FlexGrid::resized, &grid, [&grid] {
        for (const int c : {Number, Department, Approver, Date, Agreed})
            grid.setColWidth(c, designWidths[c] * grid.width() / 900);
    });
    grid.resize(900, 600);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    return bench::secondsOf([&] {
        for (int r = 1; r <= rowCount; ++r) {
            grid.addItem(u"%1\t%2部\t审批人%3\t2026/12/%4\t%5\t√"_s.arg(r).arg(r % 40).arg(r % 97).arg(r % 28 + 1)
                             .arg(opinionOf(r, times)));
            for (const int c : {Number, Department, Approver})
                grid.widenColumnTo(r, c);
        }
        QCoreApplication::processEvents();
        for (const int width : {760, 1100, 640, 980, 820}) {
            grid.resize(width, 600);
            QCoreApplication::processEvents();
        }
    });
}

void BM_FillAndResize(benchmark::State& state)
{
    double plain = 0;
    double followed = 0;
    for (auto _ : state) {
        const double p = fillAndResize(false, int(state.range(0)));
        const double f = fillAndResize(true, int(state.range(0)));
        plain += p;
        followed += f;
        state.SetIterationTime(f);
    }
    state.counters["plain_s"] = benchmark::Counter(plain, benchmark::Counter::kAvgIterations);
    const double ratio = plain > 0 ? followed / plain : 0;
    state.counters["ratio"] = ratio;
    if (ratio > 2) {
        const std::string beyond = QStringLiteral("following took %1 s, %2 times the plain grid's %3 s (the bound is 2)")
                                       .arg(followed / double(state.iterations()), 0, 'f', 3)
                                       .arg(ratio, 0, 'f', 2)
                                       .arg(plain / double(state.iterations()), 0, 'f', 3)
                                       .toStdString();
        state.SkipWithError(beyond.c_str());
    }
}

} // namespace

BENCHMARK(BM_FillAndResize)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::run(argc, argv);
}
