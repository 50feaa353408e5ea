#include "print/PageHeaderFooter.h"

#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/Printer.h"

using namespace Qt::StringLiterals;

namespace print {

namespace {

const QString titleFont = u"宋体"_s;
constexpr double titleFontSize = 16;

} // namespace

QString gridOrganisationTitle()
{
    return u"物业管理有限公司"_s;
}

double GetTitleBlockHeight(platform::Printer& printer, bool withSubtitle, const QString& subFontName,
                           double subFontSize)
{
    printer.setFontName(titleFont);
    printer.setFontSize(titleFontSize);
    printer.setFontBold(true);
    double h = printer.textHeight(u"中"_s) + printer.textHeight(u"中"_s) / 2;
    printer.setFontBold(false);
    h += printer.textHeight(u"中"_s);
    if (withSubtitle) {
        printer.setFontName(subFontName);
        printer.setFontSize(subFontSize);
        h += 2 * printer.textHeight(u"中"_s);
    }
    return h;
}

double GetFooterBlockHeight(platform::Printer& printer, bool withSignLine, const QString& fontName,
                            double fontSize)
{
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);
    // The sign line is counted as a line of its own although it shares the date's.
    return printer.textHeight(u"中"_s) * (withSignLine ? 3 : 2);
}

double PrintPageHeader(platform::Printer& printer, const QString& title, const QString& subtitle,
                       const QString& fontName, double fontSize, const platform::FlexGrid& grid,
                       int hiddenRightCols, double leftMargin)
{
    const double pageWidth = printer.scaleWidth();
    printer.setFontSize(titleFontSize);
    printer.setFontName(titleFont);
    printer.setFontBold(true);
    const QString organisation = gridOrganisationTitle();
    printer.setCurrentX((pageWidth - printer.textWidth(organisation)) / 2);
    printer.setCurrentY(0);
    printer.print(organisation);
    printer.setFontBold(false);

    printer.setCurrentX((pageWidth - printer.textWidth(title)) / 2);
    printer.setCurrentY(printer.currentY() + printer.textHeight(u"中"_s) / 2);
    printer.print(title);
    printer.print(QString());
    const double y1 = printer.currentY();

    printer.setFontSize(fontSize);
    printer.setFontName(fontName);
    const double th = printer.textHeight(u"的"_s);
    const double rh = grid.rowHeight(0);
    if (!subtitle.isEmpty()) {
        printer.setCurrentX((pageWidth - printer.textWidth(subtitle)) / 2);
        printer.setCurrentY(y1);
        printer.print(subtitle);
    }
    const double y = printer.currentY() + printer.textHeight(u"中"_s);

    const int printed = grid.cols() - hiddenRightCols;
    double x = 0;
    for (int k = 0; k < printed; ++k) {
        const double left = leftMargin + x;
        const double w = grid.printedWidth(k);
        const QString caption = grid.textMatrix(0, k);
        printer.line(left, y, left + w, y);
        if (k == printed - 1)
            printer.line(left + w, y, left + w, y + rh);
        // The left rules reach 45 units below the caption row; the right one does not.
        printer.line(left, y, left, y + rh + 45);
        printer.setCurrentX(left + (w - printer.textWidth(caption)) / 2);
        printer.setCurrentY(y + (rh - th) / 2);
        printer.print(caption);
        x += w;
    }
    return y + rh;
}

void PrintPageFooter(platform::Printer& printer, const QDate& printDate, double tableWidth, double leftMargin,
                     bool withSignLine, int pageNo, int pageCount, double tableBottom)
{
    printer.line(leftMargin, tableBottom, leftMargin + tableWidth, tableBottom);
    const double lineHeight = printer.textHeight(u"的"_s);

    const QString date = u"打印日期 "_s + platform::rt::format(printDate, platform::rt::forms::dashDate);
    printer.setCurrentX(leftMargin + tableWidth - printer.textWidth(date));
    printer.setCurrentY(tableBottom + lineHeight);
    printer.print(date);

    if (withSignLine) {
        const QString sign = u"审核                制单              "_s;
        printer.setCurrentX((printer.scaleWidth() - printer.textWidth(sign)) / 2.5);
        printer.setCurrentY(tableBottom + lineHeight);
        printer.print(sign);
    }

    const QString pageText = u"第%1页 共%2页"_s.arg(pageNo).arg(pageCount);
    printer.setCurrentX((printer.scaleWidth() - printer.textWidth(pageText)) / 2);
    printer.setCurrentY(printer.scaleHeight() - lineHeight);
    printer.print(pageText);
}

} // namespace print
