// Dates as the embedded file keeps them, and a date read from either engine's form.

#include "platform/DbDates.h"

using namespace Qt::StringLiterals;

namespace platform {

// Milliseconds are written even when zero, so the text has one fixed width and, for four-digit
// years, sorts as text in time order.
QString canonicalDateTimeText(const QDateTime& value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

namespace {

// The reading works on the text's own units, bytes or UTF-16, without
// copying it: a statement reads a date of every row, a list several a row.
inline int unit(char c) { return static_cast<unsigned char>(c); }
inline int unit(QChar c) { return c.unicode(); }

inline bool blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
inline bool digit(int c) { return c >= '0' && c <= '9'; }

// Only upper bounds are checked for the time, since the readers build each field from unsigned
// digits and can't yield a negative one.
bool valid(const StoredMoment& m)
{
    // February is given 29 days here, and the leap-year test below then refuses the 29th in other
    // years: 1900 fails (divisible by 100, not by 400), 2000 passes.
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m.year < 1 || m.month < 1 || m.month > 12 || m.day < 1 || m.day > monthDays[m.month - 1])
        return false;
    const bool leap = (m.year % 4 == 0 && m.year % 100 != 0) || m.year % 400 == 0;
    if (m.month == 2 && m.day == 29 && !leap)
        return false;
    return m.hour <= 23 && m.minute <= 59 && m.second <= 59;
}

// The canonical form "yyyy-MM-dd HH:mm:ss.zzz", which most stored dates
// stand in, read at its fixed places; false for any other text.
bool readCanonical(const char* t, qsizetype size, StoredMoment& m)
{
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    // The length is compared first, so the loop never reads past the text. Nothing is written to m
    // until the whole shape has matched, which leaves it fresh for the slower reader.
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

// Reads the looser forms in one forward pass over the caller's text, which must outlive the
// reader. Both pointers move as it goes, so an object serves for a single read.
template <typename Char>
class DateReader {
public:
    DateReader(const Char* text, qsizetype size) : p_(text), end_(text + size) {}

    bool read(StoredMoment& m)
    {
        while (p_ < end_ && blank(unit(*p_)))
            ++p_;
        // With the trailing blanks cut off, reaching end_ later means that the whole text was
        // understood; anything left over makes the read fail.
        while (end_ > p_ && blank(unit(end_[-1])))
            --end_;
        const Char* const start = p_;
        int leading = 0;
        // The length of the first run of digits decides the form: four and a separator begin a
        // year, eight are a whole date, one or two before a colon are an hour.
        const int count = digits(1, 8, leading);
        if (count == 4 && (at('-') || at('/') || at('.'))) {
            // The separator found here must also stand between month and day, so 2024/1/5 is read
            // and 2024/1-5 is refused.
            const int separator = unit(*p_++);
            m.year = leading;
            if (!digits(1, 2, m.month) || !take(separator) || !digits(1, 2, m.day))
                return false;
        } else if (count == 8) {
            // 20240131 splits into 2024, then 202401 % 100 = 1, then 31. A ninth digit is left
            // unread and refused below, being neither T nor a blank.
            m.year = leading / 10000;
            m.month = leading / 100 % 100;
            m.day = leading % 100;
        } else if (count >= 1 && count <= 2 && at(':')) {
            // The hour's digits were already consumed by the count, so the reader goes back to
            // them. A time alone is placed on 1900-01-01.
            p_ = start;
            m.year = 1900;
            m.month = 1;
            m.day = 1;
            return time(m) && zone() && p_ == end_ && valid(m);
        } else {
            return false;
        }
        if (p_ == end_)
            return valid(m);
        if (at('T')) {
            ++p_;
        } else if (blank(unit(*p_))) {
            while (p_ < end_ && blank(unit(*p_)))
                ++p_;
        } else {
            return false;
        }
        return time(m) && zone() && p_ == end_ && valid(m);
    }

private:
    bool at(char c) const { return p_ < end_ && unit(*p_) == c; }
    bool take(int c)
    {
        if (p_ >= end_ || unit(*p_) != c)
            return false;
        ++p_;
        return true;
    }

    // From `least` to `most` digits as a number; how many were read (0 when
    // fewer than `least`).
    int digits(int least, int most, int& n)
    {
        // Digits are consumed even when too few are found, so a caller that gets 0 has to give up
        // or reset p_ itself. The result is the count and not the number, so "00" still counts as
        // success.
        n = 0;
        int k = 0;
        while (k < most && p_ < end_ && digit(unit(*p_))) {
            n = n * 10 + (unit(*p_) - '0');
            ++p_;
            ++k;
        }
        return k >= least ? k : 0;
    }

    // Seconds and fraction may each be missing, so 9:05 is complete. What follows the part that
    // was read is left for zone() to judge.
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
        if (!(p_ < end_ && digit(unit(*p_))))
            return false;
        // The first three digits weigh 100, 10 and 1, so .5 gives 500 and .1239 gives 123; from
        // the fourth on the scale is 0 and digits are dropped without rounding. The sum is added
        // to the field, which therefore has to start at zero.
        int scale = 100;
        for (; p_ < end_ && digit(unit(*p_)); ++p_, scale /= 10)
            m.millisecond += (unit(*p_) - '0') * scale;
        return true;
    }

    // A zone after the time, passed over.
    bool zone()
    {
        const Char* const before = p_;
        while (p_ < end_ && blank(unit(*p_)))
            ++p_;
        if (p_ == end_) {
            p_ = before;
            return true;
        }
        if (at('Z') || at('z')) {
            ++p_;
            return true;
        }
        // An offset is checked for form but never applied: 10:00+08:00 stays 10:00. The colon is
        // optional, the minutes are not, so +0800 passes and +08 fails.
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

// Tries the fixed form first and falls back to DateReader only when the shape differs; a text of
// the right shape with an impossible date is refused at once. The result is built in a local, so
// out is untouched on failure.
bool readStoredDate(const char* text, qsizetype size, StoredMoment& out)
{
    StoredMoment m;
    if (!text)
        return false;
    if (readCanonical(text, size, m)) {
        if (!valid(m))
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

// Writes exactly 23 characters and no terminating zero, so the caller provides the room and keeps
// the length.
void writeCanonicalDate(const StoredMoment& m, char* out)
{
    const auto put = [&out](int value, int width, char after) {
        // Digits are filled from the right, which pads with zeros: 7 in width 2 becomes 07.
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

// A null value or an unreadable text gives an invalid QDateTime, and a bare date becomes the start
// of its day. Anything else is read through its text form.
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
    // Built as local time from the clock fields as written.
    return QDateTime(QDate(m.year, m.month, m.day), QTime(m.hour, m.minute, m.second, m.millisecond));
}

} // namespace platform
