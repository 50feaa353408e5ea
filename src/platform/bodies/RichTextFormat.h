#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

class QTextDocument;
class QTextTable;
class QTextTableCell;
class QTextTableFormat;

// What the rich-text editor, its RTF reader and writer and its printing agree
// on: the rich-text measures that Qt's text formats cannot hold exactly
// (indents and the raised or lowered text in twips), kept as properties of
// our own beside Qt's display values, and the effective character format of a
// piece of text.
namespace platform::richtext {

// Twips per pixel of the editor's screen (96 dpi).
inline constexpr double twipsPerPixel = 15.0;

enum Property {
    // Paragraph: left, first-line (relative to the left) and right indent,
    // in twips, as RTF's \li, \fi and \ri give them.
    LeftIndentTwips = QTextFormat::UserProperty + 0x5100,
    FirstLineIndentTwips,
    RightIndentTwips,
    // Paragraph: the body named the left alignment explicitly (\ql).
    ExplicitLeftAlignment,
    // Character: the baseline offset in twips (positive raised, negative lowered).
    CharOffsetTwips,
    // Table cell: the cell's right edge in twips (\cellx).
    CellRightEdgeTwips,
    // Table: half the space between cells (\trgaph) and the left edge of the
    // first cell's text (\trleft), in twips.
    RowGapTwips,
    RowLeftTwips,
    // Table: the body gave its rows borders (\trbrdr*, \clbrdr*).
    RowBorders,
};

// A paragraph's indents in RTF's terms, twips.
struct Indents {
    int left = 0;        // \li: every line
    int firstLine = 0;   // \fi: the first line, relative to `left`
    int right = 0;       // \ri
    bool operator==(const Indents&) const = default;
};

Indents indentsOf(const QTextBlockFormat& format);
// Sets the indents and the display margins that show them.
void setIndents(QTextBlockFormat& format, const Indents& indents);

// Where the lines of a paragraph start on screen and paper, twips from the
// left margin. A paragraph whose lines would start left of the margin (the
// earlier box wrote "first line two characters in" as a negative \li with a
// positive \fi) is moved right as a whole, keeping the lines' distances.
struct LineStarts {
    int first = 0;
    int further = 0;
};
LineStarts lineStartsOf(const Indents& indents);

// 0 left, 1 right, 2 centre, 3 justified.
int alignmentOf(const QTextBlockFormat& format);
void setAlignment(QTextBlockFormat& format, int alignment);

int charOffsetOf(const QTextCharFormat& format);
// Raised text shows as superscript, lowered as subscript.
void setCharOffset(QTextCharFormat& format, int twips);

// The character format a piece of text shows with, every property resolved
// against the document's default font.
struct CharStyle {
    QString fontName;
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThru = false;
    QColor color;          // invalid: the automatic colour
    int offsetTwips = 0;
    bool operator==(const CharStyle&) const = default;
};

CharStyle charStyleOf(const QTextCharFormat& format, const QFont& defaultFont);

// A table's \trgaph and \trleft, twips (RTF's usual 108 and -108 when unset).
int rowGapOf(const QTextTableFormat& format);
int rowLeftOf(const QTextTableFormat& format);
// Whether a table's rows are written with border words: only those of a
// table read with them (a table made in the editor is written as always).
bool hasRowBorders(const QTextTableFormat& format);
// The cells that start in row r, left to right (a cell spanning several
// columns once).
QList<QTextTableCell> rowCells(const QTextTable& table, int r);
// The right edge of each of those cells, twips from the page's left margin:
// the edges the body gave when they still rise from cell to cell, else the
// edges the table's column widths give.
QList<int> cellEdges(const QTextTable& table, const QList<QTextTableCell>& cells);

} // namespace platform::richtext
