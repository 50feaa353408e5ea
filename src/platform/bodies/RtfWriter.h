#pragma once

#include <QString>

class QTextDocument;

namespace platform {

// Writes a document as a rich-text body, in the line layout the RTF-to-HTML
// converter reads (rtfhtml/RtfToHtml.h), lines ending in CR LF:
//
//   {\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}
//   {\colortbl ;\red255\green0\blue0;}                 only when text is coloured
//   \viewkind4\uc1\pard\f0\fs21 First paragraph
//   \par\pard\qc\cf1\b Centred, red and bold\par       \par at the end before a table
//   \trowd\trgaph108\trleft-108\cellx1000\cellx3000\pard\intbl A\cell B\cell\row
//   \pard\f0 After the table
//   \par }                                           the last paragraph's mark
//
// Font 0 is the document's default font; every font is declared with the GBK
// charset, and every character of text outside ASCII that GBK holds is
// written as two \'hh escapes of its GBK bytes. A character GBK lacks is
// written as \uN followed by "?" for readers that cannot take \u. A line's
// paragraph words always come first, and the line of a paragraph that keeps
// the formatting of the one before starts "\par" followed by its text, as
// the earlier rich-text box wrote it. Every table row is written with its own
// row definition, one \cellx per cell.
//
// A table read with borders (\trbrdr*, \clbrdr*) is written with single
// borders round its rows and cells; any other table without border words.
//
// What the converter shows of such a body is its text (tabs, backslashes,
// braces and \uN characters included), fonts, sizes, colours, bold, italic,
// underline, strike-through, paragraph alignment and tables; it drops line
// breaks within a paragraph, raised and lowered text and indents, which the
// RTF keeps for the editor.
QString writeRtf(const QTextDocument& document);

} // namespace platform
