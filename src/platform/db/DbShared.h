#pragma once

// What the files of the database layer share (Db*.cpp and Transaction.cpp,
// one job each): the connection's own part, how a row is read, the
// statements on either engine and the errors they throw. Nothing outside
// those files includes it.

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/SqliteFunctions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringView>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <source_location>
#include <vector>

namespace platform {

namespace dbshared {

// What the engine's guard of a StoredQueryScope refused of the statement
// being prepared: whether anything, and the first function it refused.
struct Refusal {
    bool refused = false;
    QByteArray function;
};

// What a write on the embedded file asks of its header first
// (Db::refuseWritingNewerThan): the file's mark and the newest version
// written; nothing is asked while `newest` is below 0.
struct FileGuard {
    int mark = 0;
    int newest = -1;
};

// Statements of the embedded file's connection that ran and were reset,
// by their text, for the next run of the same text: the engine parses and
// plans a text once, and prepares it again by itself where the schema, a
// function or an authorizer changed since. A statement in use is not among
// them (a text run again within its own rows is prepared anew), and none
// is taken or given within a StoredQueryScope (see there).
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { keepFor(nullptr); }

    // Keeps the statements of `handle` from now on (none: none at all);
    // every one kept before is finalized.
    void keepFor(sqlite3* handle);
    // A statement of `sql` prepared on `handle` and not in use, now the
    // caller's; null where there is none.
    sqlite3_stmt* take(sqlite3* handle, const QString& sql);
    // Takes back a statement of `sql` that ran on `handle`: reset, its
    // values let go, kept for the next run; finalized where it cannot be.
    void give(sqlite3* handle, const QString& sql, sqlite3_stmt* stmt);

private:
    static constexpr qsizetype kept = 64;   // texts; past that all go and the cache starts again
    sqlite3* handle_ = nullptr;
    QHash<QString, sqlite3_stmt*> idle_;
};

} // namespace dbshared

class Db::Impl {
public:
    QString name;
    sqlite3* embedded = nullptr;   // the embedded file's connection while it is open
    dbshared::StatementCache statements;   // of `embedded`, finalized before it closes
    std::function<QDateTime()> embeddedNow = [] { return QDateTime::currentDateTime(); };
    // The time of the statement a StoredQueryScope runs on the embedded
    // file, as its progress handler and the client's functions see it.
    StatementDeadline deadline;
    dbshared::Refusal refusal;
    // The engine's limits the outermost scope lowered (dbshared::
    // storedQueryLimits), as they were before; empty outside a scope.
    QList<int> limitsBeforeScope;
    dbshared::FileGuard guard;

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
};

// How a column is read: RowView::Reading keeps one for each column, so the
// type is not the file's alone.
enum class ColumnKind { Plain, DateTime, Bit };

struct RowView::Reading {
    sqlite3_stmt* stmt = nullptr;          // the row is read from the statement,
    const QVariantList* values = nullptr;  // or from the values the driver read
    int size = 0;
    std::shared_ptr<const QHash<QString, int>> columns;
    std::vector<ColumnKind> kinds;
};

namespace dbshared {

// ---------------------------------------------------------------- rows (DbRows.cpp)

// How the embedded file's statement reads a column, by its declared type.
ColumnKind sqliteColumnKind(sqlite3_stmt* stmt, int column);

// ---------------------------------------------------------------- binding (DbBinding.cpp)

// A value as it is bound on the engine: dates as the embedded file's text or
// as dates, flags as numbers on the embedded file.
QVariant toBound(const QVariant& v, Engine engine);
// Binds one value (after toBound) to the embedded file's statement.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v);

// ---------------------------------------------------------------- errors (DbErrors.cpp)

// The errors the statements throw (see each at its definition).
// A failure of the server's connection (a transaction's begin or end).
DbError connectionError(const QSqlDatabase& db, const QString& sql, const std::source_location& where);
[[noreturn]] void failClosed(const QString& sql, const QVariantList& values, const std::source_location& where);
[[noreturn]] void failTimedOut(std::chrono::milliseconds limit, const QString& sql, const QVariantList& values,
                               const std::source_location& where);
[[noreturn]] void failOnServer(const QString& text, const QSqlQuery& q, int timeoutSeconds, const QString& sql,
                               const QVariantList& values, const std::source_location& where);
[[noreturn]] void failOverBudget(const Db::StoredQueryBudget& budget, const QString& sql,
                                 const QVariantList& values, const std::source_location& where);
[[noreturn]] void failRefused(const QByteArray& refusedFunction, const QString& sql, const QVariantList& values,
                              const std::source_location& where);
[[noreturn]] void failTooLong(const QString& sql, const QVariantList& values, const std::source_location& where);
[[noreturn]] void failValueTooLong(int bytes, std::chrono::milliseconds limit, const QString& sql,
                                   const QVariantList& values, const std::source_location& where);
[[noreturn]] void failTooComplex(const QString& sql, const QVariantList& values, const std::source_location& where);

// ---------------------------------------------------------------- stored-query limits (DbStoredQuery.cpp)

// The longest text of a statement a StoredQueryScope prepares on the
// embedded file, in the engine's UTF-8 bytes: the engine's preparation asks
// no clock, and in places (a long CASE, a long IN list of expressions, a
// long chain of common table expressions) takes time that grows as the
// square of the text. The longest raw-data statement (three parts of 4,000
// characters) fits.
inline constexpr int storedQueryTextBytes = 64 * 1024;
// The share of a stored query's time limit that the engine's own work
// between two looks at the clock may take at most (boundStoredQueryValues):
// a statement stopped at its limit ends within this much more, and within
// half its limit more where the engine goes through long values up to four
// times slower than comparedBytesPerSecond found (values too long for the
// processor's caches on a machine whose caches took in part of the measure).
inline constexpr double storedQueryUnwatchedShare = 0.125;
// The longest value the embedded engine may read or make while the stored
// query just prepared on `handle` (its text `sql`) runs: the engine's
// comparisons under its own order, its copies, conversions and reads go
// through a value's bytes without looking at the clock, and one row may
// run all of them one after another. So the value is held to what this
// machine compares (comparedBytesPerSecond) in the unwatched share of
// `limit`, divided among those steps of the statement's program, and the
// engine's limit lowered to it for the statement. `before` is the limit to
// give back once the statement ends; `bytes` the lowered one, or -1 where the
// limit already was as low (then nothing is to be given back either).
struct ValueBound {
    int before = -1;
    int bytes = -1;
};
ValueBound boundStoredQueryValues(sqlite3* handle, const QString& sql, std::chrono::milliseconds limit);
// How many bytes of two long values this machine compares in a second, as
// the engine compares them under its own order: measured once, on the first
// call, over values too long for the processor's caches, at the speed the
// processor then has for this process (a machine that also does other work
// gives this one less).
double comparedBytesPerSecond();
// The engine's memory a statement of a scope with a budget of bytes may take
// while it is prepared: common table expressions that each read the one
// before twice double the statement the engine builds with each of them.
inline constexpr qint64 storedQueryPreparationBytes = qint64(16) << 20;

// ---------------------------------------------------------------- statements (DbStatements.cpp)

// Throws AppError when the embedded file open on `handle` bears the guard's
// mark and holds a structure version newer than the guard's: a newer client
// at another station upgraded it since this one opened it.
void refuseWritingNewerFile(sqlite3* handle, const FileGuard& guard);

// A statement on the server; with a time-out in seconds when positive.
QSqlQuery run(QSqlDatabase db, Engine engine, const QString& sql, const QVariantList& values,
              const std::source_location& where, int timeoutSeconds = 0);

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// A statement on the embedded file, run through SQLite itself on the
// connection's own handle: Qt's driver would rewrite each `?` into a named
// placeholder, which SQLite then looks up by name in a list, and keep a hash
// of names for the values (a statement of a hundred values spends more on
// that than on its work). Prepared, bound and stepped to its first row on
// construction, failing as the driver fails (its words, its codes); always
// finalized, so that a read left half-way leaves no read transaction open.
class EmbeddedStatement {
public:
    // `prepared`, when given, is told the engine's answer to the preparation
    // as soon as it has one, before the statement is bound and begun.
    // A statement of its own that writes asks `guard` first (refuseWritingNewerFile).
    // With `cache`, a statement of the same text that ran before is taken
    // from it (`prepared` then hears SQLITE_OK) and given back once done.
    EmbeddedStatement(sqlite3* db, const FileGuard& guard, const QString& sql, const QVariantList& values,
                      const std::source_location& where, const std::function<void(int)>& prepared = {},
                      StatementCache* cache = nullptr);
    ~EmbeddedStatement();
    EmbeddedStatement(const EmbeddedStatement&) = delete;
    EmbeddedStatement& operator=(const EmbeddedStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt_.get(); }
    bool onRow() const { return onRow_; }
    // Steps to the next row; false past the last.
    bool next() { return onRow_ = step(u" Unable to fetch row"); }

private:
    bool step(QStringView failing);
    [[noreturn]] void fail(const QString& text, int code) const
    {
        throw DbError(text, code, sql_, values_, QString::fromLatin1(where_.function_name()),
                      QString::fromUtf16(embeddedEngineState));
    }
    // The connection's last message, as the driver reads it.
    QString message() const { return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db_))); }

    sqlite3* db_;
    const QString& sql_;
    const QVariantList& values_;
    const std::source_location& where_;
    StatementCache* cache_ = nullptr;
    QVariantList bound_;   // what the statement's texts and bytes are read from
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;   // finalized (or reset and kept) before bound_ goes
    bool onRow_ = false;
};

// ---------------------------------------------------------------- stored-query budget (DbStoredQueryBudget.cpp)

// What one statement of a StoredQueryScope has handed back, against its
// budget: each row is counted before the caller sees it, at what the client
// keeps of it (a row, a value each, a text's UTF-16, a blob's bytes).
class Spending {
public:
    Spending(const Db::StoredQueryBudget& budget, bool limited);
    bool counting() const { return counting_; }

    // The row of an embedded statement.
    void addRow(sqlite3_stmt* stmt, int columns, const QString& sql, const QVariantList& values,
                const std::source_location& where);

    // The row the server's driver has read.
    void addRow(const QVariantList& row, const QString& sql, const QVariantList& values,
                const std::source_location& where);

private:
    // A row's own share (its place in the list, the list of its values) and
    // a text's or blob's beside its characters.
    static constexpr qint64 rowBytes = 64;
    static constexpr qint64 textBytes = 24;

    void add(qint64 bytes, const QString& sql, const QVariantList& values, const std::source_location& where);

    Db::StoredQueryBudget budget_;
    bool counting_;
    qint64 rows_ = 0;
    qint64 bytes_ = 0;
};

} // namespace dbshared

} // namespace platform
