#pragma once

#include <QString>
#include <QStringView>

// Chinese text in rich-text document bodies stands as \'hh escapes, two per
// code page 936 (GBK) character: lead byte, then trail byte. The converter
// collects each run of them and decodes it here through one constant table.
namespace rtfhtml {

// One slot per lead byte A0-FF and trail byte 00-FF, addressed by the four
// hexadecimal digits: [lead high - 10][lead low][trail high][trail low].
// A slot holds one UTF-16 code unit, or 0 when it is empty. Filled are the
// trail bytes A0-FE: the code page 936 character, except U+0022 at A3A2,
// U+F8F5 under lead byte FF, and private-use code points for the cells code
// page 936 leaves unassigned. The content is generated data
// (tools/gen_gbk_table.py writes GbkCharTableData.inc).
extern const char16_t GbkCharTable[6][16][16][16];

// The start-up step that makes the table ready; the main window's Load calls
// it. The table is a constant of the program, so there is nothing left to do
// and nothing that can fail.
void BuildGbkTable() noexcept;

// Decodes one run of escapes as the converter collects it, backslashes
// removed: "'b0'a1'd7'd6" gives "啊字". Text standing behind a trail escape
// ("'b0'a1abc") is kept in place; text before the first apostrophe and an
// unpaired last escape with what follows it give nothing.
QString DecodeGbkEscapes(const QString& text);

// Decodes one pair "<lead piece>,<trail piece>" (each piece what stood
// between two apostrophes): the slot's character, then the trail piece's text
// behind its two digits. A pair the table cannot index gives only that text,
// exactly like an empty slot: a lead byte below A0 (its first digit not one
// of a-f), a digit with no value (uppercase, space, punctuation below "a",
// non-ASCII) or an empty piece. It never throws.
QString GbkPairToChar(const QString& pair);

// 10-15 for exactly "a" to "f"; 0 for anything else, the empty text included.
int HexLetterValue(QStringView ch);

} // namespace rtfhtml
