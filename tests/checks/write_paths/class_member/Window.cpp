/*
 * Writes from a method defined inside its struct, so no Store:: prefix marks it.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace area {
struct Store {
    void save(platform::Db& db, const QString& text)
    {
        db.exec(u"INSERT INTO 留言 (内容) VALUES (?)"_s, {text});
    }
};
} // namespace area
