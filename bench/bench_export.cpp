// Exporting a report grid of 10,000 rows and 20 columns (one caption row,
// every other column a right-aligned amount) to an .xlsx sheet:
//   BM_ExportWindow      the window's export from its FlexGrid: reading the
//                        grid, laying the sheet out, writing and saving it
//   BM_ExportService     the export service alone on the grid's texts
//   BM_ExportIntoExisting  the same into a workbook that already holds such a
//                        sheet under another name: the package is edited in
//                        place, that sheet's part copied as it is stored
//   BM_LibxlsxwriterAlone  libxlsxwriter writing the same cells (the same
//                        strings, the amounts as numbers) with one format per
//                        column, the floor under the export

#include "BenchSupport.h"
#include "platform/grid/FlexGrid.h"
#include "print/SheetExport.h"
#include "print/frmToExcel.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int rows = 10000;
constexpr int columns = 20;

bool isAmount(int column) { return column % 2 == 1; }

QString text(int row, int column)
{
    if (row == 0)
        return u"列%1"_s.arg(column);
    if (isAmount(column))
        return QString::number((row * 37 + column * 101) % 100000 / 100.0, 'f', 2);
    return u"第%1行文字%2"_s.arg(row).arg(column);
}

struct World : bench::BenchSession {
    platform::FlexGrid grid;
    print::ExportGrid data;

    World()
    {
        grid.setCols(columns);
        grid.setRows(rows);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        for (int j = 0; j < columns; ++j) {
            grid.setColWidth(j, 1200);
            grid.setColAlignment(j, isAmount(j) ? 7 : 1);
            data.columns.append({grid.colWidth(j), grid.colAlignment(j)});
        }
        for (int i = 0; i < rows; ++i) {
            QStringList texts;
            for (int j = 0; j < columns; ++j) {
                grid.setTextMatrix(i, j, text(i, j));
                texts.append(text(i, j));
            }
            data.rows.append(texts);
        }
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

World& world()
{
    static World w;
    return w;
}

void BM_ExportWindow(benchmark::State& state)
{
    World& w = world();
    print::frmToExcel window(w.session);
    window.Config(w.grid, u"排序表"_s, u"考评排序表"_s);
    window.findChild<QLineEdit*>(u"Text1(0)"_s)->setText(w.file("window.xlsx"));
    for (auto _ : state) {
        QFile::remove(w.file("window.xlsx"));
        if (!window.To_Execl(&w.grid, u"考评排序表"_s, u"排序表"_s))
            state.SkipWithError(window.exportError().toUtf8().constData());
    }
    state.counters["cells"] = benchmark::Counter(double(rows) * columns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportWindow)->Unit(benchmark::kMillisecond);

void BM_ExportService(benchmark::State& state)
{
    World& w = world();
    const print::SheetExport exporter(w.clock);
    for (auto _ : state) {
        QFile::remove(w.file("service.xlsx"));
        exporter.exportSheet(w.data, {w.file("service.xlsx"), u"考评排序表"_s, QString(), u"排序表"_s});
    }
    state.counters["cells"] = benchmark::Counter(double(rows) * columns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportService)->Unit(benchmark::kMillisecond);

void BM_ExportIntoExisting(benchmark::State& state)
{
    World& w = world();
    const print::SheetExport exporter(w.clock);
    QFile::remove(w.file("existing.xlsx"));
    exporter.exportSheet(w.data, {w.file("existing.xlsx"), u"上月"_s, QString(), u"上月"_s});
    for (auto _ : state)
        exporter.exportSheet(w.data, {w.file("existing.xlsx"), u"考评排序表"_s, QString(), u"排序表"_s});
}
BENCHMARK(BM_ExportIntoExisting)->Unit(benchmark::kMillisecond);

void BM_LibxlsxwriterAlone(benchmark::State& state)
{
    World& w = world();
    const QByteArray path = QFile::encodeName(w.file("alone.xlsx"));
    // The texts as the library takes them, converted once outside the loop.
    QList<QList<QByteArray>> utf8;
    for (const QStringList& r : std::as_const(w.data.rows)) {
        QList<QByteArray> line;
        for (const QString& t : r)
            line.append(t.toUtf8());
        utf8.append(line);
    }
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "排序表");
        QList<lxw_format*> formats;
        for (int j = 0; j < columns; ++j) {
            lxw_format* f = workbook_add_format(wb);
            format_set_num_format(f, isAmount(j) ? "0.00_ " : "@");
            format_set_font_size(f, 10.5);
            format_set_border(f, LXW_BORDER_THIN);
            formats.append(f);
            worksheet_set_column(ws, lxw_col_t(j), lxw_col_t(j), 12, nullptr);
        }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                if (i > 0 && isAmount(j))
                    worksheet_write_number(ws, lxw_row_t(i + 3), lxw_col_t(j), utf8[i][j].toDouble(), formats[j]);
                else
                    worksheet_write_string(ws, lxw_row_t(i + 3), lxw_col_t(j), utf8[i][j].constData(), formats[j]);
            }
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
    state.counters["cells"] = benchmark::Counter(double(rows) * columns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LibxlsxwriterAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
