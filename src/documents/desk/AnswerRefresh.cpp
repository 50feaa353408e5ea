/*
 * Maps the kind of desk list an answer came from to the refresh it calls for.
 */
#include "documents/desk/AnswerRefresh.h"

using namespace Qt::StringLiterals;

namespace documents {

RefreshAfterAnswer refreshFor(const QString& listKind)
{
    if (listKind == u"通知"_s)
        return RefreshAfterAnswer::Notices;
    if (listKind == u"公告"_s)
        return RefreshAfterAnswer::Announcements;
    if (listKind == u"审批"_s || listKind == u"传阅"_s)
        return RefreshAfterAnswer::InMemory;
    if (listKind == u"查询"_s)
        return RefreshAfterAnswer::Search;
    // Kinds not listed above, an empty one included, call for no refresh.
    return RefreshAfterAnswer::None;
}

} // namespace documents
