#pragma once

// What the files of the database layer share (Db*.cpp and Transaction.cpp,
// one job each): the connection's own part, how a row is read, the
// statements on either engine and the errors they throw. Nothing outside
// those files includes it.

#include "platform/AppError.h"
#include "platform/Db.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringView>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <source_location>
#include <vector>

namespace platform {

class Db::Impl {
public:
    QString name;
    sqlite3* embedded = nullptr;   // the embedded file's connection while it is open
    std::function<QDateTime()> embeddedNow = [] { return QDateTime::currentDateTime(); };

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
[[noreturn]] void failRefused(const QString& sql, const QVariantList& values, const std::source_location& where);

// ---------------------------------------------------------------- statements (DbStatements.cpp)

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
    EmbeddedStatement(sqlite3* db, const QString& sql, const QVariantList& values, const std::source_location& where);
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
    QVariantList bound_;   // what the statement's texts and bytes are read from
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;   // finalized before bound_ goes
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
