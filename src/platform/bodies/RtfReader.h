#pragma once

#include <QString>

class QTextDocument;

namespace platform {

// Reads a rich-text body into `document`, replacing what it held.
//
// It reads the RTF that the company's earlier rich-text box wrote and what
// our writer (platform/bodies/RtfWriter.h) writes: the code page (\ansicpg, code
// page 936 when none is given), the font table with its charsets and names
// (GBK-escaped names included), the colour table, character formats (\plain,
// \f, \fs, \b, \i, \ul and its kinds, \ulnone, \strike, \cf, \up, \dn,
// \super, \sub), paragraph formats (\pard, \ql, \qr, \qc, \qj, \li, \ri,
// \fi), tables (\trowd, \trgaph, \trleft, \trqc, \trqr, \cellx, \intbl,
// \cell, \row), \'hh escapes decoded through the charset of the font in use,
// \u with its fallback skipped as \uc says, and the usual special characters.
// Groups it cannot show are skipped whole: every {\*\...} group, the style
// sheet, document information, headers and footers, footnotes, field
// instructions, pictures and objects (a body's pictures are dropped; the text
// around them stays). Unknown control words are passed over.
//
// A paragraph mark at the very end of the body closes the last paragraph and
// makes no empty paragraph of its own. The converter's line layout is read as
// the converter reads it: a paragraph line followed by a table row line
// without a mark ends before the row, and the mark that opens the line after
// a row (\row then \par before any \pard) ends nothing. Any input, however malformed, gives a
// document: nothing throws, and the time taken grows with the input's length.
void readRtf(const QString& rtf, QTextDocument& document);

} // namespace platform
