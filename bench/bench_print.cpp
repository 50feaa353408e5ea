// Printing a large grid: 10,000 body rows of 20 columns, A4 landscape, with
// title, subtitle and sign line (about 400 pages). Measures PrintGrid from the
// call to the closed document, once on Qt's printer writing a PDF file and
// once on the recording printer (the engine's own cost, nothing drawn).

#include "BenchSupport.h"
#include "platform/core/Clock.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/printing/QtPrinter.h"
#include "platform/printing/RecordingPrinter.h"
#include "print/GridPrint.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int bodyRows = 10000;
constexpr int columns = 20;

struct World {
    QTemporaryDir dir;
    // "No" to the paper-width question: print anyway.
    bench::SilentMessages messages{platform::Answer::No};
    platform::Clock clock;
    platform::FlexGrid grid;

    World()
    {
        grid.setFont(QFont(u"宋体"_s, 9));
        grid.setRows(bodyRows + 1);
        grid.setCols(columns);
        grid.setRowHeight(0, 300);
        for (int k = 0; k < columns; ++k) {
            grid.setColWidth(k, 750);
            grid.setTextMatrix(0, k, u"列%1"_s.arg(k));
        }
        grid.setMergeCol(1, true);   // runs of ten equal texts
        grid.setColAlignment(columns - 1, 7);
        for (int i = 1; i <= bodyRows; ++i) {
            grid.setTextMatrix(i, 0, QString::number(i));
            grid.setTextMatrix(i, 1, u"部门%1"_s.arg(i / 10));
            for (int k = 2; k < columns; ++k)
                grid.setTextMatrix(i, k, QString::number(i * k * 1.25, 'f', 2));
        }
    }

    void print(platform::Printer& printer)
    {
        printer.setOrientation(2);
        print::PrintGrid(printer, messages, clock, grid, platform::ScaleMode::Twips, u"费用明细表"_s,
                         u"2024年3月"_s, true, 0);
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_PrintGridToPdf(benchmark::State& state)
{
    World& w = world();
    const QString pdf = w.dir.filePath(u"grid.pdf"_s);
    platform::QtPrinter printer;
    printer.setOutputPdf(pdf);
    for (auto _ : state)
        w.print(printer);
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}
BENCHMARK(BM_PrintGridToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintGridRecorded(benchmark::State& state)
{
    World& w = world();
    platform::RecordingPrinter printer;
    for (auto _ : state) {
        state.PauseTiming();
        printer.reset();
        state.ResumeTiming();
        w.print(printer);
    }
    state.counters["pages"] = double(printer.callsOf(platform::PrintCall::Kind::NewPage).size() + 1);
    state.counters["calls"] = double(printer.calls.size());
}
BENCHMARK(BM_PrintGridRecorded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
