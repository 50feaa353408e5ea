#pragma once

#include "documents/shared/DeskState.h"
#include "documents/folders/FolderListService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class FlexGrid;
}

namespace documents {

class DeskListPanel;

// What a row's action cell asks for.
enum class FolderAction { Open, Forward, LinkedDraft, Redraft, SendDraft, DeleteDraft };

// One action asked for on a folder row: the list and (for search results)
// the scope it came from, the entry as the list holds it now, and its index
// there.
struct FolderActionRequest {
    FolderList list = FolderList::AllSent;
    std::optional<SearchScope> scope;
    FolderAction action = FolderAction::Open;
    QString word;          // the cell's text ("查看", "转(下)发", ...)
    DocumentRow row;
    int index = 0;
};
using FolderActionHandler = std::function<void(const FolderActionRequest&)>;

// The design of one folder grid: headings and the widths they are given
// (the heading followed by its blanks), the title column that takes the
// room left, the action cells, the shaded data columns and, per column, what
// it sorts by (none: not sortable).
struct FolderGridDesign {
    QStringList headings;
    QStringList widthTexts;
    QList<int> alignments;          // platform::gridAlign codes of the data cells
    QList<int> headingAlignments;   // and of the headings
    int titleColumn = 3;
    int firstButton = 0;
    int lastButton = 0;
    int lastShaded = 0;      // shaded from column 1 up to this one
    int stateColumn = -1;
    bool attachmentPicture = false;   // column 1 shows the paperclip
    QList<std::optional<FolderSortColumn>> sortBy;
    int cols() const { return int(headings.size()); }
};
const FolderGridDesign& folderGridDesign(FolderList list);
const FolderGridDesign& searchGridDesign(SearchScope scope);

// The texts of one grid row for the entry at `index` (the last holds the
// document's key); `stateRed` tells whether the state cell is red.
QStringList folderCells(FolderList list, const DocumentRow& row, int index, bool* stateRed = nullptr);
QStringList searchCells(SearchScope scope, const DocumentRow& row, int index, bool* stateRed = nullptr);
// The state shown by the search in the sent box and the cabinet.
QString searchStateText(const DocumentRow& row);
// What an action cell's text asks for; none for an empty or unknown cell.
std::optional<FolderAction> folderActionOf(const QString& word);

// One paged folder list on a desk list panel: the entries, the grid's
// design, the page drawing and the clicks. Rows are found again by their
// keys (document and delivery row), never by a position kept from an
// earlier build of the list.
class FolderListModel {
public:
    FolderListModel(FolderList list, DeskListPanel& panel);
    ~FolderListModel();
    FolderListModel(const FolderListModel&) = delete;
    FolderListModel& operator=(const FolderListModel&) = delete;

    FolderList list() const { return list_; }
    DeskListPanel& panel() const { return panel_; }
    const QList<DocumentRow>& rows() const { return rows_; }
    // New entries: page 1 (page 0 of 0 for none).
    void setRows(QList<DocumentRow> rows);
    // Search results: the layout follows the scope.
    void setScope(SearchScope scope);
    std::optional<SearchScope> scope() const { return scope_; }
    // Back to the heading row and no entries (a new scope's layout).
    void clear();

    // The entry under a grid row (from 1), looked up by the keys drawn
    // there in the entries held now; none when it is no longer listed.
    std::optional<int> entryIndexAt(int gridRow) const;

    // A click on a cell of the grid: the sort picture moves over a sortable
    // column, an action cell runs its action.
    void click(int gridRow, int col);
    // A click on a column caption: the sort picture moves over the column
    // when it is sortable, and nothing else happens.
    void chooseSortColumn(int col);
    void doubleClick(int gridRow);
    FolderActionHandler onAction;
    // The column the sort picture was last placed on, and what it sorts by.
    std::optional<FolderSortColumn> sortColumn() const;

    const FolderGridDesign& design() const;

private:
    void setUpGrid();
    void draw(int page, int pageSize);
    void request(FolderAction action, const QString& word, int gridRow);

    FolderList list_;
    DeskListPanel& panel_;
    std::optional<SearchScope> scope_;
    QList<DocumentRow> rows_;
    // The keys drawn in each grid row below the heading.
    QList<std::pair<qint64, qint64>> drawn_;
};

// Sets a FlexGrid's columns to a folder design (headings, widths, alignments).
void setUpFolderGrid(platform::FlexGrid& grid, const FolderGridDesign& design);

} // namespace documents
