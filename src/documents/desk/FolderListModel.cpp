/*
 * Turns lists of documents into pages of a grid, and clicks on that grid back into actions. For a
 * folder or search scope, a design describes the columns and a cell builder writes the texts; the
 * two must agree column by column. setRows stores the rows and resets the pager, whose callback
 * draws one page and records in drawn_ which entry stands on which grid row. A click goes from the
 * cell's word to an action, and through drawn_ to the entry, and leaves through onAction. Once
 * scope_ is set, the search tables replace the folder tables.
 */
#include "documents/desk/FolderListModel.h"

#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskLists.h"
#include "documents/desk/DeskPager.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The columns every folder and search list begins with.
enum class FolderListCol { No, Attachment };
constexpr int column(FolderListCol c) { return int(c); }

// A design from headings and the blanks that follow each in its designed
// width; data cells centred, the key column last.
FolderGridDesign designed(std::initializer_list<std::pair<const char16_t*, int>> columns, int titleColumn,
                          int firstButton, int lastButton, int lastShaded, int stateColumn,
                          QList<std::optional<FolderSortColumn>> sortBy)
{
    // The numbers count columns from 0, with -1 for no state column. lastShaded is where the tint
    // of every second row ends, and firstButton to lastButton hold the action words.
    FolderGridDesign d;
    for (const auto& [heading, blanks] : columns) {
        d.headings.append(QString::fromUtf16(heading));
        d.widthTexts.append(QString::fromUtf16(heading) + QString(blanks, u' '));
        d.alignments.append(platform::gridAlign::centreCentre);
        d.headingAlignments.append(platform::gridAlign::centreCentre);
    }
    // The key column: no heading, and setUpFolderGrid gives the last column no width. The cell
    // builders end with the document id to match.
    d.headings.append(QString());
    d.widthTexts.append(QString());
    d.alignments.append(platform::gridAlign::centreCentre);
    d.headingAlignments.append(platform::gridAlign::centreCentre);
    d.titleColumn = titleColumn;
    d.firstButton = firstButton;
    d.lastButton = lastButton;
    d.lastShaded = lastShaded;
    d.stateColumn = stateColumn;
    // A short sort list is padded with empty entries. The finished design names 7 of its 12
    // columns, so the 4 action columns and the key sort by nothing, as do all columns of the
    // drafts with their empty list.
    sortBy.resize(d.cols());
    d.sortBy = sortBy;
    return d;
}

// A search layout from its format text: "|" between columns, "<" a heading
// on the left, "^" centred; each segment's length gives the column's width.
FolderGridDesign formatted(const QString& format, int titleColumn, int firstButton, int lastButton,
                           int stateColumn)
{
    // The key column comes from the format itself: a trailing bar yields an empty last segment.
    // Without that bar the last action column would be taken for the key and get no width.
    FolderGridDesign d;
    QStringList segments = format.split(u'|');
    for (QString segment : segments) {
        int heading = platform::gridAlign::centreCentre;
        if (segment.startsWith(u'<'))
            heading = platform::gridAlign::leftCentre;
        // The marker goes after the alignment was read from it and before the text is used, or it
        // would show in the heading and widen the column.
        if (segment.startsWith(u'<') || segment.startsWith(u'^'))
            segment.remove(0, 1);
        d.headings.append(segment.trimmed());
        d.widthTexts.append(segment);
        d.alignments.append(platform::gridAlign::centreCentre);
        d.headingAlignments.append(heading);
    }
    d.titleColumn = titleColumn;
    d.firstButton = firstButton;
    d.lastButton = lastButton;
    // Leaves out the key and the column before it. The Desk layout has 12 columns, so the tint
    // covers columns 1 to 9 and stops ahead of its action column 10.
    d.lastShaded = d.cols() - 3;
    d.stateColumn = stateColumn;
    d.attachmentPicture = true;
    d.sortBy.resize(d.cols());
    return d;
}

// Forwarding and linked drafting are offered for an ended document that was not withdrawn.
bool folderOffersFollowUp(const DocumentRow& row)
{
    return row.Finished && !row.Withdrawn;
}

} // namespace

// The designs are built on the first call and live until the program ends, so callers may keep the
// reference. In the first one the title is column 4, the actions run from 7 to 10, the tint ends
// at 6 and the state is column 2. Adding or moving a column shifts these numbers, the sort list
// and the matching branch of folderCells.
const FolderGridDesign& folderGridDesign(FolderList list)
{
    using S = FolderSortColumn;
    static const FolderGridDesign finished = designed(
        {{u"序", 5}, {u"类别", 19}, {u"审阅状态", 16}, {u"编号", 44}, {u"标题", 14}, {u"发送时间", 18},
         {u"审阅结束时间", 13}, {u"操作", 1}, {u"操作", 7}, {u"操作", 7}, {u"操作", 7}},
        4, 7, 10, 6, 2, {std::nullopt, S::TypeCode, S::Agreed, S::Number, S::Title, S::SentTime, S::EndTime});
    static const FolderGridDesign all = designed(
        {{u"序", 5}, {u"类别", 13}, {u"审阅状态", 16}, {u"编号", 40}, {u"标题", 14}, {u"发送时间", 18},
         {u"审阅结束时间", 13}, {u"操作", 1}, {u"操作", 7}, {u"操作", 7}, {u"操作", 7}},
        4, 7, 10, 6, 2, {std::nullopt, S::TypeCode, S::Agreed, S::Number, S::Title, S::SentTime, S::EndTime});
    static const FolderGridDesign circulating = designed(
        {{u"序", 5}, {u"类型", 16}, {u"编号", 48}, {u"文件标题", 14}, {u"紧急程度", 9}, {u"发送时间", 18},
         {u"审批部门", 22}, {u"审批岗位", 24}, {u"审批人", 4}, {u"操作", 1}},
        3, 9, 9, 8, -1,
        {std::nullopt, S::TypeCode, S::Number, S::Title, S::Urgency, S::SentTime, S::StepDepartment, S::StepPost,
         S::StepHolder});
    static const FolderGridDesign reviewed = designed(
        {{u"序", 5}, {u"类别", 13}, {u"审阅状态", 16}, {u"编号", 40}, {u"标题", 14}, {u"发送部门", 20},
         {u"发送时间", 18}, {u"审阅结束时间", 13}, {u"操作", 1}, {u"操作", 7}, {u"操作", 7}},
        4, 8, 10, 7, 2,
        {std::nullopt, S::TypeCode, S::Agreed, S::Number, S::Title, S::SenderDepartment, S::SentTime, S::EndTime});
    // The review-back grid's send-time column shows the request's time and sorts by it.
    static const FolderGridDesign reviewBack = designed(
        {{u"序", 5}, {u"类别", 13}, {u"审阅状态", 16}, {u"编号", 40}, {u"标题", 14}, {u"发送部门", 20},
         {u"发送时间", 18}, {u"审阅结束时间", 13}, {u"操作", 1}, {u"操作", 7}, {u"操作", 7}},
        4, 8, 10, 7, 2,
        {std::nullopt, S::TypeCode, S::Agreed, S::Number, S::Title, S::SenderDepartment, S::ReviewBackRequest,
         S::EndTime});
    static const FolderGridDesign drafts = designed(
        {{u"序", 5}, {u"类别", 23}, {u"编号", 40}, {u"标题", 14}, {u"拟稿时间", 18}, {u"紧急程度", 13},
         {u"流转形式", 1}, {u"操作", 4}, {u"操作", 4}, {u"操作", 4}},
        3, 7, 9, 6, -1, {});
    switch (list) {
    case FolderList::Finished: return finished;
    case FolderList::InCirculation: return circulating;
    case FolderList::AllSent: return all;
    case FolderList::Reviewed: return reviewed;
    case FolderList::Drafts: return drafts;
    case FolderList::ReviewBack: return reviewBack;
    // Search results have no design of their own here; a model for them holds a scope and reads
    // searchGridDesign directly.
    case FolderList::SearchResults: break;
    }
    return searchGridDesign(SearchScope::Desk);
}

// Column 1 has a blank heading and leaves room for the paperclip. searchCells must keep the same
// order and number of columns.
const FolderGridDesign& searchGridDesign(SearchScope scope)
{
    static const FolderGridDesign desk = formatted(
        u"序     |   |<类别          |<编号                                                                      "
        "|<标题                  |<发送时间                  |<拟稿部门                 |<拟稿岗位                  "
        "|<拟稿人   |<有效日期       |^操作 |"_s,
        4, 10, 10, -1);
    static const FolderGridDesign sent = formatted(
        u"序     |   |<类别          |<状态              |<编号                                        "
        "|<标题                  |<发送时间                  |<有效日期        |^操作  |^操作        |^操作        "
        "|^操作        |"_s,
        5, 8, 11, 3);
    static const FolderGridDesign cabinet = formatted(
        u"序     |   |<类别          |<状态              |<编号                                                                  "
        "|<标题                  |<发送时间                  |<拟稿部门               |<拟稿岗位                   "
        "|<拟稿人   |<有效日期        |^操作 |^操作       |"_s,
        5, 11, 12, 3);
    static const FolderGridDesign drafts = formatted(
        u"序     |   |<类别          |<编号                                        |<标题                  "
        "|<拟稿时间       |<有效日期           |^操作  |^操作        |^操作        |"_s,
        4, 7, 9, -1);
    switch (scope) {
    case SearchScope::Desk: return desk;
    case SearchScope::SentBox: return sent;
    case SearchScope::Cabinet: return cabinet;
    case SearchScope::Drafts: break;
    }
    return drafts;
}

// Gives one text per column of folderGridDesign(list), the key last. index counts from 0 over the
// whole list and not the page, so index 20 shows as 21. stateRed may be null when the caller does
// not need the colour.
QStringList folderCells(FolderList list, const DocumentRow& row, int index, bool* stateRed)
{
    const auto stamp = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::dashDateTime); };
    const auto day = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::dashDate); };
    const QString position = QString::number(index + 1);
    const QString key = QString::number(row.DocumentId);
    if (stateRed)
        *stateRed = row.Withdrawn != 0;
    // An empty text is how an action is withheld: draw writes an empty cell, and folderActionOf
    // finds no action for it.
    const QString followUp = folderOffersFollowUp(row) ? u"转(下)发"_s : QString();
    const QString linked = folderOffersFollowUp(row) ? u"关联起草"_s : QString();
    switch (list) {
    case FolderList::Finished:
    case FolderList::AllSent:
        return {position, row.TypeName, folderStateText(row), row.Number, row.Title, stamp(row.SentTime),
                stamp(row.EndDate), u"查看"_s, followUp, linked, row.Finished ? u"重新起草"_s : QString(), key};
    case FolderList::InCirculation:
        return {position, row.TypeName, row.Number, row.Title, row.Urgency, stamp(row.SentTime),
                row.StepDepartmentName, row.StepPostName, row.StepHolderName, u"查看"_s, key};
    case FolderList::Reviewed:
        return {position, row.TypeName, folderStateText(row), row.Number, row.Title, row.SenderDepartment,
                stamp(row.SentTime), stamp(row.EndDate), u"查看"_s, followUp, linked, key};
    case FolderList::ReviewBack:
        return {position, row.TypeName, folderStateText(row), row.Number, row.Title, row.SenderDepartment,
                stamp(row.ReviewBackRequestDate), stamp(row.EndDate), u"回看"_s, followUp, linked, key};
    case FolderList::Drafts:
        return {position, row.TypeName, row.Number, row.Title, day(row.DraftDate), row.Urgency, row.FlowType,
                u"编辑"_s, u"发送"_s, u"删除"_s, key};
    case FolderList::SearchResults: break;
    }
    return searchCells(SearchScope::Desk, row, index, stateRed);
}

// The order of the tests decides: a withdrawn document reads 文件撤销 whether or not it finished, and
// the verdict of an approval appears once the flow has ended.
QString searchStateText(const DocumentRow& row)
{
    if (row.Withdrawn)
        return u"文件撤销"_s;
    if (!row.Finished)
        return u"流转中"_s;
    if (row.IsApprovalDocument)
        return row.Agreed ? u"【审批同意】"_s : u"【审批不同意】"_s;
    return u"【流转结束】"_s;
}

QStringList searchCells(SearchScope scope, const DocumentRow& row, int index, bool* stateRed)
{
    const auto stamp = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::dashDateTime); };
    const auto day = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::dashDate); };
    const QString position = QString::number(index + 1);
    const QString key = QString::number(row.DocumentId);
    if (stateRed)
        *stateRed = row.Withdrawn != 0;
    switch (scope) {
    case SearchScope::Desk: {
        // Earlier tests win over later ones: a withdrawn document at a seal step shows 查看, not 盖章.
        // All four words open the document, so the choice changes the label and the word the
        // handler receives.
        QString action = u"阅处"_s;
        if (row.Withdrawn)
            action = u"查看"_s;
        else if (row.IsSealStep)
            action = u"盖章"_s;
        else if (row.IsApprovalDocument && row.IsMainRecipient)
            action = u"审批"_s;
        return {position, {}, row.TypeName, row.Number, row.Title, stamp(row.SentTime), row.SenderDepartment,
                row.SenderPost, row.SenderName, day(row.DueDate), action, key};
    }
    case SearchScope::SentBox: {
        // An ended approval that was refused offers 关联起草 and 重新起草 but not 转(下)发. A withdrawn
        // document offers 重新起草 beside 查看, and one still circulating offers 查看 alone.
        const bool ended = row.Finished && !row.Withdrawn;
        const bool refused = row.IsApprovalDocument && !row.Agreed;
        return {position, {}, row.TypeName, searchStateText(row), row.Number, row.Title, stamp(row.SentTime),
                day(row.DueDate), u"查看"_s, ended && !refused ? u"转(下)发"_s : QString(),
                ended ? u"关联起草"_s : QString(), ended || row.Withdrawn ? u"重新起草"_s : QString(), key};
    }
    case SearchScope::Cabinet:
        return {position, {}, row.TypeName, searchStateText(row), row.Number, row.Title, stamp(row.SentTime),
                row.SenderDepartment, row.SenderPost, row.SenderName, day(row.DueDate), u"查看"_s,
                folderOffersFollowUp(row) ? u"关联起草"_s : QString(), key};
    case SearchScope::Drafts: break;
    }
    return {position, {}, row.TypeName, row.Number, row.Title, day(row.DraftDate), day(row.DueDate),
            u"编辑"_s, u"发送"_s, u"删除"_s, key};
}

// The cell's text is the link between a drawn cell and its action, so a word changed in the cell
// builders must change here too. The match is exact; other text, the empty cell included, gives
// nullopt.
std::optional<FolderAction> folderActionOf(const QString& word)
{
    static const std::pair<const char16_t*, FolderAction> words[] = {
        {u"查看", FolderAction::Open},        {u"回看", FolderAction::Open},
        {u"盖章", FolderAction::Open},        {u"审批", FolderAction::Open},
        {u"阅处", FolderAction::Open},        {u"编辑", FolderAction::Open},
        {u"转(下)发", FolderAction::Forward}, {u"关联起草", FolderAction::LinkedDraft},
        {u"重新起草", FolderAction::Redraft}, {u"发送", FolderAction::SendDraft},
        {u"删除", FolderAction::DeleteDraft},
    };
    for (const auto& [text, action] : words)
        if (word == QStringView(text))
            return action;
    return std::nullopt;
}

void setUpFolderGrid(platform::FlexGrid& grid, const FolderGridDesign& design)
{
    // The former state is put back at the end instead of simply switching drawing on, so a caller
    // that has it off keeps it off.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    shapeListGrid(grid, design.cols());
    for (int c = 0; c < design.cols(); ++c) {
        const QString& heading = design.headings.at(c);
        grid.setTextMatrix(0, c, heading);
        grid.setColWidth(c, c == design.cols() - 1 ? 0 : listColumnWidth(grid, c, heading, design.widthTexts.at(c)));
        // A heading shows whole, however narrow the design's width for it.
        if (c < design.cols() - 1)
            grid.widenToCaptions(c);
        grid.setColAlignment(c, design.alignments.at(c));
        grid.setFixedAlignment(c, design.headingAlignments.at(c));
    }
    shareWithTitle(grid, design.titleColumn);
    grid.setRedraw(redraw);
}

// ---------------------------------------------------------------- model

FolderListModel::FolderListModel(FolderList list, DeskListPanel& panel) : list_(list), panel_(panel)
{
    // Must come before setUpGrid, which picks the layout by scope_.
    if (list_ == FolderList::SearchResults)
        scope_ = SearchScope::Desk;
    setUpGrid();
    panel_.pager()->setDraw([this](int page, int pageSize) { draw(page, pageSize); });
}

// The panel may outlive the model (it is its window's child): it stops calling back.
FolderListModel::~FolderListModel()
{
    panel_.pager()->setDraw(nullptr);
}

// A scope wins over the list kind, so setScope on a folder's model would turn that one to a search
// layout as well.
const FolderGridDesign& FolderListModel::design() const
{
    return scope_ ? searchGridDesign(*scope_) : folderGridDesign(list_);
}

void FolderListModel::setUpGrid()
{
    setUpFolderGrid(*panel_.grid(), design());
    drawn_.clear();
}

// rows_ is replaced before the pager is reset, because draw reads the page from rows_.
void FolderListModel::setRows(QList<DocumentRow> rows)
{
    rows_ = std::move(rows);
    panel_.pager()->reset(int(rows_.size()));
}

void FolderListModel::setScope(SearchScope scope)
{
    scope_ = scope;
    clear();
}

void FolderListModel::clear()
{
    rows_.clear();
    setUpGrid();
    panel_.pager()->reset(0);
}

// Draws the page from nothing: the grid shrinks to its heading row and grows by one row per entry.
// A page below 1 leaves the heading alone.
void FolderListModel::draw(int page, int pageSize)
{
    platform::FlexGrid& grid = *panel_.grid();
    const FolderGridDesign& d = design();
    // The row the user chose stays chosen where its entry is on the page
    // drawn (the folder listed anew as the desk comes back in front).
    const bool wasChosen = grid.row() >= 1 && grid.row() <= drawn_.size();
    // Read before setRows(1) and drawn_.clear() below wipe both sources; grid row r stands for
    // drawn_[r - 1].
    const std::pair<qint64, qint64> chosen = wasChosen ? drawn_.at(grid.row() - 1) : std::pair<qint64, qint64>();
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setRows(1);
    drawn_.clear();
    if (page >= 1) {
        const int first = firstRowOfPage(page, pageSize);
        // The last page may be short: with 45 rows, a page size of 20 and first at 40, this is 45
        // and not 60.
        const int last = std::min(int(rows_.size()), first + pageSize);
        const QPixmap clip = paperclipPicture();
        for (int i = first; i < last; ++i) {
            const DocumentRow& row = rows_.at(i);
            bool red = false;
            const QStringList cells = scope_ ? searchCells(*scope_, row, i, &red) : folderCells(list_, row, i, &red);
            grid.setRows(grid.rows() + 1);
            const int r = grid.rows() - 1;
            for (int c = 0; c < cells.size() && c < grid.cols(); ++c)
                grid.setTextMatrix(r, c, cells.at(c));
            if (d.attachmentPicture && row.HasAttachments)
                grid.setCellPicture(r, column(FolderListCol::Attachment), clip);
            for (int c = d.firstButton; c <= d.lastButton; ++c) {
                // A withdrawn document's "查看" in the desk scope is no link, though it still opens.
                if (scope_ == SearchScope::Desk && row.Withdrawn)
                    continue;
                grid.setCellForeColor(r, c, deskActionColour);
                grid.setCellFontUnderline(r, c, true);
            }
            // Tints grid rows 2, 4, 6 and so on, from column 1, so the position column stays
            // plain.
            if (r % 2 == 0)
                for (int c = 1; c <= d.lastShaded; ++c)
                    grid.setCellBackColor(r, c, deskRowTint);
            if (red && d.stateColumn >= 0)
                grid.setCellForeColor(r, d.stateColumn, QColor(255, 0, 0));
            // Appended once per drawn row, which keeps entry r - 1 in line with grid row r. The
            // step id tells apart entries of one document at different steps.
            drawn_.append({row.DocumentId, row.StepId});
            // Tests the grid's row again so that the first match keeps the choice if the same pair
            // occurs twice.
            if (wasChosen && chosen == drawn_.constLast() && grid.row() < 1)
                grid.setRow(r);
        }
        // An action cell shows its whole word, however short its heading;
        // the title gives way to it (the grid's fitting).
        for (int c = d.firstButton; c <= d.lastButton; ++c)
            for (int r = 1; r < grid.rows(); ++r)
                if (const int need = grid.textWidth(grid.textMatrix(r, c)) + 150; need > grid.colWidth(c))
                    grid.setColWidth(c, need);
    }
    grid.setRedraw(redraw);
}

// Goes by the recorded ids and not by page arithmetic, so it finds the entry as long as rows_
// still holds it. Row 0, the heading, and rows beyond the page give nullopt. With a pair listed
// twice, the first index is returned.
std::optional<int> FolderListModel::entryIndexAt(int gridRow) const
{
    if (gridRow < 1 || gridRow > drawn_.size())
        return std::nullopt;
    const auto& [document, step] = drawn_.at(gridRow - 1);
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).DocumentId == document && rows_.at(i).StepId == step)
            return i;
    return std::nullopt;
}

// Does nothing when the row has no entry or no handler is set. The word goes along because six
// different words share Open, and the action alone would not tell them apart.
void FolderListModel::request(FolderAction action, const QString& word, int gridRow)
{
    const std::optional<int> index = entryIndexAt(gridRow);
    if (!index || !onAction)
        return;
    onAction({list_, scope_, action, word, rows_.at(*index), *index});
}

// Turns away the heading row and anything outside the grid. The sort mark is settled before the
// action runs, so a handler asking sortColumn sees the state after this click; on an action column
// that is no sort.
void FolderListModel::click(int gridRow, int col)
{
    platform::FlexGrid& grid = *panel_.grid();
    if (grid.rows() <= 1 || gridRow < 1 || gridRow >= grid.rows() || col < 0 || col >= grid.cols())
        return;
    const FolderGridDesign& d = design();
    chooseSortColumn(col);
    if (col >= d.firstButton && col <= d.lastButton) {
        const QString word = grid.textMatrix(gridRow, col);
        if (const auto action = folderActionOf(word))
            request(*action, word, gridRow);
    }
}

// A click on a cell or a caption of a folder that holds rows hides the sort
// picture, then shows it over the clicked column's heading when the folder
// sorts by that column.
void FolderListModel::chooseSortColumn(int col)
{
    const platform::FlexGrid& grid = *panel_.grid();
    if (!panel_.sortPicture() || grid.rows() <= 1 || col < 0 || col >= grid.cols())
        return;
    const FolderGridDesign& d = design();
    panel_.hideSortPicture();
    if (col < d.sortBy.size() && d.sortBy.at(col))
        panel_.placeSortPicture(col);
}

// Sends 查看 whatever the row's own word is, so a double click on a draft arrives with that word and
// not 编辑. The heading row is refused in entryIndexAt.
void FolderListModel::doubleClick(int gridRow)
{
    if (panel_.grid()->rows() <= 1)
        return;
    request(FolderAction::Open, u"查看"_s, gridRow);
}

// The sort choice is read back from where the picture stands; the model keeps no field for it. In
// the finished folder, column 4 gives Title and column 0 gives nullopt.
std::optional<FolderSortColumn> FolderListModel::sortColumn() const
{
    const std::optional<int> col = panel_.sortPictureColumn();
    const FolderGridDesign& d = design();
    if (!col || *col >= d.sortBy.size())
        return std::nullopt;
    return d.sortBy.at(*col);
}

} // namespace documents
