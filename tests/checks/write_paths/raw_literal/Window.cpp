/*
 * Holds the UPDATE in a raw string that ends at the first bracket-and-quote pair.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(QString::fromUtf8(R"(UPDATE 留言 SET 内容 = ? WHERE ID = ?)"), {n.text, n.id});
}
