/*
 * Builds the desk's folder panels from one table, fills them from the folder service and passes
 * row actions on. A refresh reads rows with the current posts, hands them to the folder's model
 * and then rewrites the count labels, so the posts must be set before the first refresh. The
 * refresh methods let errors through; refreshAll, refreshDraftsAndSent and sortClick catch them
 * and give them to the report callback. The search view sits beside the table: it brings its own
 * model and panel but shares the same action dispatch.
 */
#include "documents/desk/DeskFolderViews.h"

#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskSearchView.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/core/AppError.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The controls of each folder: panel, title, grid, pager, sort picture,
// the count caption and the navigation caption that shows it.
struct FolderControls {
    FolderList list;
    DeskListPanelNames names;
    const char16_t* sortPicture;   // none: the folder is not sorted
    int countLabel;
    int navigationLabel;
};

// One row for each folder with a model in models_. SearchResults has no row, so loops over this
// table pass it by. The numbers are control indexes: Finished, for example, writes its count to
// label 37 and is opened by caption 27.
const FolderControls folderControls[] = {
    {FolderList::Finished, {u"Picture3"_s, 94, u"流转完成文件"_s, u"MSFlexGrid8"_s, u"Shape5"_s, 16, 95},
     u"Picture32", 37, 27},
    {FolderList::InCirculation, {u"Picture4"_s, 97, u"正在流转文件"_s, u"MSFlexGrid9"_s, u"Shape6"_s, 20, 96},
     u"Picture33", 38, 28},
    {FolderList::AllSent, {u"Picture5"_s, 98, u"全部文件"_s, u"MSFlexGrid10"_s, u"Shape7"_s, 24, 99}, u"Picture34",
     39, 29},
    {FolderList::Reviewed, {u"Picture13"_s, 101, u"已审阅的文件"_s, u"MSFlexGrid13"_s, u"Shape8"_s, 28, 100},
     u"Picture36", 40, 30},
    {FolderList::Drafts, {u"Picture14"_s, 102, u"草稿箱"_s, u"MSFlexGrid14"_s, u"Shape9"_s, 32, 103}, nullptr, 41,
     32},
    {FolderList::ReviewBack, {u"Picture21"_s, 115, u"要求回看的文件"_s, u"MSFlexGrid16"_s, u"Shape10"_s, 40, 116},
     u"Picture35", 113, 114},
};

// Answers nullptr for a list without a row, such as SearchResults.
const FolderControls* controlsOf(FolderList list)
{
    for (const FolderControls& c : folderControls)
        if (c.list == list)
            return &c;
    return nullptr;
}

} // namespace

DeskFolderViews::DeskFolderViews(shell::Session& session, QWidget* content, std::function<QLabel*(int)> countLabel,
                                 std::function<void(const platform::AppError&)> report)
    : s_(session), service_(session.db(), session.clock()), content_(content), countLabel_(std::move(countLabel)),
      report_(std::move(report))
{
    // The FolderList value is also the index into models_ and panels_, so each enumerator must
    // stay below their size of 7.
    for (const FolderControls& c : folderControls)
        makeFolder(c.list);
    search_ = new DeskSearchView(session, content_);
    search_->hide();
    platform::coversWhatLiesBeneath(search_, search_->resultsPanel()->grid());
    // The results panel belongs to the search view; this entry lets panel() answer for
    // SearchResults like for the other lists.
    panels_[int(FolderList::SearchResults)] = search_->resultsPanel();
    search_->onAction = [this](const FolderActionRequest& request) { dispatch(request); };
    // Reads posts_ at the time of the call, so a later setPosts() reaches the search as well.
    search_->postsOf = [this] { return posts_; };
}

DeskFolderViews::~DeskFolderViews() = default;

void DeskFolderViews::makeFolder(FolderList list)
{
    // Dereferenced unchecked: list must have a row in folderControls, which holds because the
    // constructor takes its lists from there.
    const FolderControls& c = *controlsOf(list);
    auto* panel = new DeskListPanel(c.names, content_);
    panel->hide();
    // Shown over the desk's lists, it takes their keys.
    platform::coversWhatLiesBeneath(panel, panel->grid());
    panels_[int(list)] = panel;
    // Drafts has no sort picture, so its onSort stays unset.
    if (c.sortPicture) {
        panel->addSortPicture(QString::fromUtf16(c.sortPicture));
        panel->onSort = [this, list] { sortClick(list); };
    }
    // The model works on the panel by reference, so the panel has to exist first. The panel is a
    // child of content_, while the model is owned here.
    models_[int(list)] = std::make_unique<FolderListModel>(list, *panel);
    FolderListModel* model = models_[int(list)].get();
    model->onAction = [this](const FolderActionRequest& request) { dispatch(request); };
    platform::FlexGrid* grid = panel->grid();
    QObject::connect(grid, &platform::FlexGrid::cellActivated, panel, [model](int row, int col) { model->click(row, col); });
    QObject::connect(grid, &platform::FlexGrid::captionClicked, panel, [model](int col) { model->chooseSortColumn(col); });
    panel->onOpen(panel, [model](int row) { model->doubleClick(row); });
}

FolderListModel& DeskFolderViews::model(FolderList list) const
{
    // The slot for SearchResults in models_ is never filled; its model lives in the search view.
    if (list == FolderList::SearchResults)
        return search_->model();
    return *models_[int(list)];
}

DeskListPanel& DeskFolderViews::panel(FolderList list) const
{
    return *panels_[int(list)];
}

// A draft opens in the drafting box; every other action goes to the
// viewer and the actions through onAction.
void DeskFolderViews::dispatch(const FolderActionRequest& request)
{
    // A draft can also turn up as a search hit, where the list is SearchResults and the scope
    // alone tells that it is one.
    const bool draft = request.list == FolderList::Drafts || request.scope == SearchScope::Drafts;
    if (draft && request.action == FolderAction::Open) {
        const platform::WaitCursor hourglass;
        frmXZ文件草稿箱New::open(s_, content_->window(), u"草稿|"_s + QString::number(request.row.DocumentId),
                                 u"文件起草"_s);
        return;
    }
    if (onAction)
        onAction(request);
}

// Rewrites the labels of all folders, whichever was refreshed; a folder not read this time keeps
// the count of the rows its model holds. Twelve rows show as "12件". A label the desk does not
// supply is skipped.
void DeskFolderViews::showCounts()
{
    for (const FolderControls& c : folderControls)
        if (QLabel* label = countLabel_(c.countLabel))
            label->setText(QString::number(models_[int(c.list)]->rows().size()) + u"件"_s);
}

// One reading feeds three lists, so a sort chosen in one of them orders all three. If the service
// throws, no model has been touched and the old rows stay.
void DeskFolderViews::发件箱刷新(const std::optional<FolderSort>& sort)
{
    SentBox box = service_.sentBox(posts_, s_.user.CurrentUserCode, sort);
    models_[int(FolderList::Finished)]->setRows(std::move(box.finished));
    models_[int(FolderList::InCirculation)]->setRows(std::move(box.inCirculation));
    models_[int(FolderList::AllSent)]->setRows(std::move(box.all));
    showCounts();
}

void DeskFolderViews::草稿箱刷新()
{
    models_[int(FolderList::Drafts)]->setRows(service_.drafts(posts_, s_.user.CurrentUserCode));
    showCounts();
}

void DeskFolderViews::已审阅文件刷新(const ReviewRange& range, const std::optional<FolderSort>& sort)
{
    // Kept for sortClick(), which has no range of its own and reads the folder again with the last
    // one used.
    range_ = range;
    models_[int(FolderList::Reviewed)]->setRows(service_.reviewed(posts_, range, sort));
    showCounts();
}

void DeskFolderViews::回看文件刷新(const std::optional<FolderSort>& sort)
{
    models_[int(FolderList::ReviewBack)]->setRows(service_.reviewBack(posts_, sort));
    showCounts();
}

void DeskFolderViews::refreshAll(const ReviewRange& range)
{
    // Run without a sort, so each folder comes in its own order. The try stands inside the loop:
    // an error in one step is reported and the next step still runs.
    const std::function<void()> steps[] = {[this] { 发件箱刷新(); }, [this] { 草稿箱刷新(); },
                                           [this] { 回看文件刷新(); }, [this, range] { 已审阅文件刷新(range); }};
    for (const auto& step : steps) {
        try {
            step();
        } catch (const platform::AppError& e) {
            // The desk's report shows it; the other lists still refresh.
            report_(e);
        }
    }
}

// Both refreshes share one try: if the drafts fail, the sent box is not read this time and keeps
// its rows.
void DeskFolderViews::refreshDraftsAndSent()
{
    try {
        草稿箱刷新();
        发件箱刷新();
    } catch (const platform::AppError& e) {
        // The desk's report shows it.
        report_(e);
    }
}

// Caption 28, for example, gives InCirculation; 31 is in no row and gives nullopt.
std::optional<FolderList> DeskFolderViews::folderOfCaption(int labelIndex)
{
    for (const FolderControls& c : folderControls)
        if (c.navigationLabel == labelIndex)
            return c.list;
    return std::nullopt;
}

// For search results the whole search view comes forward, not just its results panel. The geometry
// is set on each call, so the panel fits the content area as it is now. Folders shown earlier are
// not hidden but stay beneath.
void DeskFolderViews::showFolder(FolderList list)
{
    QWidget* front = list == FolderList::SearchResults ? static_cast<QWidget*>(search_) : panels_[int(list)];
    front->setGeometry(content_->rect());
    front->show();
    front->raise();
}

// Descending first (the arrow as designed points down) and then each way in
// turn. The order holds for this one reading of the folder; later refreshes
// read it in its own order again.
void DeskFolderViews::sortClick(FolderList list)
{
    DeskListPanel& p = panel(list);
    // From Designed the first click gives Down, the next Up, then Down again. The arrow turns
    // before the reading, so it stays turned when the reading fails.
    const bool descending = p.arrow() != DeskListPanel::Arrow::Down;
    p.setArrow(descending ? DeskListPanel::Arrow::Down : DeskListPanel::Arrow::Up);
    std::optional<FolderSort> sort;
    // Without a chosen column the sort stays empty and the folder is read in its own order, though
    // the arrow has turned.
    if (const std::optional<FolderSortColumn> column = model(list).sortColumn())
        sort = FolderSort{*column, descending};
    try {
        switch (list) {
        case FolderList::Finished:
        case FolderList::InCirculation:
        // Reloads all three lists of the sent box, but only the clicked panel's arrow was turned
        // above.
        case FolderList::AllSent: 发件箱刷新(sort); break;
        case FolderList::Reviewed: 已审阅文件刷新(range_, sort); break;
        case FolderList::ReviewBack: 回看文件刷新(sort); break;
        case FolderList::Drafts:
        case FolderList::SearchResults: break;
        }
        showFolder(list);
    } catch (const platform::AppError& e) {
        // The desk's report shows it.
        report_(e);
    }
}

} // namespace documents
