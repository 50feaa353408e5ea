#include "documents/AnswerRefresh.h"

#include "documents/DeskPager.h"

using namespace Qt::StringLiterals;

namespace documents {

ListAfterAnswer removeAnswered(QList<DocumentRow>& rows, int index, int rowsPerPage, int currentPage)
{
    if (index >= 0 && index < rows.size())
        rows.removeAt(index);
    ListAfterAnswer after;
    if (rows.isEmpty()) {
        after.caption = u"第 0 页 共 0 页"_s;
        after.counter = u"0件"_s;
        return after;
    }
    after.pageCount = pageCountFor(int(rows.size()), std::max(1, rowsPerPage));
    after.currentPage = std::clamp(currentPage, 1, after.pageCount);
    after.caption = u"第 %1 页 共 %2 页"_s.arg(after.currentPage).arg(after.pageCount);
    after.counter = QString::number(rows.size()) + u"件"_s;
    return after;
}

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
    return RefreshAfterAnswer::None;
}

} // namespace documents
