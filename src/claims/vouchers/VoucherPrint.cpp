#include "claims/vouchers/VoucherPrint.h"

#include "claims/vouchers/VoucherModel.h"
#include "platform/core/AppError.h"
#include "platform/printing/Printer.h"
#include "platform/controls/UiHelpers.h"

#include <cmath>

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

// A line-item text in a column of width w: as it is when it fits, else in
// two lines at 9 pt, the first holding the characters that fit less one.
void printVoucherLineItem(platform::Printer& printer, const SheetText& cell, double w)
{
    if (!cell.visible)
        return;
    setPrinterFont(printer, cell.font);
    const QString& t = cell.text;
    if (printer.textWidth(t) <= w) {
        printSheetText(printer, cell.left, cell.top, t);
        return;
    }
    printer.setFontSize(9);
    const double q = w / (printer.textWidth(t) / double(t.size())) - 1;
    const qsizetype n =
        platform::wholeCharactersWithin(t, qBound<qsizetype>(0, qsizetype(std::nearbyint(q)), t.size()));
    printSheetText(printer, cell.left, cell.top + 0.5, t.left(n));
    printSheetText(printer, cell.left, cell.top + 0.5 + printer.textHeight(u"高"_s), t.mid(n));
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
    using Cell = std::optional<SheetText> VoucherLineCells::*;
    const Cell textColumns[] = {&VoucherLineCells::summary, &VoucherLineCells::accountCode,
                                &VoucherLineCells::accountName};
    for (int k = 1; k <= 3; ++k)
        for (const VoucherLineCells& c : m.cells)
            if (const auto& cell = c.*textColumns[k - 1])
                printVoucherLineItem(printer, *cell, m.grid.W(k));
    for (const Cell column : {&VoucherLineCells::amount, &VoucherLineCells::tax, &VoucherLineCells::total})
        for (const VoucherLineCells& c : m.cells)
            if (const auto& cell = c.*column)
                printVoucherText(printer, *cell);
    for (const SheetLine& l : m.lines) {
        printer.setDrawWidth(qMax(1, l.width));
        printer.line(l.x1, l.y1, l.x2, l.y2);
    }
    for (const SheetText* t : {&m.payeeName, &m.payeeCard, &m.counterparty, &m.counterpartyAccount,
                               &m.counterpartyBank, &m.amountTotal, &m.taxTotal, &m.grandTotal})
        printVoucherText(printer, *t);
    printer.endDoc();
}

} // namespace claims
