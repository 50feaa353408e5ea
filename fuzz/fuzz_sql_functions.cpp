// libFuzzer target for the client's SQL functions and collation on the
// embedded engine: each input calls one of them with values of every kind
// (Null, the 64-bit limits and any other whole number, real numbers, texts
// and blobs of any bytes), on a connection whose statements keep to a
// deadline as a stored query's do. No call may read or write outside its
// values (the sanitizers see that), the client's like, replace, trims, upper
// and lower must answer byte for byte as the engine's own, which a second
// connection without the client's functions gives, charindex must answer a
// place in the text's characters as len, left, right and substring count
// them (on any bytes, UTF-8 or not), where substring finds the needle, and
// no later than where the needle's own bytes first stand as whole
// characters, len the text's characters less its trailing blanks,
// left, right and substring a part of the text's own bytes (at its start or
// end, or anywhere), cut between characters as the engine reads them, and the
// collations must answer the same comparison both ways round (NOCASE and
// RTRIM as the engine's own); the client's reading of a date must order two
// dates as the date collation does. Built by scripts/fuzz.sh with clang.

#include "platform/db/Dialect.h"
#include "platform/db/SqliteFunctions.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct Call {
    const char* sql;
    int args;
    bool asTheEngine;   // the engine's own function of the name answers the same
};
constexpr Call calls[] = {
    {"SELECT charindex(?1, ?2)", 2, false},   {"SELECT charindex(?1, ?2, ?3)", 3, false},
    {"SELECT substring(?1, ?2, ?3)", 3, false}, {"SELECT substring(?1, ?2)", 2, false},
    {"SELECT len(?1)", 1, false},             {"SELECT datalength(?1)", 1, false},
    {"SELECT replicate(?1, ?2)", 2, false},   {"SELECT space(?1)", 1, false},
    {"SELECT year(?1)", 1, false},            {"SELECT month(?1)", 1, false},
    {"SELECT day(?1)", 1, false},             {"SELECT ceiling(?1)", 1, false},
    {"SELECT floor(?1)", 1, false},           {"SELECT ?1 LIKE ?2", 2, true},
    {"SELECT like(?1, ?2, ?3)", 3, true},     {"SELECT replace(?1, ?2, ?3)", 3, true},
    {"SELECT trim(?1)", 1, true},             {"SELECT ltrim(?1)", 1, true},
    {"SELECT rtrim(?1)", 1, true},            {"SELECT trim(?1, ?2)", 2, true},
    {"SELECT ltrim(?1, ?2)", 2, true},        {"SELECT rtrim(?1, ?2)", 2, true},
    {"SELECT upper(?1)", 1, true},            {"SELECT lower(?1)", 1, true},
    {"SELECT ?1 COLLATE SQLSERVER < ?2, ?2 COLLATE SQLSERVER > ?1", 2, false},
    {"SELECT \"left\"(?1, ?2)", 2, false},  {"SELECT \"right\"(?1, ?2)", 2, false},
    // The client's NOCASE and RTRIM, which keep a stored query's deadline,
    // order and match as the engine's own, and the same both ways round.
    {"SELECT (?1 COLLATE NOCASE < ?2) * 2 + (?1 COLLATE NOCASE = ?2),"
     " (?2 COLLATE NOCASE > ?1) * 2 + (?2 COLLATE NOCASE = ?1)", 2, true},
    {"SELECT (?1 COLLATE RTRIM < ?2) * 2 + (?1 COLLATE RTRIM = ?2),"
     " (?2 COLLATE RTRIM > ?1) * 2 + (?2 COLLATE RTRIM = ?1)", 2, true},
    // Two dates the client reads compare in the date collation as their
    // canonical texts do; a date read once reads again as itself, and the
    // collation holds it for the text it was read from.
    {"SELECT CASE WHEN client_date(?1) IS NULL OR client_date(?2) IS NULL THEN 1"
     " ELSE (client_date(?1) < client_date(?2)) = (CAST(?1 AS TEXT) COLLATE CLIENTDATE < CAST(?2 AS TEXT))"
     " AND (client_date(?1) = client_date(?2)) = (CAST(?1 AS TEXT) COLLATE CLIENTDATE = CAST(?2 AS TEXT)) END,"
     " client_date(client_date(?1)) IS client_date(?1)"
     " AND (client_date(?1) IS NULL OR client_date(?1) COLLATE CLIENTDATE = CAST(?1 AS TEXT))",
     2, false},
};

// The input read as the values of one call.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::int64_t whole()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | byte();
        return std::int64_t(v);
    }
    QByteArray bytes()
    {
        const std::size_t wanted = std::size_t(byte()) << 8 | byte();
        const std::size_t n = std::min<std::size_t>(wanted, std::size_t(end_ - p_));
        QByteArray b(reinterpret_cast<const char*>(p_), qsizetype(n));
        p_ += n;
        return b;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

void bind(sqlite3_stmt* stmt, int i, Reader& in)
{
    static constexpr std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max() - 1,
                                                std::numeric_limits<std::int64_t>::min() + 1,
                                                std::numeric_limits<int>::max(),
                                                std::int64_t(std::numeric_limits<int>::max()) + 2,
                                                0,
                                                -1};
    switch (in.byte() % 7) {
    case 0: sqlite3_bind_null(stmt, i); break;
    case 1: sqlite3_bind_int64(stmt, i, in.whole()); break;
    case 2: sqlite3_bind_int64(stmt, i, extremes[in.byte() % std::size(extremes)]); break;
    case 3: sqlite3_bind_int64(stmt, i, std::int8_t(in.byte())); break;
    case 4: {
        std::int64_t bits = in.whole();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(stmt, i, d);
        break;
    }
    case 5: {
        const QByteArray b = in.bytes();
        sqlite3_bind_text64(stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default: {
        const QByteArray b = in.bytes();
        sqlite3_bind_blob64(stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

struct Answer {
    int code = SQLITE_OK;
    QByteArray error;
    int types[2] = {SQLITE_NULL, SQLITE_NULL};
    QByteArray values[2];
    std::int64_t number = 0;

    bool operator==(const Answer&) const = default;
};

// The call on a connection, with the values the input gives it.
Answer answer(sqlite3* h, const Call& call, const std::uint8_t* data, std::size_t size)
{
    Answer a;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, call.sql, -1, &stmt, nullptr) != SQLITE_OK)
        std::abort();
    Reader in(data, size);
    for (int i = 1; i <= call.args; ++i)
        bind(stmt, i, in);
    a.code = sqlite3_step(stmt);
    if (a.code == SQLITE_ROW) {
        for (int c = 0; c < std::min(2, sqlite3_column_count(stmt)); ++c) {
            a.types[c] = sqlite3_column_type(stmt, c);
            const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
            a.values[c] = p ? QByteArray(p, sqlite3_column_bytes(stmt, c)) : QByteArray();
        }
        a.number = sqlite3_column_int64(stmt, 0);
    } else {
        a.error = sqlite3_errmsg(h);
    }
    sqlite3_finalize(stmt);
    return a;
}

// The bytes of the call's value `i` read as a text by the engine, which
// the client's functions read too.
// Past the character at `at` of `text`: a lead byte from 0xc0 on and the
// continuation bytes after it are one character, any other byte one.
qsizetype pastCharacter(const QByteArray& text, qsizetype at)
{
    if (static_cast<unsigned char>(text.at(at++)) >= 0xc0)
        while (at < text.size() && (static_cast<unsigned char>(text.at(at)) & 0xc0) == 0x80)
            ++at;
    return at;
}

// Whether `cut` falls between two characters of `text` (or at an end).
bool betweenCharacters(const QByteArray& text, qsizetype cut)
{
    qsizetype at = 0;
    while (at < cut)
        at = pastCharacter(text, at);
    return at == cut;
}

// The characters of `text` up to `end`.
qint64 characters(const QByteArray& text, qsizetype end)
{
    qint64 count = 0;
    for (qsizetype at = 0; at < end; ++count)
        at = pastCharacter(text, at);
    return count;
}

QByteArray asText(sqlite3* h, const std::uint8_t* data, std::size_t size, int i)
{
    Reader in(data, size);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = "SELECT CAST(?" + QByteArray::number(i) + " AS TEXT)";
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        std::abort();
    for (int k = 1; k <= i; ++k)
        bind(stmt, k, in);
    if (sqlite3_step(stmt) != SQLITE_ROW)
        std::abort();
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    QByteArray text = p ? QByteArray(p, sqlite3_column_bytes(stmt, 0)) : QByteArray();
    sqlite3_finalize(stmt);
    return text;
}

sqlite3* opened()
{
    sqlite3* h = nullptr;
    if (sqlite3_open(":memory:", &h) != SQLITE_OK)
        std::abort();
    // Short values and patterns keep each input quick; the functions' checks
    // against the limits are the same at any length.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(h, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000);
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::function<QDateTime()> now = [] { return QDateTime(QDate(2026, 1, 5), QTime(8, 0)); };
    static platform::StatementDeadline deadline;
    static sqlite3* const client = [] {
        sqlite3* h = opened();
        platform::registerSqlServerFunctions(h, &now, &deadline);
        return h;
    }();
    static sqlite3* const engine = opened();
    if (size == 0)
        return 0;
    const Call& call = calls[data[0] % std::size(calls)];
    ++data;
    --size;
    // Held to a time as a stored query is, so that the functions look at it;
    // one no input reaches.
    deadline.limited = true;
    deadline.deadline.setRemainingTime(std::chrono::seconds(60));
    const Answer found = answer(client, call, data, size);
    if (call.asTheEngine && !(found == answer(engine, call, data, size)))
        std::abort();
    if (found.code != SQLITE_ROW)
        return 0;
    if (std::strstr(call.sql, "charindex") && found.types[0] == SQLITE_INTEGER) {
        // A place in the text searched, in its characters as len, left,
        // right and substring count them, on any bytes: where the needle
        // fits from the start on, and where substring finds it; and the
        // first place from the start where the needle's own bytes stand as
        // whole characters is found, or one before it.
        const QByteArray needle = asText(engine, data, size, 1);
        const QByteArray text = asText(engine, data, size, 2);
        qint64 start = 1;
        if (call.args > 2) {
            Reader in(data, size);
            sqlite3_stmt* stmt = nullptr;
            // As the function reads its start: the value's whole number.
            if (sqlite3_prepare_v2(engine, "SELECT ?3", -1, &stmt, nullptr) != SQLITE_OK)
                std::abort();
            for (int i = 1; i <= call.args; ++i)
                bind(stmt, i, in);
            if (sqlite3_step(stmt) != SQLITE_ROW)
                std::abort();
            start = std::max<qint64>(1, sqlite3_column_int64(stmt, 0));
            sqlite3_finalize(stmt);
        }
        const qint64 textCharacters = characters(text, text.size());
        const qint64 needleCharacters = characters(needle, needle.size());
        const qint64 place = found.number;
        if (place < 0 || (place > 0 && (place < start || place + needleCharacters - 1 > textCharacters)))
            std::abort();
        if (needle.isEmpty() && place != 0)
            std::abort();
        if (place > 0) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(client, "SELECT charindex(?1, substring(?2, ?3, ?4))", -1, &stmt, nullptr)
                != SQLITE_OK)
                std::abort();
            sqlite3_bind_text64(stmt, 1, needle.constData(), sqlite3_uint64(needle.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            sqlite3_bind_text64(stmt, 2, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            sqlite3_bind_int64(stmt, 3, place);
            sqlite3_bind_int64(stmt, 4, needleCharacters);
            if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_int64(stmt, 0) != 1)
                std::abort();
            sqlite3_finalize(stmt);
        }
        if (!needle.isEmpty()) {
            std::vector<bool> between(size_t(text.size()) + 1);
            for (qsizetype at = 0; at < text.size(); at = pastCharacter(text, at))
                between[size_t(at)] = true;
            between.back() = true;
            qsizetype at = 0;
            for (qint64 k = 1; at < text.size(); ++k, at = pastCharacter(text, at)) {
                if (k < start || !QByteArrayView(text).sliced(at).startsWith(needle)
                    || !between[size_t(at + needle.size())])
                    continue;
                if (place == 0 || place > k)
                    std::abort();
                break;
            }
        }
    }
    if (std::strstr(call.sql, "len(") && found.types[0] == SQLITE_INTEGER) {
        // The characters of the text less its trailing blanks, as left and
        // right and substring count them.
        QByteArray text = asText(engine, data, size, 1);
        while (text.endsWith(' '))
            text.chop(1);
        if (found.number != characters(text, text.size()))
            std::abort();
    }
    if (std::strstr(call.sql, "substring(?1, ?2, ?3)") && found.types[0] == SQLITE_TEXT) {
        // A run of the text's own bytes between two of its characters.
        const QByteArray text = asText(engine, data, size, 1);
        const QByteArray& part = found.values[0];
        if (part.size() > text.size())
            std::abort();
        bool whole = part.isEmpty();
        for (qsizetype at = text.indexOf(part); !whole && at >= 0; at = text.indexOf(part, at + 1))
            whole = betweenCharacters(text, at) && betweenCharacters(text, at + part.size());
        if (!whole)
            std::abort();
    }
    if (std::strstr(call.sql, "client_date")) {
        if (found.types[0] != SQLITE_INTEGER || found.types[1] != SQLITE_INTEGER || found.values[0] != "1"
            || found.values[1] != "1")
            std::abort();
    } else if (std::strstr(call.sql, "COLLATE") && found.values[0] != found.values[1]) {
        std::abort();
    }
    const bool left = std::strstr(call.sql, "\"left\"") != nullptr;
    if ((left || std::strstr(call.sql, "\"right\"")) && found.types[0] != SQLITE_NULL) {
        // The text's first (or last) bytes, up to (or from) a place between
        // two of its characters: a lead byte from 0xc0 on and the
        // continuation bytes after it are one character, any other byte one.
        const QByteArray text = asText(engine, data, size, 1);
        const QByteArray& part = found.values[0];
        if (found.types[0] != SQLITE_TEXT || part.size() > text.size()
            || (left ? !text.startsWith(part) : !text.endsWith(part)))
            std::abort();
        if (!betweenCharacters(text, left ? part.size() : text.size() - part.size()))
            std::abort();
    }
    return 0;
}
