#pragma once

#include <QString>
#include <QStringList>

namespace platform {

enum class Engine { Sqlite, SqlServer };

// The few places where the company's SQL Server and the embedded SQLite
// database differ in syntax. Everything else is written once and runs on both;
// the SQL Server scalar functions the client uses are taught to SQLite instead
// (see SqliteFunctions).
class Dialect {
public:
    explicit Dialect(Engine engine) : engine_(engine) {}
    Engine engine() const { return engine_; }

    // "SELECT " + top(n) + "... ORDER BY ..." + limit(n): the first n rows.
    // n comes from code, never from input.
    QString top(int n) const;
    QString limit(int n) const;

    // Text concatenation of SQL expressions: a + b on SQL Server, a || b here.
    QString concat(const QStringList& expressions) const;

    // A text expression that is not a column (a concatenation of columns, a
    // function's result), to be compared with a text as the server compares
    // its text columns: case and trailing blanks ignored. Here it is given
    // the server's collation; on the server it stands as it is.
    QString asServerText(const QString& expression) const;

    // LEFT(expr, n) and RIGHT(expr, n); n is an SQL expression (a number or "?").
    QString left(const QString& expression, const QString& n) const;
    QString right(const QString& expression, const QString& n) const;

    // A date column written as text in one of SQL Server's CONVERT styles,
    // cut to `length` characters: CONVERT(CHAR(8), expr, 112) is "YYYYMMDD".
    // Supported styles: 23, 102, 108, 111, 112, 120. Here the column's
    // value is read as dateValue reads it.
    QString dateText(const QString& expression, int style, int length) const;

    // A date column's value as the moment it holds, to be compared with a
    // bound date or date and time: on the server the column itself, whose
    // type holds a moment; here the client's reading of the text the file
    // keeps, in any form the client reads a date in ("2026-12-12",
    // "2026/1/5", "20261212", " 2026-12-12 00:00:00"), as the canonical text
    // a bound date is given as; Null when it holds no date.
    QString dateValue(const QString& expression) const;

    // Table hint after a table name in a SELECT inside a transaction: what the
    // read found (and the key range it looked at) stays locked for update
    // until the transaction ends, so two writers that read before they write
    // (the next free serial, records still to reverse) take turns. SQLite
    // needs none: our transactions there begin IMMEDIATE, one writer at a time.
    QString lockForUpdate() const;

    // An INSERT ... VALUES (...) or INSERT ... SELECT statement that also
    // returns the new identity of `idColumn` as its result rows. The
    // company's tables may carry triggers: SQL Server refuses a bare OUTPUT
    // on them, so there the identities go INTO a table variable and are
    // selected from it in the same batch, every row count silenced.
    QString insertReturningId(const QString& insertSql, const QString& idColumn) const;

    // For a statement that changes rows (INSERT, UPDATE, DELETE, MERGE): the
    // statement made to answer, as its one result row, how many rows it
    // changed itself. On SQL Server the count the driver hands back may be a
    // trigger's, so the batch silences every count and selects @@ROWCOUNT,
    // which the statement's triggers leave as the statement set it. Empty when
    // the engine's own count is right already (SQLite counts no trigger's
    // rows) or the statement changes no rows.
    QString countingChanges(const QString& sql) const;

    // A query answering, as its one value, 1 when a user table of the bound
    // name (one value: the plain table name) exists and 0 otherwise: the
    // object look-up in the dbo schema on SQL Server, the catalogue here.
    QString tableExists() const;

    // A key in number order for a text column that holds decimal numbers
    // padded with any count of zeros: the text of 1 to 20 digits padded with
    // zeros to 20 places, Null for a text that is not all digits (a blank or a
    // letter anywhere, a trailing blank included). Keys compare as texts in
    // the order of the numbers they hold. numberKeyIndex() gives the
    // statements that index the key, so that its largest value and a look-up
    // of one value are seeks.
    QString numberKey(const QString& column) const;
    QString numberKeyIndex(const QString& index, const QString& table, const QString& column) const;
    // A number as numberKey() writes it.
    static QString numberKeyValue(qint64 number);

    // What a new connection is told once it is open, so that a statement
    // waiting for a lock another station holds gives up after `waitMilliseconds`,
    // as a write on the embedded file does (its busy time-out): on SQL Server
    // SET LOCK_TIMEOUT, whose expiry is error 1222; empty on the embedded
    // file, which is given the wait as it opens.
    QString connectionSetup(int waitMilliseconds) const;

    // One statement of the schema script, written in SQL Server's form, in
    // the form this engine runs.
    QString ddl(const QString& sqlServerStatement) const;

private:
    Engine engine_;
};

// The name of the collation the embedded database gives every text column:
// case-insensitive, trailing blanks ignored, as the company's server compares.
inline constexpr const char* serverCollation = "SQLSERVER";
// The collation of date columns there: each text compares as the moment the
// client reads in it (readStoredDate), so that dates written with or without
// a time of day ("2026-01-31", "2026-01-31 00:00:00.000") or in another form
// ("2026/1/31", "20260131", "2026-01-31T00:00") compare as the same moment.
// Its name is new with that order: a client that knew only the order before
// (previousDateCollation), still open on a file upgraded meanwhile, fails on
// "no such collation sequence" instead of writing into the file's indexes in
// the order it knew.
inline constexpr const char* dateCollation = "CLIENTDATE";
// The date columns' order up to structure version 3, kept under its name of
// then: files made then hold indexes in it.
inline constexpr const char* previousDateCollation = "SQLDATE";

// User text to match literally inside a LIKE pattern written with
// ESCAPE '\': the wildcards of both engines (%, _, [) and the escape itself
// are escaped.
QString likeLiteral(const QString& text);

// The bound value of "LIKE ? ESCAPE '\'" that finds the text anywhere in a
// column: '%' + likeLiteral(text) + '%'.
QString containsPattern(const QString& text);

// "?, ?, ?": the marks of n bound values, for an IN list whose values are
// bound one by one (empty for n <= 0).
QString boundMarks(qsizetype n);

} // namespace platform
