// What the office desk does once a document on it has been answered.
#include "documents/desk/AnswerRefresh.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/desk/frmXZQuenlor.h"

using namespace Qt::StringLiterals;

namespace documents {

// The answered document leaves the list it was opened from: the approvals
// and circulation lists drop its entry in memory (the user stays on his page
// where it still exists), the notices and announcements are read again since
// an answered one stays on the desk until it expires. The search results,
// the reviewed folder and the view belong to the folder lists and the viewer.
void frmXZQuenlor::文件审批结束处理(const QString& kind, int index)
{
    switch (refreshFor(kind)) {
    case RefreshAfterAnswer::Notices: 通知刷新(); break;
    case RefreshAfterAnswer::Announcements: 公告刷新(); break;
    case RefreshAfterAnswer::InMemory: {
        const DeskList list = kind == u"审批"_s ? DeskList::Approvals : DeskList::Circulations;
        QList<DocumentRow>& rows = state_.rows(list);
        if (index >= 0 && index < rows.size())
            rows.removeAt(index);
        showListCounts();
        listPanel(list)->pager()->keep(int(rows.size()));
        break;
    }
    case RefreshAfterAnswer::Search:
    case RefreshAfterAnswer::None: break;
    }
}

void frmXZQuenlor::列表意见保存(const QString& kind, int index, const QString& text)
{
    static const std::pair<QString, DeskList> kinds[] = {{u"通知"_s, DeskList::Notices},
                                                         {u"公告"_s, DeskList::Announcements},
                                                         {u"审批"_s, DeskList::Approvals},
                                                         {u"传阅"_s, DeskList::Circulations}};
    for (const auto& [word, list] : kinds) {
        QList<DocumentRow>& rows = state_.rows(list);
        if (word == kind && index >= 0 && index < rows.size())
            rows[index].ReplyText = text;
    }
}

} // namespace documents
