#pragma once

// Dates as the embedded file keeps them (platform/db/Db.h includes this; the
// client's SQL functions on the engine need these alone).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {

// Canonical text of a date and time in the embedded database.
QString canonicalDateTimeText(const QDateTime& value);
// Reads a date and time from either engine's form; invalid when it is none.
QDateTime toDateTime(const QVariant& value);

// A date and time as a stored text gives it, to the millisecond.
struct StoredMoment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Reads a stored date text in every form the client reads, the one reading
// of the client's conversions, its SQL function and the date collation:
// blanks before and after (every blank, the ideographic blank and the
// non-breaking space as well); the date as "yyyy-m-d", "yyyy/m/d" or
// "yyyy.m.d" (month and day of one or two digits) or as "yyyymmdd", its
// digits those of any script (full-width ones as well); then, after blanks,
// a "T" or both, a time "h:mm", "h:mm:ss" or "h:mm:ss" with a fraction of
// any number of digits (read to the millisecond, the rest cut off), and
// after the time a zone ("Z", "+08:00", "-0500"), which is passed over: the
// time is the one written, as the server reads such a text into its dates.
// A date followed by a "T" or blanks alone is the date. The hour 24 of a day
// is, as the engine reads it, the day's end: the next day's first moment. A
// time alone is on the server's first day, 1900-01-01. False when the text
// holds no valid date (the 30th of February, 25 o'clock, a year 0000
// included).
bool readStoredDate(const char* text, qsizetype size, StoredMoment& out);
bool readStoredDate(const QChar* text, qsizetype size, StoredMoment& out);

// The canonical text "yyyy-MM-dd HH:mm:ss.zzz" of a moment read, written into
// `out`, which holds canonicalDateLength bytes.
inline constexpr int canonicalDateLength = 23;
void writeCanonicalDate(const StoredMoment& moment, char* out);

} // namespace platform
