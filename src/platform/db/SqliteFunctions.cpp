#include "platform/db/SqliteFunctions.h"

#include "platform/db/DbDates.h"
#include "platform/db/Dialect.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The statement whose deadline the engine's requests for memory on this
// thread are held to (WatchedStatement), and the engine's own allocator,
// which answers them.
thread_local const StatementDeadline* watchedDeadline = nullptr;
sqlite3_mem_methods engineMemory{};

// Blocks from this size up are the long values an operator copies or reads
// whole; below it the engine's work between two looks of its own stays short.
constexpr int watchedBlockBytes = 32 * 1024;

bool pastWatchedDeadline(int bytes)
{
    const StatementDeadline* const d = watchedDeadline;
    if (bytes < watchedBlockBytes || !d || !d->limited || !d->deadline.hasExpired())
        return false;
    d->overrun = true;
    return true;
}

void* watchedMalloc(int bytes)
{
    return pastWatchedDeadline(bytes) ? nullptr : engineMemory.xMalloc(bytes);
}

void* watchedRealloc(void* block, int bytes)
{
    return pastWatchedDeadline(bytes) ? nullptr : engineMemory.xRealloc(block, bytes);
}

// What the client's functions and collation on one connection share of the
// time of its statement: the deadline, the work done since the clock was
// last read, and the connection, which the collation interrupts (a collation
// cannot fail the statement itself).
struct Timekeeping {
    const StatementDeadline* deadline = nullptr;
    sqlite3* connection = nullptr;
    qint64 unitsSinceLook = 0;
    // The deadline found passed, as its nanoseconds: a statement's own is set
    // anew, so this holds for the statement that ran late only.
    qint64 lateFor = std::numeric_limits<qint64>::min();

    // Whether the statement's time has run out, with `units` more work done
    // (bytes or characters read, compared, copied or made). The clock is read
    // once for every so many units over all the calls of the statement, so
    // never in a short call, and at once by a call over a long value.
    bool spent(qint64 units)
    {
        if (!deadline || !deadline->limited)
            return false;
        if (late())
            return true;
        unitsSinceLook += units;
        if (unitsSinceLook < unitsBetweenLooks)
            return false;
        unitsSinceLook = 0;
        if (!deadline->deadline.hasExpired())
            return false;
        lateFor = deadline->deadline.deadlineNSecs();
        return true;
    }

    bool late() const { return deadline && deadline->limited && lateFor == deadline->deadline.deadlineNSecs(); }

    static constexpr qint64 unitsBetweenLooks = qint64(1) << 16;
};

// The work one call of a function does, told to the connection's
// Timekeeping.
class Meter {
public:
    explicit Meter(sqlite3_context* ctx) : time_(static_cast<Timekeeping*>(sqlite3_user_data(ctx))) {}

    // Whether the statement's time has run out, with `units` more done.
    bool spent(qint64 units) { return time_ && time_->spent(units); }

private:
    Timekeeping* time_;
};

// Ends the statement of a function whose time ran out as the engine ends one
// its progress handler stops.
void stopped(sqlite3_context* ctx)
{
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
}

// The functions read and make texts in the engine's own UTF-8, the form of
// the file's texts: the engine turns a text from one form into the other
// inside the step of the function that asks, slowly (a second or more for a
// text of tens of megabytes), where no clock looks.
QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* now = static_cast<const std::function<QDateTime()>*>(sqlite3_user_data(ctx));
    resultText(ctx, canonicalDateTimeText((*now)()));
}

// Past one character as the engine counts them: a byte from 0xc0 on takes
// the continuation bytes after it along.
void skipUtf8(const unsigned char*& p)
{
    if (*p++ >= 0xc0)
        while ((*p & 0xc0) == 0x80)
            ++p;
}

// The text functions count characters as the engine reads them (skipUtf8):
// one outside the basic plane counts once, as the server counts it under a
// collation that knows such characters, so that len, charindex, substring,
// left and right agree and none cuts a character in two.

// Past `count` characters from `p`, or `end` when the text has no more.
const unsigned char* pastCharacters(const unsigned char* p, const unsigned char* end, qint64 count)
{
    for (; count > 0 && p < end; --count)
        skipUtf8(p);
    return std::min(p, end);
}

// len(text): its characters, trailing blanks left out.
void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto* const text = sqlite3_value_text(argv[0]);
    if (!text)
        return sqlite3_result_error_nomem(ctx);
    const unsigned char* end = text + sqlite3_value_bytes(argv[0]);
    while (end > text && end[-1] == ' ')
        --end;
    qint64 characters = 0;
    for (const unsigned char* p = text; p < end; ++characters)
        skipUtf8(p);
    sqlite3_result_int64(ctx, characters);
}

// One character of the engine's UTF-8 as the text functions count them
// (skipUtf8), as a search compares it: where its bytes are well-formed UTF-8,
// its code point folded to its case (as Qt folds one); otherwise its bytes,
// so that a byte of another encoding (GBK another program wrote) is a
// character of its own, equal only to the same byte.
struct CountedCharacter {
    const unsigned char* at;
    int bytes;
    char32_t folded;
    bool wellFormed;

    bool operator==(const CountedCharacter& o) const
    {
        if (wellFormed || o.wellFormed)
            return wellFormed == o.wellFormed && folded == o.folded;
        return bytes == o.bytes && std::memcmp(at, o.at, size_t(bytes)) == 0;
    }
};

CountedCharacter countedAt(const unsigned char* p, const unsigned char* end)
{
    const unsigned char* next = p;
    skipUtf8(next);
    const int bytes = int(std::min(next, end) - p);
    const unsigned char lead = *p;
    if (lead < 0x80)
        return {p, bytes, lead >= 'A' && lead <= 'Z' ? char32_t(lead + ('a' - 'A')) : char32_t(lead), true};
    const int length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                     : lead >= 0xf0 && lead <= 0xf4                  ? 4
                                                                     : 0;
    if (length != bytes)
        return {p, bytes, 0, false};
    char32_t code = lead & (0x7fu >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (p[i] & 0x3fu);
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {p, bytes, 0, false};
    return {p, bytes, QChar::toCaseFolded(code), true};
}

// charindex(needle, text [, start]): the place of the needle's first
// occurrence from `start` on, letters matched without regard to case; 0
// when there is none. Places count characters as len, substring, left and
// right count them (skipUtf8), on any bytes.
void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = argc > 2 ? std::max<qint64>(1, sqlite3_value_int64(argv[2])) : 1;
    Meter meter(ctx);
    const auto* const n = sqlite3_value_text(argv[0]);
    const unsigned char* const nEnd = n ? n + sqlite3_value_bytes(argv[0]) : nullptr;
    const auto* const h = sqlite3_value_text(argv[1]);
    const unsigned char* const hEnd = h ? h + sqlite3_value_bytes(argv[1]) : nullptr;
    if (!n || !h)
        return sqlite3_result_error_nomem(ctx);
    std::vector<CountedCharacter> needle;
    for (const unsigned char* p = n; p < nEnd; p += needle.back().bytes) {
        if (meter.spent(1))
            return stopped(ctx);
        needle.push_back(countedAt(p, nEnd));
    }
    if (needle.empty())
        return sqlite3_result_int64(ctx, 0);
    const unsigned char* const begin = pastCharacters(h, hEnd, start - 1);
    if (meter.spent(begin - h))
        return stopped(ctx);
    qint64 place = start;
    for (const unsigned char* at = begin; at < hEnd; ++place) {
        const CountedCharacter first = countedAt(at, hEnd);
        if (meter.spent(first.bytes))
            return stopped(ctx);
        if (first == needle.front()) {
            const unsigned char* p = at + first.bytes;
            std::size_t matched = 1;
            for (; matched < needle.size() && p < hEnd; ++matched) {
                const CountedCharacter c = countedAt(p, hEnd);
                if (!(c == needle[matched]))
                    break;
                p += c.bytes;
            }
            if (meter.spent(p - at))
                return stopped(ctx);
            if (matched == needle.size())
                return sqlite3_result_int64(ctx, place);
            // The rest of the text is shorter than the needle.
            if (p >= hEnd)
                break;
        }
        at += first.bytes;
    }
    sqlite3_result_int64(ctx, 0);
}

// substring(text, start, length) as the server's; the server knows no
// other number of arguments, and the engine's substring of two (its substr)
// answers otherwise.
void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 3)
        return sqlite3_result_error(ctx, "The substring function requires 3 argument(s).", -1);
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 start = sqlite3_value_int64(argv[1]);
    qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the substring function.", -1);
    // SQL Server counts characters before position 1 against the length:
    // the part ends before start + length, a sum of a negative and a
    // non-negative number here, which cannot overflow.
    if (start < 1) {
        if (length + start <= 1)
            return resultText(ctx, QString());
        length += start - 1;
        start = 1;
    }
    const auto* const text = sqlite3_value_text(argv[0]);
    if (!text)
        return sqlite3_result_error_nomem(ctx);
    const unsigned char* const end = text + sqlite3_value_bytes(argv[0]);
    const unsigned char* const from = pastCharacters(text, end, start - 1);
    const unsigned char* const to = pastCharacters(from, end, length);
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(from), sqlite3_uint64(to - from), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

// left(text, n), right(text, n): the first (or last) n characters, the
// whole text when it has no more; a negative n is refused, as the server
// refuses it. A character is counted whole, one outside the basic plane
// too, as the server counts them under a collation that knows such
// characters; the text is cut between characters as the engine reads them
// (skipUtf8) and its bytes come back as they stand, those that are not
// UTF-8 too. The engine reads the bare names as keywords: they are called
// "left"(…) and "right"(…) there (Dialect::left, Dialect::right).
template <bool First>
void fnSide(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx,
                                    First ? "Invalid length parameter passed to the left function."
                                          : "Invalid length parameter passed to the right function.",
                                    -1);
    const auto* const text = sqlite3_value_text(argv[0]);
    if (!text)
        return sqlite3_result_error_nomem(ctx);
    const unsigned char* const end = text + sqlite3_value_bytes(argv[0]);
    const unsigned char* from = text;
    const unsigned char* to = end;
    if constexpr (First) {
        to = pastCharacters(text, end, n);
    } else {
        qint64 characters = 0;
        for (const unsigned char* p = text; p < end; ++characters)
            skipUtf8(p);
        from = pastCharacters(text, end, std::max<qint64>(characters - n, 0));
    }
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(from), sqlite3_uint64(to - from), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

template <int Part>
void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QDateTime dt = toDateTime(argText(argv[0]));
    if (!dt.isValid())
        return sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
    const QDate d = dt.date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Whether a text stands in the canonical form "yyyy-MM-dd HH:mm:ss.zzz",
// digit for digit, its hour before 24: if it holds a date at all, it is its
// own canonical text (the hour 24 is the next day's first moment).
bool canonicalShaped(const char* text, int size)
{
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    if (size != canonicalDateLength)
        return false;
    for (int i = 0; i < canonicalDateLength; ++i)
        if (shape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != shape[i])
            return false;
    return text[11] < '2' || (text[11] == '2' && text[12] < '4');
}

// The moment a stored date holds, in the embedded file's canonical text,
// read as the client reads it (readStoredDate: "2026/1/5", "20261212",
// " 2026-12-12", "2026-12-12T08:30", a fraction of any length, a zone as
// well); Null when it holds none. With a style, the text CONVERT gives the
// date in it on the server (Dialect::dateText): 23 "yyyy-mm-dd", 102
// "yyyy.mm.dd", 108 "hh:mi:ss", 111 "yyyy/mm/dd", 112 "yyyymmdd", 120
// "yyyy-mm-dd hh:mi:ss". A statement calls it on every row it groups or
// filters: the text is read where the engine keeps it, and the answer made
// on the stack.
void fnClientDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    StoredMoment moment;
    if (!readStoredDate(text, size, moment))
        return sqlite3_result_null(ctx);
    char written[canonicalDateLength];
    const char* canonical = text;
    if (!canonicalShaped(text, size)) {
        writeCanonicalDate(moment, written);
        canonical = written;
    }
    if (argc == 1)
        return sqlite3_result_text(ctx, canonical, canonicalDateLength, SQLITE_TRANSIENT);
    // Parts of the canonical text: the date's ten characters, the time's
    // eight from the twelfth.
    char out[19];
    int n = 0;
    const auto take = [&](int from, int count) {
        std::memcpy(out + n, canonical + from, size_t(count));
        n += count;
    };
    const auto dateWith = [&](char separator) {
        take(0, 4);
        if (separator)
            out[n++] = separator;
        take(5, 2);
        if (separator)
            out[n++] = separator;
        take(8, 2);
    };
    switch (sqlite3_value_int(argv[1])) {
    case 23: take(0, 10); break;
    case 102: dateWith('.'); break;
    case 108: take(11, 8); break;
    case 111: dateWith('/'); break;
    case 112: dateWith(0); break;
    case 120: take(0, 19); break;
    default: return sqlite3_result_error(ctx, "client_date: unsupported date style", -1);
    }
    sqlite3_result_text(ctx, out, n, SQLITE_TRANSIENT);
}

void fnDatalength(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    // nvarchar: two bytes a character
    sqlite3_result_int64(ctx, 2 * argText(argv[0]).size());
}

// The result of `count` copies of the `bytes` of `text` (the engine's
// UTF-8), made in the engine's memory in doubling pieces with a look at the
// deadline after each. A result longer than the connection lets a value be
// is refused before it is made (a count of billions would take gigabytes and
// seconds before the engine's refusal).
void resultRepeated(sqlite3_context* ctx, const char* text, qint64 bytes, qint64 count)
{
    const qint64 longest = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (bytes > 0 && count > longest / bytes)
        return sqlite3_result_error_toobig(ctx);
    const qint64 length = bytes * count;
    auto* const out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(length) + 1));
    if (!out)
        return sqlite3_result_error_nomem(ctx);
    qint64 made = std::min(bytes, length);
    std::memcpy(out, text, size_t(made));
    Meter meter(ctx);
    while (made < length) {
        const qint64 piece = std::min(made, length - made);
        std::memcpy(out + made, out, size_t(piece));
        made += piece;
        if (meter.spent(piece)) {
            sqlite3_free(out);
            return stopped(ctx);
        }
    }
    out[length] = 0;
    sqlite3_result_text64(ctx, out, sqlite3_uint64(length), sqlite3_free, SQLITE_UTF8);
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text)
        return sqlite3_result_error_nomem(ctx);
    resultRepeated(ctx, text, sqlite3_value_bytes(argv[0]), n);
}

void fnSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    resultRepeated(ctx, " ", 1, n);
}

// ---- The engine's like, replace and trim of a set, as the client's own.
// Each does what the engine's function of its name does, to the byte, on
// the engine's UTF-8 (a blob read as text included), and keeps to the
// statement's deadline.

// A character of the engine's UTF-8 as the engine reads one, moving past
// it: a lead byte and every continuation byte after it make one character,
// and one that reads as less than 0x80, a surrogate or a non-character
// (U+FFFE, U+FFFF) reads as U+FFFD; any other byte is a character of its own.
// A text ends at its first NUL, which reads as 0.
char32_t readUtf8(const unsigned char*& p)
{
    char32_t c = *p++;
    if (c < 0xc0)
        return c;
    c &= c < 0xe0 ? 0x1fu : c < 0xf0 ? 0x0fu : c < 0xf8 ? 0x07u : c < 0xfc ? 0x03u : c < 0xfe ? 0x01u : 0x00u;
    while ((*p & 0xc0) == 0x80)
        c = (c << 6) + (*p++ & 0x3fu);
    if (c < 0x80 || (c & 0xfffff800u) == 0xd800 || (c & 0xfffffffeu) == 0xfffe)
        c = 0xfffd;
    return c;
}

constexpr char32_t asciiLower(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

constexpr char32_t asciiUpper(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
}

// A buffer of the engine's memory for a result, as the engine asks for one:
// more than the longest value refuses the call (too big), and a refusal of
// the memory fails it (no memory); null then.
void* resultBuffer(sqlite3_context* ctx, qint64 bytes)
{
    if (bytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1)) {
        sqlite3_result_error_toobig(ctx);
        return nullptr;
    }
    void* p = sqlite3_malloc64(sqlite3_uint64(bytes));
    if (!p)
        sqlite3_result_error_nomem(ctx);
    return p;
}

// The wildcards of a LIKE pattern and its escape (0 for none); a wildcard
// that is also the escape is 0, no wildcard.
struct LikeSigns {
    char32_t any = U'%';
    char32_t one = U'_';
    char32_t escape = 0;
};

// How a text compares with the rest of a pattern: it matches; it does not;
// it does not, and no later place in the text would (no other place where
// the pattern's last '%' is tried can match either); or the time ran out.
enum class Likeness { Matches, Differs, DiffersFromHereOn, Stopped };

// Whether `text` matches `pattern` (both up to their NUL): ASCII letters
// match either case, '_' any one character, '%' any run of them, and the
// escape makes the character after it stand for itself.
Likeness likeness(const unsigned char* pattern, const unsigned char* text, const LikeSigns& signs, Meter& meter)
{
    const unsigned char* escapedUpTo = nullptr;   // just past the pattern's last escaped character
    for (char32_t c; (c = readUtf8(pattern)) != 0;) {
        if (meter.spent(1))
            return Likeness::Stopped;
        if (c == signs.any) {
            // More '%' change nothing; each '_' among them takes a character.
            while ((c = readUtf8(pattern)) == signs.any || (c == signs.one && signs.one != 0))
                if (c == signs.one && readUtf8(text) == 0)
                    return Likeness::DiffersFromHereOn;
            if (c == 0)
                return Likeness::Matches;   // a '%' at the end takes all the rest
            if (c == signs.escape) {
                c = readUtf8(pattern);
                if (c == 0)
                    return Likeness::DiffersFromHereOn;
            }
            // The rest of the pattern, tried from each place in the text
            // just past a character equal to c.
            if (c < 0x80) {
                const unsigned char upper = static_cast<unsigned char>(asciiUpper(c));
                const unsigned char lower = static_cast<unsigned char>(asciiLower(c));
                for (;;) {
                    const unsigned char* const from = text;
                    while (*text != 0 && *text != upper && *text != lower)
                        ++text;
                    if (meter.spent(text - from))
                        return Likeness::Stopped;
                    if (*text == 0)
                        break;
                    ++text;
                    if (const Likeness rest = likeness(pattern, text, signs, meter); rest != Likeness::Differs)
                        return rest;
                }
            } else {
                for (char32_t t; (t = readUtf8(text)) != 0;) {
                    if (meter.spent(1))
                        return Likeness::Stopped;
                    if (t != c)
                        continue;
                    if (const Likeness rest = likeness(pattern, text, signs, meter); rest != Likeness::Differs)
                        return rest;
                }
            }
            return Likeness::DiffersFromHereOn;
        }
        if (c == signs.escape) {
            c = readUtf8(pattern);
            if (c == 0)
                return Likeness::Differs;
            escapedUpTo = pattern;
        }
        const char32_t t = readUtf8(text);
        if (c == t)
            continue;
        if (c < 0x80 && t < 0x80 && asciiLower(c) == asciiLower(t))
            continue;
        if (c == signs.one && pattern != escapedUpTo && t != 0)
            continue;
        return Likeness::Differs;
    }
    return *text == 0 ? Likeness::Matches : Likeness::Differs;
}

// Whether this build of the engine lets no blob match a LIKE pattern.
bool likeMatchesNoBlob()
{
    static const bool noBlob = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    return noBlob;
}

// like(pattern, text [, escape]): what `text LIKE pattern [ESCAPE escape]` calls.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (likeMatchesNoBlob()
        && (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB))
        return sqlite3_result_int(ctx, 0);
    if (sqlite3_value_bytes(argv[0])
        > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    LikeSigns signs;
    if (argc == 3) {
        const unsigned char* escape = sqlite3_value_text(argv[2]);
        if (!escape)
            return;
        const unsigned char* past = escape;
        if (*past != 0)
            skipUtf8(past);
        if (*escape == 0 || *past != 0)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        signs.escape = readUtf8(escape);
        if (signs.escape == signs.any)
            signs.any = 0;
        if (signs.escape == signs.one)
            signs.one = 0;
    }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text)
        return;
    Meter meter(ctx);
    const Likeness l = likeness(pattern, text, signs, meter);
    if (l == Likeness::Stopped)
        return stopped(ctx);
    sqlite3_result_int(ctx, l == Likeness::Matches ? 1 : 0);
}

// replace(text, from, to): each occurrence of `from` in `text`, from the
// left and not overlapping, replaced by `to`, byte for byte; the text as it
// is when `from` is empty.
void fnReplace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    const qint64 textBytes = sqlite3_value_bytes(argv[0]);
    const unsigned char* from = sqlite3_value_text(argv[1]);
    if (!from)
        return;
    if (from[0] == 0)
        return sqlite3_result_value(ctx, argv[0]);
    const qint64 fromBytes = sqlite3_value_bytes(argv[1]);
    const unsigned char* to = sqlite3_value_text(argv[2]);
    if (!to)
        return;
    const qint64 toBytes = sqlite3_value_bytes(argv[2]);
    const qint64 longest = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    qint64 room = textBytes + 1;   // the result's bytes and its NUL, as far as known
    auto* out = static_cast<unsigned char*>(resultBuffer(ctx, room));
    if (!out)
        return;
    const qint64 lastPlace = textBytes - fromBytes;   // where an occurrence may begin, at the latest
    Meter meter(ctx);
    qint64 i = 0;
    qint64 made = 0;
    while (i <= lastPlace) {
        // The next place where `from`'s first byte stands.
        const auto* hit = static_cast<const unsigned char*>(std::memchr(text + i, from[0], size_t(lastPlace - i + 1)));
        const qint64 at = hit ? hit - text : lastPlace + 1;
        std::memcpy(out + made, text + i, size_t(at - i));
        made += at - i;
        const bool late = meter.spent(at - i + fromBytes);
        i = at;
        if (late) {
            sqlite3_free(out);
            return stopped(ctx);
        }
        if (!hit)
            break;
        if (std::memcmp(text + i, from, size_t(fromBytes)) != 0) {
            out[made++] = text[i++];
            continue;
        }
        if (toBytes > fromBytes) {
            const qint64 needed = made + toBytes + (textBytes - i - fromBytes) + 1;
            if (needed - 1 > longest) {
                sqlite3_free(out);
                return sqlite3_result_error_toobig(ctx);
            }
            if (needed > room) {
                const qint64 grown = std::min(std::max(needed, 2 * room), longest + 1);
                auto* larger = static_cast<unsigned char*>(sqlite3_realloc64(out, sqlite3_uint64(grown)));
                if (!larger) {
                    sqlite3_free(out);
                    return sqlite3_result_error_nomem(ctx);
                }
                out = larger;
                room = grown;
            }
        }
        std::memcpy(out + made, to, size_t(toBytes));
        made += toBytes;
        i += fromBytes;
    }
    std::memcpy(out + made, text + i, size_t(textBytes - i));
    made += textBytes - i;
    out[made] = 0;
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(out), sqlite3_uint64(made), sqlite3_free, SQLITE_UTF8);
}

// trim(text, set), ltrim(text, set), rtrim(text, set): the text without the
// characters of `set` at its start (Ends & 1), at its end (Ends & 2) or
// both, a character of the set taken wherever its bytes stand; the set is a
// blank when there is none.
template <int Ends>
void fnTrimSet(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    qint64 length = sqlite3_value_bytes(argv[0]);
    static const unsigned char blank[] = " ";
    const unsigned char* set = argc > 1 ? sqlite3_value_text(argv[1]) : blank;
    if (!set)
        return;
    qint64 count = 0;
    for (const unsigned char* p = set; *p != 0; ++count)
        skipUtf8(p);
    if (count > 0) {
        // Where each character of the set begins and how long it is, in
        // the engine's memory as the engine keeps them.
        void* table = resultBuffer(ctx, count * qint64(sizeof(const unsigned char*) + sizeof(unsigned)));
        if (!table)
            return;
        const auto guard = qScopeGuard([table] { sqlite3_free(table); });
        auto* starts = static_cast<const unsigned char**>(table);
        auto* lengths = reinterpret_cast<unsigned*>(starts + count);
        qint64 k = 0;
        for (const unsigned char* p = set; *p != 0; ++k) {
            starts[k] = p;
            skipUtf8(p);
            lengths[k] = unsigned(p - starts[k]);
        }
        Meter meter(ctx);
        // The first character of the set that stands at the text's start
        // (or end); -1 for none.
        auto found = [&](bool atEnd) {
            for (qint64 c = 0; c < count; ++c) {
                const qint64 n = lengths[c];
                if (n <= length && std::memcmp(atEnd ? text + length - n : text, starts[c], size_t(n)) == 0)
                    return c;
            }
            return qint64(-1);
        };
        if constexpr ((Ends & 1) != 0) {
            while (length > 0) {
                const qint64 c = found(false);
                if (meter.spent(count))
                    return stopped(ctx);
                if (c < 0)
                    break;
                text += lengths[c];
                length -= lengths[c];
            }
        }
        if constexpr ((Ends & 2) != 0) {
            while (length > 0) {
                const qint64 c = found(true);
                if (meter.spent(count))
                    return stopped(ctx);
                if (c < 0)
                    break;
                length -= lengths[c];
            }
        }
    }
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(text), sqlite3_uint64(length), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

// upper(text), lower(text): the text with its ASCII letters in upper (or
// lower) case and every other byte as it stands; Null for Null.
template <bool Up>
void fnAsciiCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    const qint64 bytes = sqlite3_value_bytes(argv[0]);
    auto* const out = static_cast<unsigned char*>(resultBuffer(ctx, bytes + 1));
    if (!out)
        return;
    for (qint64 i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(Up ? asciiUpper(text[i]) : asciiLower(text[i]));
    out[bytes] = 0;
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(out), sqlite3_uint64(bytes), sqlite3_free, SQLITE_UTF8);
}

template <bool Up>
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double x = sqlite3_value_double(argv[0]);
    sqlite3_result_double(ctx, Up ? std::ceil(x) : std::floor(x));
}

// A collation cannot fail its statement, and the engine calls it where its
// progress handler never looks (a sort, one comparison after another, a long
// CASE, IN list or chain of BETWEENs within one row): each of the client's
// collations counts the bytes it is given as work done and, once the
// statement's time has run out, answers by the lengths alone, at once, marks
// the statement as overrun and interrupts the connection, which fails the
// statement at the engine's next look (at the latest as the next row is asked
// for). Null while there is time left.
std::optional<int> answeredLate(void* timekeeping, int na, int nb)
{
    auto* const time = static_cast<Timekeeping*>(timekeeping);
    if (!time->spent(qint64(na) + nb))
        return std::nullopt;
    time->deadline->overrun = true;
    sqlite3_interrupt(time->connection);
    return na == nb ? 0 : na < nb ? -1 : 1;
}

// The length of `n` bytes at `x` without the blanks at their end, which the
// server's comparison and RTRIM pass over.
int withoutTrailingBlanks(const unsigned char* x, int n)
{
    while (n > 0 && x[n - 1] == ' ')
        --n;
    return n;
}

// compareLikeServer on the file's UTF-8. Equal bytes and plain ASCII letters,
// digits and signs are compared as they stand (letters folded to lower case,
// as the server's comparison folds them); at the first difference that
// involves any other character the two texts are compared whole.
int collate(void* timekeeping, int na, const void* a, int nb, const void* b)
{
    if (const std::optional<int> late = answeredLate(timekeeping, na, nb))
        return *late;
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    na = withoutTrailingBlanks(x, na);
    nb = withoutTrailingBlanks(y, nb);
    auto folded = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    for (int i = 0, n = std::min(na, nb); i < n; ++i) {
        if (x[i] == y[i])
            continue;
        if (x[i] >= 0x80 || y[i] >= 0x80)
            return compareLikeServer(QString::fromUtf8(static_cast<const char*>(a), na),
                                     QString::fromUtf8(static_cast<const char*>(b), nb));
        if (const int c = folded(x[i]) - folded(y[i]))
            return c < 0 ? -1 : 1;
    }
    return na == nb ? 0 : na < nb ? -1 : 1;
}

// The engine's NOCASE, byte for byte: the bytes up to the shorter length,
// ASCII letters folded to lower case, the first zero byte of the first text
// ending the comparison there; the longer text after an equal start.
int collateNoCase(void* timekeeping, int na, const void* a, int nb, const void* b)
{
    if (const std::optional<int> late = answeredLate(timekeeping, na, nb))
        return *late;
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (!x)
        return y ? -1 : na - nb;
    if (!y)
        return 1;
    for (int i = 0, n = std::min(na, nb); i < n; ++i) {
        if (const int c = int(asciiLower(x[i])) - int(asciiLower(y[i])))
            return c;
        if (x[i] == 0)
            break;
    }
    return na - nb;
}

// The engine's RTRIM, byte for byte: the bytes, blanks at the end left out.
int collateRtrim(void* timekeeping, int na, const void* a, int nb, const void* b)
{
    if (const std::optional<int> late = answeredLate(timekeeping, na, nb))
        return *late;
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    na = withoutTrailingBlanks(x, na);
    nb = withoutTrailingBlanks(y, nb);
    const int n = std::min(na, nb);
    if (const int c = n > 0 ? std::memcmp(x, y, size_t(n)) : 0)
        return c;
    return na - nb;
}

// What the date collation compares a stored text by: the canonical text of
// the moment it holds, read as client_date reads it, so that a range or an
// order compares each form as the date it is; a text that holds no date is
// compared by its own bytes. A canonical text is its own key: it is
// compared where it stands, unread.
struct DateKey {
    const char* bytes;
    int size;
    char canonical[canonicalDateLength];

    DateKey(const void* text, int n) : bytes(static_cast<const char*>(text)), size(n)
    {
        if (canonicalShaped(bytes, size))
            return;
        StoredMoment moment;
        if (!readStoredDate(bytes, n, moment))
            return;
        writeCanonicalDate(moment, canonical);
        bytes = canonical;
        size = canonicalDateLength;
    }
};

int collateDate(void* timekeeping, int na, const void* a, int nb, const void* b)
{
    if (const std::optional<int> late = answeredLate(timekeeping, na, nb))
        return *late;
    const DateKey x(a, na);
    const DateKey y(b, nb);
    const int c = std::memcmp(x.bytes, y.bytes, size_t(std::min(x.size, y.size)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return x.size == y.size ? 0 : x.size < y.size ? -1 : 1;
}

// The order date columns kept up to structure version 3, under the name they
// knew it by: "T" read as a blank, a date alone or a time without seconds or
// without a fraction filled to the full "yyyy-MM-dd HH:mm:ss.zzz", then the
// bytes. An older file's indexes (and a unique key the upgrade keeps in it,
// where the new order would make two rows one) are in this order, and a
// client of then, still open on the file, writes in it: so it stays this
// order, for ever, under this name. It keeps to the statement's time as the
// client's other collations do.
int collatePreviousDate(void* timekeeping, int na, const void* a, int nb, const void* b)
{
    if (const std::optional<int> late = answeredLate(timekeeping, na, nb))
        return *late;
    const auto filled = [](const void* text, int n) {
        QByteArray s(static_cast<const char*>(text), n);
        if (s.size() >= 11 && s.at(10) == 'T')
            s[10] = ' ';
        if (s.size() == 10)
            s += " 00:00:00.000";
        else if (s.size() == 16)
            s += ":00.000";
        else if (s.size() == 19)
            s += ".000";
        return s;
    };
    const int c = filled(a, na).compare(filled(b, nb));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

int compareLikeServer(const QString& a, const QString& b)
{
    const int c = QString::compare(rightTrimmed(a), rightTrimmed(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

// Every function of the client looks at the statement's time as it starts,
// its arguments' bytes counted as work done, and stops the statement when the
// time has run out: one row may call thousands, each over a long text, in
// steps of the engine where its progress handler never looks.
template <void (*Function)(sqlite3_context*, int, sqlite3_value**)>
void timed(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qint64 bytes = 0;
    for (int i = 0; i < argc; ++i)
        if (const int type = sqlite3_value_type(argv[i]); type == SQLITE_TEXT || type == SQLITE_BLOB)
            bytes += sqlite3_value_bytes(argv[i]);
    if (Meter(ctx).spent(bytes))
        return stopped(ctx);
    Function(ctx, argc, argv);
}

// The server's scalar functions the client teaches the embedded engine,
// besides getdate (which answers the connection's clock).
struct ServerFunction {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};
constexpr ServerFunction serverFunctions[] = {
    {"len", 1, timed<fnLen>},
    {"charindex", 2, timed<fnCharindex>},    {"charindex", 3, timed<fnCharindex>},
    {"substring", 3, timed<fnSubstring>},    {"substring", 2, timed<fnSubstring>},
    {"left", 2, timed<fnSide<true>>},        {"right", 2, timed<fnSide<false>>},
    {"year", 1, timed<fnDatePart<0>>},       {"month", 1, timed<fnDatePart<1>>},
    {"day", 1, timed<fnDatePart<2>>},        {"datalength", 1, timed<fnDatalength>},
    {"replicate", 2, timed<fnReplicate>},    {"space", 1, timed<fnSpace>},
    {"ceiling", 1, timed<fnRound<true>>},    {"floor", 1, timed<fnRound<false>>},
};
constexpr const char* getdateName = "getdate";
// The client's reading of a stored date (Dialect::dateValue), for its own
// statements: no stored query calls it, the server has none of that name.
constexpr const char* clientDateName = "client_date";

// The engine's functions the client gives its own of (see
// registerSqlServerFunctions): each of those a stored query may call whose
// work grows with its text.
constexpr ServerFunction scanningEngineFunctions[] = {
    {"like", 2, timed<fnLike>},              {"like", 3, timed<fnLike>},
    {"replace", 3, timed<fnReplace>},        {"trim", 1, timed<fnTrimSet<3>>},
    {"ltrim", 1, timed<fnTrimSet<1>>},       {"rtrim", 1, timed<fnTrimSet<2>>},
    {"trim", 2, timed<fnTrimSet<3>>},        {"ltrim", 2, timed<fnTrimSet<1>>},
    {"rtrim", 2, timed<fnTrimSet<2>>},       {"upper", 1, timed<fnAsciiCase<true>>},
    {"lower", 1, timed<fnAsciiCase<false>>},
};

// The engine's own functions a stored query may call: those the server knows
// by the same name and meaning (aggregates, ranks and the other window
// functions, numbers and angles, texts, Null tests), and like, which the
// LIKE operator calls. Not log: the engine's log of one argument is to base
// 10, the server's the natural one.
constexpr const char* engineFunctionsForStoredQueries[] = {
    "count", "sum", "avg", "min", "max",
    "row_number", "rank", "dense_rank", "ntile", "lag", "lead", "first_value", "last_value",
    "percent_rank", "cume_dist",
    "abs", "round", "sign", "power", "sqrt", "exp", "log10", "pi",
    "sin", "cos", "tan", "asin", "acos", "atan", "degrees", "radians",
    "upper", "lower", "ltrim", "rtrim", "trim", "replace", "char", "unicode",
    "coalesce", "nullif", "iif", "like",
};

} // namespace

bool storedQueryMayCall(const char* function)
{
    if (!function)
        return false;
    const auto named = [function](const char* name) { return sqlite3_stricmp(name, function) == 0; };
    return named(getdateName)
        || std::any_of(std::begin(serverFunctions), std::end(serverFunctions),
                       [&named](const ServerFunction& f) { return named(f.name); })
        || std::any_of(std::begin(engineFunctionsForStoredQueries), std::end(engineFunctionsForStoredQueries), named);
}

bool keepsToTheDeadline(QByteArrayView name)
{
    const auto named = [name](const char* own) {
        return qsizetype(std::strlen(own)) == name.size() && sqlite3_strnicmp(own, name.data(), int(name.size())) == 0;
    };
    const auto anyOf = [&named](const auto& functions) {
        return std::any_of(std::begin(functions), std::end(functions),
                           [&named](const ServerFunction& f) { return named(f.name); });
    };
    return anyOf(serverFunctions) || anyOf(scanningEngineFunctions) || named(getdateName) || named(clientDateName)
        || named("NOCASE") || named("RTRIM") || named(serverCollation) || named(dateCollation)
        || named(previousDateCollation);
}

void registerSqlServerFunctions(sqlite3* h, const std::function<QDateTime()>* now, const StatementDeadline* deadline)
{
    // What the functions and the collation share, kept as long as the
    // collation: the connection drops it as it closes, or as this is called
    // again, once the functions were given the new one.
    auto* const time = new Timekeeping{deadline, h};
    for (const ServerFunction& f : serverFunctions)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, time, f.fn, nullptr,
                                   nullptr, nullptr);
    // Innocuous as the engine's own, for a schema that calls them.
    for (const ServerFunction& f : scanningEngineFunctions)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, time,
                                   f.fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, getdateName, 0, SQLITE_UTF8, const_cast<std::function<QDateTime()>*>(now),
                               fnGetdate, nullptr, nullptr, nullptr);
    for (const int args : {1, 2})
        sqlite3_create_function_v2(h, clientDateName, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, time,
                                   timed<fnClientDate>, nullptr, nullptr, nullptr);
    // The engine's own NOCASE and RTRIM look at no clock: the client's keep
    // to the deadline, with the same order.
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, time, collateNoCase, nullptr);
    sqlite3_create_collation_v2(h, "RTRIM", SQLITE_UTF8, time, collateRtrim, nullptr);
    // Refused only while a statement runs, which none does as a connection
    // is opened: the functions keep it then.
    sqlite3_create_collation_v2(h, serverCollation, SQLITE_UTF8, time, collate,
                                [](void* p) { delete static_cast<Timekeeping*>(p); });
    sqlite3_create_collation_v2(h, dateCollation, SQLITE_UTF8, time, collateDate, nullptr);
    sqlite3_create_collation_v2(h, previousDateCollation, SQLITE_UTF8, time, collatePreviousDate, nullptr);
}

bool watchEmbeddedMemory()
{
    static bool watched = false;
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_mem_methods methods{};
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &methods) != SQLITE_OK)
            return;
        engineMemory = methods;
        methods.xMalloc = watchedMalloc;
        methods.xRealloc = watchedRealloc;
        watched = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    });
    return watched;
}

WatchedStatement::WatchedStatement(const StatementDeadline* deadline) : before_(watchedDeadline)
{
    watchedDeadline = deadline;
}

WatchedStatement::~WatchedStatement()
{
    watchedDeadline = before_;
}

} // namespace platform
