#pragma once

#include <QString>
#include <QStringView>

// Chinese text in rich-text document bodies stands as \'hh escapes, two per
// code page 936 (GBK) character: lead byte, then trail byte. The converter
// collects each run of them and decodes it here through one character table.
namespace rtfhtml {

// The character of the pair lead, trail (both 00-FF), or 0 when the pair
// stands for none. The table covers the whole two-byte range of GBK, lead
// bytes 81-FE and trail bytes 40-7E and 80-FE, as the platform's GBK codec
// decodes it, with these exceptions the document pages have always shown:
// U+0022 at A3A2, U+F8F5 under lead byte FF (trail bytes A0-FE), and
// private-use code points for the cells code page 936 leaves unassigned
// (the user-defined areas AAA1-AFFE, F8A1-FEFE and A140-A7A0, and 139 other
// cells from A2AB to FEA0).
char16_t GbkCharOf(int lead, int trail);

// The start-up step that makes the table ready; the main window's Load calls
// it. The table is made from the platform's GBK codec the first time it is
// needed, here or at the first look-up, and never fails.
void BuildGbkTable() noexcept;

// Decodes one run of escapes as the converter collects it, backslashes
// removed: "'b0'a1'd7'd6" gives "啊字". Text standing behind a trail escape
// ("'b0'a1abc") is kept in place; text before the first apostrophe and an
// unpaired last escape with what follows it give nothing.
QString DecodeGbkEscapes(const QString& text);

// Decodes one pair "<lead piece>,<trail piece>" (each piece what stood
// between two apostrophes): the pair's character, then the trail piece's text
// behind its two digits. The digits are lowercase hexadecimal; a pair with a
// digit that has no value (uppercase, space, punctuation below "a",
// non-ASCII), a lead byte below 81 or an empty piece gives only that text,
// exactly like a pair that stands for no character. It never throws.
QString GbkPairToChar(const QString& pair);

// 10-15 for exactly "a" to "f"; 0 for anything else, the empty text included.
int HexLetterValue(QStringView ch);

} // namespace rtfhtml
