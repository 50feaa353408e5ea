/*
 * Inserts a note from a header; inline lets several sources include the definition.
 */
#pragma once

#include "platform/db/Db.h"

inline void saveNote(platform::Db& db, const QString& text)
{
    db.exec(QStringLiteral("INSERT INTO 留言 (内容) VALUES (?)"), {text});
}
