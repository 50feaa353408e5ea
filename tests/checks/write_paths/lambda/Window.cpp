/*
 * Builds the DELETE in a lambda; the table is joined as text because placeholders cannot name
 * tables.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void NoteWindow::clearAll(platform::Db& db)
{
    const auto drop = [&](const QString& table) {
        db.exec(u"DELETE FROM "_s + table);
    };
    drop(u"留言"_s);
}
