/*
 * Keeps column 0 in view by laying a second table view over the left edge of the table. Both views
 * share one model and one selection, so only widths, row heights, vertical scrolling and placement
 * have to be kept in step, which the constructor's connections and the geometry overrides do.
 * Because the overlay hides part of the viewport, cursor moves and scrolling also pass through
 * uncover.
 */
#include "attendance/FixedColumnTable.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace attendance {

FixedColumnTable::FixedColumnTable(int rows, int cols, QWidget* parent)
    : QTableWidget(rows, cols, parent), fixed_(new QTableView(this))
{
    fixed_->setObjectName(QStringLiteral("fixedColumn"));
    fixed_->setModel(model());
    fixed_->setSelectionModel(selectionModel());
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixed_->verticalHeader()->hide();
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFrameShape(QFrame::NoFrame);
    // The overlay must stay above the viewport, or the scrolled columns would be drawn over it.
    viewport()->stackUnder(fixed_);
    // The other columns slide under the fixed one a pixel at a time, so
    // that none of them is ever half hidden once scrolled into view.
    setHorizontalScrollMode(ScrollPerPixel);
    hideScrollingColumns();

    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { hideScrollingColumns(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { hideScrollingColumns(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col == 0) {
            fixed_->setColumnWidth(0, size);
            placeFixedColumn();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { fixed_->setRowHeight(row, size); });
    // The two bars drive each other without looping, since setValue emits nothing when the value
    // is unchanged.
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(), &QScrollBar::setValue);
    placeFixedColumn();
    fixed_->show();
}

// The items go after the fixed column's view, and clearing them signals a
// reset: nothing may reach that view once the table is being taken down.
FixedColumnTable::~FixedColumnTable()
{
    model()->disconnect(this);
    horizontalHeader()->disconnect(this);
    verticalHeader()->disconnect(this);
    fixed_ = nullptr;
}

void FixedColumnTable::hideScrollingColumns()
{
    // Columns inserted later show up in the overlay until hidden, so this runs again after each
    // insert or reset.
    for (int col = 1; col < model()->columnCount(); ++col)
        fixed_->setColumnHidden(col, true);
    if (model()->columnCount() > 0)
        fixed_->setColumnWidth(0, columnWidth(0));
}

void FixedColumnTable::placeFixedColumn()
{
    fixed_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts right of the row headers and inside the frame. Its height takes in the
    // column header as well as the viewport, so its rows line up with the table's.
    fixed_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                        viewport()->height() + horizontalHeader()->height());
}

void FixedColumnTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    placeFixedColumn();
}

void FixedColumnTable::updateGeometries()
{
    QTableWidget::updateGeometries();
    if (fixed_)
        placeFixedColumn();
}

void FixedColumnTable::uncover(const QModelIndex& index)
{
    if (!index.isValid() || index.column() == 0)
        return;
    // The left edge is in viewport pixels, where the overlay covers 0 up to the width of column 0.
    // With a width of 80 and a cell at 50, the bar moves by 50 - 80 = -30 and the cell lands at
    // 80.
    const int left = visualRect(index).left();
    if (left < columnWidth(0))
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - columnWidth(0));
}

QModelIndex FixedColumnTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableWidget::moveCursor(action, modifiers);
    uncover(current);
    return current;
}

void FixedColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Column 0 is always in view; only its row needs scrolling to.
    if (index.column() == 0) {
        // The base call would also scroll sideways to reach column 0, so the horizontal position
        // is saved and put back.
        const int across = horizontalScrollBar()->value();
        QTableWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
        return;
    }
    QTableWidget::scrollTo(index, hint);
    uncover(index);
}

} // namespace attendance
