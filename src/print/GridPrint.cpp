#include "print/GridPrint.h"

#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "print/PageHeaderFooter.h"
#include "shell/Session.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// The grid's font size in points, also when it was set in pixels.
double pointSize(const platform::FlexGrid& grid)
{
    const QFont font = grid.font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / grid.logicalDpiY();
}

void refuse(platform::MessageService& messages, QWidget* parent, const QString& text)
{
    messages.show(parent, {text, platform::Icon::Exclamation, platform::Buttons::Ok, platform::programTitle()});
}

} // namespace

void PrintGrid(platform::Printer& printer, platform::MessageService& messages, const platform::Clock& clock,
               platform::FlexGrid& grid, platform::ScaleMode scaleMode, const QString& title,
               const QString& subtitle, bool withSignLine, int hiddenRightCols)
{
    QWidget* parent = grid.window();
    printer.setScaleMode(scaleMode);
    const double pageHeight = printer.scaleHeight();
    const double pageWidth = printer.scaleWidth();

    const int printed = grid.cols() - hiddenRightCols;
    if (printed <= 0) {
        refuse(messages, parent, u"表格没有可打印的列"_s);
        return;
    }
    QList<double> widths(printed);
    double tableWidth = 0;
    for (int k = 0; k < printed; ++k) {
        widths[k] = grid.printedWidth(k);
        tableWidth += widths[k];
    }
    const double left = (pageWidth - tableWidth) / 2;
    // Columns are never narrowed to fit: on "否" the table's left part falls off the paper.
    if (left < 0
        && messages.show(parent, {u"纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\r\n是否要修改打印设置？"_s,
                                  platform::Icon::None, platform::Buttons::YesNo, platform::programTitle()})
               == platform::Answer::Yes)
        return;

    const int rowHeight = grid.rowHeight(0);
    const double h = rowHeight;
    const QString fontName = grid.font().family();
    const double fontSize = pointSize(grid);
    const double titleHeight = GetTitleBlockHeight(printer, !subtitle.isEmpty(), fontName, fontSize);
    const double footerHeight = GetFooterBlockHeight(printer, withSignLine, fontName, fontSize);
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);
    const double lineHeight = printer.textHeight(u"的"_s);
    // Body text is centred with the height of the grid's font, like the captions,
    // whatever font an earlier document left on the printer.
    const double textHeight = lineHeight;

    // Four lines of the grid's font are held in reserve, and each row is
    // budgeted 45 units more than it is drawn.
    const qint64 room = platform::rt::toWhole(pageHeight - titleHeight - footerHeight - 4 * lineHeight);
    const qint64 capacity = room / (rowHeight + 45) - 1;
    if (capacity < 1) {
        refuse(messages, parent, u"纸张高度不够，一页连一行表格也打印不下，请设置更高的纸张或把纸张改成纵向打印"_s);
        return;
    }
    const int n = grid.rows() - 1;
    const int pageCount = n <= capacity ? 1 : int((n + capacity - 1) / capacity);
    const QDate today = clock.today();

    double y0 = 0;       // top of the current page's first body row
    int pageNo = 0;
    int j = 0;           // the current row's place on its page, from 1
    bool pageOpen = false;
    struct Run {
        bool open = false;
        int first = 0;   // page place of the run's first row
    };
    QList<Run> runs(printed);

    auto startPage = [&] {
        y0 = PrintPageHeader(printer, title, subtitle, fontName, fontSize, grid, hiddenRightCols, left);
        ++pageNo;
        j = 1;
        runs.fill(Run());
        pageOpen = true;
    };
    auto textX = [&](int k, double x, const QString& text) {
        return grid.colAlignment(k) == 7 ? x + widths[k] - printer.textWidth(text) - 45 : x + 45;
    };
    auto plainCell = [&](int k, double x, const QString& text) {
        const double top = y0 + h * (j - 1);
        printer.line(x, top, x + widths[k], top);
        printer.line(x, top, x, top + h);
        if (k == printed - 1)
            printer.line(x + widths[k], top, x + widths[k], top + h);
        printer.setCurrentY(top + (h - textHeight) / 2);
        printer.setCurrentX(textX(k, x, text));
        printer.print(text);
    };
    auto block = [&](int k, double x, const QString& text) {
        const int first = runs[k].first;
        const double top = y0 + h * (first - 1);
        const double bottom = y0 + h * j;
        printer.line(x, top, x + widths[k], top);
        printer.line(x, top, x, bottom);
        printer.setCurrentY(top + (h * (j - first + 1) - textHeight) / 2);
        printer.setCurrentX(textX(k, x, text));
        printer.print(text);
        runs[k].open = false;
        if (k == printed - 1)
            printer.line(x + widths[k], top, x + widths[k], bottom);
    };

    if (n <= 0) {
        startPage();
        PrintPageFooter(printer, today, tableWidth, left, withSignLine, 1, pageCount, y0);
        pageOpen = false;
    }
    for (int i = 1; i <= n; ++i) {
        if (!pageOpen)
            startPage();
        double x = left;
        for (int k = 0; k < printed; ++k) {
            const QString text = grid.textMatrix(i, k);
            if (!grid.mergeCol(k)) {
                plainCell(k, x, text);
            } else if (i == n) {
                if (runs[k].open)
                    block(k, x, text);
                else
                    plainCell(k, x, text);
            } else if (!text.isEmpty() && text == grid.textMatrix(i + 1, k)) {
                if (!runs[k].open)
                    runs[k] = {true, j};
                if (j == capacity)
                    block(k, x, text);
            } else if (runs[k].open) {
                block(k, x, text);
            } else {
                plainCell(k, x, text);
            }
            x += widths[k];
        }
        if (j == capacity) {
            PrintPageFooter(printer, today, tableWidth, left, withSignLine, pageNo, pageCount, y0 + h * capacity);
            pageOpen = false;
            if (i < n)
                printer.newPage();
        } else {
            ++j;
        }
    }
    if (pageOpen)
        PrintPageFooter(printer, today, tableWidth, left, withSignLine, pageNo, pageCount, y0 + h * (j - 1));
    printer.endDoc();

    grid.setRow(std::max(n, 0));
    grid.setCol(printed - 1);
}

void PrintGrid(shell::Session& session, platform::FlexGrid& grid, platform::ScaleMode scaleMode,
               const QString& title, const QString& subtitle, bool withSignLine, int hiddenRightCols)
{
    PrintGrid(session.printer(), session.messages(), session.clock(), grid, scaleMode, title, subtitle,
              withSignLine, hiddenRightCols);
}

} // namespace print
