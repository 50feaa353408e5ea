#pragma once

#include "documents/shared/DeskState.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>

namespace platform {
class FlexGrid;
}

namespace documents {

// The design of the grid of one desk list: its headings, the blanks that
// follow each heading in a column's designed width, and where the action
// word and the document's key go.
struct DeskListDesign {
    QStringList headings;
    QList<int> blanks;
    int actionColumn = 0;
    int cols() const { return int(headings.size()); }
};
const DeskListDesign& deskListDesign(DeskList list);

// The columns every desk list begins with; the list's design gives the rest.
enum class DeskListCol { No, Attachment, Number, Title };
constexpr int column(DeskListCol c) { return int(c); }

// The tint of every second data row, and the colour of the action word.
inline const QColor deskRowTint{231, 252, 254};
inline const QColor deskActionColour{0, 0, 255};

// The action word of a row: "盖章" for a seal step (in notices and
// announcements only while it waits), "审批" for a main recipient's own step
// of an approval document, "阅处" for the other approval and circulation
// rows, "查看" for the other notices and announcements.
QString actionWord(DeskList list, const DocumentRow& row);
// The texts of the grid row for the row at `index` of its list (column 1,
// the attachment mark, holds none).
QStringList deskCells(DeskList list, const DocumentRow& row, int index);

// A list grid of `cols` columns with its heading row and number column
// fixed, the lists' font and rows 345 twips high at least.
void shapeListGrid(platform::FlexGrid& grid, int cols);
// The width of a column from its heading's designed text, at least as wide
// as the dates or picture it holds.
int listColumnWidth(const platform::FlexGrid& grid, int col, const QString& heading, const QString& widthText);
// Makes `column` (the title) the column that gives way, 1200 twips at
// least: it takes the width the others leave at their design widths, and
// where that cuts a title the others narrow towards their texts; in a list
// narrower still, the columns but the number, the actions, a state and the
// pictures give way to their headings, and the title to its own (a text cut
// shows whole in its tip). The grid keeps this as it is resized.
void shareWithTitle(platform::FlexGrid& grid, int column);

// Columns, headings, widths and alignments of a desk list's grid, as designed.
void setUpDeskGrid(platform::FlexGrid& grid, DeskList list);
// Keeps the key column hidden, centres the headings and gives the title
// column (3) what the other columns leave, 1200 twips at least.
void stretchTitleColumn(platform::FlexGrid& grid);
// Draws one page of a list into its grid: the heading row, then up to
// pageSize rows from the page's first row on, numbered by their place in
// the whole list, with the paperclip, the blue underlined action word and
// the tint of even grid rows. Page 0 (an empty list) draws the heading alone.
// The row the user chose stays chosen where its document is on the page
// drawn (the same page drawn again at another size of the grid, or the list
// loaded anew), found by the document's key, not by its place.
void drawDeskPage(platform::FlexGrid& grid, DeskList list, const QList<DocumentRow>& rows, int page,
                  int pageSize);

// The paperclip shown beside a document with attachments.
QPixmap paperclipPicture();

} // namespace documents
