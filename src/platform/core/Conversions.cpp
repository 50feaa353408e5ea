/*
 * Turns numbers, dates and text into one another as the forms runtime does: it rounds, reads typed
 * figures and dates, and shows values through format patterns. Rounding and number patterns share
 * one path, where digitsOf() writes a double as decimal digits and roundDigits() rounds that text.
 * The format() overloads let kindOf() decide whether a pattern shows a date or a number, convert
 * between the two with serialOf() and dateOfSerial(), and hand over to formatDate() or
 * formatNumber(), which split the pattern into tokens and fill them in. Text is read in two ways:
 * readNumber() and toDate() take a text whole or refuse it, while val() and leadingDecimalText()
 * take its numeric start and ignore the rest. Nothing here keeps state between calls except
 * constants.
 */
#include "platform/core/Conversions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform::rt {
namespace {

// ---------------------------------------------------------------------------
// Decimal digits. Rounding works on the number's decimal text rather than on
// its binary value, so that 0.125 is a true half and 2.675 is not a little
// less than one.

// A non-negative number as its decimal digits, the decimal point standing
// after `point` of them (point may be 0 or negative for 0.00ddd, or greater
// than the digit count for trailing zeros).
struct Digits {
    // Most significant digit first, with no sign or point: 2.675 is "2675" with point 1, and
    // 0.00125 is "125" with point -2.
    QString digits;
    int point = 0;
};

// `significant` digits, or the shortest text that reads back as the same double.
Digits digitsOf(double magnitude, int significant) {
    // The 'e' format counts the digits after the first one, hence the minus 1; the shortest form
    // is a special marker value and must be passed on unchanged.
    const int precision = significant == QLocale::FloatingPointShortest ? significant : significant - 1;
    const QString text = QString::number(magnitude, 'e', precision);      // "2.675e+00"
    const qsizetype e = text.indexOf(u'e');
    Digits d;
    d.digits = text.left(e).remove(u'.');
    // The exponent counts places after the first digit, so the point stands one further on:
    // "1.25e-01" gives point 0, which is 0.125.
    d.point = text.mid(e + 1).toInt() + 1;
    return d;
}

// Fifteen digits drop the binary noise of a sum, so 0.1 + 0.2 shows as 0.3. Only showing a value
// uses this; roundHalfEven() works from the shortest text instead.
constexpr int displayDigits = 15;   // what the runtime shows of a double

// The number rounded to `decimals` decimals: its whole part (no leading zeros,
// empty for 0) and exactly `decimals` fraction digits.
struct Rounded {
    QString whole;
    QString fraction;
};

// Needs decimals >= 0. Example, half to even: 2.675 to 2 decimals keeps "267" and leaves "5"; the
// 7 is odd, so it rounds up to "268", giving whole "2" and fraction "68".
Rounded roundDigits(Digits d, int decimals, bool halfEven) {
    QString all = std::move(d.digits);
    int point = d.point;
    // A negative point becomes real leading zeros, so the cut below is a plain index into the
    // text: "125" with point -2 turns into "00125" with point 0.
    if (point < 0) {
        all.prepend(QString(-point, u'0'));
        point = 0;
    }
    const qsizetype keep = point + decimals;
    // Pads to at least one digit beyond the cut, because rest.front() below needs a character to
    // look at.
    if (all.size() < keep + 1)
        all.append(QString(keep + 1 - all.size(), u'0'));
    QString kept = all.left(keep);
    const QStringView rest = QStringView(all).mid(keep);

    bool up = false;
    if (rest.front() > u'5') {
        up = true;
    } else if (rest.front() == u'5') {
        // Digits after the 5 make it more than a half, so 2.5001 goes up under either rule; only
        // an exact half looks at the last kept digit.
        const bool beyondHalf = std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; });
        // With nothing kept the last digit counts as an even 0: 0.5 to no decimals gives 0 under
        // half-even, but 1 under half away from zero.
        const bool lastOdd = !kept.isEmpty() && (kept.back().unicode() - u'0') % 2 == 1;
        up = !halfEven || beyondHalf || lastOdd;
    }
    if (up) {
        // Carries through trailing nines. When all of them were nines a new leading 1 is added and
        // the point moves with it: "999" with point 1 becomes "1000" with point 2, so 9.995 rounds
        // to 10.00.
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == u'9')
            kept[i--] = u'0';
        if (i < 0) {
            kept.prepend(u'1');
            ++point;
        } else {
            kept[i] = QChar(kept[i].unicode() + 1);
        }
    }
    Rounded r{kept.left(point), kept.mid(point)};
    // Formatting counts the digits of the whole part against the placeholders, so a leading zero
    // must not take a slot; callers add their own 0 when the whole part is empty.
    while (r.whole.startsWith(u'0'))
        r.whole.remove(0, 1);
    return r;
}

// ---------------------------------------------------------------------------
// Reading numbers.

bool isBlankForVal(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// ASCII digits only, unlike QChar::isDigit(); full-width digits have to go through asciiDigits()
// first.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives -1 for a character that is no digit in this radix: v starts at radix, so unknown
// characters fail the same test as 8 does in octal.
int digitValue(QChar c, int radix) {
    const char16_t u = c.toUpper().unicode();
    int v = radix;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < radix ? v : -1;
}

// The digits after "&H" or "&O". A value up to &HFFFF is a 16-bit integer and
// one up to &HFFFFFFFF a 32-bit one, so that "&HFFFF" reads as -1.
double radixValue(QStringView digits, int radix) {
    // Expects digits already checked with digitValue(), whose -1 would otherwise be added in.
    // Summing in a double keeps a long text from overflowing an integer; no digits at all give 0.
    double value = 0;
    for (QChar c : digits)
        value = value * radix + digitValue(c, radix);
    if (value <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(value));
    // The narrowing casts give the sign: 80000000 reads as -2147483648, while 10000 is too large
    // for 16 bits and stays 65536.
    if (value <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(value));
    return value;
}

// CDbl of a text, as IsNumeric accepts it; nothing when it is not a number.
std::optional<double> readNumber(const QString& text) {
    const QString s = text.trimmed();
    const qsizetype n = s.size();
    // Asks for at least one character after the prefix; a bare "&H" falls through and is refused
    // below for having no digits.
    if (n >= 3 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        const int radix = s[1].toUpper() == u'H' ? 16 : 8;
        const QStringView digits = QStringView(s).mid(2);
        if (!std::all_of(digits.begin(), digits.end(), [radix](QChar c) { return digitValue(c, radix) >= 0; }))
            return std::nullopt;
        return radixValue(digits, radix);
    }

    QString plain;      // the number without thousands separators, for toDouble
    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        plain += s[i++];
    int mantissaDigits = 0;
    // Commas are dropped wherever they stand after the first digit of the whole part, without
    // checking groups of three, so "1,2,3" reads as 123.
    while (i < n && (isDigit(s[i]) || (s[i] == u',' && mantissaDigits > 0))) {
        if (s[i] != u',') {
            plain += s[i];
            ++mantissaDigits;
        }
        ++i;
    }
    if (i < n && s[i] == u'.') {
        plain += s[i++];
        while (i < n && isDigit(s[i])) {
            plain += s[i++];
            ++mantissaDigits;
        }
    }
    // A lone sign or point ends here, as does a text that begins with other characters.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        plain += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            plain += s[i++];
        if (i == n || !isDigit(s[i]))
            return std::nullopt;
        while (i < n && isDigit(s[i]))
            plain += s[i++];
    }
    // Anything left over means the text is not a number as a whole: "12.5元" is refused here though
    // val() reads 12.5 from it.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// ---------------------------------------------------------------------------
// Dates as the runtime's day numbers: days since 1899-12-30, the time of day
// as the fraction (also for days before that, -1.25 being 1899-12-29 06:00).

const QDate zeroDate(1899, 12, 30);
constexpr double firstSerial = -657434;     // 0100-01-01
// The fraction stops short of a full day: .99999 of 86400 seconds rounds to 86399, so no accepted
// value on the last day carries over into the year 10000.
constexpr double lastSerial = 2958465.99999;  // 9999-12-31 23:59:59

double serialOf(const QDateTime& value) {
    const double days = static_cast<double>(zeroDate.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86'400'000.0;
    // The fraction moves away from zero on both sides: noon on 1900-01-01 is 2.5, and 06:00 on
    // 1899-12-29 is -1 - 0.25 = -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

// The inverse of serialOf(), to the nearest second. A number out of range gives an invalid
// QDateTime, which format() answers by showing the number itself.
QDateTime dateOfSerial(double serial) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(serial >= firstSerial && serial <= lastSerial))
        return {};
    const double days = std::trunc(serial);
    // The sign belongs to the day count alone, so the time comes from the distance to the whole
    // number: -1.25 gives 0.25 * 86400 = 21600 seconds, or 06:00.
    qint64 seconds = std::llround(std::abs(serial - days) * 86'400);
    QDate date = zeroDate.addDays(static_cast<qint64>(days));
    // Rounding can reach a full day, which addSecs() would wrap to midnight of the same date. So
    // 0.999999 gives 86400 seconds and becomes 1899-12-31 00:00.
    if (seconds == 86'400) {
        date = date.addDays(serial < 0 ? -1 : 1);
        seconds = 0;
    }
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

// ---------------------------------------------------------------------------
// Format patterns.

enum class PatternKind { General, Date, Number };

const QString shortDatePattern = u"yyyy/m/d"_s;
const QString longDatePattern = u"yyyy年m月d日"_s;
const QString shortTimePattern = u"hh:nn"_s;
const QString longTimePattern = u"h:nn:ss"_s;

// The named formats, as the runtime shows them on a Chinese system.
QString namedPattern(const QString& pattern) {
    // Keys must be lower case, since the lookup lowers the pattern. The two general forms are not
    // listed because they stand for no single pattern; isGeneralDate() and isGeneralNumber() catch
    // them first.
    static const QList<std::pair<QString, QString>> names{
        {u"short date"_s, shortDatePattern}, {u"long date"_s, longDatePattern},
        {u"short time"_s, shortTimePattern}, {u"long time"_s, longTimePattern},
        {u"fixed"_s, u"0.00"_s},             {u"standard"_s, u"#,##0.00"_s},
        {u"percent"_s, u"0.00%"_s},          {u"currency"_s, u"¥#,##0.00;¥-#,##0.00"_s},
    };
    const QString key = pattern.trimmed().toLower();
    for (const auto& [name, expanded] : names)
        if (key == name)
            return expanded;
    // Any other pattern comes back as given, with its outer blanks, which then show as literal
    // text.
    return pattern;
}

bool isGeneralDate(const QString& pattern) { return pattern.trimmed().compare(u"general date"_s, Qt::CaseInsensitive) == 0; }
bool isGeneralNumber(const QString& pattern) { return pattern.trimmed().compare(u"general number"_s, Qt::CaseInsensitive) == 0; }

bool isDateLetter(QChar c) { return QStringView(u"ymdhnswqc").contains(c.toLower()); }

// The length of the AM/PM marker ("AM/PM", "A/P" or "AMPM", any case) at p[i], or 0.
qsizetype ampmLength(const QString& p, qsizetype i) {
    for (const QString& marker : {u"am/pm"_s, u"a/p"_s, u"ampm"_s})
        if (p.mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) == 0)
            return marker.size();
    return 0;
}

// Whether the pattern shows a date or a number: its first date letter or digit
// placeholder decides. Quoted and escaped text does not count.
PatternKind kindOf(const QString& pattern) {
    // General is what lets the QVariant overload return a text unchanged for an empty pattern.
    if (pattern.isEmpty() || isGeneralNumber(pattern))
        return PatternKind::General;
    if (isGeneralDate(pattern))
        return PatternKind::Date;
    // Expanded first, or the letters of a name would decide: the d in "Fixed" or "Standard" would
    // make it a date.
    const QString p = namedPattern(pattern);
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        // Skips the escaped character, so "\d0" counts as a number pattern because of its 0.
        if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            i = p.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'0' || c == u'#') {
            return PatternKind::Number;
        } else if (isDateLetter(c) || ampmLength(p, i) > 0) {
            return PatternKind::Date;
        }
    }
    // A pattern with no deciding character counts as a number pattern.
    return PatternKind::Number;
}

// Appends the literal starting at p[i] (an escaped character or quoted text)
// to `out` and returns the index of its last character; -1 when p[i] starts none.
qsizetype takeLiteral(const QString& p, qsizetype i, QString& out) {
    // For a backslash at the very end or a quote that is never closed, the index returned is
    // p.size(), which ends the caller's loop after its own increment.
    if (p[i] == u'\\') {
        if (i + 1 < p.size())
            out += p[i + 1];
        return i + 1;
    }
    if (p[i] == u'"') {
        qsizetype end = p.indexOf(u'"', i + 1);
        if (end < 0)
            end = p.size();
        out += p.mid(i + 1, end - i - 1);
        return end;
    }
    return -1;
}

// --- dates ---

struct DateToken {
    char16_t kind = 0;  // 0 literal; y m n d h s w q; 'p' AM/PM; 'c' general date; 't' long time
    // The run length after capping, which selects the form (m, mm, mmm, mmmm); 0 for literals and
    // AM/PM markers.
    int width = 0;
    QString text;       // a literal's text, or the AM/PM token as written
};

// Splits a date pattern into tokens, then settles which m tokens are minutes. That second step
// needs the complete list, because a following second also decides.
QList<DateToken> tokenizeDate(const QString& p) {
    QList<DateToken> tokens;
    auto literal = [&tokens](const QString& text) {
        if (tokens.isEmpty() || tokens.back().kind != 0)
            tokens.append(DateToken{});
        tokens.back().text += text;
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        QString text;
        if (const qsizetype end = takeLiteral(p, i, text); end >= 0) {
            literal(text);
            i = end;
            continue;
        }
        // Must come before the letter switch, which would take the m of "AM/PM" for a month.
        if (const qsizetype length = ampmLength(p, i); length > 0) {
            tokens.append(DateToken{u'p', 0, p.mid(i, length)});
            i += length - 1;
            continue;
        }
        const char16_t c = p[i].toLower().unicode();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == p[i].toLower())
            ++run;
        // Width 0 means the character is plain text; fewer than five t's end up there too.
        int width = 0;
        switch (c) {
        // There is no three-letter year: "yyy" gives yy, and the remaining y becomes a token of
        // its own, the day of the year.
        case u'y': width = run >= 4 ? 4 : run >= 2 ? 2 : 1; break;
        case u'm': width = static_cast<int>(std::min<qsizetype>(run, 4)); break;
        case u'd': width = static_cast<int>(std::min<qsizetype>(run, 6)); break;
        case u'h': case u'n': case u's': case u'w': width = static_cast<int>(std::min<qsizetype>(run, 2)); break;
        case u'q': case u'c': width = 1; break;
        case u't': width = run >= 5 ? 5 : 0; break;
        default: break;
        }
        if (width == 0) {
            literal(p.mid(i, 1));
            continue;
        }
        tokens.append(DateToken{c, width, {}});
        // Moves on by the width used, not by the run, so surplus letters are read again: "mmmmm"
        // becomes mmmm followed by m.
        i += width - 1;
    }
    // m / mm stand for minutes right after an hour or right before a second.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != u'm' || tokens[i].width > 2)
            continue;
        // Finds the nearest token that is not literal text, so the colon in "hh:mm" does not hide
        // the hour. An AM/PM marker does count as a neighbour.
        auto neighbour = [&tokens](qsizetype from, int step) -> char16_t {
            for (qsizetype j = from + step; j >= 0 && j < tokens.size(); j += step)
                if (tokens[j].kind != 0)
                    return tokens[j].kind;
            return 0;
        };
        // In "yyyy-mm-dd hh:mm" the first mm has y and d beside it and stays a month, while the
        // second follows h and becomes minutes.
        if (neighbour(i, -1) == u'h' || neighbour(i, 1) == u's')
            tokens[i].kind = u'n';
    }
    return tokens;
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// generalDate() and formatDateTokens() call each other. This ends because the fixed patterns
// passed on contain none of the tokens c, ddddd, dddddd or ttttt; keep it so when changing them.
QString formatDateTokens(const QDateTime& value, const QString& pattern);

// The general form: the short date, followed by the long time when there is a
// time of day; a value on the zero date shows as its time alone.
QString generalDate(const QDateTime& value) {
    // A bare time is stored on the zero date, so 0.5 shows as 12:00:00 with no date in front.
    if (value.date() == zeroDate)
        return formatDateTokens(value, longTimePattern);
    if (value.time() == QTime(0, 0))
        return formatDateTokens(value, shortDatePattern);
    return formatDateTokens(value, shortDatePattern + u' ' + longTimePattern);
}

QString formatDateTokens(const QDateTime& value, const QString& pattern) {
    static const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDate date = value.date();
    const QTime time = value.time();
    const QList<DateToken> tokens = tokenizeDate(pattern);
    // Found before any output, since the marker usually follows the hour it affects.
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) { return t.kind == u'p'; });
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and so into 1, and
    // Saturday into 7.
    const int sundayFirst = date.dayOfWeek() % 7 + 1;   // Sunday 1 ... Saturday 7

    QString out;
    for (const DateToken& t : tokens) {
        const bool two = t.width == 2;
        switch (t.kind) {
        case 0: out += t.text; break;
        case u'y':
            // A single y is the day of the year, not a short year.
            out += t.width == 4 ? QString::number(date.year())
                 : t.width == 2 ? twoDigits(date.year() % 100)
                                : QString::number(date.dayOfYear());
            break;
        case u'm':
            out += t.width == 4 ? chinese.monthName(date.month(), QLocale::LongFormat)
                 : t.width == 3 ? chinese.monthName(date.month(), QLocale::ShortFormat)
                 : two          ? twoDigits(date.month())
                                : QString::number(date.month());
            break;
        case u'd':
            out += t.width == 6 ? formatDateTokens(value, longDatePattern)
                 : t.width == 5 ? formatDateTokens(value, shortDatePattern)
                 : t.width == 4 ? chinese.dayName(date.dayOfWeek(), QLocale::LongFormat)
                 : t.width == 3 ? chinese.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                 : two          ? twoDigits(date.day())
                                : QString::number(date.day());
            break;
        case u'h': {
            int hour = time.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += two ? twoDigits(hour) : QString::number(hour);
            break;
        }
        case u'n': out += two ? twoDigits(time.minute()) : QString::number(time.minute()); break;
        case u's': out += two ? twoDigits(time.second()) : QString::number(time.second()); break;
        case u'w': {
            if (!two) {
                out += QString::number(sundayFirst);
                break;
            }
            const int januaryFirst = QDate(date.year(), 1, 1).dayOfWeek() % 7;   // Sunday 0
            // Weeks start on Sunday and week 1 holds 1 January, even if it is short. 2026 begins
            // on a Thursday (4): Saturday 3 January gives (2 + 4) / 7 + 1 = 1, and Sunday the 4th
            // gives (3 + 4) / 7 + 1 = 2.
            out += QString::number((date.dayOfYear() - 1 + januaryFirst) / 7 + 1);
            break;
        }
        case u'q': out += QString::number((date.month() - 1) / 3 + 1); break;
        case u'c': out += generalDate(value); break;
        case u't': out += formatDateTokens(value, longTimePattern); break;
        case u'p': {
            const bool morning = time.hour() < 12;
            // "AMPM" takes the Chinese locale's words; the other two markers show their own half
            // in the case it was written in, so "am/pm" gives "am" or "pm".
            if (t.text.compare(u"ampm"_s, Qt::CaseInsensitive) == 0)
                out += morning ? chinese.amText() : chinese.pmText();
            else if (t.text.size() == 5)
                out += morning ? t.text.left(2) : t.text.mid(3);
            else
                out += morning ? t.text.left(1) : t.text.mid(2);
            break;
        }
        default: break;
        }
    }
    return out;
}

QString formatDate(const QDateTime& value, const QString& pattern) {
    if (!value.isValid())
        return {};
    if (pattern.isEmpty() || isGeneralDate(pattern))
        return generalDate(value);
    return formatDateTokens(value, namedPattern(pattern));
}

// --- numbers ---

QString generalNumber(double value) {
    // Also catches negative zero, so no sign is shown for it.
    if (value == 0)
        return u"0"_s;
    return QString::number(value, 'g', displayDigits).replace(u'e', u'E');
}

// Digit placeholders and the marks . , % keep their own character as kind, and text holds what is
// printed when the token stands for itself.
struct NumberToken {
    char16_t kind = 0;  // 0 literal; '0' '#' '.' ',' '%'
    QString text;
};

// One section of a number pattern, applied to a non-negative number.
QString formatSection(const QList<NumberToken>& tokens, double magnitude) {
    // Takes a magnitude only; the caller deals with the sign. The order matters: sort the
    // placeholders and commas, scale and round once, assign digits to the placeholders, then write
    // the tokens from left to right.
    const auto pointIt = std::find_if(tokens.begin(), tokens.end(), [](const NumberToken& t) { return t.kind == u'.'; });
    const qsizetype point = pointIt - tokens.begin();   // tokens.size() when there is none
    auto isPlaceholder = [&tokens](qsizetype i) { return tokens[i].kind == u'0' || tokens[i].kind == u'#'; };

    // Both lists hold indexes into tokens, in rising order, so front() and back() are the
    // outermost placeholders.
    QList<qsizetype> wholeSlots, fractionSlots;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (isPlaceholder(i))
            (i < point ? wholeSlots : fractionSlots).append(i);

    // Commas among the whole-part placeholders group by thousands; commas
    // after the last of them divide by a thousand each; others are text.
    bool grouping = false;
    int thousands = 0;
    QList<qsizetype> literalCommas;
    for (qsizetype i = 0; i < point; ++i) {
        // In "#,##0," the first comma lies between placeholders and turns grouping on, while the
        // last one follows them all and divides by 1000, so 1234567 shows as 1,235.
        if (tokens[i].kind != u',')
            continue;
        if (wholeSlots.isEmpty() || i < wholeSlots.front())
            literalCommas.append(i);
        else if (i < wholeSlots.back())
            grouping = true;
        else
            ++thousands;
    }
    const int percents = static_cast<int>(std::count_if(tokens.begin(), tokens.end(), [](const NumberToken& t) { return t.kind == u'%'; }));

    Digits digits = digitsOf(magnitude, displayDigits);
    // Scales by moving the decimal point, which adds no binary error. 0.125 with "0%" has digits
    // "125" and point 0; the point becomes 2, giving 12.5, which rounds to 13.
    digits.point += 2 * percents - 3 * thousands;
    const Rounded r = roundDigits(digits, static_cast<int>(fractionSlots.size()), false);

    // Whole part: digits fill the placeholders from the right, the leftmost
    // taking any that are left over; a 0 with no digit shows 0, a # nothing.
    QList<QString> wholeText(tokens.size());
    const qsizetype slotCount = wholeSlots.size();
    if (grouping) {
        // Padding runs from the first 0 placeholder on, so "#,##0" needs one digit and "0,000"
        // four: 12 shows as 0,012 with the latter.
        const qsizetype firstZero = std::find_if(wholeSlots.begin(), wholeSlots.end(), [&tokens](qsizetype i) { return tokens[i].kind == u'0'; }) - wholeSlots.begin();
        QString whole = r.whole.rightJustified(slotCount - firstZero, u'0');
        // Works from the right so that earlier positions stay valid, and stops before 0 so that no
        // comma leads: 1234567 becomes 1234,567 and then 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
        // The whole text hangs on the first placeholder, because its commas follow the number and
        // not the pattern; the other whole placeholders print nothing.
        wholeText[wholeSlots.front()] = whole;
    } else {
        // Digits are shared out one by one so that literals between them keep their place: 5551234
        // with "000-0000" shows 555-1234, and an eighth digit would go to the leftmost slot.
        for (qsizetype j = 0; j < slotCount; ++j) {
            const qsizetype fromRight = slotCount - 1 - j;
            const bool zero = tokens[wholeSlots[j]].kind == u'0';
            QString& text = wholeText[wholeSlots[j]];
            if (j == 0 && r.whole.size() > fromRight)
                text = r.whole.left(r.whole.size() - fromRight);
            else if (fromRight < r.whole.size())
                text = r.whole[r.whole.size() - 1 - fromRight];
            else if (zero)
                text = u"0"_s;
        }
    }

    // Fraction part: trailing zeros under # placeholders are left out.
    qsizetype shown = fractionSlots.size();
    // Stops at a 0 placeholder or a digit other than 0: 1.5 with "0.0##" shows 1.5. The point
    // itself is a token and stays, so 2 with "0.##" shows "2.".
    while (shown > 0 && tokens[fractionSlots[shown - 1]].kind == u'#' && r.fraction[shown - 1] == u'0')
        --shown;

    // Without whole-part placeholders the whole digits stand before the point.
    const qsizetype wholeAt = slotCount > 0 ? -1 : point < tokens.size() ? point : 0;
    QString out;
    qsizetype fractionIndex = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const NumberToken& t = tokens[i];
        if (i == wholeAt)
            out += r.whole;
        if (isPlaceholder(i) && i < point) {
            out += wholeText[i];
        } else if (isPlaceholder(i)) {
            if (fractionIndex < shown)
                out += r.fraction[fractionIndex];
            // Counts every fraction placeholder, shown or not, to keep the index in step with the
            // digits.
            ++fractionIndex;
        } else if (t.kind != u',' || i > point || literalCommas.contains(i)) {
            out += t.text;
        }
    }
    return out;
}

QString formatNumber(double value, const QString& pattern) {
    // Infinity and NaN have no decimal digits for digitsOf() to split, so they skip the patterns.
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty() || isGeneralNumber(pattern))
        return generalNumber(value);
    const QString p = namedPattern(pattern);

    // Starts with one section, so sections[0] exists even when the pattern begins with a
    // semicolon.
    QList<QList<NumberToken>> sections(1);
    for (qsizetype i = 0; i < p.size(); ++i) {
        QString text;
        // Literals go first, so a quoted or escaped semicolon, digit or point loses its special
        // meaning.
        if (const qsizetype end = takeLiteral(p, i, text); end >= 0) {
            sections.back().append(NumberToken{0, text});
            i = end;
        } else if (p[i] == u';') {
            // A second point in a section fails this test and becomes text, so formatSection()
            // finds one point at most.
            sections.append(QList<NumberToken>{});
        } else if (QStringView(u"0#.,%").contains(p[i]) &&
                   !(p[i] == u'.' && std::any_of(sections.back().begin(), sections.back().end(), [](const NumberToken& t) { return t.kind == u'.'; }))) {
            sections.back().append(NumberToken{p[i].unicode(), p.mid(i, 1)});
        } else {
            sections.back().append(NumberToken{0, p.mid(i, 1)});
        }
    }
    // positive;negative;zero - an empty or missing section falls back to the first.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0);
    // The second section brings its own sign, as the currency form does with its minus after the
    // ¥, so it gets the bare magnitude.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], -value);
    // Without a negative section the minus goes before the entire text, literals included: -5 with
    // "¥0" shows -¥5.
    const QString text = formatSection(sections[0], std::abs(value));
    return value < 0 ? u'-' + text : text;
}

} // namespace

qint64 toWhole(double value) {
    if (std::isnan(value))
        return 0;
    const double lower = std::floor(value);
    const double above = value - lower;
    // Of two equally near neighbours the even one wins: for -2.5 lower is -3, which is odd, so the
    // result is -2.
    const double nearest = above > 0.5 ? lower + 1 : above < 0.5 ? lower : std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    // 2^63 is exact as a double, while the largest qint64 is not. Hence >= above and < below;
    // casting a value outside these limits would be undefined. Infinities end up at the limits as
    // well.
    const double limit = std::ldexp(1.0, 63);
    if (nearest >= limit)
        return std::numeric_limits<qint64>::max();
    if (nearest < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(nearest);
}

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return value;
    // Rounds the magnitude and puts the sign back at the end, so both signs round alike. The
    // shortest text makes 2.675 a true half although its binary value is slightly smaller.
    const Rounded r = roundDigits(digitsOf(std::abs(value), QLocale::FloatingPointShortest), std::max(decimals, 0), true);
    QString text = r.whole.isEmpty() ? u"0"_s : r.whole;
    if (!r.fraction.isEmpty())
        text += u'.' + r.fraction;
    const double magnitude = text.toDouble();
    return value < 0 ? -magnitude : magnitude;
}

namespace {

// The text val() reads, blanks dropped.
QString withoutValBlanks(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlankForVal(c))
            s += c;
    return s;
}

// The leading decimal number of a text without blanks, as plain text.
QString leadingDecimalOf(const QString& s)
{
    // Expects the blanks to be gone already. Collects the longest numeric start and never fails on
    // what follows: "1.2.3" gives "1.2".
    const qsizetype n = s.size();
    QString plain;
    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        plain += s[i++];
    int mantissaDigits = 0;
    for (bool seenPoint = false; i < n; ++i) {
        if (s[i] == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (isDigit(s[i])) {
            ++mantissaDigits;
        } else {
            break;
        }
        plain += s[i];
    }
    // Without a digit there is no number, so "-", "." and "abc" give an empty text, which val()
    // turns into 0.
    if (mantissaDigits == 0)
        return {};
    if (i + 1 < n && QStringView(u"EeDd").contains(s[i])) {
        qsizetype j = i + 1;
        QString exponent = u"e"_s;
        if (s[j] == u'+' || s[j] == u'-')
            exponent += s[j++];
        // The exponent is added only when it has a digit: "3d2" becomes "3e2", but "12days" stays
        // "12" because no digit follows its d.
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                exponent += s[j++];
            plain += exponent;
        }
    }
    return plain;
}

// Any text of two or more characters starting with & counts, whatever the second one is; val()
// gives 0 for a letter other than H or O.
bool isRadixForm(const QString& s)
{
    return s.size() >= 2 && s[0] == u'&';
}

} // namespace

QString leadingDecimalText(const QString& text)
{
    const QString s = withoutValBlanks(text);
    return isRadixForm(s) ? QString() : leadingDecimalOf(s);
}

double val(const QString& text) {
    const QString s = withoutValBlanks(text);
    if (isRadixForm(s)) {
        const qsizetype n = s.size();
        const QChar base = s[1].toUpper();
        if (base != u'H' && base != u'O')
            return 0;
        const int radix = base == u'H' ? 16 : 8;
        // Reads up to the first character that is no digit in the radix: "&O18" gives 1, and "&H"
        // alone gives 0.
        qsizetype end = 2;
        while (end < n && digitValue(s[end], radix) >= 0)
            ++end;
        return radixValue(QStringView(s).mid(2, end - 2), radix);
    }
    const QString plain = leadingDecimalOf(s);
    if (plain.isEmpty())
        return 0;
    const double value = plain.toDouble();
    // Turns a negative zero, as read from "-0", into plain 0.
    return value == 0 ? 0.0 : value;
}

QString asciiDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case 0xFF0B:
            c = u'+';
            break;
        case 0xFF0C:
            c = u',';
            break;
        case 0xFF0D:
            c = u'-';
            break;
        case 0xFF0E:
            c = u'.';
            break;
        default:
            // The full-width digits run in the same order as the ASCII ones, so the offset carries
            // over: U+FF13 is 3 past U+FF10 and becomes "3".
            if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
                c = QChar(u'0' + (c.unicode() - 0xFF10));
        }
    }
    return out;
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Written out because QString::trimmed() would also take tabs, line breaks and full-width
    // spaces. For a text of blanks only, both indexes meet and the result is empty.
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.sliced(from, to - from);
}

bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == QChar(0x3000); });
}

bool isNumeric(const QString& text) { return readNumber(text).has_value(); }

// The &H and &O forms still pass, since val() reads them too.
bool isPlainNumber(const QString& text) { return !text.contains(u',') && isNumeric(text); }

QDateTime toDate(const QString& text) {
    // Groups 1 to 3 are the date and 4 to 6 the time; in the pattern below, groups 1 to 3 are the
    // time. The year needs four digits, and the separators may differ within one date.
    static const QRegularExpression dateTime(
        uR"(^(\d{4})\s*[-/.年]\s*(\d{1,2})(?:\s*[-/.月]\s*(\d{1,2})\s*日?)?(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"_s);
    static const QRegularExpression timeOnly(uR"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"_s);

    const QString s = text.trimmed();
    QDate date = zeroDate;
    // The index of the hour's group, with minutes and seconds in the next two; it moves to 4 when
    // a date came first.
    int timeAt = 1;
    QRegularExpressionMatch m = dateTime.match(s);
    if (m.hasMatch()) {
        const int year = m.captured(1).toInt();
        date = QDate(year, m.captured(2).toInt(), m.hasCaptured(3) ? m.captured(3).toInt() : 1);
        // The expression checks only the shape, so QDate refuses days such as 2026/2/30. Years
        // below 100 lie before firstSerial, the earliest day dateOfSerial() accepts.
        if (!date.isValid() || year < 100)
            return {};
        timeAt = 4;
    } else if (m = timeOnly.match(s); !m.hasMatch()) {
        return {};
    }
    QTime time(0, 0);
    if (m.hasCaptured(timeAt)) {
        time = QTime(m.captured(timeAt).toInt(), m.captured(timeAt + 1).toInt(),
                     m.hasCaptured(timeAt + 2) ? m.captured(timeAt + 2).toInt() : 0);
        // An hour or minute out of range, such as 25:00, refuses the whole text and not just its
        // time.
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

bool isDate(const QString& text) { return toDate(text).isValid(); }

QString format(const QDateTime& value, const QString& pattern) {
    if (!value.isValid())
        return {};
    // A number pattern shows the day count: noon on 1900-01-01 with "0.0" gives 2.5.
    if (kindOf(pattern) == PatternKind::Number)
        return formatNumber(serialOf(value), pattern);
    return formatDate(value, pattern);
}

QString format(const QDate& value, const QString& pattern) {
    if (!value.isValid())
        return {};
    return format(QDateTime(value, QTime(0, 0)), pattern);
}

QString format(double value, const QString& pattern) {
    if (kindOf(pattern) != PatternKind::Date)
        return formatNumber(value, pattern);
    // A number outside the calendar's range cannot be a date and shows as itself: 3000000 with
    // "yyyy" gives 3000000.
    const QDateTime date = dateOfSerial(value);
    return date.isValid() ? formatDate(date, pattern) : generalNumber(value);
}

QString format(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return format(value.toDateTime(), pattern);
    case QMetaType::QDate: return format(value.toDate(), pattern);
    // Placed on the zero date, so the general form shows the time alone.
    case QMetaType::QTime: return format(QDateTime(zeroDate, value.toTime()), pattern);
    case QMetaType::Bool: return format(value.toBool() ? -1.0 : 0.0, pattern);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        // Integers go through double too, which holds them exactly up to 2^53.
        return format(value.toDouble(), pattern);
    default: break;
    }
    const QString text = value.toString();
    // For a date pattern a text is tried as a date and then as a day count: "45000" with "yyyy"
    // gives 2023. For a number pattern it is tried only as a number, so "2026/1/5" with "0" comes
    // back unchanged.
    switch (kindOf(pattern)) {
    case PatternKind::General: return text;
    case PatternKind::Date:
        if (const QDateTime date = toDate(text); date.isValid())
            return format(date, pattern);
        break;
    case PatternKind::Number: break;
    }
    if (const std::optional<double> number = readNumber(text))
        return format(*number, pattern);
    return text;
}

} // namespace platform::rt
