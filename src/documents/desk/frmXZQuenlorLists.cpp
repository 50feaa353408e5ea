// The desk lists of the office desk window: the user's posts, the refresh of
// the four lists, their pages, the panel in front and sorting.

#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskLists.h"
#include "documents/desk/DeskPager.h"
#include "documents/viewer/DocumentViewers.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/core/AppError.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The caption beside each list's navigation entry.
int deskCountLabel(DeskList list)
{
    static constexpr int labels[] = {33, 34, 35, 36};
    return labels[int(list)];
}

} // namespace

DeskListPanel* frmXZQuenlor::listPanel(DeskList list) const
{
    return panels_[int(list)];
}

// The posts are read once, when the window loads; a post or delegation that
// changes later reaches the desk when it is opened again.
void frmXZQuenlor::初始化()
{
    const platform::WaitCursor hourglass;
    errors_.run([&] {
        // A failed delegation look-up keeps the user's own posts.
        state_.MyPostsList = service_.ownPosts(s_.user.CurrentUserCode);
        state_.MyPostsList += service_.delegatedPosts(state_.MyPostsList);
    });
}

// All four lists from one statement, each back on its first page, and the
// first list that has rows brought to the front (the notices when none has).
void frmXZQuenlor::桌面刷新()
{
    DeskLists lists = service_.desk(state_.MyPostsList, state_.ListSortClause);
    state_.NoticeRows = std::move(lists.notices);
    state_.AnnouncementRows = std::move(lists.announcements);
    state_.ApprovalRows = std::move(lists.approvals);
    state_.CirculationRows = std::move(lists.circulations);
    showListCounts();
    std::optional<DeskList> firstFilled;
    for (DeskList list : deskLists) {
        const int rows = int(state_.rows(list).size());
        listPanel(list)->pager()->reset(rows);
        if (rows > 0 && !firstFilled)
            firstFilled = list;
    }
    bringListToFront(firstFilled.value_or(DeskList::Notices));
}

// The notices again, on their own, the user staying on his page where it
// still exists; the other lists and the panel in front stay as they are.
void frmXZQuenlor::通知刷新()
{
    state_.NoticeRows = service_.notices(state_.MyPostsList);
    showListCounts();
    listPanel(DeskList::Notices)->pager()->keep(int(state_.NoticeRows.size()));
}

void frmXZQuenlor::公告刷新()
{
    state_.AnnouncementRows = service_.announcements(state_.MyPostsList);
    showListCounts();
    listPanel(DeskList::Announcements)->pager()->keep(int(state_.AnnouncementRows.size()));
}

void frmXZQuenlor::showListCounts()
{
    for (DeskList list : deskLists)
        Label1(deskCountLabel(list))->setText(QString::number(state_.rows(list).size()) + u"件"_s);
}

void frmXZQuenlor::drawList(DeskList list, int page, int pageSize)
{
    drawDeskPage(*listPanel(list)->grid(), list, state_.rows(list), page, pageSize);
}

// A page drawn at the grid's present size.
void frmXZQuenlor::通知列表(int page)
{
    drawList(DeskList::Notices, page, listPanel(DeskList::Notices)->pager()->pageSize());
}

void frmXZQuenlor::公告列表(int page)
{
    drawList(DeskList::Announcements, page, listPanel(DeskList::Announcements)->pager()->pageSize());
}

void frmXZQuenlor::审批列表(int page)
{
    drawList(DeskList::Approvals, page, listPanel(DeskList::Approvals)->pager()->pageSize());
}

void frmXZQuenlor::传阅列表(int page)
{
    drawList(DeskList::Circulations, page, listPanel(DeskList::Circulations)->pager()->pageSize());
}

void frmXZQuenlor::showListPage(DeskList list, int page)
{
    bringListToFront(list);
    listPanel(list)->pager()->showPage(page);
}

void frmXZQuenlor::bringListToFront(DeskList list)
{
    frontList_ = list;
    markedIcon_ = int(list);
    DeskListPanel* panel = listPanel(list);
    panel->show();
    panel->raise();
    placeMarker();
}

// The folder rows of the menu and their icons Image1(k): the marker moves
// onto the icon of the row chosen.
void frmXZQuenlor::markFolderRow(int labelIndex)
{
    static const std::pair<int, int> rows[] = {{27, 4}, {28, 5}, {29, 6}, {30, 7}, {32, 8}, {114, 10}};
    for (const auto& [label, icon] : rows)
        if (label == labelIndex)
            markedIcon_ = icon;
    placeMarker();
}

void frmXZQuenlor::placeMarker()
{
    QLabel* icon = navIcons_.value(markedIcon_);
    if (!icon || !Image1_9)
        return;
    Image1_9->move(icon->mapTo(navigation_, QPoint(0, 0)));
    Image1_9->show();
    Image1_9->raise();
}

// A click on a data cell chooses its column for sorting; the action word
// opens the document.
void frmXZQuenlor::listGridClick(DeskList list, int row, int col)
{
    platform::FlexGrid* grid = listPanel(list)->grid();
    if (grid->rows() <= 1)
        return;
    chooseSortColumn(list, col);
    if (col == grid->cols() - 2)
        openListRow(list, row);
}

// A click on a cell or a caption of a list that holds rows hides the sort
// picture, then shows it over the clicked column's heading when that column
// can be sorted: from "编号" to the last date column.
void frmXZQuenlor::chooseSortColumn(DeskList list, int col)
{
    DeskListPanel* panel = listPanel(list);
    platform::FlexGrid* grid = panel->grid();
    if (grid->rows() <= 1)
        return;
    panel->hideSortPicture();
    if (col >= column(DeskListCol::Number) && col <= grid->cols() - 3)
        panel->placeSortPicture(col);
}

void frmXZQuenlor::openListRow(DeskList list, int row)
{
    platform::FlexGrid* grid = listPanel(list)->grid();
    if (grid->rows() <= 1 || row < 1 || row >= grid->rows())
        return;
    const int page = listPanel(list)->pager()->state().current;
    const int index = firstRowOfPage(page, listPanel(list)->pager()->pageSize()) + row - 1;
    if (index < 0 || index >= state_.rows(list).size())
        return;
    viewers_->openFromDesk(list, state_.rows(list).at(index), index);
}

// Sorts by the column under the sort picture, descending first and then
// each way in turn. The order holds for this one refresh of all four lists;
// the panel of the sorted list comes to the front. The order is dropped
// again whatever happens, so no later refresh inherits it.
void frmXZQuenlor::sortPictureClick(DeskList list)
{
    DeskListPanel* panel = listPanel(list);
    const bool descending = panel->arrow() != DeskListPanel::Arrow::Down;
    panel->setArrow(descending ? DeskListPanel::Arrow::Down : DeskListPanel::Arrow::Up);
    state_.ListSortClause.reset();
    if (const std::optional<int> col = panel->sortPictureColumn(); col && *col < panel->grid()->cols())
        if (const auto column = sortColumnForHeading(panel->grid()->textMatrix(0, *col)))
            state_.ListSortClause = DeskSort{*column, descending};
    struct ClauseReset {
        DeskState& state;
        ~ClauseReset() { state.ListSortClause.reset(); }
    } clauseReset{state_};
    errors_.run([&] {
        桌面刷新();
        bringListToFront(list);
    });
}

} // namespace documents
