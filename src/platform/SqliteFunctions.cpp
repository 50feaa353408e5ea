#include "platform/SqliteFunctions.h"

#include "platform/Db.h"

#include <sqlite3.h>

#include <algorithm>

#include <cmath>

namespace platform {
namespace {

QString argText(sqlite3_value* v)
{
    const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(v));
    return p ? QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2) : QString();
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
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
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

void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, rightTrimmed(argText(argv[0])).size());
}

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = argc > 2 ? std::max<qint64>(1, sqlite3_value_int64(argv[2])) : 1;
    const QString needle = argText(argv[0]);
    const QString hay = argText(argv[1]);
    if (needle.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, hay.indexOf(needle, start - 1, Qt::CaseInsensitive) + 1);
}

void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    qint64 start = sqlite3_value_int64(argv[1]);
    qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the substring function.", -1);
    // SQL Server counts characters before position 1 against the length.
    if (start < 1) {
        length += start - 1;
        start = 1;
    }
    resultText(ctx, length <= 0 ? QString() : s.mid(start - 1, length));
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

void fnDatalength(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    // nvarchar: two bytes a character
    sqlite3_result_int64(ctx, sqlite3_value_bytes16(argv[0]));
}

// Whether `count` copies of a text of `length` characters would be longer
// than the connection lets a value be: the engine then refuses the value,
// and it must not be made first (a count of billions would take gigabytes
// and seconds before the refusal). The limit counts the UTF-16 bytes the
// result is handed over in.
bool tooLongRepeated(sqlite3_context* ctx, qint64 length, qint64 count)
{
    const qint64 limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    return length > 0 && count > limit / (2 * length);
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const QString text = argText(argv[0]);
    if (tooLongRepeated(ctx, text.size(), n))
        return sqlite3_result_error_toobig(ctx);
    resultText(ctx, text.repeated(n));
}

void fnSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    if (tooLongRepeated(ctx, 1, n))
        return sqlite3_result_error_toobig(ctx);
    resultText(ctx, QString(n, u' '));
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

// compareLikeServer on the file's UTF-8. Equal bytes and plain ASCII letters,
// digits and signs are compared as they stand (letters folded to lower case,
// as the server's comparison folds them); at the first difference that
// involves any other character the two texts are compared whole.
int collate(void*, int na, const void* a, int nb, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    while (na > 0 && x[na - 1] == ' ')
        --na;
    while (nb > 0 && y[nb - 1] == ' ')
        --nb;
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

// Brings a stored date text to the canonical "yyyy-MM-dd HH:mm:ss.zzz" form.
QByteArray canonicalDate(const char* p, int n)
{
    QByteArray s(p, n);
    if (s.size() >= 11 && s.at(10) == 'T')
        s[10] = ' ';
    static const QByteArray tail = " 00:00:00.000";
    if (s.size() == 10)
        s += tail;
    else if (s.size() == 16)
        s += ":00.000";
    else if (s.size() == 19)
        s += ".000";
    return s;
}

int collateDate(void*, int na, const void* a, int nb, const void* b)
{
    const int c = canonicalDate(static_cast<const char*>(a), na).compare(canonicalDate(static_cast<const char*>(b), nb));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

int compareLikeServer(const QString& a, const QString& b)
{
    const int c = QString::compare(rightTrimmed(a), rightTrimmed(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

// The server's scalar functions the client teaches the embedded engine,
// besides getdate (which answers the connection's clock).
struct ServerFunction {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};
constexpr ServerFunction serverFunctions[] = {
    {"len", 1, fnLen},
    {"charindex", 2, fnCharindex},    {"charindex", 3, fnCharindex},
    {"substring", 3, fnSubstring},    {"year", 1, fnDatePart<0>},
    {"month", 1, fnDatePart<1>},      {"day", 1, fnDatePart<2>},
    {"datalength", 1, fnDatalength},  {"replicate", 2, fnReplicate},
    {"space", 1, fnSpace},            {"ceiling", 1, fnRound<true>},
    {"floor", 1, fnRound<false>},
};
constexpr const char* getdateName = "getdate";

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

void registerSqlServerFunctions(sqlite3* h, const std::function<QDateTime()>* now)
{
    for (const ServerFunction& f : serverFunctions)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   f.fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, getdateName, 0, SQLITE_UTF8, const_cast<std::function<QDateTime()>*>(now),
                               fnGetdate, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, serverCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_collation_v2(h, dateCollation, SQLITE_UTF8, nullptr, collateDate, nullptr);
}

} // namespace platform
