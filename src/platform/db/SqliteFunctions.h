#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QDeadlineTimer>

#include <functional>

struct sqlite3;

namespace platform {

// The time the statement running in a Db::StoredQueryScope has on the
// embedded connection. The engine asks its progress handler only between the
// steps of its machine that loop, and one row's work, one call of a function
// after another or a sort, goes on without a loop; so while `limited`, the
// client's functions look at `deadline` as they start and as they work and,
// once it has passed, stop the statement as the handler would
// (SQLITE_INTERRUPT), and the client's collation answers at once and
// interrupts the connection, which stops the statement at the engine's next
// look.
//
// Some of the engine's own work goes on without a look at all: a chain of
// its operators over long values (`x || ''`, comparisons, an IN list) runs
// straight through in one step. Each of them makes or reads its long values
// in memory the engine asks for, so while a statement runs under
// watchedStatement its engine's requests for long blocks fail once the
// deadline has passed, which stops it with SQLITE_NOMEM.
//
// `overrun` tells that the statement got an answer made past its deadline (the
// collation's answer by length, a refused block): what it gives back can no
// longer be trusted, and the statement fails with the time-out even where it
// ended without another look.
struct StatementDeadline {
    bool limited = false;
    QDeadlineTimer deadline;
    mutable bool overrun = false;
};

// Lets the engine's requests for memory be watched (StatementDeadline):
// called before the process opens its first embedded connection, as the
// engine takes such a watch only before it starts. False when the engine had
// started already, and its memory goes unwatched.
bool watchEmbeddedMemory();

// While one lives, the engine's requests for long blocks on this thread fail
// once `deadline` (none: nothing is watched) has passed.
class WatchedStatement {
public:
    explicit WatchedStatement(const StatementDeadline* deadline);
    ~WatchedStatement();
    WatchedStatement(const WatchedStatement&) = delete;
    WatchedStatement& operator=(const WatchedStatement&) = delete;

private:
    const StatementDeadline* before_;
};

// Teaches an embedded database connection the SQL Server scalar functions the
// client's SQL uses (getdate, len, charindex, substring, left, right,
// year, month, day, datalength, replicate, space, ceiling, floor) and the
// server's way of comparing text (the SQLSERVER collation). `now` answers
// getdate() and must outlive the connection, and so must `deadline` (none
// for a connection whose statements run unlimited). Each checks its numbers
// against its text as the server does, at any value a whole number of 64
// bits may have.
//
// It also gives the connection the client's own like (the LIKE operator,
// with or without ESCAPE), replace, trim, ltrim and rtrim (of a set or of
// blanks), upper and lower, and the NOCASE and RTRIM collations, of the
// engine's names and meaning, byte for byte: the engine's work through their
// texts in a single step, where no clock looks. And client_date(x), the client's reading of a stored date
// (Dialect::dateValue), which no stored query may call. All of the client's
// functions and collations keep to `deadline`.
void registerSqlServerFunctions(sqlite3* handle, const std::function<QDateTime()>* now,
                                const StatementDeadline* deadline = nullptr);

// Whether a stored query (Db::StoredQueryScope) may call the function of this
// name on the embedded engine: the functions taught above and those of the
// engine's own that the server knows by the same name and meaning, which is
// all a stored query written for the server can call. The engine's other
// functions (printf, its tokenizer and extension loaders, ...) are refused.
bool storedQueryMayCall(const char* function);

// Whether the function or collation of this name on an embedded connection
// is the client's own (registerSqlServerFunctions), which looks at the
// statement's deadline as it works; the engine's others look at no clock.
bool keepsToTheDeadline(QByteArrayView name);

// The embedded engine reads three names as keywords: write COALESCE for
// isnull(), which both engines know, and Dialect::left / Dialect::right for
// LEFT() and RIGHT(), which call the functions above by their quoted names.
//
// SQL Server's text equality: case-insensitive, trailing blanks ignored.
int compareLikeServer(const QString& a, const QString& b);

} // namespace platform
