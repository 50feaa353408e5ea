#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One worksheet's content as the grid export lays it out: its cells with
// their values and formats, the formats of whole rows, column widths and
// merged areas. WorkbookPackage writes it into a workbook file.
namespace print {

// Spreadsheet limits.
inline constexpr int maxSheetRows = 1048576;
inline constexpr int maxSheetColumns = 16384;   // A to XFD
inline constexpr int maxSheetNameLength = 31;
inline constexpr int maxCellTextLength = 32767;

// The letters of a zero-based column number (0 = A, 16383 = XFD); empty
// outside that range.
QString columnLetters(int column);

enum class Horizontal { General, Centre, Right };
enum class Vertical { Bottom, Centre };

// A cell format: number format ("" General, "@" text, or a format text),
// 宋体 of a size, alignment and an optional thin border on all four sides.
struct SheetStyle {
    QString numberFormat;
    double fontSize = 11;
    Horizontal horizontal = Horizontal::General;
    Vertical vertical = Vertical::Bottom;
    bool thinBorder = false;
    bool operator==(const SheetStyle&) const = default;
};

// Rows and columns count from 0. `value` is a double, a QString, or
// invalid for a cell that holds only its format.
struct SheetCell {
    int row = 0;
    int column = 0;
    QVariant value;
    int style = 0;         // index into SheetContent::styles
};

struct SheetRow {
    int row = 0;
    std::optional<double> height;   // points
    int style = 0;
};

struct SheetColumn {
    int column = 0;
    double width = 0;      // in the spreadsheet's character units; 0 hides the column
};

struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool operator==(const CellRange&) const = default;
};

struct SheetContent {
    QString name;
    QList<SheetStyle> styles;
    QList<SheetCell> cells;     // row by row, left to right within a row
    QList<SheetRow> rows;       // formatted whole rows, in order
    QList<SheetColumn> columns; // in order
    QList<CellRange> merges;

    // The index of `style` in `styles`, adding it when new.
    int addStyle(const SheetStyle& style);
};

} // namespace print
