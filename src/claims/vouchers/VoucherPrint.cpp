#include "claims/vouchers/VoucherPrint.h"

#include "claims/vouchers/VoucherModel.h"
#include "platform/core/AppError.h"
#include "platform/printing/Printer.h"

#include <QTextBoundaryFinder>

#include <limits>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

void printVoucherText(platform::Printer& printer, const SheetText& t)
{
    if (!t.visible || t.text.isEmpty())
        return;
    setPrinterFont(printer, t.font);
    printSheetText(printer, t.left, t.top, t.text);
}

constexpr double cellGap = 0.25;   // mm a text keeps from its column's right rule

// Where a cell of the grid prints: its text and the room it has on paper.
struct PrintedCell {
    const SheetText& text;
    double right;         // the x its lines end before
    double wrappedSize;   // points, where the text is wider than its room
    double wrappedTop;    // the first line's top, where it is wider
    double bottom;        // the lines of a wider text stand above it
    bool amount = false;  // a wider amount breaks before its decimal point where it can
};

// The ends of the text's characters as the reader sees them (graphemes),
// after the first.
QList<qsizetype> characterEnds(const QString& text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends << at;
    return ends;
}

// A text inside its cell: on one line at its own size where it fits the
// room to the column's rule, else broken between whole characters into
// lines within the room, at the wrapped size, one under the other from the
// wrapped top, as many as stand above the cell's bottom (one at least); the
// last of them ends in "…" where text is left over. An amount's figures
// after its decimal point stay together on the next line.
void printInCell(platform::Printer& printer, const PrintedCell& cell)
{
    const SheetText& t = cell.text;
    if (!t.visible || t.text.isEmpty())
        return;
    setPrinterFont(printer, t.font);
    const double room = cell.right - t.left;
    if (printer.textWidth(t.text) <= room) {
        printSheetText(printer, t.left, t.top, t.text);
        return;
    }
    printer.setFontSize(cell.wrappedSize);
    const double lineHeight = printer.textHeight(u"高"_s);
    const QList<qsizetype> ends = characterEnds(t.text);
    const auto fits = [&](qsizetype from, qsizetype to, const QString& after) {
        return printer.textWidth(t.text.mid(from, to - from) + after) <= room;
    };
    qsizetype from = 0;
    qsizetype next = 0;   // the first character end after `from`
    for (double top = cell.wrappedTop; from < t.text.size(); top += lineHeight) {
        qsizetype to = ends.at(next);   // a line holds one character at least
        while (next + 1 < ends.size() && fits(from, ends.at(next + 1), {}))
            to = ends.at(++next);
        if (cell.amount && to < t.text.size()) {
            const qsizetype point = t.text.indexOf(u'.', from);
            if (point > from && point < to) {
                to = point;
                next = ends.indexOf(point);
            }
        }
        const bool last = top + 2 * lineHeight > cell.bottom + 1e-6;
        if (last && to < t.text.size()) {
            while (next > 0 && ends.at(next - 1) > from && !fits(from, to, u"…"_s))
                to = ends.at(--next);
            printSheetText(printer, t.left, top, t.text.mid(from, to - from) + u"…"_s);
            return;
        }
        printSheetText(printer, t.left, top, t.text.mid(from, to - from));
        from = to;
        ++next;
    }
}

} // namespace

void printVoucher(const VoucherModel& m, platform::Printer& printer)
{
    if (!m.problems.isEmpty())
        throw platform::RuleError(u"凭证没有完整显示，不能打印：\n"_s + m.problems.join(u"\n"_s));
    printer.setScaleMode(platform::ScaleMode::Millimeters);
    // A layout wider than the paper turns it; one too wide either way is
    // refused before anything is drawn. The user's orientation comes back
    // for the documents that follow.
    const int chosenOrientation = printer.orientation();
    constexpr double slack = 0.5;   // mm
    if (m.width > printer.scaleWidth() + slack && chosenOrientation == 1) {
        printer.setOrientation(2);
        if (m.width > printer.scaleWidth() + slack)
            printer.setOrientation(1);
    }
    if (m.width > printer.scaleWidth() + slack)
        throw platform::RuleError(u"凭证格式宽%1毫米，超出纸张可打印的宽度%2毫米，不能完整打印。\n请在打印机设置中选用更宽的纸张"_s
                                      .arg(QString::number(m.width, 'f', 0), QString::number(printer.scaleWidth(), 'f', 0)));
    struct OrientationBack {
        platform::Printer& printer;
        int orientation;
        ~OrientationBack()
        {
            if (printer.orientation() != orientation)
                printer.setOrientation(orientation);
        }
    } back{printer, chosenOrientation};
    for (const SheetText& t : m.texts)
        printVoucherText(printer, t);
    for (const VoucherField& f : m.fields)
        printVoucherText(printer, f.label);
    for (const SheetText& t : m.trail)
        printVoucherText(printer, t);
    // Each cell of the grid prints inside it: line n stands in the band
    // under horizontal line n + 1. A text of columns 1 to 3 wider than its
    // column takes 9 pt, 0.5 mm under its box's top; an amount keeps its
    // size, its lines from the band's top.
    const VoucherGrid& g = m.grid;
    const auto right = [&g](int k) { return g.X(k) + g.W(k) - cellGap; };
    using Cell = std::optional<SheetText> VoucherLineCells::*;
    const Cell textColumns[] = {&VoucherLineCells::summary, &VoucherLineCells::accountCode,
                                &VoucherLineCells::accountName};
    for (int k = 1; k <= 3; ++k)
        for (int n = 1; n <= int(m.cells.size()); ++n)
            if (const auto& cell = m.cells.at(n - 1).*textColumns[k - 1])
                printInCell(printer, {*cell, right(k), 9, cell->top + 0.5, g.Y(n + 2)});
    const std::pair<Cell, int> amountColumns[] = {
        {&VoucherLineCells::amount, 4}, {&VoucherLineCells::tax, 6}, {&VoucherLineCells::total, 7}};
    for (const auto& [column, k] : amountColumns)
        for (int n = 1; n <= int(m.cells.size()); ++n)
            if (const auto& cell = m.cells.at(n - 1).*column)
                printInCell(printer, {*cell, right(k), cell->font.size, g.Y(n + 1) + 0.5, g.Y(n + 2), true});
    for (const SheetLine& l : m.lines) {
        printer.setDrawWidth(qMax(1, l.width));
        printer.line(l.x1, l.y1, l.x2, l.y2);
    }
    for (const SheetText* t : {&m.payeeName, &m.payeeCard, &m.counterparty, &m.counterpartyAccount,
                               &m.counterpartyBank})
        printVoucherText(printer, *t);
    // The totals under the grid, each inside its column; the lines of a
    // wider one go down from its place.
    const std::pair<const SheetText*, int> totals[] = {{&m.amountTotal, 4}, {&m.taxTotal, 6}, {&m.grandTotal, 7}};
    for (const auto& [t, k] : totals) {
        if (g.verticals.size() > k)
            printInCell(printer, {*t, right(k), t->font.size, t->top, std::numeric_limits<double>::max(), true});
        else
            printVoucherText(printer, *t);
    }
    printer.endDoc();
}

} // namespace claims
