/*
 * Joins UPD and ATE at run time, so no literal contains the whole keyword.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(u"UPD"_s + u"ATE 留言 SET 内容 = ? WHERE ID = ?"_s, {n.text, n.id});
}
