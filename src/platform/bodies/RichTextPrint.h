#pragma once

class QTextDocument;

namespace platform {

class Printer;

// Prints a rich-text document as one print job on the printer's current
// paper and orientation, from the top-left of its printable area: paragraphs
// wrapped to the page width less their indents, aligned as they are, each
// piece of text in its font, size, bold, italic, underline and strike-through
// (the printer draws in black), raised and lowered text moved by its offset;
// table rows with their cells side by side at their cell edges, ruled, a row
// kept whole on one page where it fits. A new page starts when the next line
// or row does not fit. The printer's scale mode and font are as before
// afterwards.
void printRichText(const QTextDocument& document, Printer& printer);

} // namespace platform
