// How the keyboard and the mouse choose and activate cells.

#include "platform/FlexGrid.h"

#include "platform/ChildWindow.h"
#include "platform/ItemChoice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

namespace {

// The window whose actions an open cell editor guards: the client window
// holding the widget (its MDI frame counts as the window), else the
// top-level window.
QWidget* actionWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (dynamic_cast<ChildWindow*>(w))
            return w;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w); frame && frame->widget())
            return frame->widget();
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

bool isBareModifier(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

// Every action of a window that holds an open cell editor takes the editor's
// text first: a press, a key or a shortcut anywhere in the window outside the
// editor and the grid (whose own presses and keys commit as they always
// have) is held back while the editor's commit runs, and dropped when the
// commit refuses the text, which stays in the editor. One filter on the
// application serves every grid that has editors.
class CellEditorGate : public QObject {
public:
    static CellEditorGate& instance()
    {
        static CellEditorGate* gate = [] {
            auto* g = new CellEditorGate(qApp);
            qApp->installEventFilter(g);
            return g;
        }();
        return *gate;
    }

    void add(FlexGrid* grid)
    {
        for (const QPointer<FlexGrid>& g : std::as_const(grids_))
            if (g == grid)
                return;
        grids_.append(grid);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress
            && type != QEvent::Shortcut)
            return false;
        grids_.removeIf([](const QPointer<FlexGrid>& g) { return g.isNull(); });
        if (grids_.isEmpty())
            return false;
        QWidget* target = qobject_cast<QWidget*>(watched);
        if (type == QEvent::KeyPress) {
            // A key goes to the focus widget first and then up its parents:
            // only its first delivery is judged.
            if (!target || target != QApplication::focusWidget())
                return false;
        } else if (type == QEvent::Shortcut) {
            // A shortcut belongs to the window the user is typing in.
            target = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            if (!target)
                return false;
        } else {
            if (!target)
                return false;
            // A press a child ignored goes on to its parents, as a copy
            // with the same time and place: it was judged at the child.
            const auto* press = static_cast<QMouseEvent*>(event);
            const Press seen{press->timestamp(), press->globalPosition(), press->button(), type};
            const bool handedUp = seen == lastSeen_ && lastTarget_ && target != lastTarget_
                && target->isAncestorOf(lastTarget_);
            lastSeen_ = seen;
            lastTarget_ = target;
            if (handedUp)
                return false;
        }
        QWidget* window = actionWindowOf(target);
        for (const QPointer<FlexGrid>& grid : std::as_const(grids_)) {
            if (!grid || !grid->hasShownEditor() || actionWindowOf(grid) != window)
                continue;
            if (type != QEvent::Shortcut) {
                if (grid->inCellEditor(target))
                    continue;   // the editor's own
                if (target == grid || target == grid->viewport()
                    || (grid->isAncestorOf(target) && !grid->viewport()->isAncestorOf(target)))
                    continue;   // the grid's own press or key, which commits itself
            }
            if (!grid->commitEditors()) {
                grid->refocusEditor();
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
    struct Press {
        quint64 timestamp = 0;
        QPointF at;
        Qt::MouseButton button = Qt::NoButton;
        QEvent::Type type = QEvent::None;
        bool operator==(const Press&) const = default;
    };
    QList<QPointer<FlexGrid>> grids_;
    Press lastSeen_;
    QPointer<QWidget> lastTarget_;   // the widget the last press was judged at
};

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
    CellEditorGate::instance().add(this);
}

bool FlexGrid::hasShownEditor() const
{
    return std::any_of(editors_.cbegin(), editors_.cend(),
                       [this](const CellEditor& e) { return e.editor && e.editor->isVisibleTo(window()); });
}

void FlexGrid::refocusEditor()
{
    for (const CellEditor& e : std::as_const(editors_))
        if (e.editor && e.editor->isVisibleTo(window())) {
            if (!e.editor->isAncestorOf(QApplication::focusWidget()))
                e.editor->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Esc in an open editor puts back the text of the cell it lies over.
bool FlexGrid::restoreEditorText(QWidget* box)
{
    if (!box)
        return false;
    const QMetaProperty text = box->metaObject()->userProperty();
    if (!text.isValid() || !text.isWritable() || text.metaType() != QMetaType::fromType<QString>())
        return false;
    const QPoint centre = viewport()->mapFromGlobal(box->mapToGlobal(box->rect().center()));
    const int r = rowAtPoint(centre.y());
    const int c = colAtPoint(centre.x());
    if (r < 0 || c < 0)
        return false;
    text.write(box, model_->text(r, c));
    return true;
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

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // A key a control of the window's placed over the grid did not take is
    // the window's; only the grid's own cell editors hand theirs on.
    QWidget* focus = window()->focusWidget();
    if (keysArePlacedOver(this) && !inCellEditor(focus)) {
        event->ignore();
        return;
    }
    // Ctrl, Shift or Alt alone, in an editor or on the grid, is no key of
    // the grid's: it leaves the editor open and its text untaken.
    if (isBareModifier(event->key())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && inCellEditor(focus) && restoreEditorText(focus)) {
        event->accept();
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
