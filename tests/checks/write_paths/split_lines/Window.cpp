/*
 * Splits REPLACE INTO over two literals and adds the table name from a variable at run time.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    const QString table = u"留言"_s;
    db.exec(u"REPLACE "
            "INTO "_s + table + u" (ID, 内容) VALUES (?, ?)"_s, {n.id, n.text});
}
