#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

// A comment may say UPDATE, DELETE FROM or INSERT INTO anything.
/* So may one of many lines:
   UPDATE 表 SET 列 = 1 */
namespace area {

// Reads only; its words begin like a statement's but are none.
QStringList NoteWindow::names(platform::Db& db)
{
    const QString caption = u"Updated notes, deleted ones and inserts"_s;
    return db.texts(u"SELECT 名称 FROM 留言 WHERE 备注 <> 'UPDATED'"_s);
}

void NoteWindow::save(platform::Db& db, const Note& n)
{
    db.exec(u"UPDATE 留言 SET 内容 = ? WHERE ID = ? AND 内容 = ?"_s, {n.text, n.id, n.read});
}

void NoteWindow::add(platform::Db& db, const Note& n)
{
    db.insert(u"INSERT INTO 留言 (内容) VALUES (?)"_s, {n.text}, u"ID"_s);
}

struct Store {
    void clear(platform::Db& db)
    {
        const auto drop = [&] { db.exec(u"DELETE FROM 草稿"_s); };
        drop();
    }
};

void removeNote(platform::Db& db, qint64 id)
{
    db.exec(u"DELETE FROM 留言 WHERE ID = ?"_s, {id});
}

} // namespace area
