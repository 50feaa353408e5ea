/*
 * Updates only while 内容 still equals n.read; a note changed meanwhile matches no row.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(u"UPDATE 留言 SET 内容 = ? WHERE ID = ? AND 内容 = ?"_s, {n.text, n.id, n.read});
}
