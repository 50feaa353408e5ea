/*
 * Updates a note with lower-case keywords, binding the text first, then the ID.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(u"update 留言 set 内容 = ? where ID = ?"_s, {n.text, n.id});
}
