#pragma once

#include <QString>

namespace platform {

// Whether a stored query text may run: exactly one read-only query, which
// begins with SELECT (or WITH and its common table expressions). Outside
// quoted literals and names it holds no statement separator, no comment and
// no word that begins another statement (INSERT, UPDATE, EXEC, SET, OPEN,
// WHILE, RAISERROR, ...) or makes the query write (INTO); a SELECT past the
// first at the same level of brackets counts as a second statement unless
// UNION, EXCEPT or INTERSECT joins it to the one before. Every quote and
// bracket is closed. A word glued to a number ("1DELETE", "0xINSERT") is read
// as the server reads it, a word of its own. No lock hint (HOLDLOCK, TABLOCKX,
// XLOCK, ...) stands anywhere; a table's hint may only read without locks:
// WITH (NOLOCK) or WITH (READUNCOMMITTED).
bool isSingleSelect(const QString& sql);

} // namespace platform
