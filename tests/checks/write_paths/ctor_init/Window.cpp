/*
 * Stores a DELETE text in sql_ through the initializer list, outside the body.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

Purge::Purge(platform::Db& db)
    : db_(db), sql_(u"DELETE FROM 留言 WHERE 日期 < ?"_s)
{
}
