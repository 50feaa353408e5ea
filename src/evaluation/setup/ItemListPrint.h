#pragma once

#include <QString>

class QWidget;

namespace platform {
class FlexGrid;
class MessageService;
class Printer;
}
namespace shell {
class Session;
}

namespace evaluation::setup {

// The window name the stored print formats of the item list are kept under:
// the check for a stored format and the print-format window match the same.
QString itemListWindowName();

// Prints the item grid of the evaluation system window as a ruled table:
// the organisation's name and the system's entry centred on top of every
// page, then the grid's columns 0 to 7 row by row (the caption row once, on
// the first page), each cell wrapped in its column, the table shrunk to the
// paper width when wider. A portrait page too narrow first asks whether to
// turn to landscape, then whether to shrink; No to both prints nothing. A
// row taller than the room on a page is printed cut at the page's end.
// Printer errors reach the caller (AppError).
void printItemGrid(platform::Printer& printer, platform::MessageService& messages, QWidget* parent,
                   platform::FlexGrid& grid, const QString& organisationName, const QString& systemEntry);

// The item list's print command: the user's department keeps a stored
// format for the window, so the print-format window prints the shown system
// (its 体系编号 bound as the header condition 编号); otherwise the grid
// prints as the built-in table. Throws AppError.
void printItemList(shell::Session& session, QWidget* parent, platform::FlexGrid& grid, const QString& 体系编号,
                   const QString& systemEntry);

} // namespace evaluation::setup
