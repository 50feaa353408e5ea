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

// Whether a stored query (Db::StoredQueryScope) may call the function of this
// name on the embedded engine: the functions taught above and those of the
// engine's own that the server knows by the same name and meaning, which is
// all a stored query written for the server can call. The engine's other
// functions (printf, its tokenizer and extension loaders, ...) are refused.
bool storedQueryMayCall(const char* function);

// Three cannot be taught, as the embedded engine reads their names as
// keywords: write COALESCE for isnull(), which both engines know, and
// Dialect::left / Dialect::right for LEFT() and RIGHT().
//
// SQL Server's text equality: case-insensitive, trailing blanks ignored.
int compareLikeServer(const QString& a, const QString& b);

} // namespace platform
