#pragma once

#include <QString>

class QPlainTextEdit;
class QTextEdit;

namespace platform {

// A multi-line box's text as the client stores it: its lines apart by CR LF,
// as every stored text of many lines is kept and read (an opinion grid sizes
// its row by the CR LF it finds, a print splits its lines there), whatever
// the box holds them apart by (Qt's boxes give LF). Every save and every
// comparison of such a box's text goes through here; tests/checks keeps
// the boxes' own readers out of the windows.
QString storedText(const QPlainTextEdit* box);
QString storedText(const QTextEdit* box);

// Whether the box still shows `stored`, a text as the client keeps it: a
// stored CR LF text shown and read back is the same text, and so is one an
// older client kept apart by LF or CR alone. A box whose text changed says so.
bool sameAsStored(const QPlainTextEdit* box, const QString& stored);
bool sameAsStored(const QTextEdit* box, const QString& stored);

// A text's line breaks (CR LF, LF or CR alone) as CR LF.
QString withStoredLineEnds(const QString& text);

} // namespace platform
