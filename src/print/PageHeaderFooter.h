#pragma once

#include <QDate>
#include <QString>

namespace platform {
class FlexGrid;
class Printer;
}

// The page furniture of a printed grid (see GridPrint.h): the title block and
// caption row at the top of every page, the closing rule, print date, sign
// line and page number at the bottom, and the two estimates of their heights
// that the engine pages with. All work on the printer in whatever scale mode
// it is in and leave their last font selected.
namespace print {

// The company name printed above every grid's title. It is fixed here, not
// read from the settings store (other reports print OrganisationName).
QString gridOrganisationTitle();

// The height the title block is reckoned at: one and a half lines of 宋体 16
// bold, one line of 宋体 16, and two lines of the subtitle's font when there
// is a subtitle. Leaves 宋体 16 (not bold) or the subtitle's font selected.
double GetTitleBlockHeight(platform::Printer& printer, bool withSubtitle, const QString& subFontName,
                           double subFontSize);

// The height the footer is reckoned at: two lines of the given font, three
// with the sign line. Leaves that font selected.
double GetFooterBlockHeight(platform::Printer& printer, bool withSignLine, const QString& fontName,
                            double fontSize);

// Prints the organisation title, the title, the subtitle (when not empty)
// and the caption row (grid row 0, columns 0 .. Cols − hiddenRightCols − 1,
// each caption centred in its column) from the top of the page, the table's
// left edge at leftMargin. Answers the y where the first body row begins and
// leaves the given font, not bold, selected.
double PrintPageHeader(platform::Printer& printer, const QString& title, const QString& subtitle,
                       const QString& fontName, double fontSize, const platform::FlexGrid& grid,
                       int hiddenRightCols, double leftMargin);

// Closes the table with a rule at tableBottom and prints under it the print
// date (flush with the table's right edge) and, when asked, the sign line
// "审核 … 制单"; the page number "第N页 共M页" goes centred on the page's last line.
void PrintPageFooter(platform::Printer& printer, const QDate& printDate, double tableWidth, double leftMargin,
                     bool withSignLine, int pageNo, int pageCount, double tableBottom);

} // namespace print
