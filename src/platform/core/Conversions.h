#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The old forms runtime's conversions, which the business rules rely on:
// whole numbers, rounding, reading a text as a number or a date, and the
// runtime's Format patterns.
namespace platform::rt {

// A number converted to a whole number: the nearest one, a half going to the
// even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values outside the qint64
// range saturate; NaN gives 0.
qint64 toWhole(double value);

// Round(value, decimals): the nearest number with `decimals` decimals, a half
// going to the even digit. The value is taken as its shortest decimal text,
// so 0.125 -> 0.12, 0.135 -> 0.14 and 2.675 -> 2.68. Negative `decimals` count
// as 0.
double roundHalfEven(double value, int decimals);

// Val(text): the leading numeric part of a text. Blanks, tabs and line feeds
// are skipped wherever they are ("1 2 3" -> 123); then an optional sign,
// digits with at most one decimal point and an optional exponent (E or D).
// "&H1F" and "&O17" read as hexadecimal and octal; a value up to &HFFFF is a
// 16-bit integer ("&HFFFF" -> -1), one up to &HFFFFFFFF a 32-bit one.
// Thousands separators end the number ("1,234" -> 1); no numeric part -> 0.
double val(const QString& text);
// The leading number val() reads, as plain decimal text with its sign and any
// exponent ("12.5元" -> "12.5", " 1 000" -> "1000", "2e3x" -> "2e3"); empty
// when the text starts with no decimal number (or with a &H / &O form).
QString leadingDecimalText(const QString& text);

// The text with its full-width digits, decimal point, signs and thousands
// comma (U+FF10 to U+FF19, U+FF0E, U+FF0B, U+FF0D, U+FF0C), as a Chinese
// input method gives them, as their ASCII forms ("－１，２００．５" ->
// "-1,200.5"); every other character stays. Every reader of a typed figure
// reads its text through this one.
QString asciiDigits(const QString& text);

// Trim(text): the text without its leading and trailing blanks (U+0020).
// Tabs, line breaks, full-width and no-break spaces are not blanks and stay.
QString trimBlanks(const QString& text);
// A text of nothing but blanks, half-width (U+0020) or full-width (U+3000),
// as a Chinese input method types them, or none at all: what a required box
// holding it has not been given.
bool isBlank(const QString& text);

// IsNumeric(text): the trimmed text is a whole number: an optional sign,
// digits (thousands commas allowed after the first), an optional decimal
// point with digits, an optional exponent; or "&H" / "&O" with digits.
bool isNumeric(const QString& text);
// isNumeric(text) without thousands commas: a number val() reads whole. A box
// whose number is stored or compared as val() reads it refuses a comma,
// which would cut the number short ("1,000" read as 1).
bool isPlainNumber(const QString& text);

// CDate(text): "yyyy/m/d", "yyyy-m-d", "yyyy.m.d" or "yyyy年m月d日", each
// optionally followed by a time "h:m" or "h:m:s"; "yyyy/m" (first of the month);
// or a time alone (on the zero date 1899-12-30). Anything else gives an
// invalid QDateTime.
QDateTime toDate(const QString& text);

// IsDate(text): toDate(text) is valid.
bool isDate(const QString& text);

// Format(value, pattern) with the runtime's patterns. Tokens are
// case-insensitive. Dates: yyyy yy y, m mm mmm mmmm, d dd ddd dddd, h hh,
// n nn, s ss, w, q, AM/PM, A/P, and the named "General Date", "Long Date",
// "Short Date", "Long Time", "Short Time"; m / mm right after h / hh or right
// before s / ss are minutes. Numbers: 0 # . , % with up to three sections
// "positive;negative;zero", and the named "General Number", "Fixed",
// "Standard", "Percent", "Currency" (¥1,234.50, ¥-1,234.50); rounding is half away from zero on the value's
// fifteen significant digits (2.5 with "0" -> "3"). Other characters, "\x"
// and "quoted text" pass through. The pattern decides whether the value is
// shown as a date or a number; a date shown as a number is its day count from
// 1899-12-30 and the other way round. An empty pattern gives the general form.
QString format(const QDateTime& value, const QString& pattern = {});
QString format(const QDate& value, const QString& pattern = {});
QString format(double value, const QString& pattern = {});
// Dispatches on the value: Null or invalid -> "", dates and numbers as above,
// a text that reads as a date (for a date pattern) or as a number (for a
// number pattern) is formatted as such, any other text is returned unchanged.
// True counts as -1.
QString format(const QVariant& value, const QString& pattern = {});

// The date forms the windows show, by name, for format(). The runtime's own
// named forms write a date as a Chinese system does; the written forms are the
// few fixed ones that some windows, printouts and keys use whatever the system.
namespace forms {
inline const QString shortDate = QStringLiteral("Short Date");       // 2026/12/4
inline const QString longDate = QStringLiteral("Long Date");         // 2026年12月4日
inline const QString generalDate = QStringLiteral("General Date");   // 2026/12/4 9:05:00; the date alone at midnight
inline const QString shortTime = QStringLiteral("Short Time");       // 09:05
inline const QString longTime = QStringLiteral("Long Time");         // 9:05:00
inline const QString dashDate = QStringLiteral("yyyy-mm-dd");        // 2026-12-04
inline const QString dashDateTime = QStringLiteral("yyyy-mm-dd hh:nn:ss");   // 2026-12-04 09:05:00
inline const QString dashMonth = QStringLiteral("yyyy-mm");          // 2026-12
inline const QString slashDate = QStringLiteral("yyyy/mm/dd");       // 2026/12/04
inline const QString slashDateTime = QStringLiteral("yyyy/mm/dd hh:nn:ss");  // 2026/12/04 09:05:00
inline const QString chineseDate = QStringLiteral("yyyy年mm月dd日");  // 2026年12月04日
inline const QString timeOfDay = QStringLiteral("hh:nn:ss");         // 09:05:00
inline const QString yearKey = QStringLiteral("yyyy");               // 2026
inline const QString monthKey = QStringLiteral("yyyymm");            // 202612
inline const QString dayKey = QStringLiteral("yyyymmdd");            // 20261204
} // namespace forms

} // namespace platform::rt
