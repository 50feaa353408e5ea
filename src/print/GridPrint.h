#pragma once

#include "platform/printing/Printer.h"

#include <QString>

namespace platform {
class Clock;
class FlexGrid;
class MessageService;
}
namespace shell {
class Session;
}

namespace print {

// Prints a grid as a ruled, paginated table, centred on the page: on every
// page the title block and the caption row (grid row 0), then as many body
// rows (rows 1 .. Rows − 1) as fit, then the footer with the print date
// (today by the clock), the sign line when asked and "第N页 共M页". The
// hiddenRightCols right-most columns are left out. Column widths and the
// row height (that of row 0, for every body row) are the grid's twips, used
// unconverted as coordinates in scaleMode; a body row whose texts hold more
// lines than that height takes the height the grid gave it, or its lines'
// where that is more, each text's lines centred in its row. In the grid's
// merge columns a run of equal, non-empty texts on one page prints as one
// tall cell; a column of alignment 7 prints flush right, every other flush
// left.
//
// Ends the document before it returns. A table wider than the paper asks
// whether to change the printer settings first (Yes prints nothing); a grid
// with no column to print, or paper too short for a single body row, is
// refused with a message and nothing printed. A grid with no body rows
// prints one page with the head and the footer. Printer and grid errors
// (AppError) reach the caller. On return the printer keeps scaleMode and the
// grid's font, and the grid's current cell is the last cell printed.
void PrintGrid(platform::Printer& printer, platform::MessageService& messages, const platform::Clock& clock,
               platform::FlexGrid& grid, platform::ScaleMode scaleMode, const QString& title,
               const QString& subtitle, bool withSignLine, int hiddenRightCols);

// The same on the session's printer, message service and clock.
void PrintGrid(shell::Session& session, platform::FlexGrid& grid, platform::ScaleMode scaleMode,
               const QString& title, const QString& subtitle, bool withSignLine, int hiddenRightCols);

} // namespace print
