#pragma once

#include "platform/db/DbDates.h"
#include "platform/db/Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

struct sqlite3;

namespace platform {

namespace dbshared {
class StatementCache;
}

// One result row. Values are read by column name (case-insensitive, as the
// server names them) or position; the typed readers accept what either
// engine returns, so a date reads as a date whether it came back as a date
// (SQL Server) or as our canonical text (SQLite).
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QHash<QString, int>> columns, QVariantList values);

    int size() const { return int(values_.size()); }
    bool has(const QString& column) const;
    // The position of a column (for reading many rows by position); -1 when absent.
    int indexOf(const QString& column) const;
    QVariant value(int index) const;
    QVariant value(const QString& column) const;
    QVariant operator[](const QString& column) const { return value(column); }
    bool isNull(const QString& column) const;

    QString text(const QString& column) const;        // Null reads as ""
    QString textAt(int index) const;                  // the same, by position
    qint64 integer(const QString& column) const;      // Null reads as 0
    double number(const QString& column) const;       // Null reads as 0
    bool flag(const QString& column) const;           // Null reads as false
    QDateTime dateTime(const QString& column) const;  // Null reads as invalid
    QDate date(const QString& column) const;
    QByteArray bytes(const QString& column) const;
    // The same columns with other values.
    Row withValues(QVariantList values) const { return Row(columns_, std::move(values)); }

private:
    std::shared_ptr<const QHash<QString, int>> columns_;
    QVariantList values_;
};

using Rows = QList<Row>;

// A row of a statement while it is being read: valid only during the call of
// Db::forEach that hands it over. A column is read only when asked for, as
// stored (a date column as the embedded file's text, a bit as its number);
// row() gives the whole row as Db::query reads it.
class RowView {
public:
    struct Reading;   // the statement and what is known of its columns

    int size() const;
    bool isNull(int column) const;
    QVariant value(int column) const;   // as stored
    QString text(int column) const;     // Null reads as ""
    // The same, as the copy `shared` keeps of an equal text read before: for
    // the short texts that repeat from row to row.
    QString text(int column, QHash<QByteArray, QString>& shared) const;
    qint64 integer(int column) const;   // Null reads as 0
    Row row() const;

private:
    friend class Db;
    explicit RowView(const Reading& reading) : reading_(reading) {}
    const Reading& reading_;
};

// How to reach the database. With an empty server the client uses the
// embedded SQLite file at sqlitePath.
struct ConnectionSettings {
    Engine engine = Engine::Sqlite;
    QString sqlitePath;
    QString odbcDriver;      // e.g. "FreeTDS" or "SQL Server"
    QString server;
    QString database;
    QString user;
    QString password;        // kept in memory only; never part of connectionString()
    QString odbcConnectionString;  // a whole ODBC connection string, used as given when set
    int timeoutSeconds = 30;
    // How long a statement waits for another station's lock before it gives
    // up, in milliseconds, where not the whole timeoutSeconds (0).
    int lockWaitMilliseconds = 0;
    int lockWait() const { return lockWaitMilliseconds > 0 ? lockWaitMilliseconds : timeoutSeconds * 1000; }
    // On the server, the session is first given the lock wait (lockWait())
    // by a statement in the server's own SQL
    // (Dialect::connectionSetup). Off only for an ODBC source whose server
    // speaks another SQL: the tests run the driver path on one.
    bool serverSessionSetup = true;
};

// A decimal column's value as the server's driver reads it at high precision
// (its exact text) turned into the value a row carries: the double it has
// always been when that double reads back as the same amount (Money), and
// otherwise the exact text, which Money reads exactly and which converts to
// a number as well. Anything else is returned as it is.
QVariant serverDecimal(const QVariant& driverValue);

// The shared database connection. All SQL goes through query/exec/insert,
// with every value bound; any failure throws DbError.
class Db {
public:
    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens (or replaces) the connection. Throws DbError; the description is
    // the driver's message and never contains the password.
    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;
    // Opens again with the settings of the last open().
    void reopen();

    // The text the connection was opened with, without the password.
    const QString& connectionString() const { return connectionString_; }
    const ConnectionSettings& settings() const { return settings_; }
    Engine engine() const { return dialect_.engine(); }
    const Dialect& dialect() const { return dialect_; }

    Rows query(const QString& sql, const QVariantList& values = {},
               std::source_location where = std::source_location::current());
    // Hands each row to `each` as it is read and keeps none of them: for a
    // read of thousands of rows that the caller turns into something else,
    // taking only the columns it needs.
    void forEach(const QString& sql, const QVariantList& values, const std::function<void(const RowView&)>& each,
                 std::source_location where = std::source_location::current());
    std::optional<Row> first(const QString& sql, const QVariantList& values = {},
                             std::source_location where = std::source_location::current());
    QVariant scalar(const QString& sql, const QVariantList& values = {},
                    std::source_location where = std::source_location::current());
    // Returns the number of rows affected.
    int exec(const QString& sql, const QVariantList& values = {},
             std::source_location where = std::source_location::current());
    // Runs an INSERT and returns the identity it gave idColumn.
    qint64 insert(const QString& sql, const QVariantList& values, const QString& idColumn,
                  std::source_location where = std::source_location::current());

    // The embedded database only: one stored blob value moved in pieces, so a
    // large value is never held whole in memory. `table` and `column` come
    // from code, never from input; `rowid` is the row's INTEGER PRIMARY KEY.
    // writeBlob fills a value already sized (zeroblob(n)) from the start:
    // `fill` puts up to `max` bytes at `to` and returns how many it put, and
    // is asked until the value is full. readBlob hands the value to `take`
    // piece by piece and returns its length; a NULL value cannot be opened.
    void writeBlob(const QString& table, const QString& column, qint64 rowid,
                   const std::function<qint64(char* to, qint64 max)>& fill,
                   std::source_location where = std::source_location::current());
    qint64 readBlob(const QString& table, const QString& column, qint64 rowid,
                    const std::function<void(const char* from, qint64 length)>& take,
                    std::source_location where = std::source_location::current());

    // The embedded database only: the collation a column of a table of the
    // file compares by, as the engine holds it from the table's statement
    // ("BINARY" where the statement names none).
    QString columnCollation(const QString& table, const QString& column,
                            std::source_location where = std::source_location::current());

    // The embedded database only, and nothing elsewhere: while it lives, the
    // connection keeps a small page cache, so that a value of many megabytes
    // written or read in pieces passes through to the file instead of piling
    // up in the process. The usual cache comes back after it.
    class LargeValueScope {
    public:
        explicit LargeValueScope(Db& db);
        ~LargeValueScope();
        LargeValueScope(const LargeValueScope&) = delete;
        LargeValueScope& operator=(const LargeValueScope&) = delete;

    private:
        sqlite3* handle_ = nullptr;
    };

    // Queries typed by a user or kept in the database (a print format's, a
    // raw-data statement) run while a StoredQueryScope lives: each statement
    // still running after storedQueryLimit() is stopped and throws DbError
    // (errnum::queryTimeout). On the server the driver's query time-out makes
    // the server give it up; on the embedded file the statement is
    // interrupted. Each statement is also held to storedQueryBudget(): one
    // that hands back more rows, or rows that take more memory, is stopped
    // and throws the same error with the budget's message. On the embedded
    // file no value may then be longer than half the budget's bytes, and the
    // engine's own memory may grow by no more than the budget's bytes and the
    // page cache, its temporary tables counted in that memory. There the time
    // also holds inside a row: the functions whose work grows with their
    // texts (like, replace, trim of a set, charindex, replicate, space) and
    // the collations (the server's, NOCASE and RTRIM) look at it as they
    // work, and the engine's own work through long values, which looks at
    // no clock, is held to a share of the limit: no value may be longer than
    // this machine compares in it, divided among the steps of the
    // statement that do such work (a longer one stops the statement with the
    // time-out's kind of error and its own message). Since the engine's
    // preparation of a statement
    // looks at no clock, a statement's text may be no longer than 64 KB, and
    // with a budget of bytes a statement is prepared within 16 MB of the
    // engine's memory: one past either is stopped with the time-out's kind
    // of error and its own message. A LIKE pattern may be no longer than
    // 12,000 bytes (the engine's error). A statement may
    // only read and call the functions a stored query may call
    // (storedQueryMayCall), or it is refused before it runs and throws
    // StoredQueryRefusal (errnum::storedQueryRefused), which names the
    // function refused. Scopes may nest; statements outside one run
    // unlimited.
    class StoredQueryScope {
    public:
        explicit StoredQueryScope(Db& db);
        ~StoredQueryScope();
        StoredQueryScope(const StoredQueryScope&) = delete;
        StoredQueryScope& operator=(const StoredQueryScope&) = delete;

    private:
        Db& db_;
    };
    std::chrono::milliseconds storedQueryLimit() const { return storedQueryLimit_; }
    void setStoredQueryLimit(std::chrono::milliseconds limit) { storedQueryLimit_ = limit; }
    // What one statement of a StoredQueryScope may hand back: its rows, and
    // the memory they take as the client keeps them (values, texts as
    // UTF-16). 0 leaves that measure open; a budget of two zeros counts
    // nothing. The embedded file's limits follow it from the outermost
    // scope's beginning.
    struct StoredQueryBudget {
        qint64 rows = 100000;
        qint64 bytes = qint64(128) << 20;
    };
    StoredQueryBudget storedQueryBudget() const { return storedQueryBudget_; }
    void setStoredQueryBudget(StoredQueryBudget budget) { storedQueryBudget_ = budget; }

    // Runs a script of statements separated by lines holding only "GO",
    // written in SQL Server's form (see Dialect::ddl).
    void executeScript(const QString& script);

    bool inTransaction() const { return depth_ > 0; }

    // Writes nothing into an embedded file that a newer client upgraded:
    // once told the mark (application id) its client gives a file and the
    // newest structure version it knows, every write on the embedded file
    // asks the file's header first (a transaction as it begins, holding the
    // file's write lock; a statement of its own just before it runs) and
    // throws AppError where a file of that mark holds a newer version. The
    // one who opens the file says so (openEmbeddedDatabase); it holds for
    // every connection this object opens after.
    void refuseWritingNewerThan(int fileMark, int version);

    // What getdate() answers on the embedded database (the server's clock is
    // this machine's; tests fix it).
    void setEmbeddedNow(std::function<QDateTime()> now);

    // Told each statement as it is sent, with its values as the caller gave
    // them; none when empty. The benchmarks use it to run the very same
    // statements on SQLite alone.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

private:
    friend class Transaction;
    void begin();
    void commitOutermost();
    void rollbackOutermost();
    sqlite3* sqliteHandle(const QString& what, std::source_location where);
    // The seconds a statement sent now may run on the server; 0 for no limit.
    int serverQueryTimeout() const;
    // Starts the clock of a statement on the embedded file, when it is
    // limited, and forgets the refusals of the one before; inside a scope
    // with a budget of bytes the statement is then prepared within the
    // tighter share of the engine's memory, until storedQueryPrepared().
    void startStoredQueryClock();
    void storedQueryPrepared();
    // The embedded connection's statements kept for their next run; none
    // within a StoredQueryScope.
    dbshared::StatementCache* statementCache();

    class Impl;
    std::unique_ptr<Impl> d_;
    ConnectionSettings settings_;
    QString connectionString_;
    Dialect dialect_{Engine::Sqlite};
    int depth_ = 0;
    bool doomed_ = false;
    StatementObserver observer_;
    std::chrono::milliseconds storedQueryLimit_{std::chrono::minutes(2)};
    int storedQueryScopes_ = 0;
    StoredQueryBudget storedQueryBudget_;
    // The embedded connection's longest value and the engine's heap limits
    // before the outermost scope set them; restored when it ends.
    int lengthBeforeScope_ = -1;
    qint64 hardHeapBeforeScope_ = -1;
    qint64 softHeapBeforeScope_ = -1;
    // The heap limits the outermost scope set, which each statement's
    // preparation lowers for its time (-1 when the scope set none), and
    // whether one is being prepared under the lower limit.
    qint64 hardHeapInScope_ = -1;
    qint64 softHeapInScope_ = -1;
    bool preparingStoredQuery_ = false;
    // Where its temporary tables were kept (PRAGMA temp_store) before; -1
    // when the scope left them where they were (a budget without bytes).
    int tempStoreBeforeScope_ = -1;
};

} // namespace platform
