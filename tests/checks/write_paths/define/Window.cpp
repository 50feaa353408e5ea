/*
 * Keeps the DELETE in a macro, so purge() shows only the macro's name.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

#define PURGE_NOTES \
    u"DELETE FROM 留言 WHERE 过期 = 1"_s

void NoteWindow::purge(platform::Db& db)
{
    db.exec(PURGE_NOTES);
}
