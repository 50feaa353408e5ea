/*
 * Needs the sql delimiter because the statement's own comment contains a bracket followed by a
 * quote, which would end a plain raw string.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(QString::fromUtf8(R"sql(
        -- a text may hold ")" and { or // and go on
        UPDATE 留言
           SET 内容 = ?
         WHERE ID = ?)sql"), {n.text, n.id});
}
