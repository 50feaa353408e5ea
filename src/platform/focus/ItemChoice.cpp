#include "platform/focus/ItemChoice.h"

#include "platform/focus/ApplicationRules.h"
#include "platform/controls/UiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace platform {

namespace {

// Set on a view whose current entry the window's code made a mark it does
// not show (markUnshown), for a choice watcher made afterwards.
const char* const currentUnshown = "quenlorCurrentUnshown";
// Set on a list, tree or calendar that its window drops down (dropsDown).
const char* const droppedByItsWindow = "quenlorDropsDown";
// The name of the object that watches how a view first comes into sight.
const char* const firstShowingName = "quenlorFirstShowing";

bool isKey(const QEvent* event)
{
    return event->type() == QEvent::KeyPress;
}

bool isLeftPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

bool isEnter(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether the view has an editor of its own open: its state, which only the
// view's classes may read, read through a pointer to the member.
struct ViewEditing : QAbstractItemView {
    static bool of(const QAbstractItemView* view) { return (view->*(&ViewEditing::state))() == EditingState; }
};

// Enter or Space alone: the keys that take the current entry as it stands.
bool isConfirm(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return isEnter(event)
        || (key->key() == Qt::Key_Space && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
}

bool isEscape(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isSpace(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Space && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isMouse(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

// A key that a control placed over the view did not take passes the view
// by, on to the view's parents and the window: true when it did so.
bool passedOverView(QAbstractItemView* view, QEvent* event)
{
    if (!isKey(event) || !keysArePlacedOver(view))
        return false;
    event->ignore();   // the application hands an ignored key to the parent
    return true;
}

// Tab in a control placed over the view goes to the next control, as
// anywhere else: the view's own Tab, which moves its current cell, is off
// while such a control has the focus.
class TabPassesPlacedControls : public QObject {
public:
    explicit TabPassesPlacedControls(QAbstractItemView* view) : QObject(view), view_(view)
    {
        connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
    }

private:
    void follow()
    {
        if (keysArePlacedOver(view_)) {
            if (view_->tabKeyNavigation()) {
                view_->setTabKeyNavigation(false);
                restore_ = true;
                moverChanged("TabPassesPlacedControls", view_);
            }
        } else if (restore_) {
            view_->setTabKeyNavigation(true);
            restore_ = false;
            moverChanged("TabPassesPlacedControls", view_);
        }
    }

    QAbstractItemView* view_;
    bool restore_ = false;
};

// Watches how a list, tree or calendar first comes into sight: with its
// window (or with the part that holds it), or on its own after its window's
// code had hidden it before it was ever shown: a drop-down, which the window
// shows on the user's request (a "…" or ▼ beside a box) and puts away once
// it has chosen. A page of a stack (a tab), hidden until its tab is chosen,
// is none. Once a drop-down, always.
class FirstShowing : public QObject {
public:
    explicit FirstShowing(QWidget* view) : QObject(view), view_(view), hiddenAtRest_(hiddenByCode(view))
    {
        setObjectName(QString::fromLatin1(firstShowingName));
        if (!view->isVisible())   // shown already: decided
            view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::HideToParent: hiddenAtRest_ = true; break;
        case QEvent::ShowToParent: hiddenAtRest_ = false; break;   // shown again before its window showed
        case QEvent::Show:
            // Decided: the view is looked at no more.
            if (hiddenAtRest_ && !aPage(view_))
                view_->setProperty(droppedByItsWindow, true);
            view_->removeEventFilter(this);
            break;
        default: break;
        }
        return false;
    }

private:
    static bool hiddenByCode(const QWidget* view)
    {
        return view->testAttribute(Qt::WA_WState_ExplicitShowHide) && view->testAttribute(Qt::WA_WState_Hidden);
    }

    static bool aPage(const QWidget* view)
    {
        const QWidget* parent = view->parentWidget();
        return parent
            && (qobject_cast<const QStackedWidget*>(parent) || qobject_cast<const QStackedLayout*>(parent->layout()));
    }

    QWidget* view_;
    bool hiddenAtRest_;   // hidden by the window's code, not shown again since
};

void watchFirstShowing(QWidget* view)
{
    if (!view->findChild<QObject*>(QString::fromLatin1(firstShowingName), Qt::FindDirectChildrenOnly))
        new FirstShowing(view);
}

// Lets the view handle a user's key or mouse event in full first (its
// current item and selection settle together), then reports what it chose.
// The event is handed on to the view from inside the filter; the filter
// steps aside for that second delivery.
//
// The entry the window shows is the one last reported, or the one the
// window's code made current. An entry the view made current by itself (the
// first one, as the focus comes in) is drawn as the current one but shows
// nothing: Enter or Space on it chooses it, as no arrow can in a list of one.
class ChoiceWatcher : public QObject {
public:
    ChoiceWatcher(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action,
                  bool pressesOnly = false)
        : QObject(view), view_(view), context_(context), action_(std::move(action)), pressesOnly_(pressesOnly),
          seen_(view->currentIndex()),
          shown_(view->property(currentUnshown).toBool() ? QModelIndex() : view->currentIndex())
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        watchFirstShowing(view);
        static const char* const tabPasses = "quenlorTabPassesPlacedControls";
        if (!view->property(tabPasses).toBool()) {
            view->setProperty(tabPasses, true);
            new TabPassesPlacedControls(view);
        }
    }

    // The current entry, made so by the window's code, is a mark it does
    // not show: Enter or Space chooses it.
    void markUnshown()
    {
        noteCodeChanges();
        shown_ = QPersistentModelIndex();
    }

    // Enter on the view where another watcher opens the current entry: the
    // entry is chosen first when the window does not show it yet.
    void chooseUnshownCurrent()
    {
        noteCodeChanges();
        const QModelIndex now = view_->currentIndex();
        if (pressesOnly_ || !now.isValid() || now == QModelIndex(shown_) || !context_)
            return;
        report(now);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (inside_)
            return false;
        const bool onView = watched == view_;
        const bool onViewport = watched == view_->viewport();
        if (onView && passedOverView(view_, event))
            return true;
        if (onView && event->type() == QEvent::FocusIn)
            return deliverFocusIn(event);
        if (!(onView && isKey(event)) && !(onViewport && isMouse(event)))
            return false;
        noteCodeChanges();
        const QPersistentModelIndex before = view_->currentIndex();
        const bool press = isLeftPress(event);
        QPersistentModelIndex under;
        if (press)
            under = view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        QPointer<QAbstractItemView> view = view_;
        inside_ = true;
        QCoreApplication::sendEvent(watched, event);
        if (!view)
            return true;
        inside_ = false;
        // Space confirms: the view's search for an entry starting with a
        // blank, which it runs on Space too, makes no other entry current.
        if (isSpace(event) && before.isValid() && view->currentIndex() != QModelIndex(before))
            view->setCurrentIndex(before);
        const QModelIndex now = view->currentIndex();
        seen_ = now;
        // In a drop-down the keys move the current entry and choose nothing;
        // Enter or Space takes it, the one shown too.
        const bool picking = picksByConfirm();
        const bool moved = !pressesOnly_ && !picking && now.isValid() && now != QModelIndex(before);
        const bool pressedOn = press && now.isValid() && under.isValid() && now == QModelIndex(under);
        const bool confirmed = !pressesOnly_ && onView && isConfirm(event) && now.isValid()
            && now == QModelIndex(before) && (picking || now != QModelIndex(shown_)) && !ViewEditing::of(view);
        if ((moved || pressedOn || confirmed) && context_)
            report(now);
        event->accept();   // handled: the view's parents have had their turn inside
        return true;
    }

private:
    // Whether the view is a drop-down its window puts away once it has
    // chosen (dropsDown). The view's own handler (a department tree that
    // loads a department's posts as it becomes current) only shows more of
    // the view, and follows the keys as ever.
    bool picksByConfirm() const { return context_ != view_ && dropsDown(view_); }

    void report(const QModelIndex& index)
    {
        shown_ = index;
        const auto action = action_;   // the action may close the view and this with it
        action(index);
    }

    // A current entry changed since the watcher last looked was made so by
    // the window's code, which shows it.
    void noteCodeChanges()
    {
        const QModelIndex now = view_->currentIndex();
        if (now != QModelIndex(seen_)) {
            seen_ = now;
            shown_ = now;
        }
    }

    // The view may make its first entry current as the focus comes in; that
    // entry is not shown by it.
    bool deliverFocusIn(QEvent* event)
    {
        noteCodeChanges();
        QPointer<QAbstractItemView> view = view_;
        inside_ = true;
        QCoreApplication::sendEvent(view_, event);
        if (!view)
            return true;
        inside_ = false;
        seen_ = view->currentIndex();
        return true;
    }

    QAbstractItemView* view_;
    QPointer<QObject> context_;
    std::function<void(const QModelIndex&)> action_;
    bool pressesOnly_;   // a pick list: keys move the highlight only
    bool inside_ = false;
    QPersistentModelIndex seen_;    // the current entry as last looked at
    QPersistentModelIndex shown_;   // the entry the window shows
};

// Enter on the view (with `spaceToo`, Space alone as well); the double
// click comes from the view's own signal.
class EnterWatcher : public QObject {
public:
    EnterWatcher(QAbstractItemView* view, std::function<void()> action, bool spaceToo = false)
        : QObject(view), view_(view), action_(std::move(action)), spaceToo_(spaceToo)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (passedOverView(view_, event))
            return true;
        if (!(spaceToo_ ? isConfirm(event) : isEnter(event)))
            return false;
        action_();
        return true;
    }

private:
    QAbstractItemView* view_;
    std::function<void()> action_;
    bool spaceToo_;
};

} // namespace

bool dropsDown(const QWidget* view)
{
    return view && view->property(droppedByItsWindow).toBool();
}

bool keysArePlacedOver(const QAbstractItemView* view)
{
    const QWidget* focus = view->window()->focusWidget();
    return focus && focus != view && focus != view->viewport() && view->isAncestorOf(focus)
        && !ViewEditing::of(view);
}

namespace {

const char* const choosingByKeys = "quenlorChoosingByKeys";
const char* const lastInputByKeys = "quenlorLastInputByKeys";
const char* const choiceActs = "quenlorChoiceActs";

// Notes whether the user's last event on the view was a key or the mouse,
// for the choice it brings. Installed after the view's choice watchers, so
// it sees each event before they hand it to the view.
class InputOrigin : public QObject {
public:
    explicit InputOrigin(QAbstractItemView* view) : QObject(view), view_(view)
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && isKey(event))
            view_->setProperty(lastInputByKeys, true);
        else if (watched == view_->viewport() && isMouse(event))
            view_->setProperty(lastInputByKeys, false);
        return false;
    }

private:
    QAbstractItemView* view_;
};

// Set on a grid that takes a printable key into its cell's editor itself.
const char* const typesItself = "quenlorTypesIntoItsCells";

// A printable key never makes another row current where rows are records
// a window acts on: in every table (the platform's grid has its own rule:
// the key goes into the current cell's editor) and in every list or tree
// whose choice runs an action (platform::choiceRunsAnAction), Qt's search
// by typed first letters is off. A table whose own editor opens on any key
// still opens it. Lists and trees that only show a choice (a drop-down's
// list, the file dialog's, a calendar's days) keep the search.
class TypingMovesNoRow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        // The key's first delivery, to the view that has the focus.
        if (!view || view != QApplication::focusWidget() || view->property(typesItself).toBool())
            return false;
        const bool table = qobject_cast<QTableView*>(view) && !insideCalendar(view);
        if (!table && !choiceRunsAnAction(view))
            return false;
        // Space alone confirms the current entry where a choice runs an
        // action (the choice watcher takes it, and undoes the view's search).
        if (isSpace(event) && choiceRunsAnAction(view))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || text.isEmpty()
            || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
            return false;
        const QModelIndex current = view->currentIndex();
        if ((view->editTriggers() & QAbstractItemView::AnyKeyPressed) && current.isValid()
            && (current.flags() & Qt::ItemIsEditable))
            return false;
        event->accept();
        return true;
    }

private:
    static bool insideCalendar(const QWidget* widget)
    {
        for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<const QCalendarWidget*>(w))
                return true;
        return false;
    }
};

// Set on a list or tree that had no current entry as the focus came in:
// the view made its first entry current then, without choosing it.
const char* const currentByFocus = "quenlorCurrentByFocus";

// The first Down or Up a list or tree takes after the focus came in, while
// it shows nothing chosen, takes its first entry, as on the desktop. As the focus
// comes in (by the keys or the code) Qt makes the first entry current
// without choosing it, and the first Down went on from there to the second:
// a user who pressed Down to take the first plan, or the first post, took
// the second. A list the window shows again with its choice taken away (a
// list dropped a second time) keeps the entry current that was chosen
// before, drawn as no choice, and the first Down went on from that one.
// Here the current entry is made no longer current just before such an
// arrow reaches the view, which then moves to its first entry (the first it
// shows) and chooses it, as any arrow does, with what the window's choice
// watcher makes of it. Only the first key the view takes after the focus
// came in, while no entry is chosen as that key comes; a press on an entry
// ends it.
// What the user sees decides: a view that chooses entries shows nothing
// chosen while none is selected, whichever is current; one that selects
// nothing shows its current entry, and there the rule acts only on the
// first shown, which the view made current by itself.
// Tables (the platform's grid, a calendar's days) keep their current cell,
// and a popup's list (a combo's, a completer's) is its box's.
class FirstArrowTakesFirst : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Whether anything is chosen is looked at as the key comes: a
            // window may take the choice away as it shows the list again,
            // after the list took the keys.
            if (QAbstractItemView* view = listOrTree(watched);
                view && (!view->currentIndex().isValid() || choosesEntries(view)))
                view->setProperty(currentByFocus, true);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press on an entry makes it current (the view's own choice).
            if (QAbstractItemView* view = listOrTree(watched->parent());
                view && watched == view->viewport() && view->property(currentByFocus).toBool()
                && view->indexAt(static_cast<const QMouseEvent*>(event)->position().toPoint()).isValid())
                view->setProperty(currentByFocus, QVariant());
            return false;
        case QEvent::KeyPress: break;
        default: return false;
        }
        QAbstractItemView* view = listOrTree(watched);
        // The key's first delivery, to the view that has the focus.
        if (!view || view != QApplication::focusWidget() || !view->property(currentByFocus).toBool())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Tab passes through (the view keeps its state for the user's
        // return), and a modifier alone is no key yet.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || isBareModifier(key->key()))
            return false;
        view->setProperty(currentByFocus, QVariant());
        const bool arrow = (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QModelIndex current = view->currentIndex();
        if (!arrow || !current.isValid() || anyChosen(view) || (!choosesEntries(view) && !firstShown(view, current)))
            return false;
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        ruleChanged(Rule::FirstArrowTakesFirst, view, event);
        return false;
    }

private:
    // A list or tree the user chooses entries in, not in a popup.
    static QAbstractItemView* listOrTree(QObject* object)
    {
        auto* view = qobject_cast<QAbstractItemView*>(object);
        if (!view || !(qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view)) || !view->model()
            || view->window()->windowType() == Qt::Popup)
            return nullptr;
        return view;
    }

    // Whether the view shows a choice by selecting its entry.
    static bool choosesEntries(const QAbstractItemView* view)
    {
        return view->selectionMode() != QAbstractItemView::NoSelection;
    }
    static bool anyChosen(const QAbstractItemView* view)
    {
        return view->selectionModel() && view->selectionModel()->hasSelection();
    }

    // Whether `index` is the first entry the view shows at its top level:
    // the one it makes current by itself.
    static bool firstShown(const QAbstractItemView* view, const QModelIndex& index)
    {
        if (index.parent() != view->rootIndex())
            return false;
        const auto* list = qobject_cast<const QListView*>(view);
        const auto* tree = qobject_cast<const QTreeView*>(view);
        for (int row = 0; row < index.row(); ++row)
            if (!(list ? list->isRowHidden(row) : tree->isRowHidden(row, view->rootIndex())))
                return false;
        return true;
    }
};

} // namespace

void firstArrowTakesFirstEntry()
{
    static const bool installed = [] {
        installRule(Rule::FirstArrowTakesFirst, new FirstArrowTakesFirst(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void typesIntoItsCells(QAbstractItemView* view)
{
    view->setProperty(typesItself, true);
}

void keepRowsFromTyping()
{
    static const bool installed = [] {
        installRule(Rule::TypingMovesNoRow, new TypingMovesNoRow(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {
// The window a widget belongs to: its frame in the main window's area, or
// its top-level window.
const QWidget* frameOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w) || w->isWindow())
            return w;
    return nullptr;
}
} // namespace

bool chosenByKeys(const QAbstractItemView* view)
{
    return view && view->property(choosingByKeys).toBool();
}

void keepsKeysInView(QAbstractItemView* view, const std::function<void()>& report)
{
    const QModelIndex current = view->currentIndex();
    const int row = current.row();
    const int column = current.column();
    QPointer<QAbstractItemView> alive = view;
    {
        // Set while the handler runs, whichever way it leaves.
        struct Choosing {
            QPointer<QAbstractItemView> view;
            QVariant outer;
            ~Choosing()
            {
                if (view)
                    view->setProperty(choosingByKeys, outer);
            }
        } choosing{view, view->property(choosingByKeys)};
        view->setProperty(choosingByKeys, true);
        report();
    }
    if (!alive)
        return;
    // The column the keys left the user in, on the row they chose.
    const QModelIndex now = view->currentIndex();
    if (now.isValid() && column >= 0 && now.row() == row && now.column() != column)
        if (const QModelIndex back = now.siblingAtColumn(column); back.isValid())
            view->selectionModel()->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
    // The focus, when the handler sent it elsewhere in the same window (a
    // window it opened keeps it).
    QWidget* focus = view->window()->focusWidget();
    if (focus && focus != view && !view->isAncestorOf(focus) && frameOf(focus) == frameOf(view)
        && view->isVisible() && view->isEnabled() && view->focusPolicy() != Qt::NoFocus)
        view->setFocus(Qt::OtherFocusReason);
}

bool choiceRunsAnAction(const QAbstractItemView* view)
{
    return view && view->property(choiceActs).toBool();
}

void onChosen(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action)
{
    new ChoiceWatcher(view, context, [view, action = std::move(action)](const QModelIndex& index) {
        if (view->property(lastInputByKeys).toBool())
            keepsKeysInView(view, [&] { action(index); });
        else
            action(index);
    });
    if (!view->property(choiceActs).toBool()) {
        view->setProperty(choiceActs, true);
        new InputOrigin(view);
    }
    keepRowsFromTyping();
}

void onOpened(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action)
{
    QPointer<QObject> alive = context;
    new EnterWatcher(view, [view, alive, action] {
        QPointer<QAbstractItemView> still = view;
        const QObjectList watchers = view->children();
        for (QObject* child : watchers) {
            if (!still)
                return;   // the choice closed the view
            if (auto* chooser = dynamic_cast<ChoiceWatcher*>(child))
                chooser->chooseUnshownCurrent();
        }
        if (!still)
            return;
        const QModelIndex current = view->currentIndex();
        if (alive && current.isValid())
            action(current);
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, context, [action](const QModelIndex& index) {
        if (index.isValid())
            action(index);
    });
}

void onPicked(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action)
{
    new ChoiceWatcher(view, context, action, true);
    QPointer<QObject> alive = context;
    new EnterWatcher(view, [view, alive, action] {
        const QModelIndex current = view->currentIndex();
        if (alive && current.isValid())
            action(current);
    });
}

void onNodePicked(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action)
{
    const auto node = [tree, action = std::move(action)](const QModelIndex& index) {
        if (QTreeWidgetItem* item = tree->itemFromIndex(index))
            action(item);
    };
    new ChoiceWatcher(tree, context, node, true);
    QPointer<QObject> alive = context;
    new EnterWatcher(
        tree,
        [tree, alive, node] {
            const QModelIndex current = tree->currentIndex();
            if (alive && current.isValid())
                node(current);
        },
        true);
}

void markUnshown(QAbstractItemView* view, const QModelIndex& index)
{
    view->setCurrentIndex(index);
    view->setProperty(currentUnshown, true);
    for (QObject* child : view->children())
        if (auto* chooser = dynamic_cast<ChoiceWatcher*>(child))
            chooser->markUnshown();
}

void markNode(QTreeWidget* tree, QTreeWidgetItem* item)
{
    markUnshown(tree, tree->indexFromItem(item));
}

void onNodeChosen(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action)
{
    onChosen(tree, context, [tree, action](const QModelIndex& index) {
        if (QTreeWidgetItem* item = tree->itemFromIndex(index))
            action(item);
    });
}

void onNodeOpened(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action)
{
    onOpened(tree, context, [tree, action](const QModelIndex& index) {
        if (QTreeWidgetItem* item = tree->itemFromIndex(index))
            action(item);
    });
}

void onRowChosen(QListWidget* list, QObject* context, std::function<void(int row)> action)
{
    onChosen(list, context, [action](const QModelIndex& index) { action(index.row()); });
}

void onRowOpened(QListWidget* list, QObject* context, std::function<void(int row)> action)
{
    onOpened(list, context, [action](const QModelIndex& index) { action(index.row()); });
}

void onCellChosen(QTableWidget* table, QObject* context, std::function<void(int row, int col)> action)
{
    onChosen(table, context, [action](const QModelIndex& index) { action(index.row(), index.column()); });
}

namespace {

// The calendar's days are an item view inside it; a user's event there is
// handled in full before the selected date is compared.
class DateWatcher : public QObject {
public:
    DateWatcher(QCalendarWidget* calendar, QAbstractItemView* days, QObject* context,
                std::function<void(QDate)> action, bool picksOnly = false)
        : QObject(calendar), calendar_(calendar), days_(days), context_(context), action_(std::move(action)),
          picksOnly_(picksOnly)
    {
        days->installEventFilter(this);
        days->viewport()->installEventFilter(this);
        // Before the first showing's watcher: that one, installed after,
        // has decided whether the calendar drops down by the time its Show
        // comes here.
        calendar->installEventFilter(this);
        watchFirstShowing(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, [this] { clicked_ = inside_; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == calendar_) {
            droppedCalendarKeys(event);
            return false;
        }
        if (inside_)
            return false;
        const bool onDays = watched == days_;
        if (onDays && isEscape(event) && dropsDown(calendar_) && calendar_->isVisible()) {
            calendar_->hide();   // its Hide gives the keys back
            return true;
        }
        if (!(onDays && isKey(event)) && !(watched == days_->viewport() && isMouse(event)))
            return false;
        // A pop-up or dropped calendar: the keys move the selection and
        // pick nothing; Enter picks it.
        const bool picks = picksOnly_ || dropsDown(calendar_);
        if (picks && isKey(event) && isEnter(event)) {
            const QDate date = calendar_->selectedDate();
            if (date.isValid() && context_) {
                const auto action = action_;
                action(date);
            }
            return true;
        }
        const QDate before = calendar_->selectedDate();
        QPointer<QCalendarWidget> calendar = calendar_;
        clicked_ = false;
        inside_ = true;
        QCoreApplication::sendEvent(watched, event);
        if (!calendar)
            return true;
        inside_ = false;
        const QDate now = calendar->selectedDate();
        if (isLeftPress(event))
            reportedInPress_ = QDate();
        // A click reports its date once: at the press that selected it, or
        // at the release over the date already selected.
        const bool report = now.isValid() && !(picks && isKey(event))
            && (now != before || (clicked_ && now != reportedInPress_));
        if (isMouse(event) && event->type() != QEvent::MouseButtonRelease && now != before)
            reportedInPress_ = now;
        clicked_ = false;
        if (report && context_) {
            const auto action = action_;
            action(now);
        }
        event->accept();
        return true;
    }

private:
    // A calendar a window drops down (a "…" or ▼ beside a date box) takes
    // the keys as it opens, from the control of its window that held them
    // (the button pressed): its arrows and page keys move its day, Enter
    // takes it. As it goes (Esc, a day taken, the button again), the keys
    // go back to that control, where it can still take them.
    void droppedCalendarKeys(const QEvent* event)
    {
        if (!dropsDown(calendar_))
            return;
        QWidget* focus = QApplication::focusWidget();
        if (event->type() == QEvent::Show) {
            if (!focus || calendar_->isAncestorOf(focus) || focus->window() != calendar_->window())
                return;
            opener_ = focus;
            calendar_->setFocus(Qt::OtherFocusReason);
            moverChanged("DroppedCalendarTakesKeys", calendar_, event);
        } else if (event->type() == QEvent::Hide) {
            QWidget* opener = opener_;
            opener_.clear();
            if (!focus || !calendar_->isAncestorOf(focus) || !opener || !opener->isVisible()
                || !opener->isEnabled() || opener->window() != calendar_->window())
                return;
            opener->setFocus(Qt::OtherFocusReason);
            moverChanged("DroppedCalendarTakesKeys", opener, event);
        }
    }

    QCalendarWidget* calendar_;
    QPointer<QWidget> opener_;   // the control that held the keys as the calendar dropped
    QAbstractItemView* days_;
    QPointer<QObject> context_;
    std::function<void(QDate)> action_;
    bool picksOnly_;   // a pop-up calendar: keys move the selection only, Enter picks
    bool inside_ = false;
    bool clicked_ = false;
    QDate reportedInPress_;
};

} // namespace

void onDateChosen(QCalendarWidget* calendar, QObject* context, std::function<void(QDate)> action)
{
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    Q_ASSERT(days);
    new DateWatcher(calendar, days, context, std::move(action));
}

void onDatePicked(QCalendarWidget* calendar, QObject* context, std::function<void(QDate)> action)
{
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    Q_ASSERT(days);
    new DateWatcher(calendar, days, context, std::move(action), true);
}

void chooseOnly(QComboBox* box)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    picksFromListOnly(box);
}

void picksFromListOnly(QComboBox* box)
{
    // The box's one link from its edit field's editingFinished (Enter, or
    // the focus leaving) looks the text up among the entries and reports the
    // entry found as activated; nothing else hangs on it. A box made
    // editable anew gets a new field, and the link with it: the application
    // object calls this again as the new field is polished.
    const QLineEdit* field = box->lineEdit();
    if (!field)
        return;
    QObject::disconnect(field, &QLineEdit::editingFinished, box, nullptr);
    // Qt gives an editable box a completer that fills in the first entry
    // beginning with what is typed ("合同" became "合同范本", "000" the
    // claimant "0005 陈静"), and takes an entry of the typed text in
    // another case on Enter: without it, the text typed is the box's text,
    // and an entry is taken only where its text is the one typed, exactly.
    if (field->completer())
        box->setCompleter(nullptr);
}

void showStored(QComboBox* box, const QString& value)
{
    picksFromListOnly(box);
    const int entry = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(entry);
    if (entry < 0 && box->isEditable())
        box->setEditText(value);
}

} // namespace platform
