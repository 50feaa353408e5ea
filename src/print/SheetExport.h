#pragma once

#include "print/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Clock;
}

namespace print {

// The A1-style address of a cell: the letters of a zero-based column (0 = A,
// 25 = Z, 26 = AA, 16383 = XFD) followed by the row number in decimal. A
// column outside A..XFD gives the empty string, without the row.
QString RangeNom(int column, int row);

// One exported column: its width in twips and its alignment code of the grid
// (0 to 2 left, 3 to 5 centred, 6 to 8 right, 9 general).
struct ExportColumn {
    int width = 0;
    int alignment = 9;
};

// What goes into the sheet: the grid's marked columns, packed to the left in
// their order, and every row of the grid (caption rows included) with the
// texts of those columns.
struct ExportGrid {
    QList<ExportColumn> columns;
    QList<QStringList> rows;
    int fixedRows = 1;
};

struct SheetExportRequest {
    QString path;        // the workbook file, as typed or chosen
    QString title;       // sheet row 1
    QString subtitle;    // sheet row 2
    QString sheetName;
};

// Writes a grid into one named worksheet of an .xlsx workbook: a title
// block of three rows (title, subtitle, print date), then every grid row from
// sheet row 4, with a number format per column, the grid's column widths,
// borders and font sizes, and the caption cells merged where a grid with two
// caption rows repeats them.
//
// A new file gets a workbook holding that sheet alone. In an existing
// workbook only the sheet of that name (letter case ignored, as the
// spreadsheet program matches names) is replaced, in its place; the other
// sheets are written back as they were read (see WorkbookFile.h), and a new
// sheet goes after the last one. A workbook the client cannot read, or whose
// other sheets hold what it cannot write back, is refused and left untouched;
// the file is replaced in one step, so a failed export leaves it as it was.
class SheetExport {
public:
    explicit SheetExport(platform::Clock& clock) : clock_(clock) {}

    // Exports; returns the path of the workbook written. Throws RuleError
    // with a text for the user when the export cannot be done.
    QString exportSheet(const ExportGrid& grid, const SheetExportRequest& request) const;

    // The file a typed name stands for: ".xlsx" appended to a name without
    // a suffix. Throws for another suffix.
    static QString workbookPath(const QString& typed);
    // Refuses a sheet name that the spreadsheet program would refuse.
    static void checkSheetName(const QString& name);
    // The exported sheet alone, its formats added to `book`'s.
    Worksheet layout(const ExportGrid& grid, const SheetExportRequest& request, Workbook& book) const;

private:
    platform::Clock& clock_;
};

} // namespace print
