#pragma once

#include "platform/AppError.h"

namespace platform {

// A statement the database refused because a unique index already holds the
// value: another station took the number between our read and our insert.
// SQLite says so in its text; SQL Server with its native codes.
inline bool isDuplicateKey(const DbError& e)
{
    using namespace Qt::StringLiterals;
    const QString& text = e.description();
    return text.contains(u"UNIQUE"_s, Qt::CaseInsensitive) || text.contains(u"duplicate key"_s, Qt::CaseInsensitive)
           || e.number() == 2601 || e.number() == 2627 || e.number() == 2067;
}

} // namespace platform
