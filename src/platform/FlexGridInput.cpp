// How the keyboard and the mouse choose and activate cells.

#include "platform/FlexGrid.h"

#include "platform/ItemChoice.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

// The keyboard moves among the data cells only; the captions stay out of reach.
QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid() || !model_->isFixed(next.row(), next.column()))
        return next;
    const int row = std::max(next.row(), fixedRows());
    const int col = std::max(next.column(), fixedCols());
    if (row >= rows() || col >= cols() || isRowHidden(row) || isColumnHidden(col))
        return currentIndex();
    return model_->index(row, col);
}

void FlexGrid::addCellEditor(QWidget* editor, std::function<bool()> commit)
{
    editors_.append({editor, std::move(commit)});
}

bool FlexGrid::inCellEditor(const QWidget* widget) const
{
    for (const CellEditor& e : editors_)
        if (e.editor && (widget == e.editor || e.editor->isAncestorOf(widget)))
            return true;
    return false;
}

bool FlexGrid::commitEditors()
{
    if (committing_)
        return false;
    for (const CellEditor& e : std::as_const(editors_)) {
        if (!e.editor || !e.editor->isVisibleTo(window()))
            continue;
        committing_ = true;
        bool taken = false;
        try {
            taken = e.commit();
        } catch (...) {
            committing_ = false;
            throw;
        }
        committing_ = false;
        if (!taken)
            return false;
    }
    return true;
}

bool commitCellEditors(QWidget* window)
{
    if (!window)
        return true;
    QList<FlexGrid*> grids = window->findChildren<FlexGrid*>();
    if (auto* self = qobject_cast<FlexGrid*>(window))
        grids.prepend(self);
    for (FlexGrid* grid : std::as_const(grids))
        if (!grid->commitEditors())
            return false;
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // A key a control of the window's placed over the grid did not take is
    // the window's; only the grid's own cell editors hand theirs on.
    if (keysArePlacedOver(this) && !inCellEditor(window()->focusWidget())) {
        event->ignore();
        return;
    }
    // The grid's keys leave an open editor's cell: its text is taken first.
    if (!commitEditors()) {
        event->accept();
        return;
    }
    const int key = event->key();
    const bool activates = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (activates && row_ < rows() && col_ < cols() && !model_->isFixed(row_, col_)
        && isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::cellActivated))) {
        // Enter on a grid nobody activates stays the window's (its default button).
        event->accept();
        emit cellActivated(row_, col_);
        return;
    }
    const int before = row_;
    QTableView::keyPressEvent(event);
    if (row_ != before && row_ < rows() && !model_->isFixed(row_, col_))
        emit rowChosen(row_);
}

// Makes the data row `row` current from a press or drag at column `col`: a
// fixed column's cell keeps the current column (or the first data column),
// as a fixed cell never becomes current. Emits rowChosen when `always` or
// when the row changed.
void FlexGrid::chooseAt(int row, int col, bool always)
{
    const int before = row_;
    if (model_->isFixed(row, col))
        col = col_ >= fixedCols() && col_ < cols() ? col_ : fixedCols();
    moveCurrent(row, std::min(col, std::max(cols() - 1, 0)));
    if (always || row_ != before)
        emit rowChosen(row);
}

// A left press on a data row chooses it, whichever of its cells was hit; a
// press on a caption row is noted in mouseRow/mouseCol and does nothing else.
// Within merged cells the cell under the pointer counts, not the merge's
// top-left cell.
void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    const bool onCell = r >= 0 && c >= 0;
    mouseRow_ = onCell ? r : -1;
    mouseCol_ = onCell ? c : -1;
    pressRow_ = -1;
    pressCol_ = -1;
    captionPressRow_ = -1;
    captionPressCol_ = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || !onCell)
        return;
    // A press leaves an open editor's cell: its text is taken first, and a
    // refused one keeps the editor where it is.
    pressRefused_ = !commitEditors();
    if (pressRefused_)
        return;
    if (r < fixedRows()) {
        captionPressRow_ = r;
        captionPressCol_ = c;
        return;
    }
    pressRow_ = r;
    pressCol_ = c;
    chooseAt(r, c, true);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (pressRow_ < 0)
        return;
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    if (r >= fixedRows() && c >= 0)
        chooseAt(r, c, false);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (captionPressCol_ >= 0) {
        const QPoint at = event->position().toPoint();
        const int r = captionPressRow_;
        const int c = captionPressCol_;
        captionPressRow_ = -1;
        captionPressCol_ = -1;
        if (rowAtPoint(at.y()) == r && colAtPoint(at.x()) == c && c < cols())
            emit captionClicked(c);
        return;
    }
    if (pressRow_ < 0)
        return;
    const QPoint at = event->position().toPoint();
    const int r = pressRow_;
    const int c = pressCol_;
    pressRow_ = -1;
    pressCol_ = -1;
    if (rowAtPoint(at.y()) == r && colAtPoint(at.x()) == c && r < rows())
        emit cellActivated(r, c);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    const bool onCell = r >= 0 && c >= 0;
    mouseRow_ = onCell ? r : -1;
    mouseCol_ = onCell ? c : -1;
    pressRow_ = -1;   // the release that follows is not another click
    pressCol_ = -1;
    captionPressRow_ = -1;
    captionPressCol_ = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || !onCell || r < fixedRows() || pressRefused_)
        return;
    chooseAt(r, c, false);
    emit doubleClicked(r, c);
}

} // namespace platform
