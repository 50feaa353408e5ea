#pragma once

#include "platform/core/AppError.h"

namespace platform {

// A statement the database refused because a unique index or the primary key
// already holds the value: another station took the number between our read
// and our insert. Decided by the engine's own number: the embedded engine's
// extended result codes SQLITE_CONSTRAINT_UNIQUE (2067) and
// SQLITE_CONSTRAINT_PRIMARYKEY (1555), the server's 2627 (a unique or primary
// key constraint) and 2601 (a unique index). Never by the message's words.
inline bool isDuplicateKey(const DbError& e)
{
    if (e.state() == QStringView(embeddedEngineState))
        return e.number() == 2067 || e.number() == 1555;
    return e.number() == 2627 || e.number() == 2601;
}

} // namespace platform
