#pragma once

#include "print/SheetContent.h"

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
// workbook only the cells of the sheet of exactly that name are replaced, or
// a new sheet goes after the last one; everything else in the workbook stays
// as it was (see WorkbookPackage.h for what is refused). A failed export
// leaves the file as it was.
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
    // The exported sheet's content.
    SheetContent layout(const ExportGrid& grid, const SheetExportRequest& request) const;

private:
    platform::Clock& clock_;
};

} // namespace print
