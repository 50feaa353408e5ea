// How the keyboard and the mouse choose and activate cells.

#include "platform/grid/FlexGrid.h"

#include "platform/focus/ApplicationRules.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/ItemChoice.h"
#include "platform/focus/LeavingActions.h"
#include "platform/controls/UiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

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

// The widget a shortcut belongs to: a QShortcut's parent, an action's
// first widget (the window or menu it was added to), else the widget the
// key was typed into.
QWidget* shortcutOwner(QObject* watched, QWidget* typedInto)
{
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget;
    if (auto* action = qobject_cast<QAction*>(watched)) {
        for (QObject* o : action->associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(o))
                return widget;
        if (auto* widget = qobject_cast<QWidget*>(action->parent()))
            return widget;
    }
    if (auto* widget = qobject_cast<QWidget*>(watched ? watched->parent() : nullptr))
        return widget;
    return typedInto;
}

bool isTabKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The data cell a box laid over the grid lies on.
QModelIndex cellUnder(const FlexGrid& grid, const QWidget* box)
{
    const QModelIndex cell =
        grid.indexAt(grid.viewport()->mapFromGlobal(box->mapToGlobal(box->rect().center())));
    if (!cell.isValid() || cell.row() < grid.fixedRows() || cell.column() < grid.fixedCols())
        return {};
    return cell;
}

// A key that types a character: text that prints, with no Ctrl, Alt or Meta
// held.
bool typesACharacter(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

// Every action of a window that holds an open cell editor takes the editor's
// text first: a press, a key or a shortcut anywhere in the window outside the
// editor and the grid (whose own presses and keys commit as they always
// have), and Tab out of the editor, is held back while the editor's commit
// runs, and dropped when the commit refuses the text, which stays in the
// editor with the focus. Actions that leave the window never wait
// (leavingAction): they drop the editor and go on; nor do the frame's own
// presses or another window's keys. One filter on the application serves
// every grid that has editors.
class CellEditorGate : public QObject {
public:
    static CellEditorGate& instance()
    {
        static CellEditorGate* gate = [] {
            auto* g = new CellEditorGate(qApp);
            installRule(Rule::CellEditorsFirst, g);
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
            && type != QEvent::Shortcut && type != QEvent::MouseButtonRelease)
            return false;
        grids_.removeIf([](const QPointer<FlexGrid>& g) { return g.isNull(); });
        if (grids_.isEmpty())
            return false;
        QWidget* target = qobject_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonRelease) {
            // A button that leaves runs on its release over it, which drops
            // the editors its press left open.
            if (!target)
                return false;
            QWidget* window = actionWindowOf(target);
            for (const QPointer<FlexGrid>& grid : std::as_const(grids_))
                if (grid && grid->hasShownEditor() && actionWindowOf(grid) == window
                    && leavingAction(target, *event) == Leaves::Now)
                    grid->dropEditors();
            return false;
        }
        bool tabOut = false;
        if (type == QEvent::KeyPress) {
            // A key goes to the focus widget first and then up its parents:
            // only its first delivery is judged.
            if (!target || target != QApplication::focusWidget())
                return false;
            tabOut = isTabKey(*static_cast<QKeyEvent*>(event));
        } else if (type == QEvent::Shortcut) {
            // A shortcut of the window the user is typing in; one of another
            // window's (the main window's Ctrl+F4 and menu keys) is that
            // window's action, as a press there is.
            QWidget* typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            QWidget* owner = shortcutOwner(watched, typedInto);
            if (!typedInto || !owner || actionWindowOf(owner) != actionWindowOf(typedInto))
                return false;
            target = qobject_cast<QWidget*>(watched) ? target : typedInto;
        } else {
            if (!target)
                return false;
            // The frame's own parts (its title, its buttons, its edges) move,
            // size or close the window: no action of the window's.
            if (qobject_cast<QMdiSubWindow*>(target))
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
        std::optional<Leaves> leaving;   // looked up once an editor is open in the window
        for (const QPointer<FlexGrid>& grid : std::as_const(grids_)) {
            if (!grid || !grid->hasShownEditor() || actionWindowOf(grid) != window)
                continue;
            if (!leaving)
                leaving = leavingAction(target, *event);
            if (*leaving == Leaves::OnRelease)
                return false;   // neither taken nor dropped before the release
            if (*leaving == Leaves::Now) {
                grid->dropEditors();
                continue;
            }
            if (type != QEvent::Shortcut) {
                if (grid->inCellEditor(target) && !tabOut)
                    continue;   // the editor's own
                if (target == grid || target == grid->viewport()
                    || (grid->isAncestorOf(target) && !grid->viewport()->isAncestorOf(target))) {
                    // A press on the grid's border chooses no cell: the keys
                    // stay in the open editor, which Qt took them from as
                    // the press came.
                    if (type == QEvent::MouseButtonPress && target == grid)
                        grid->refocusEditor();
                    continue;   // the grid's own press or key, which commits itself
                }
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
    watchPlacedBox(editor);
    CellEditorGate::instance().add(this);
}

void FlexGrid::watchPlacedBox(QWidget* box)
{
    static const char* const watched = "quenlorPlacedBoxWatched";
    if (!box || box->property(watched).toBool())
        return;
    box->setProperty(watched, true);
    box->installEventFilter(this);
}

// A box over the grid hidden while it holds the focus (an editor closed by
// Enter, by a move to another row, by the window) leaves the keys on the
// grid, where the user was typing, rather than on the window's next box.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && inCellEditor(box))
            leftSelection_ = {box, box->selectionStart(), int(box->selectedText().size()), box->cursorPosition()};
    }
    // Where the window lays a box (or shows it) is where it stands on its
    // cell from then on; the grid's own moves of it change nothing there,
    // nor does its window shown again (a frame restored or maximised as
    // another child window comes to the front), which shows the box with it
    // wherever the columns stood as the frame changed. Only a box laid over
    // the cells takes an anchor: the view shows and hides its own scroll
    // bars as it lays out its rows and columns, and an anchor taken then
    // (indexAt) would lay them out again inside that pass, leaving a bar
    // marked shown in a frame the view had hidden.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent)
        && !placingBoxes_)
        if (auto* box = qobject_cast<QWidget*>(watched); box && !box->isHidden() && laidOnCells(box))
            anchorBox(box);
    if (event->type() == QEvent::Hide) {
        auto* box = qobject_cast<QWidget*>(watched);
        QWidget* focus = window()->focusWidget();
        if (box && box->isHidden() && isVisible() && focus && (box == focus || box->isAncestorOf(focus)))
            setFocus(Qt::OtherFocusReason);
    }
    return QTableView::eventFilter(watched, event);
}

namespace {

// The box's place in the view's coordinates, wherever it lies.
QRect placeInView(const QWidget* viewport, const QWidget* box)
{
    return QRect(viewport->mapFrom(viewport->window(), box->mapTo(viewport->window(), QPoint(0, 0))), box->size());
}

} // namespace

bool FlexGrid::laidOnCells(const QWidget* box) const
{
    return box->parentWidget() == viewport()
           || std::any_of(editors_.cbegin(), editors_.cend(), [box](const CellEditor& e) { return e.editor == box; });
}

// How a box stands on the cell under its middle: each edge's distance from
// the cell's. A box outside the cells has no anchor.
void FlexGrid::anchorBox(QWidget* box)
{
    if (!box->parentWidget() || box->window() != window()) {
        anchors_.remove(box);
        return;
    }
    const QRect place = placeInView(viewport(), box);
    const QModelIndex index = indexAt(place.center());
    if (!index.isValid()) {
        anchors_.remove(box);
        return;
    }
    const QRect cell = shownCellRect(index);
    anchors_.insert(box, BoxAnchor{index.row(), index.column(), place.left() - cell.left(),
                                   place.right() - cell.right(), place.top() - cell.top(),
                                   place.bottom() - cell.bottom()});
}

// Lays the box again by where its cell stands now: one edge to edge with the
// cell (within two pixels) takes its new width or height, one nearer its far
// edge keeps its size at that edge, any other its distance from the near edge.
void FlexGrid::layOnAnchor(QWidget* box, const BoxAnchor& anchor)
{
    if (anchor.row >= rows() || anchor.col >= cols())
        return;
    const QRect cell = shownCellRect(model_->index(anchor.row, anchor.col));
    if (!cell.isValid())
        return;
    const QRect now = placeInView(viewport(), box);
    const auto lay = [](int cellFrom, int cellTo, int fromGap, int toGap, int size) {
        if (std::abs(fromGap) <= 2 && std::abs(toGap) <= 2)
            return std::pair{cellFrom + fromGap, cellTo + toGap};
        if (std::abs(toGap) < std::abs(fromGap))
            return std::pair{cellTo + toGap - size + 1, cellTo + toGap};
        return std::pair{cellFrom + fromGap, cellFrom + fromGap + size - 1};
    };
    const auto [left, right] = lay(cell.left(), cell.right(), anchor.left, anchor.right, now.width());
    const auto [top, bottom] = lay(cell.top(), cell.bottom(), anchor.top, anchor.bottom, now.height());
    const QRect wanted(QPoint(left, top), QPoint(right, bottom));
    if (wanted != now)
        box->setGeometry(box->geometry().translated(wanted.topLeft() - now.topLeft()).adjusted(
            0, 0, wanted.width() - now.width(), wanted.height() - now.height()));
}

QList<QWidget*> FlexGrid::shownBoxes() const
{
    QList<QWidget*> boxes;
    for (QObject* o : viewport()->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isHidden())
            boxes << static_cast<QWidget*>(o);
    for (const CellEditor& e : std::as_const(editors_))
        if (e.editor && !e.editor->isHidden() && !boxes.contains(e.editor.data()))
            boxes << e.editor.data();
    return boxes;
}

void FlexGrid::afterHeaderLaid()
{
    boxesToLay_ = true;
    scheduleFit();
}

void FlexGrid::layAnchoredBoxes()
{
    boxesToLay_ = false;
    placingBoxes_ = true;
    const auto done = qScopeGuard([this] { placingBoxes_ = false; });
    for (QWidget* box : shownBoxes())
        if (const auto anchor = anchors_.constFind(box); anchor != anchors_.cend() && box->parentWidget())
            layOnAnchor(box, *anchor);
}

// The boxes laid over the cells (shownBoxes). A box anchored on a cell is
// laid again by where the cell stands now, whatever order the sections
// changed in (layOnAnchor); while the header lays its sections out by
// itself, where the cells stand is known only once it is done, and
// afterHeaderLaid lays them then. A box with no anchor moves with the
// section's change.
void FlexGrid::keepBoxesOnCells(Qt::Orientation orientation, int section, int before, int after)
{
    const int delta = after - before;
    if (delta == 0)
        return;
    const QList<QWidget*> boxes = shownBoxes();
    if (boxes.isEmpty())
        return;
    const bool across = orientation == Qt::Horizontal;
    const bool laying = headerLaying(orientation, section, after);
    const QHeaderView* header = across ? horizontalHeader() : verticalHeader();
    // Where the section is drawn: a frozen one stays put as the view scrolls.
    const int start = section < (across ? fixedCols() : fixedRows()) ? header->sectionPosition(section)
                                                                      : header->sectionViewportPosition(section);
    const int end = start + before;   // one past its far edge as it was
    placingBoxes_ = true;
    const auto done = qScopeGuard([this] { placingBoxes_ = false; });
    for (QWidget* box : std::as_const(boxes)) {
        if (!box->parentWidget())
            continue;
        if (const auto anchor = anchors_.constFind(box); anchor != anchors_.cend()) {
            if (laying)
                afterHeaderLaid();
            else
                layOnAnchor(box, *anchor);
            continue;
        }
        const QPoint at = viewport()->mapFrom(window(), box->mapTo(window(), QPoint(0, 0)));
        const int from = across ? at.x() : at.y();
        const int to = from + (across ? box->width() : box->height());
        int moveBy = 0;
        int growBy = 0;
        if (from >= end - 2) {
            moveBy = delta;   // beyond the section
        } else if (from >= start - 2 && to <= end + 2) {
            if (std::abs(from - start) <= 2 && std::abs(to - end) <= 2)
                growBy = delta;   // edge to edge on it
            else if (std::abs(to - end) < std::abs(from - start))
                moveBy = delta;   // at its far edge
        }
        if (moveBy == 0 && growBy == 0)
            continue;
        QRect place = box->geometry();
        if (across) {
            place.translate(moveBy, 0);
            place.setWidth(std::max(0, place.width() + growBy));
        } else {
            place.translate(0, moveBy);
            place.setHeight(std::max(0, place.height() + growBy));
        }
        box->setGeometry(place);
    }
}

void FlexGrid::dropEditors()
{
    for (const CellEditor& e : std::as_const(editors_))
        if (e.editor && e.editor->isVisibleTo(window())) {
            restoreEditorText(e.editor);
            e.editor->hide();
        }
}

// The grid has no search by typed letters (see setTypingOpens).
void FlexGrid::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

QWidget* FlexGrid::openCellForTyping()
{
    if (!typingOpens_ || row_ >= rows() || col_ >= cols() || model_->isFixed(row_, col_)
        || isRowHidden(row_) || isColumnHidden(col_) || !typingOpens_(row_, col_))
        return nullptr;
    emit cellActivated(row_, col_);
    QWidget* editor = window()->focusWidget();
    if (!editor || editor == this || editor == viewport() || !isAncestorOf(editor) || !editor->isVisible())
        return nullptr;
    // What is typed takes the place of the cell's text, as typed into it.
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(editor); list && list->lineEdit())
        list->lineEdit()->selectAll();
    return editor;
}

bool FlexGrid::typeIntoCell(const QKeyEvent& key)
{
    QWidget* editor = openCellForTyping();
    if (!editor)
        return false;
    QKeyEvent typed(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(editor, &typed);
    return true;
}

bool FlexGrid::typeIntoCell(QInputMethodEvent* text)
{
    QWidget* editor = openCellForTyping();
    if (!editor)
        return false;
    QCoreApplication::sendEvent(editor, text);
    return true;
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
            if (e.editor->isAncestorOf(QApplication::focusWidget()))
                return;
            e.editor->setFocus(Qt::OtherFocusReason);
            // The keys come back as they left, onto the text the user had
            // chosen: what he types next takes its place.
            auto* box = qobject_cast<QLineEdit*>(e.editor.data());
            const LeftSelection was = std::exchange(leftSelection_, {});
            if (box && was.box == box && was.length > 0 && was.start >= 0
                && was.start + was.length <= box->text().size()) {
                if (was.cursor == was.start)
                    box->setSelection(was.start + was.length, -was.length);
                else
                    box->setSelection(was.start, was.length);
            }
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
    // Esc puts away the tip the keys showed, and does nothing else; Shift+F1
    // shows the current cell's whole text where the cell cuts it.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && !keyTip().isEmpty() && !inCellEditor(focus)) {
        event->accept();
        hideKeyTip();
        return;
    }
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier
        && !inCellEditor(focus) && showKeyTip()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && hasShownEditor()) {
        event->accept();
        if (inCellEditor(focus)) {
            restoreEditorText(focus);
            return;
        }
        // Esc on the grid beside an open editor (the focus left on the grid
        // by a press on its scroll bar) is Esc in the editor.
        refocusEditor();
        if (QWidget* editor = window()->focusWidget(); editor && inCellEditor(editor)) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, event->modifiers());
            QCoreApplication::sendEvent(editor, &esc);
        }
        return;
    }
    // The grid's keys leave an open editor's cell: its text is taken first.
    const QModelIndex editorCell = inCellEditor(focus) ? cellUnder(*this, focus) : QModelIndex();
    if (!commitEditors()) {
        event->accept();
        return;
    }
    const int key = event->key();
    const bool activates = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (activates && editors_.isEmpty() && row_ < rows() && col_ < cols() && !model_->isFixed(row_, col_)
        && row_ != chosenRow_ && !isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::cellActivated))) {
        // The row drawn current but not shown (the grid's only one, made
        // current as the grid was filled) in a grid whose rows are only
        // chosen: Enter or Space chooses it, as a press on it would. A grid
        // whose cells act takes the keys as their action; one with cell
        // editors starts the current cell's editor.
        const QPointer<FlexGrid> self(this);
        reportChosen(row_);
        if (!self)
            return;
    }
    if (activates && row_ < rows() && col_ < cols() && !model_->isFixed(row_, col_)
        && isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::cellActivated))) {
        // Enter on a grid nobody activates stays the window's (its default button).
        event->accept();
        emit cellActivated(row_, col_);
        return;
    }
    // Enter on a data row of a grid whose rows open at a double click, and
    // whose cells neither act nor edit, opens the row as a double click
    // does (Space stays a click).
    const bool opens = (key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (opens && editors_.isEmpty() && !typingOpens_ && row_ < rows() && col_ < cols() && !model_->isFixed(row_, col_)
        && !isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::cellActivated))
        && isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::doubleClicked))) {
        event->accept();
        emit doubleClicked(row_, col_);
        return;
    }
    if (typesACharacter(*event)) {
        event->accept();
        if (!inCellEditor(focus))
            typeIntoCell(*event);
        return;
    }
    // A key that leaves a cell editor moves from the editor's cell: Down
    // out of an amount lands on the amount of the next row, whatever column
    // the grid's current cell was left in while the editor was open.
    if (editorCell.isValid() && !isTabKey(*event) && editorCell != currentIndex())
        moveCurrent(editorCell.row(), editorCell.column());
    const int before = row_;
    const int beforeCol = col_;
    QTableView::keyPressEvent(event);
    const QPointer<FlexGrid> self(this);
    if (row_ != before && row_ < rows() && !model_->isFixed(row_, col_)) {
        const int row = row_;
        keepsKeysInView(this, [&] { reportChosen(row); });
    }
    // A key moved the current cell: a text the cell cuts shows whole.
    if (self && (row_ != before || col_ != beforeCol))
        showKeyTip();
}

// An input method hands its text to the widget with the focus when the user
// takes it (a Chinese word chosen from its list), not as keys: on the grid
// itself it goes where a typed letter goes. What the method is still
// composing shows nowhere until it is taken, and the grid has no search by
// the words taken.
void FlexGrid::inputMethodEvent(QInputMethodEvent* event)
{
    QWidget* focus = window()->focusWidget();
    if (keysArePlacedOver(this) && !inCellEditor(focus)) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->commitString().isEmpty() || inCellEditor(focus))
        return;
    // The text leaves an open editor's cell, as a key does: its text is
    // taken first.
    if (!commitEditors())
        return;
    typeIntoCell(event);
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
        reportChosen(row);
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
    // A press beside the cells chooses none: the keys stay in an open editor.
    if (!onCell && hasShownEditor())
        refocusEditor();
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
