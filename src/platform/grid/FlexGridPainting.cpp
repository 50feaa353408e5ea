// Painting, with the fixed rows and columns kept in place while the rest
// scrolls.

#include "platform/grid/FlexGrid.h"

#include "platform/controls/ElidedText.h"
#include "platform/grid/FlexGridDelegate.h"

#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace platform {

namespace {

// The scroll offset that shows the span [start, end] (viewport coordinates at
// the present offset, end inclusive) inside [low, high) of the viewport.
int offsetShowing(int offset, int start, int end, int low, int high,
                  QAbstractItemView::ScrollHint hint)
{
    const int first = start + offset;
    const int last = end + offset;
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        return first - low;
    case QAbstractItemView::PositionAtBottom:
        return last + 1 - high;
    case QAbstractItemView::PositionAtCenter:
        return first - low - ((high - low) - (last - first + 1)) / 2;
    case QAbstractItemView::EnsureVisible:
        break;
    }
    if (start < low)
        return first - low;
    if (end >= high)
        return std::min(last + 1 - high, first - low);
    return offset;
}

} // namespace

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == redraw_)
        return;
    redraw_ = redraw;
    setUpdatesEnabled(redraw);
    if (redraw) {
        if (mergesPending_)
            refreshMerges();
        viewport()->update();
    }
}

void FlexGrid::applyLook()
{
    model_->setFixedBrushes(palette().button(), palette().buttonText());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        ++look_;
        advances_.clear();
        wrappedHeights_.clear();
        applyLook();   // every row takes the one-line height of the new font
        followAllRows();
        break;
    default:
        break;
    }
}

// Heights of the fixed rows and widths of the fixed columns: the strips that
// stay in place while the rest scrolls under them.
int FlexGrid::frozenHeight() const
{
    int height = 0;
    for (int r = 0; r < fixedRows(); ++r)
        if (!isRowHidden(r))
            height += verticalHeader()->sectionSize(r);
    return height;
}

int FlexGrid::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < fixedCols(); ++c)
        if (!isColumnHidden(c))
            width += horizontalHeader()->sectionSize(c);
    return width;
}

// A cell that shows its text cut gives the whole text as its tip.
bool FlexGrid::viewportEvent(QEvent* event)
{
    // Every box a window lays over the cells keeps the keys on the grid when
    // it is hidden with the focus (eventFilter).
    if (event->type() == QEvent::ChildAdded)
        if (auto* box = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watchPlacedBox(box);
    // Shown, the grid fits its columns in the room it is shown with; shown
    // or of another height, its rows in its view.
    if (event->type() == QEvent::Show)
        fitGivingWay();
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        fitRowsToView();
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int r = rowAtPoint(help->pos().y());
        const int c = colAtPoint(help->pos().x());
        if (r >= 0 && c >= 0) {
            if (const QString tip = cellTip(r, c); !tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
    }
    return QTableView::viewportEvent(event);
}

QString FlexGrid::keyTip() const
{
    if (keyTip_.text.isEmpty() || !QToolTip::isVisible() || QToolTip::text() != keyTip_.text)
        return {};
    return keyTip_.text;
}

bool FlexGrid::showKeyTip()
{
    QString tip;
    QRect cell;
    if (hasFocus() && row_ < rows() && col_ < cols() && !isRowHidden(row_) && !isColumnHidden(col_)) {
        settleFollowing();   // the rows at the heights they are drawn at
        tip = cellTip(row_, col_);
        cell = visualRect(model_->index(row_, col_)).intersected(viewport()->rect());
    }
    if (tip.isEmpty() || cell.isEmpty()) {
        hideKeyTip();
        return false;
    }
    showTipForKeys(this, cell, tip);
    keyTip_ = {row_, col_, tip};
    return true;
}

void FlexGrid::hideKeyTip()
{
    if (!keyTip().isEmpty())
        QToolTip::hideText();
    keyTip_ = {};
}

QString FlexGrid::shownText(int row, int col) const
{
    return drawnText(row, col, nullptr);
}

// The cell's text as its painter takes it, in the room the view paints the
// cell in (visualRect: the cell less the grid lines at its right and bottom).
QString FlexGrid::drawnText(int row, int col, bool* cut) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    const QModelIndex index = model_->index(row, col);
    if (cut)
        *cut = false;
    const auto* painter = dynamic_cast<const FlexGridDelegate*>(itemDelegateForIndex(index));
    if (!painter)
        return model_->text(row, col);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    painter->initWholeText(&option, index);
    const bool wasCut = FlexGridDelegate::keepWholeLines(&option);
    if (cut)
        *cut = wasCut;
    return option.text;
}

int FlexGrid::rowAtPoint(int y) const
{
    return rowAt(y < frozenHeight() ? y - verticalOffset() : y);
}

int FlexGrid::colAtPoint(int x) const
{
    return columnAt(x < frozenWidth() ? x - horizontalOffset() : x);
}

QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    const_cast<FlexGrid*>(this)->settleFollowing();
    return shownCellRect(index);
}

QRect FlexGrid::shownCellRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid())
        return rect;
    if (index.row() < fixedRows())
        rect.translate(0, verticalOffset());
    if (index.column() < fixedCols())
        rect.translate(horizontalOffset(), 0);
    return rect;
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const
{
    QPoint unfrozen = point;
    if (point.y() < frozenHeight())
        unfrozen.ry() -= verticalOffset();
    if (point.x() < frozenWidth())
        unfrozen.rx() -= horizontalOffset();
    return QTableView::indexAt(unfrozen);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    settleFollowing();
    const QRect rect = QTableView::visualRect(index);
    const QRect area = viewport()->rect();
    if (index.row() >= fixedRows() && !isRowHidden(index.row()))
        verticalScrollBar()->setValue(offsetShowing(verticalOffset(), rect.top(), rect.bottom(),
                                                    frozenHeight(), area.height(), hint));
    if (index.column() >= fixedCols() && !isColumnHidden(index.column()))
        horizontalScrollBar()->setValue(
            offsetShowing(horizontalOffset(), rect.left(), rect.right(), frozenWidth(), area.width(),
                          hint == PositionAtCenter ? PositionAtCenter : EnsureVisible));
    update(index);
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitGivingWay();
    emit resized();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (fixedRows() > 0 || fixedCols() > 0)
        viewport()->update();   // the frozen strips must not move with the scrolled pixels
}

// The table paints every cell where it would be if nothing were frozen; the
// fixed cells are then painted again over the data scrolled beneath them.
void FlexGrid::paintEvent(QPaintEvent* event)
{
    settleFollowing();   // the rows as high as their texts before they are drawn
    QTableView::paintEvent(event);
    const int dy = verticalOffset();
    const int dx = horizontalOffset();
    const int top = frozenHeight();
    const int left = frozenWidth();
    const bool topMoved = dy != 0 && top > 0;
    const bool leftMoved = dx != 0 && left > 0;
    if (!topMoved && !leftMoved)
        return;
    const QRect area = viewport()->rect();
    const auto last = [](int at, int count) { return at < 0 ? count - 1 : at; };
    QPainter painter(viewport());
    if (topMoved) {
        const int first = columnAt(left);
        if (first >= 0)
            paintFrozen(painter, 0, fixedRows() - 1, std::max(first, fixedCols()),
                        last(columnAt(area.width() - 1), cols()),
                        QRect(left, 0, area.width() - left, top));
    }
    if (leftMoved) {
        const int first = rowAt(top);
        if (first >= 0)
            paintFrozen(painter, std::max(first, fixedRows()), last(rowAt(area.height() - 1), rows()),
                        0, fixedCols() - 1, QRect(0, top, left, area.height() - top));
    }
    paintFrozen(painter, 0, fixedRows() - 1, 0, fixedCols() - 1, QRect(0, 0, left, top));
}

void FlexGrid::paintFrozen(QPainter& painter, int firstRow, int lastRow, int firstCol, int lastCol,
                           const QRect& clip)
{
    if (firstRow > lastRow || firstCol > lastCol || clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QColor gridColor =
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen gridPen(gridColor, 1, gridStyle());
    QSet<QPoint> painted;   // merged cells already drawn, by their top-left cell
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            if (isColumnHidden(c))
                continue;
            QModelIndex index = model_->index(r, c);
            if (rowSpan(r, c) > 1 || columnSpan(r, c) > 1) {
                index = QTableView::indexAt(QPoint(columnViewportPosition(c), rowViewportPosition(r)));
                if (!index.isValid() || painted.contains(QPoint(index.column(), index.row())))
                    continue;
                painted.insert(QPoint(index.column(), index.row()));
            }
            QStyleOptionViewItem cell = option;
            cell.rect = visualRect(index);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
            if (showGrid()) {
                const QRect& rect = cell.rect;
                painter.save();
                painter.setPen(gridPen);
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
                painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
                painter.restore();
            }
        }
    }
    painter.restore();
}

} // namespace platform
