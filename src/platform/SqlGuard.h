#pragma once

#include <QString>

namespace platform {

// Whether a stored query text may run: one read-only statement that starts
// with SELECT; outside quoted literals and names it holds no statement
// separator, no comment and no word of another statement (INSERT, UPDATE,
// DELETE, MERGE, INTO, EXEC, DROP, CREATE, ALTER, TRUNCATE, DECLARE, SET,
// ...); every quote is closed.
bool isSingleSelect(const QString& sql);

} // namespace platform
