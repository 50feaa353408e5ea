#pragma once

#include "documents/DeskState.h"

#include <QString>

namespace documents {

// What the desk shows of the approvals or circulation list once an answered
// entry has been taken off it.
struct ListAfterAnswer {
    int currentPage = 0;
    int pageCount = 0;
    QString caption;   // "第 n 页 共 m 页"
    QString counter;   // the desk menu's count followed by "件"
};

// 文件审批结束处理 for the approvals and circulation lists: removes the entry
// at `index` (nothing when there is none) and keeps the pager within the
// pages left. `rowsPerPage` is the grid's capacity less its heading row.
ListAfterAnswer removeAnswered(QList<DocumentRow>& rows, int index, int rowsPerPage, int currentPage);

// The lists an answer refreshes, by the kind of the list it came from.
enum class RefreshAfterAnswer { Notices, Announcements, InMemory, Search, None };
RefreshAfterAnswer refreshFor(const QString& listKind);

} // namespace documents
