#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What the client asks the ODBC driver manager itself, beside Qt's driver,
// on the handles that driver gives (QSqlResult::handle() for a statement,
// QSqlDriver::handle() for the connection). The client links the manager:
// the same calls on every system.
namespace platform::odbc {

// One diagnostic record of a failure: the ODBC state (HYT00, 42S02, 40001,
// ...) and the native number the server or the driver gave it.
struct Diagnostic {
    QString state;
    int native = 0;
};

// The first record (the gravest, by the manager's order) of the last call
// on the statement, or, when the statement holds none or there is none, of
// the last call on the connection; none when neither holds one. Reading it
// leaves the records in place.
std::optional<Diagnostic> lastDiagnostic(const QVariant& statement, const QVariant& connection);

// Gives a prepared statement the query time-out, in seconds, that the
// driver passes to the server. False when there is no statement or the
// driver refuses the time-out.
bool setQueryTimeout(const QVariant& statement, int seconds);

} // namespace platform::odbc
