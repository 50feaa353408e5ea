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
    // A body row prints as high as the caption row. One whose texts hold
    // more lines than that takes the height the grid gave it, or its lines'
    // where that is more: no line leaves its row.
    const auto linesOf = [](const QString& text) { return text.count(u'\n') + 1; };
    QList<double> heights(std::max(n + 1, 1), h);   // by grid row
    for (int i = 1; i <= n; ++i) {
        qsizetype lines = 1;
        for (int k = 0; k < printed; ++k)
            lines = std::max(lines, linesOf(grid.textMatrix(i, k)));
        const double needed = double(lines) * lineHeight + 90;
        if (lines > 1 && needed > h)
            heights[i] = std::max(needed, double(grid.rowHeight(i)));
    }
    // A page takes rows while their budgets leave one more caption row's.
    QList<int> pageEnds;   // the last body row of each page
    double budgeted = 0;
    for (int i = 1; i <= n; ++i) {
        if (i > 1 && budgeted + heights[i] + 45 > double(room) - (h + 45)) {
            pageEnds << i - 1;
            budgeted = 0;
        }
        budgeted += heights[i] + 45;
    }
    if (n > 0)
        pageEnds << n;
    const int pageCount = std::max(int(pageEnds.size()), 1);
    const QDate today = clock.today();

    double y0 = 0;       // top of the current page's first body row
    double top = 0;      // top of the current row
    int pageNo = 0;
    bool pageOpen = false;
    struct Run {
        bool open = false;
        double top = 0;   // top of the run's first row
    };
    QList<Run> runs(printed);

    auto startPage = [&] {
        y0 = PrintPageHeader(printer, title, subtitle, fontName, fontSize, grid, hiddenRightCols, left);
        top = y0;
        ++pageNo;
        runs.fill(Run());
        pageOpen = true;
    };
    auto textX = [&](int k, double x, const QString& text) {
        return grid.colAlignment(k) == 7 ? x + widths[k] - printer.textWidth(text) - 45 : x + 45;
    };
    // The text's lines centred between the two heights.
    auto printCentred = [&](double x, double from, double to, const QString& text) {
        printer.setCurrentY(from + (to - from - double(linesOf(text)) * textHeight) / 2);
        printer.setCurrentX(x);
        printer.print(text);
    };
    auto plainCell = [&](int i, int k, double x, const QString& text) {
        const double bottom = top + heights[i];
        printer.line(x, top, x + widths[k], top);
        printer.line(x, top, x, bottom);
        if (k == printed - 1)
            printer.line(x + widths[k], top, x + widths[k], bottom);
        printCentred(textX(k, x, text), top, bottom, text);
    };
    auto block = [&](int i, int k, double x, const QString& text) {
        const double first = runs[k].top;
        const double bottom = top + heights[i];
        printer.line(x, first, x + widths[k], first);
        printer.line(x, first, x, bottom);
        printCentred(textX(k, x, text), first, bottom, text);
        runs[k].open = false;
        if (k == printed - 1)
            printer.line(x + widths[k], first, x + widths[k], bottom);
    };

    if (n <= 0) {
        startPage();
        PrintPageFooter(printer, today, tableWidth, left, withSignLine, 1, pageCount, y0);
        pageOpen = false;
    }
    for (int i = 1; i <= n; ++i) {
        if (!pageOpen)
            startPage();
        const bool pageEnd = i == pageEnds.at(pageNo - 1);
        double x = left;
        for (int k = 0; k < printed; ++k) {
            const QString text = grid.textMatrix(i, k);
            if (!grid.mergeCol(k)) {
                plainCell(i, k, x, text);
            } else if (i == n) {
                if (runs[k].open)
                    block(i, k, x, text);
                else
                    plainCell(i, k, x, text);
            } else if (!text.isEmpty() && text == grid.textMatrix(i + 1, k)) {
                if (!runs[k].open)
                    runs[k] = {true, top};
                if (pageEnd)
                    block(i, k, x, text);
            } else if (runs[k].open) {
                block(i, k, x, text);
            } else {
                plainCell(i, k, x, text);
            }
            x += widths[k];
        }
        top += heights[i];
        if (pageEnd) {
            PrintPageFooter(printer, today, tableWidth, left, withSignLine, pageNo, pageCount, top);
            pageOpen = false;
            if (i < n)
                printer.newPage();
        }
    }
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
