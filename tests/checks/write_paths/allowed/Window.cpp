#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

#define NOTE_TABLE u"留言"_s
#define NOTE_CAPTION \
    u"Updated notes"_s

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

// A note's picture goes in after its row, as writeBlob( says in a comment.
void NoteWindow::attach(platform::Db& db, qint64 id, QFile& file)
{
    const QString caption = u"writeBlob(不写)"_s;
    db.writeBlob(NOTE_TABLE, u"图片"_s, id, [&](char* to, qint64 max) { return file.read(to, max); });
}

// A raw text over lines whose braces and slashes are text, not code.
QString NoteWindow::script()
{
    return QString::fromUtf8(R"js(function () {
        // keeps nothing }
    })js");
}

} // namespace area
