/*
 * Holds a DELETE without WHERE in a file-local constant, outside a function.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace {
const QString purge = u"DELETE FROM 留言"_s;
}
