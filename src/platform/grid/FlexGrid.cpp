// The grid's shape and its current cell.

#include "platform/grid/FlexGrid.h"

#include "platform/core/AppError.h"
#include "platform/grid/FlexGridDelegate.h"
#include "platform/focus/ItemChoice.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform {

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    // The headers are hidden before the model comes: the view then never
    // works out the size of headers it does not show.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    typesIntoItsCells(this);   // a printable key goes into the current cell's editor
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Pixel scrolling lets scrollTo() keep a cell clear of the frozen captions.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);

    // Any change of the texts, their looks or the rows and columns: first,
    // before anything that fits the columns to what they hold.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                               &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model_, changed, this, [this] { ++contents_; });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { ++contents_; });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ++contents_; });

    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleMerges(); });
    for (const auto aboutToChange : {&QAbstractItemModel::rowsAboutToBeInserted,
                                     &QAbstractItemModel::rowsAboutToBeRemoved,
                                     &QAbstractItemModel::columnsAboutToBeInserted,
                                     &QAbstractItemModel::columnsAboutToBeRemoved})
        connect(model_, aboutToChange, this, [this] { dropSpans(); });
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                               &QAbstractItemModel::columnsInserted,
                               &QAbstractItemModel::columnsRemoved})
        connect(model_, changed, this, [this] { scheduleMerges(); });

    // A box the window laid on a cell goes with the cell, whatever widens or
    // narrows a column or row before it or under it: first, before the
    // columns fit again to the change.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int before, int after) { keepBoxesOnCells(Qt::Horizontal, col, before, after); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int before, int after) { keepBoxesOnCells(Qt::Vertical, row, before, after); });

    // The column that gives way follows the others' widths; a column resized
    // by hand or by code has that width as its own, and the columns fit the
    // room again. New texts may want back the room a column gave up. Rows
    // that follow a column's texts follow its new width once the change is
    // done, however many widths it set. A column the header sizes as it lays
    // its sections out (a stretched one as the view is resized) has the
    // columns fit once the header is done: a width set within its pass would
    // be put back by it, while the grid took it as room given up, and the
    // room so given back later would widen the others at every resize.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int after) {
        if (following_.contains(col))
            followPending_ = true;
        if (!fittingGiving_ && followPending_)
            scheduleFollow();
        if (fittingGiving_)
            return;
        yielded_.remove(col);
        if (givesWay(col))
            return;
        if (headerLaying(Qt::Horizontal, col, after))
            afterHeaderLaid();
        else
            fitGivingWay();
    });
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                               &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model_, changed, this, [this] { scheduleFit(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { scheduleFit(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleFit(); });

    // Rows that follow their texts (setRowsFollow) follow a new text or look
    // of a followed cell, and new rows theirs. The height code gave a row
    // goes with the row as rows come and go before it.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                for (const int c : std::as_const(following_))
                    if (c >= topLeft.column() && c <= bottomRight.column()) {
                        followRows(topLeft.row(), bottomRight.row());
                        return;
                    }
            });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (last + 1 < rows() && !givenHeights_.isEmpty()) {   // rows came before others
            QHash<int, int> moved;
            for (auto h = givenHeights_.cbegin(); h != givenHeights_.cend(); ++h)
                moved.insert(h.key() < first ? h.key() : h.key() + last - first + 1, h.value());
            givenHeights_ = moved;
        }
        followRows(first, last);
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first < rows()) {   // rows went from before others
            QHash<int, int> moved;
            for (auto h = givenHeights_.cbegin(); h != givenHeights_.cend(); ++h)
                if (h.key() < first || h.key() > last)
                    moved.insert(h.key() < first ? h.key() : h.key() - (last - first + 1), h.value());
            givenHeights_ = moved;
        } else {
            givenHeights_.removeIf([first](auto h) { return h.key() >= first; });
        }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        givenHeights_.clear();
        followAllRows();
    });

    applyLook();
    moveCurrent(fixedRows(), fixedCols());
}

int FlexGrid::rowRoom() const
{
    if (!isVisible())
        return std::numeric_limits<int>::max();
    return std::max(verticalHeader()->defaultSectionSize(), viewport()->height() - frozenHeight());
}

void FlexGrid::fitRowsToView()
{
    const int room = rowRoom();
    if (room == fittedRoom_)
        return;
    fittedRoom_ = room;
    if (!following_.isEmpty()) {
        followAllRows();
        return;
    }
    for (auto h = givenHeights_.cbegin(); h != givenHeights_.cend(); ++h)
        if (h.key() >= fixedRows() && h.key() < rows() && !isRowHidden(h.key()))
            verticalHeader()->resizeSection(h.key(), std::min(room, std::max(1, qRound(h.value() / twipsPerPixelY()))));
}

// Adds or removes rows or columns, then settles the current cell once: while
// the model changes, the selection model's interim moves are not reported.
template <typename Change>
void FlexGrid::reshape(Change change)
{
    reshaping_ = true;
    const int before = rows();
    try {
        change();
    } catch (...) {
        reshaping_ = false;
        throw;
    }
    reshaping_ = false;
    if (rows() < before)
        chosenRow_ = -1;   // the rows chosen from are gone or refilled
    syncCurrent();
}

void FlexGrid::reportChosen(int row)
{
    chosenRow_ = row;
    emit rowChosen(row);
}

void FlexGrid::setRows(int rows)
{
    reshape([&] { model_->setRows(rows); });
}

void FlexGrid::setCols(int cols)
{
    reshape([&] { model_->setCols(cols); });
    fitted_.removeIf([cols](int col) { return col >= cols; });
    printedWidths_.removeIf([cols](auto entry) { return entry.key() >= cols; });
}

// A current cell that the new captions cover moves to the first cell after them.
void FlexGrid::setFixedRows(int rows)
{
    model_->setFixedRows(rows);
    if (row_ < rows && rows < this->rows())
        moveCurrent(rows, col_);
    scheduleMerges();
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols)
{
    model_->setFixedCols(cols);
    if (col_ < cols && cols < this->cols())
        moveCurrent(row_, cols);
    scheduleMerges();
    viewport()->update();
}

void FlexGrid::addItem(const QString& text, int index)
{
    reshape([&] { model_->addItem(text, index); });
}

void FlexGrid::removeItem(int row)
{
    reshape([&] { model_->removeItem(row); });
}

void FlexGrid::setRow(int row)
{
    model_->checkRow(row);
    moveCurrent(row, col_);
}

void FlexGrid::setCol(int col)
{
    model_->checkCol(col);
    moveCurrent(row_, col);
}

// Makes (row, col) current and selected. With no cell there (an empty grid)
// only the numbers are kept.
void FlexGrid::moveCurrent(int row, int col)
{
    const QModelIndex target = model_->index(row, col);
    if (target.isValid()) {
        QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows)
            command |= QItemSelectionModel::Rows;
        else if (selectionBehavior() == SelectColumns)
            command |= QItemSelectionModel::Columns;
        selectionModel()->setCurrentIndex(target, command);   // currentChanged() records it
    }
    row_ = row;
    col_ = col;
}

// After rows or columns came or went: follow the current cell where the
// selection model moved it, and keep it inside the grid.
void FlexGrid::syncCurrent()
{
    int row = row_;
    int col = col_;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        row = current.row();
        col = current.column();
    }
    row = std::clamp(row, 0, std::max(rows() - 1, 0));
    col = std::clamp(col, 0, std::max(cols() - 1, 0));
    moveCurrent(row, col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The tip the keys showed goes with its cell, whatever moved them.
    if (!keyTip_.text.isEmpty() && (current.row() != keyTip_.row || current.column() != keyTip_.col))
        hideKeyTip();
    // Qt gives an input method's text only to a cell it edits itself; this
    // grid takes it where typing opens an editor (setTypingOpens).
    setAttribute(Qt::WA_InputMethodEnabled, bool(typingOpens_));
    if (reshaping_ || !current.isValid())
        return;
    row_ = current.row();
    col_ = current.column();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason)
        return;
    const QPointer<FlexGrid> self(this);
    const auto toFirstDataRow = [this] {
        if (row_ >= rows() || col_ >= cols() || !model_->isFixed(row_, col_))
            return;
        int row = fixedRows();
        while (row < rows() && isRowHidden(row))
            ++row;
        int col = col_;
        if (col < fixedCols() || isColumnHidden(col)) {
            col = fixedCols();
            while (col < cols() && isColumnHidden(col))
                ++col;
        }
        if (row >= rows() || col >= cols())
            return;
        moveCurrent(row, col);
        keepsKeysInView(this, [&] { reportChosen(row); });
    };
    toFirstDataRow();
    // Tab brings the keys to the current cell: a text it cuts shows whole
    // once the focus has come, while the keys are still here (the style
    // takes this focus event after the grid, and a tip goes at every focus
    // event). It moves no focus and takes no key.
    if (self)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                showKeyTip();
        });
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    hideKeyTip();
}

void FlexGrid::setSelectionMode(int code)
{
    static constexpr SelectionBehavior behaviours[] = {SelectItems, SelectRows, SelectColumns};
    if (code < 0 || code > 2)
        throwInvalidValue();
    setSelectionBehavior(behaviours[code]);
    moveCurrent(row_, col_);
}

std::optional<Money> FlexGrid::figure(int row, int col) const
{
    const QVariant value = model_->cellValue(row, col);
    if (value.metaType() != QMetaType::fromType<Money>())
        return std::nullopt;
    return value.value<Money>();
}

} // namespace platform
