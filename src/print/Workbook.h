#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// An .xlsx workbook as the client keeps it in memory between reading a file
// and writing it again: each sheet's cells with their values and formulas,
// the cells' formats, column widths, row heights, merged areas, hyperlinks
// and frozen panes, the sheet order and visibility, and the defined names.
// What a workbook can hold beyond that (pictures, charts, comments, tables,
// pivot tables, macros...) has no place here; the reader refuses a workbook
// whose other sheets hold any of it rather than lose it on the way.
namespace print {

// Spreadsheet limits.
inline constexpr int maxSheetRows = 1048576;
inline constexpr int maxSheetColumns = 16384;   // A to XFD
inline constexpr int maxSheetNameLength = 31;
inline constexpr int maxCellTextLength = 32767;

// The letters of a zero-based column number (0 = A, 16383 = XFD); empty
// outside that range.
QString columnLetters(int column);
// The zero-based column and row of an A1-style address ("$B$7" -> 1, 6);
// nullopt when the text is no cell address inside the sheet's limits.
struct CellPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition&) const = default;
};
std::optional<CellPosition> cellPosition(QStringView address);

// A formula's text as it reads in another cell: the relative references
// (those without "$") moved down by `rows` and right by `columns`. Texts in
// quotes, sheet names in apostrophes and function names stay as they are.
// A reference pushed off the sheet becomes "#REF!", as the spreadsheet
// program writes it.
QString shiftFormula(const QString& formula, int rows, int columns);

// 0xRRGGBB; nullopt is the automatic colour.
using Color = std::optional<quint32>;

struct FontStyle {
    QString name = QStringLiteral("Calibri");
    double size = 11;
    bool bold = false;
    bool italic = false;
    int underline = 0;     // 0 none, 1 single, 2 double, 3 single accounting, 4 double accounting
    bool strikeout = false;
    int script = 0;        // 0 normal, 1 superscript, 2 subscript
    Color color;
    bool operator==(const FontStyle&) const = default;
};

// Border sides: the line style numbers of the file format's order (0 none,
// 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair,
// 8 medium dashed, 9 dash-dot, 10 medium dash-dot, 11 dash-dot-dot,
// 12 medium dash-dot-dot, 13 slanted dash-dot).
struct BorderSide {
    int style = 0;
    Color color;
    bool operator==(const BorderSide&) const = default;
};

struct CellStyle {
    // The number format: a format text, or one of the built-in numbers when
    // the text is empty (0 is "General").
    QString numberFormat;
    int builtInFormat = 0;
    FontStyle font;
    // Fill: pattern number of the file format's order (0 none, 1 solid, 2 50%
    // grey, ...), with its foreground and background colours.
    int pattern = 0;
    Color patternColor;
    Color backgroundColor;
    BorderSide left, right, top, bottom, diagonal;
    int diagonalType = 0;    // 0 none, 1 up, 2 down, 3 both
    // Alignment: 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify,
    // 6 centre across selection, 7 distributed; vertical 0 bottom (the
    // default), 1 top, 2 centre, 3 justify, 4 distributed.
    int horizontal = 0;
    int vertical = 0;
    bool wrap = false;
    bool shrink = false;
    int indent = 0;
    int rotation = 0;        // degrees, -90 to 90, or 270 for stacked text
    bool locked = true;
    bool hidden = false;
    bool operator==(const CellStyle&) const = default;
};

// One cell. `value` is invalid for a blank cell, else a double, a QString or
// a bool (an error value such as "#N/A" is its text). A formula cell also
// keeps the last value the spreadsheet program computed for it.
struct Cell {
    int row = 0;
    int column = 0;
    QVariant value;
    QString formula;       // without the leading "="; empty for a constant
    QString arrayRange;    // "A1:A3" for the top-left cell of an array formula
    int style = 0;         // index into Workbook::styles
};

struct ColumnRange {
    int first = 0;
    int last = 0;
    // Width in the spreadsheet's character units, as the user sees it;
    // nullopt keeps the sheet's default width.
    std::optional<double> width;
    bool hidden = false;
    int style = -1;        // -1: none
    int level = 0;         // outline level
};

struct RowFormat {
    int row = 0;
    std::optional<double> height;   // points; nullopt: the sheet's default
    bool hidden = false;
    int style = -1;
    int level = 0;
};

struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool operator==(const CellRange&) const = default;
};

struct Hyperlink {
    int row = 0;
    int column = 0;
    QString target;        // a URL, or "internal:" + a place in the workbook
    QString tooltip;
};

struct Worksheet {
    QString name;
    bool hidden = false;
    QList<Cell> cells;                 // any order; a later cell replaces an earlier one
    QList<ColumnRange> columns;
    QList<RowFormat> rows;
    QList<CellRange> merges;
    QList<Hyperlink> hyperlinks;
    std::optional<double> defaultRowHeight;
    int frozenRows = 0;
    int frozenColumns = 0;
    Color tabColor;
};

struct DefinedName {
    QString name;
    QString formula;      // without the leading "="
    int sheet = -1;       // index of the sheet the name is local to; -1 for the workbook
};

struct Workbook {
    QList<Worksheet> sheets;
    QList<CellStyle> styles{CellStyle{}};   // 0 is the default format
    QList<DefinedName> names;

    // The index of `style` in `styles`, adding it when new.
    int addStyle(const CellStyle& style);
    // The sheet of that name, ignoring letter case as the spreadsheet
    // program does; -1 when there is none.
    int sheetIndex(const QString& name) const;
};

} // namespace print
