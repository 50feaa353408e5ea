#pragma once

#include <QDateTime>

#include <functional>

struct sqlite3;

namespace platform {

// Teaches an embedded database connection the SQL Server scalar functions the
// client's SQL uses (getdate, len, charindex, substring,
// year, month, day, datalength, replicate, space, ceiling, floor) and the
// server's way of comparing text (the SQLSERVER collation). `now` answers
// getdate() and must outlive the connection.
void registerSqlServerFunctions(sqlite3* handle, const std::function<QDateTime()>* now);

// Three cannot be taught, as the embedded engine reads their names as
// keywords: write COALESCE for isnull(), which both engines know, and
// Dialect::left / Dialect::right for LEFT() and RIGHT().
//
// SQL Server's text equality: case-insensitive, trailing blanks ignored.
int compareLikeServer(const QString& a, const QString& b);

} // namespace platform
