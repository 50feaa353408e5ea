// Dates as the embedded file keeps them, and a date read from either engine's form.

#include "platform/db/DbDates.h"

using namespace Qt::StringLiterals;

namespace platform {

QString canonicalDateTimeText(const QDateTime& value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

namespace {

// The reading works on the text's own units, bytes of UTF-8 or UTF-16,
// without copying it: a statement reads a date of every row, a list several
// a row. A character is looked at where it stands: its code point and its
// units; the ASCII the dates are mostly written in is a unit of its own.
struct Character {
    char32_t code;
    int units;
};

// A character of UTF-8 at `p` (before `end`); a byte that begins no whole
// character, or one written longer than it need be, reads as itself alone,
// a code point no character has.
inline Character characterAt(const char* p, const char* end)
{
    const auto byte = [p](int i) { return char32_t(static_cast<unsigned char>(p[i])); };
    const char32_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    const int units = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                    : lead >= 0xf0 && lead <= 0xf4                  ? 4
                                                                    : 0;
    if (units == 0 || end - p < units)
        return {0x110000 + lead, 1};
    char32_t code = lead & (0x7f >> units);
    for (int i = 1; i < units; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return {0x110000 + lead, 1};
        code = (code << 6) | (byte(i) & 0x3f);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[units] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {0x110000 + lead, 1};
    return {code, units};
}

inline Character characterAt(const QChar* p, const QChar* end)
{
    if (p->isHighSurrogate() && end - p > 1 && p[1].isLowSurrogate())
        return {QChar::surrogateToUcs4(p[0], p[1]), 2};
    return {p->unicode(), 1};
}

// The character that ends the text at `end` (after `begin`).
inline Character characterBefore(const char* begin, const char* end)
{
    const char* p = end - 1;
    for (int back = 1; back < 4 && p > begin && (static_cast<unsigned char>(*p) & 0xc0) == 0x80; ++back)
        --p;
    const Character c = characterAt(p, end);
    return p + c.units == end ? c : Character{char32_t(0x110000 + static_cast<unsigned char>(end[-1])), 1};
}

inline Character characterBefore(const QChar* begin, const QChar* end)
{
    if (end - begin > 1 && end[-1].isLowSurrogate() && end[-2].isHighSurrogate())
        return {QChar::surrogateToUcs4(end[-2], end[-1]), 2};
    return {end[-1].unicode(), 1};
}

// A blank: the ASCII ones and every other the client's texts call one, the
// ideographic blank and the non-breaking space included (QChar::isSpace).
inline bool blank(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    return c <= 0x10ffff && QChar::isSpace(c);
}

// The value of a decimal digit of any script, the full-width digits
// included; -1 for any other character.
inline int digitValue(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9' ? int(c - '0') : -1;
    return c <= 0x10ffff && QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

bool validDay(int year, int month, int day)
{
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

bool valid(const StoredMoment& m)
{
    return validDay(m.year, m.month, m.day) && m.hour <= 23 && m.minute <= 59 && m.second <= 59;
}

// A moment read whole: valid, or written at the hour 24 of a valid day,
// which the engine reads (as the day's end) and which is then the next day's
// first moment.
bool settled(StoredMoment& m)
{
    if (m.hour != 24)
        return valid(m);
    m.hour = 0;
    if (!valid(m))
        return false;
    const QDate next = QDate(m.year, m.month, m.day).addDays(1);
    if (next.year() > 9999)
        return false;
    m.year = next.year();
    m.month = next.month();
    m.day = next.day();
    return true;
}

// The canonical form "yyyy-MM-dd HH:mm:ss.zzz", which most stored dates
// stand in, read at its fixed places; false for any other text.
bool readCanonical(const char* t, qsizetype size, StoredMoment& m)
{
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    if (size != canonicalDateLength)
        return false;
    for (int i = 0; i < canonicalDateLength; ++i)
        if (shape[i] == 'd' ? t[i] < '0' || t[i] > '9' : t[i] != shape[i])
            return false;
    const auto two = [t](int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    m.year = two(0) * 100 + two(2);
    m.month = two(5);
    m.day = two(8);
    m.hour = two(11);
    m.minute = two(14);
    m.second = two(17);
    m.millisecond = (t[20] - '0') * 100 + two(21);
    return true;
}

template <typename Char>
class DateReader {
public:
    DateReader(const Char* text, qsizetype size) : p_(text), end_(text + size) {}

    bool read(StoredMoment& m)
    {
        skipBlanks();
        // A text that begins with no digit holds no date: its end, maybe
        // long, is not looked at.
        if (p_ == end_ || digitValue(next().code) < 0)
            return false;
        while (end_ > p_) {
            const Character c = characterBefore(p_, end_);
            if (!blank(c.code))
                break;
            end_ -= c.units;
        }
        const Char* const start = p_;
        int leading = 0;
        const int count = digits(1, 8, leading);
        if (count == 4 && (at('-') || at('/') || at('.'))) {
            const char32_t separator = next().code;
            ++p_;
            m.year = leading;
            if (!digits(1, 2, m.month) || !take(separator) || !digits(1, 2, m.day))
                return false;
        } else if (count == 8) {
            m.year = leading / 10000;
            m.month = leading / 100 % 100;
            m.day = leading % 100;
        } else if (count >= 1 && count <= 2 && at(':')) {
            p_ = start;
            m.year = 1900;
            m.month = 1;
            m.day = 1;
            return time(m) && zone() && p_ == end_ && settled(m);
        } else {
            return false;
        }
        if (p_ == end_)
            return settled(m);
        // Between the date and the time blanks, a "T", or both, as the engine
        // reads them; a date followed by them alone is the date.
        const Char* const beforeTime = p_;
        while (p_ < end_ && (at('T') || blank(next().code)))
            p_ += next().units;
        if (p_ == beforeTime)
            return false;
        if (p_ == end_)
            return settled(m);
        return time(m) && zone() && p_ == end_ && settled(m);
    }

private:
    Character next() const { return characterAt(p_, end_); }
    bool at(char c) const { return p_ < end_ && unit(*p_) == char32_t(c); }
    bool take(char32_t c)
    {
        if (p_ >= end_ || unit(*p_) != c)
            return false;
        ++p_;
        return true;
    }
    void skipBlanks()
    {
        while (p_ < end_) {
            const Character c = next();
            if (!blank(c.code))
                return;
            p_ += c.units;
        }
    }
    static char32_t unit(char c) { return static_cast<unsigned char>(c); }
    static char32_t unit(QChar c) { return c.unicode(); }

    // From `least` to `most` digits as a number; how many were read (0 when
    // fewer than `least`).
    int digits(int least, int most, int& n)
    {
        n = 0;
        int k = 0;
        for (; k < most && p_ < end_; ++k) {
            const Character c = next();
            const int value = digitValue(c.code);
            if (value < 0)
                break;
            n = n * 10 + value;
            p_ += c.units;
        }
        return k >= least ? k : 0;
    }

    bool time(StoredMoment& m)
    {
        if (!digits(1, 2, m.hour) || !take(':') || !digits(2, 2, m.minute))
            return false;
        if (!take(':'))
            return true;
        if (!digits(2, 2, m.second))
            return false;
        if (!take('.'))
            return true;
        int value = 0;
        if (p_ >= end_ || digitValue(next().code) < 0)
            return false;
        int scale = 100;
        while (digits(1, 1, value)) {
            m.millisecond += value * scale;
            scale /= 10;
        }
        return true;
    }

    // A zone after the time, passed over.
    bool zone()
    {
        const Char* const before = p_;
        skipBlanks();
        if (p_ == end_) {
            p_ = before;
            return true;
        }
        if (at('Z') || at('z')) {
            ++p_;
            return true;
        }
        if (!at('+') && !at('-'))
            return false;
        ++p_;
        int hours = 0;
        int minutes = 0;
        if (!digits(2, 2, hours))
            return false;
        take(':');
        return digits(2, 2, minutes) && hours <= 14 && minutes <= 59;
    }

    const Char* p_;
    const Char* end_;
};

} // namespace

bool readStoredDate(const char* text, qsizetype size, StoredMoment& out)
{
    StoredMoment m;
    if (!text)
        return false;
    if (readCanonical(text, size, m)) {
        if (!settled(m))
            return false;
    } else if (!DateReader<char>(text, size).read(m)) {
        return false;
    }
    out = m;
    return true;
}

bool readStoredDate(const QChar* text, qsizetype size, StoredMoment& out)
{
    StoredMoment m;
    if (!text || !DateReader<QChar>(text, size).read(m))
        return false;
    out = m;
    return true;
}

void writeCanonicalDate(const StoredMoment& m, char* out)
{
    const auto put = [&out](int value, int width, char after) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = char('0' + value % 10);
        out += width;
        if (after)
            *out++ = after;
    };
    put(m.year, 4, '-');
    put(m.month, 2, '-');
    put(m.day, 2, ' ');
    put(m.hour, 2, ':');
    put(m.minute, 2, ':');
    put(m.second, 2, '.');
    put(m.millisecond, 3, 0);
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    const QString s = value.toString();
    StoredMoment m;
    if (!readStoredDate(s.constData(), s.size(), m))
        return {};
    return QDateTime(QDate(m.year, m.month, m.day), QTime(m.hour, m.minute, m.second, m.millisecond));
}

} // namespace platform
