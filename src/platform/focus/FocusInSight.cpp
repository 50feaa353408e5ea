#include "platform/focus/FocusInSight.h"

#include "platform/controls/ActionLabel.h"
#include "platform/focus/ApplicationRules.h"
#include "platform/focus/ClickedFocus.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/focus/StandingPanels.h"
#include "platform/focus/TypingInSight.h"
#include "platform/controls/UiHelpers.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// The name of the application's one FocusInSight.
const char* const sightName = "quenlorFocusInSight";

// Set on a page or the area whose scrolling by the user is watched.
const char* const scrollingWatched = "quenlorScrollingWatched";

// Set on a frame of the area from the moment the user leaves its window for
// another until the frame is made active again.
const char* const windowLeft = "quenlorWindowLeft";

// The focus policy a control a panel hides had before it was covered.
const char* const policyBeforeCover = "quenlorPolicyBeforeCover";

// Scrolls a page or the area by its scroll bars until `part` of `control`
// shows in its view (the page's own wish to show a box's text cursor only is
// not enough where the box is to be seen whole).
bool scrollTo(QAbstractScrollArea* area, QWidget* control, const QRect& part, bool fromItsStart)
{
    QWidget* view = area->viewport();
    const QPoint by = scrollFor(part.translated(control->mapTo(view, QPoint(0, 0))), view->size(), fromItsStart);
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    const QPoint before(across->value(), down->value());
    if (by.x() != 0)
        across->setValue(across->value() + (area->isRightToLeft() ? -by.x() : by.x()));
    if (by.y() != 0)
        down->setValue(down->value() + by.y());
    if (by.isNull())
        return false;
    // A view already at its end moves no further: the user sees no change.
    if (QPoint(across->value(), down->value()) != before)
        ruleChanged(Rule::FocusInView, control);
    return true;
}

// Whether `part` lies in the control whose keys `focus` takes for it (a
// calendar, whose view of days has its keys, and its month arrows).
bool partOfItsControl(const QWidget* focus, const QWidget* part)
{
    for (const QWidget* w = focus->parentWidget(); w && !w->isWindow() && w->focusProxy() == focus;
         w = w->parentWidget())
        if (w->isAncestorOf(part))
            return true;
    return false;
}

// Scrolls the pages and the area that hold `control`, inner ones first (each
// moves the control within the next one out), until `part` of it shows.
bool showPart(QWidget* control, const QRect& part, bool fromItsStart)
{
    if (control->isWindow())
        return false;   // shown where it stands
    bool scrolled = false;
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            if (page->widget() && page->widget()->isAncestorOf(control))
                scrolled = scrollTo(page, control, part, fromItsStart) || scrolled;
        } else if (auto* area = qobject_cast<QMdiArea*>(w)) {
            scrolled = scrollTo(area, control, part, fromItsStart) || scrolled;
        }
    }
    return scrolled;
}

// The widget a page scrolls: its scroll area's own widget.
bool isPageContent(const QWidget* w)
{
    const QWidget* viewport = w->parentWidget();
    const auto* page = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return page && page->widget() == w;
}

// Whether a page holding `control` can scroll it from under `panel`: the
// panel stands outside what the page scrolls, and the page has room to.
bool scrollsFromUnder(const QWidget* control, const QWidget* panel)
{
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto* page = qobject_cast<const QScrollArea*>(w); page && page->widget()
            && page->widget()->isAncestorOf(control) && !page->widget()->isAncestorOf(panel)
            && page->verticalScrollBar()->maximum() > page->verticalScrollBar()->minimum())
            return true;
    return false;
}

// A control that takes Tab, shown and enabled, in `window`.
bool takesTab(QWidget* w, QWidget* window)
{
    return window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy()
        && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Where a lost focus has gone astray: nowhere, to the window itself or its
// frame, or into another window.
bool astray(QWidget* focus, QWidget* window)
{
    return !focus || focus == window || focus->isAncestorOf(window) || !window->isAncestorOf(focus);
}

// The keys a scrolling area takes to scroll itself.
bool scrollsTheArea(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Adds the parts within `w` that are not hidden, and then `w`, each after
// those within it.
void addInnerFirst(QWidget* w, QList<QWidget*>& order)
{
    for (QObject* o : w->children())
        if (auto* inner = qobject_cast<QWidget*>(o); inner && !inner->isWindow() && !inner->isHidden())
            addInnerFirst(inner, order);
    order.append(w);
}

// Does now, in a bounded number of steps, the layouts the handlers asked
// for in the window of `focus` and the parts holding it, that the judgement
// sees the controls where they will stand: each layout once its inner ones
// are done (their sizes feed it), and each page that fits its content to its
// view. Nothing else waiting in the queue is delivered meanwhile.
void settleLayouts(QWidget* focus)
{
    QWidget* window = FocusInSight::windowOf(focus);
    if (!window)
        return;
    QList<QWidget*> order;   // inner ones first
    order.reserve(256);
    addInnerFirst(window, order);
    for (QWidget* w = window->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        order.append(w);
    for (int pass = 0; pass < 2; ++pass) {
        bool redone = false;
        for (QWidget* w : std::as_const(order)) {
            if (QLayout* layout = w->layout())
                redone = layout->activate() || redone;
            if (auto* page = qobject_cast<QScrollArea*>(w); page && page->widgetResizable() && page->widget()) {
                QEvent fit(QEvent::LayoutRequest);
                QCoreApplication::sendEvent(page, &fit);
            }
        }
        if (!redone)
            break;
    }
}

// Whether a control acts when pressed (a button or action label) rather
// than taking what the user types or chooses.
bool acts(const QWidget* w)
{
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || dynamic_cast<const ActionLabel*>(w);
}

// The keys that go on from a control the user does not see as they would:
// Tab and Shift+Tab leave it, Esc is its window's, which acts on what is
// seen, and a modifier pressed alone acts nowhere and moves nothing.
bool passesUnseen(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || isBareModifier(key)
        || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

// Scrolls each list or grid whose view holds `control` (a box it lays over
// a cell) to the cell under it, else to its current cell; true where one
// scrolled.
bool showCurrentCell(QWidget* control)
{
    bool scrolled = false;
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->viewport()->isAncestorOf(control))
            continue;
        const QPoint middle = control->mapTo(view->viewport(), control->rect().center());
        const QModelIndex under = view->indexAt(middle);
        const QModelIndex cell = under.isValid() ? under : view->currentIndex();
        if (!cell.isValid())
            continue;
        const int across = view->horizontalScrollBar()->value(), down = view->verticalScrollBar()->value();
        view->scrollTo(cell);
        scrolled = scrolled || across != view->horizontalScrollBar()->value() || down != view->verticalScrollBar()->value();
    }
    return scrolled;
}

// A key goes to the control that holds the focus where the user sees the part
// it acts on or can bring it into view by scrolling (the pages and the area
// scroll to it, and the key acts there), or where he clicked what he sees of
// it. A cell editor of a list or grid the user scrolled away from takes the
// key too: the view goes back to its cell. Only a focus the client left where
// the user does not see its keys land takes no key: the key acts nowhere,
// and the focus goes to the nearest control the user sees. Windows of their
// own (a menu, a list dropped from a combo, a dialog) are shown where they
// have the keys.
class KeysOnlyWhereSeen : public QObject {
public:
    KeysOnlyWhereSeen(FocusInSight* sight) : QObject(sight), sight_(sight) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || watched != focus || focus->isWindow() || QApplication::activePopupWidget())
            return false;
        if (event->type() == QEvent::KeyPress && isBareModifier(static_cast<QKeyEvent*>(event)->key()))
            return false;
        // The focus the client gave is judged before the key, as it would
        // have been had the application turned to what it queued first:
        // where it moves on, the key goes where it went.
        if (sight_->settle() && QApplication::focusWidget() != focus)
            return handOn(event);
        if (passesUnseen(event))
            return false;
        if (!outOfSight(focus)) {
            // The text of a one-line box keeps to what the user sees of it
            // now, whatever moved since it took the keys (the grid it lies
            // in scrolled, a panel shown over it).
            keepTextInSight(focus);
            if (!seenWhole(focus) && FocusInSight::bringIntoView(focus, false))
                ruleChanged(Rule::KeysOnlyWhereSeen, focus, event);
            if (!seesWork(focus) && FocusInSight::bringWorkIntoView(focus))
                ruleChanged(Rule::KeysOnlyWhereSeen, focus, event);
            // A box a list or grid lays over its current cell, scrolled away
            // by the view's own bar: the view goes back to that cell.
            if (seenPart(focus).isEmpty() && showCurrentCell(focus))
                ruleChanged(Rule::KeysOnlyWhereSeen, focus, event);
            if (keysSeen(focus))
                return false;
            // Still in a list or grid the user scrolled away from it.
            if (seenPart(focus).isEmpty() && inAScrolledView(focus))
                return false;
        }
        if (QWidget* to = FocusInSight::nearestSeen(focus))
            to->setFocus(Qt::OtherFocusReason);
        event->accept();
        return true;
    }

private:
    // The key, or the input method's text, delivered to the focus instead.
    static bool handOn(QEvent* event)
    {
        QWidget* now = QApplication::focusWidget();
        event->accept();
        if (!now)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                            key->count());
            QCoreApplication::sendEvent(now, &again);
        } else {
            const auto* text = static_cast<QInputMethodEvent*>(event);
            QInputMethodEvent again(text->preeditString(), text->attributes());
            again.setCommitString(text->commitString(), text->replacementStart(), text->replacementLength());
            QCoreApplication::sendEvent(now, &again);
        }
        return true;
    }

    FocusInSight* sight_;
};

// The controls a standing panel hides, which take no Tab stop, each holding
// the policy it had in its property policyBeforeCover. The stops of a scope
// are worked out again over all its controls whenever one of its panels
// shows, hides or moves; reading that property by name on each control was
// half the time.
class Deafened {
public:
    // Whether `w` holds a policy of its own from before it was covered.
    static bool holds(const QWidget* w)
    {
        const auto at = controls().constFind(w);
        return at != controls().cend() && *at == w;   // not another one since deleted
    }
    static void cover(QWidget* w)
    {
        w->setProperty(policyBeforeCover, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
        auto& all = controls();
        if (all.size() >= 64)
            all.removeIf([](const auto& entry) { return entry.value().isNull(); });
        all.insert(w, w);
    }
    static void uncover(QWidget* w)
    {
        const QVariant before = w->property(policyBeforeCover);
        if (before.isValid() && w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::FocusPolicy(before.toInt()));
        w->setProperty(policyBeforeCover, QVariant());
        controls().remove(w);
    }
    // Those of `scope`, alive.
    static QList<QWidget*> in(const QWidget* scope)
    {
        QList<QWidget*> found;
        for (const QPointer<QWidget>& w : std::as_const(controls()))
            if (w && w != scope && stackingScope(w) == scope)
                found.append(w);
        return found;
    }

private:
    static QHash<const QWidget*, QPointer<QWidget>>& controls()
    {
        static QHash<const QWidget*, QPointer<QWidget>> all;
        return all;
    }
};

} // namespace

FocusInSight::FocusInSight(QObject* parent) : QObject(parent)
{
    setObjectName(QString::fromLatin1(sightName));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { follow(old, now); });
    // The event loop turning to its events again: those it delivers now are
    // dispatched at this depth (a dialog's own loop inside a handler, too).
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { loopDepth_ = depth_; });
    installRule(Rule::KeysStayOffTheArea, this);
    installRule(Rule::KeysOnlyWhereSeen, new KeysOnlyWhereSeen(this));
}

QWidget* FocusInSight::nearestSeen(QWidget* from)
{
    QWidget* window = windowOf(from);
    if (!window)
        return nullptr;
    // A box, list or grid first, then any control but one that leaves,
    // closes or destroys, then whatever is seen; one within reach of the
    // views only where none is seen.
    const auto fits = [](int pass, const QWidget* w) {
        switch (pass % 3) {
        case 0: return !acts(w) && !onlyHoldsControls(w);
        case 1: return !leavesOrDestroys(w);
        default: return true;
        }
    };
    for (int pass = 0; pass < 6; ++pass)
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (takesTab(w, window) && fits(pass, w) && (pass < 3 ? seesWork(w) : workInReach(w)))
                return w;
    return nullptr;
}

bool FocusInSight::revealFromUnder(QWidget* control, bool back)
{
    if (!control->isVisible() || control->isWindow())
        return false;
    QScrollArea* page = nullptr;
    for (QWidget* w = control->parentWidget(); w && !w->isWindow() && !page; w = w->parentWidget())
        if (auto* p = qobject_cast<QScrollArea*>(w); p && p->widget() && p->widget()->isAncestorOf(control))
            page = p;
    if (!page)
        return false;
    QScrollBar* down = page->verticalScrollBar();
    const int before = down->value();
    if (down->maximum() <= down->minimum())
        return false;
    // Where the control stands at the top of the view, at its foot, and
    // the page's two ends: the nearest of them that shows it wins.
    const int top = control->mapTo(page->widget(), QPoint(0, 0)).y();
    const int room = page->viewport()->height();
    QList<int> tries{top - sightMargin, top + control->height() + sightMargin - room, down->minimum(), down->maximum()};
    std::sort(tries.begin(), tries.end(), [before](int a, int b) { return std::abs(a - before) < std::abs(b - before); });
    for (const int at : std::as_const(tries)) {
        // Tab moves down the page, Shift+Tab up it.
        if (back ? at > before : at < before)
            continue;
        down->setValue(std::clamp(at, down->minimum(), down->maximum()));
        if (!isCovered(control) && seenWhole(control)) {
            if (down->value() != before)
                ruleChanged(Rule::FocusInView, control);
            return true;
        }
    }
    down->setValue(before);
    return false;
}

bool FocusInSight::goesIntoPanel(const QWidget* control)
{
    const bool tabbed = cameBy_ == Qt::TabFocusReason || cameBy_ == Qt::BacktabFocusReason;
    return isCovered(control) && !focusByClick(control) && !tabbed;
}

void FocusInSight::coverChanged(QWidget* scope)
{
    const QList<QWidget*> standing = standingPanels(scope);
    if (standing.isEmpty()) {
        for (QWidget* w : Deafened::in(scope))
            Deafened::uncover(w);
        return;
    }
    // The panels are measured against the controls near them only.
    for (const NearPanels& near : controlsNearPanels(scope, standing)) {
        QWidget* w = near.control;
        const bool held = Deafened::holds(w);
        if (w->focusPolicy() == Qt::NoFocus && !held)
            continue;
        // A control of a page that scrolls it from under the panel stays a
        // stop: Tab scrolls the page to show it beside the panel, or passes
        // it where the page cannot (revealFromUnder, tabPast).
        bool under = false;
        for (qsizetype i = 0; i < standing.size() && !under; ++i)
            under = near.mayLieOver(i) && panelHides(standing[i], w) && !scrollsFromUnder(w, standing[i]);
        if (under) {
            // A policy set while the control was covered is the one it gets back.
            if (w->focusPolicy() != Qt::NoFocus)
                Deafened::cover(w);
        } else if (held) {
            Deafened::uncover(w);
        }
    }
}

Qt::FocusPolicy FocusInSight::policyUnderCover(const QWidget* control)
{
    const QVariant before = control->property(policyBeforeCover);
    return before.isValid() ? Qt::FocusPolicy(before.toInt()) : Qt::NoFocus;
}

void FocusInSight::tabPast(QWidget* unseen, bool back)
{
    QWidget* window = windowOf(unseen);
    if (!window || ++passes_ > 200)
        return;
    const auto step = [back](QWidget* w) { return back ? w->previousInFocusChain() : w->nextInFocusChain(); };
    for (QWidget* w = step(unseen); w && w != unseen; w = step(w))
        if (takesTab(w, window) && (workInReach(w) || revealFromUnder(w, back))) {
            w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            ruleChanged(Rule::FocusInView, w);
            return;
        }
}

bool FocusInSight::eventFilter(QObject* watched, QEvent* event)
{
    // A control Tab gives the focus comes into view, and one the code gives
    // it where the user does not see it; the focus a click gave (or that a
    // click's handler gave a control under the pointer, within what was
    // clicked) is where the user is looking: the area stays where it is.
    noteClick(watched, event);
    if (event->type() == QEvent::FocusIn)
        cameBy_ = static_cast<QFocusEvent*>(event)->reason();
    switch (event->type()) {
    case QEvent::Polish:
        watchScrolling(watched);
        return false;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A page scrolled or resized under a standing panel brings other
        // controls under it and out from under it: which take Tab is worked
        // out again there and then, as when the panel itself moves.
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            if (auto* page = qobject_cast<QWidget*>(watched); page && isPageContent(page))
                coverChanged(stackingScope(page));
        // What the judgement's own settling of the layout moves is judged
        // by the judgement itself.
        if (!judging_ && movesTheFocus(watched, event->type()))
            judgeSoon(Qt::OtherFocusReason);
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            passes_ = 0;
        break;
    }
    case QEvent::FocusIn: {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool clicked = reason == Qt::MouseFocusReason
            || (clickInHand_ && control->isVisible() && clickTarget_
                && (clickTarget_ == control || clickTarget_->isAncestorOf(control))
                && QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(clickAt_));
        if (lentTo_) {
            // The part holding the control that had the keys (its window's
            // frame, taking them on a press) gives them back: what the
            // user's click gave it stays while he still sees some of it, and
            // it is judged once the press is done, as it stands then (a
            // press on a page's bar scrolls the page away from it, the
            // user's doing, and the page stays where he put it).
            if (control == lentTo_.data()) {
                lentTo_ = nullptr;
                if (seenPart(control).isEmpty())
                    forgetFocusByClick(control);
                judgeSoon(Qt::OtherFocusReason);
                return false;
            }
            if (!control->isAncestorOf(lentTo_)) {
                forgetFocusByClick(lentTo_);
                restoreTyping(lentTo_, Qt::OtherFocusReason);
                lentTo_ = nullptr;
            }
        }
        scrolledAway_ = nullptr;
        // In a window the user left, or is leaving, Qt moves the focus as
        // it sets the frame back behind the one coming in front: nothing is
        // scrolled for it (the frame puts its pages back as the user left
        // them), and the judgement looks at the focus where it stays.
        const bool inFront = !inAWindowLeft(control);
        if (clicked)
            markFocusByClick(control);
        else if (control->isVisible() && inFront && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            bringIntoView(control);
        else if (control->isVisible() && inFront && !halfShown(control))
            bringIntoView(control, false);
        if (control->isVisible())
            judgeSoon(clicked ? Qt::MouseFocusReason : reason);
        return false;
    }
    case QEvent::FocusOut: {
        // A menu, the menu bar (Alt), a dropped list, a message box or
        // another window takes the keys for a while: the control keeps what
        // the click gave it, and a box its text where the user sees it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // So does the part holding it, its window's frame, which takes them
        // on a press there and hands them back.
        if (QWidget* taker = QApplication::focusWidget(); taker && watched->isWidgetType()
            && taker->isAncestorOf(static_cast<QWidget*>(watched))) {
            lentTo_ = static_cast<QWidget*>(watched);
            return false;
        }
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::MenuBarFocusReason && watched->isWidgetType()) {
            forgetFocusByClick(static_cast<QWidget*>(watched));
            restoreTyping(watched, reason);
        }
        return false;
    }
    default:
        break;
    }
    // A key that a control in the main window's area or in a scrolling page
    // left unused goes on to the area or page, whose own handler would
    // scroll it: the key ends there. The area or page itself, when it has
    // the focus, scrolls by its keys as before.
    if (event->type() != QEvent::KeyPress || !scrollsTheArea(static_cast<QKeyEvent*>(event)))
        return false;
    if (!qobject_cast<QMdiArea*>(watched) && !qobject_cast<QScrollArea*>(watched))
        return false;
    const auto* area = static_cast<QAbstractScrollArea*>(watched);
    QWidget* focus = QApplication::focusWidget();
    return focus && area->viewport()->isAncestorOf(focus);
}

// The user scrolls a page or the area (its bar dragged or clicked, the
// wheel, a page key on the area itself): a focus within it stays where it is,
// out of view, until a key brings the view back to it.
void FocusInSight::watchScrolling(QObject* watched)
{
    auto* scrolling = qobject_cast<QAbstractScrollArea*>(watched);
    if (!scrolling || !(qobject_cast<QScrollArea*>(scrolling) || qobject_cast<QMdiArea*>(scrolling))
        || scrolling->property(scrollingWatched).isValid())
        return;
    scrolling->setProperty(scrollingWatched, true);
    // A page that holds controls is no Tab stop of its own: it shows no
    // focus, and what is typed there acts on nothing. Tab goes on to the
    // controls it holds (a click still gives it the keys its bars take).
    if (auto* page = qobject_cast<QScrollArea*>(scrolling); page && page->widget())
        page->setFocusPolicy(Qt::FocusPolicy(page->focusPolicy() & ~Qt::TabFocus));
    for (QScrollBar* bar : {scrolling->horizontalScrollBar(), scrolling->verticalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, scrolling] {
            QWidget* focus = QApplication::focusWidget();
            if (focus && scrolling->viewport()->isAncestorOf(focus))
                scrolledAway_ = focus;
        });
}

bool FocusInSight::movesTheFocus(const QObject* watched, QEvent::Type type)
{
    if (!watched->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(watched);
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || w->isWindow() || focus->isWindow() || w->window() != focus->window())
        return false;
    // A widget shown or hidden beside the focus (a panel over it, a part
    // that takes or gives up room) may hide or move it.
    if (w != focus && !w->isAncestorOf(focus))
        return type == QEvent::Show || type == QEvent::Hide;
    // A page, the area or a list scrolling moves what it holds: that is the
    // user's doing, and the focus stays where he put the view.
    const QWidget* parent = w->parentWidget();
    const auto* scrolling = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return !(scrolling && scrolling->viewport() == parent);
}

bool FocusInSight::settle()
{
    if (!judgeQueued_ || judging_)
        return false;
    // A judgement that moves the focus on asks for one of where it went.
    judging_ = true;
    for (int turn = 0; turn < 8 && judgeQueued_; ++turn)
        judge();
    judging_ = false;
    judgeQueued_ = false;
    return true;
}

void FocusInSight::eventEnds(bool byTheUser, bool fromTheLoop)
{
    if (!dispatching_.isEmpty())
        dispatching_.removeLast();
    --depth_;
    if (byTheUser)
        --userDepth_;
    if (depth_ < loopDepth_)
        loopDepth_ = depth_;
    // Only once an event the loop dispatched, or the user's own, is done,
    // and not again from within what this does.
    const bool dispatched = (depth_ == loopDepth_ && fromTheLoop) || (byTheUser && userDepth_ == 0);
    if (!dispatched || ending_)
        return;
    ending_ = true;
    settle();
    clickInHand_ = false;
    for (int turn = 0; turn < 8 && !afterHandler_.isEmpty(); ++turn) {
        const QList<std::function<void()>> looks = std::exchange(afterHandler_, {});
        for (const std::function<void()>& look : looks)
            look();
        settle();
    }
    afterHandler_.clear();
    ending_ = false;
}

void FocusInSight::afterTheHandler(std::function<void()> look)
{
    afterHandler_.append(std::move(look));
    if (afterHandler_.size() == 1)
        waitForTheLoop();
}

// Code run outside every event the loop dispatched (a program's start before
// its loop, a test's own calls) has nothing to wait for but the loop's next
// turn: an empty call queued there is such an event.
void FocusInSight::waitForTheLoop()
{
    if (!ending_ && !judging_ && !dispatching_.contains(true))
        QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
}

void FocusInSight::judgeAfterKey()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || judgeQueued_ || focus->isWindow() || !focus->isVisible() || QApplication::activePopupWidget()
        || !focus->window()->isActiveWindow() || seesWork(focus))
        return;
    // A click gave a box the keys where the user saw it; in a list or grid
    // it gave them the cell clicked, which the key has left.
    if (focusByClick(focus)) {
        if (!qobject_cast<QAbstractItemView*>(focus))
            return;
        forgetFocusByClick(focus);
    }
    judgeSoon(Qt::OtherFocusReason);
}

bool FocusInSight::settleTheFocus()
{
    auto* sight = qApp ? qApp->findChild<QObject*>(QString::fromLatin1(sightName), Qt::FindDirectChildrenOnly) : nullptr;
    return sight && static_cast<FocusInSight*>(sight)->settle();
}

void FocusInSight::judgeSoon(Qt::FocusReason how)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The strongest reason of those waiting: a click, then Tab, then the code.
    if (!judgeQueued_ || focus != judged_.data())
        judgedHow_ = how;
    else if (how == Qt::MouseFocusReason
             || (judgedHow_ != Qt::MouseFocusReason && (how == Qt::TabFocusReason || how == Qt::BacktabFocusReason)))
        judgedHow_ = how;
    judged_ = focus;
    if (judgeQueued_)
        return;
    judgeQueued_ = true;
    // Judged as the event at work is done (eventEnds), or within the
    // judgement going on.
    waitForTheLoop();
}

// The focus the client gave, judged once the layout at work has settled: it
// stands where the user sees the part its keys act on, brought into view
// where a page or the area can show it; else it goes on, Tab's to the next
// stop seen, any other to the nearest control seen. A focus the user clicked
// stays, and a one-line box he clicked shows its text where he sees it.
void FocusInSight::judge()
{
    judgeQueued_ = false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->isWindow() || !focus->isVisible() || QApplication::activePopupWidget()
        || !focus->window()->isActiveWindow())
        return;
    // The layouts the last handlers asked for place the controls first.
    settleLayouts(focus);
    if (focus != QApplication::focusWidget() || !focus->isVisible())
        return;   // judged where it went
    const Qt::FocusReason how = focus == judged_.data() ? judgedHow_ : Qt::OtherFocusReason;
    // A control the user clicked keeps what the click gave it while some of
    // it shows; one the layout then put wholly out of sight (a page's or the
    // area's bar hidden as a window came in front) is judged as the code's,
    // unless the user scrolled it away himself.
    if (focusByClick(focus) && how != Qt::MouseFocusReason && focus != scrolledAway_.data()
        && seenPart(focus).isEmpty())
        forgetFocusByClick(focus);
    if (focusByClick(focus) || how == Qt::MouseFocusReason || seesWork(focus)) {
        showTypingWhereSeen(focus);
        return;
    }
    // The user scrolled the view away from it: it keeps the keys, and the
    // view goes back to it with the next key. Only where the scrolling is
    // what hides the part the keys act on, as the key rule has it: what lies
    // under something else (a grid's cell under a button over it) no
    // scrolling brings back.
    if (focus == scrolledAway_.data() && !outOfSight(focus)
        && (workInReach(focus) || (seenPart(focus).isEmpty() && inAScrolledView(focus))))
        return;
    const bool tabbed = how == Qt::TabFocusReason || how == Qt::BacktabFocusReason;
    bringIntoView(focus, tabbed);
    if (!seesWork(focus))
        bringWorkIntoView(focus);
    if (seesWork(focus))
        return;
    // A box a list or grid lays over its cell keeps the keys where the user
    // scrolled the view away from it: the view goes back with the next key.
    if (seenPart(focus).isEmpty() && inAScrolledView(focus) && !outOfSight(focus) && !tabbed)
        return;
    // Under a panel that stands over the page it lies in: the page shows
    // it beside the panel where it can.
    if (tabbed && revealFromUnder(focus, how == Qt::BacktabFocusReason))
        return;
    if (tabbed) {
        tabPast(focus, how == Qt::BacktabFocusReason);
    } else if (QWidget* to = nearestSeen(focus)) {
        to->setFocus(Qt::OtherFocusReason);
        ruleChanged(Rule::FocusInView, to);
    }
}

void FocusInSight::restoreTyping(QObject* control, Qt::FocusReason reason)
{
    giveTypingBack(control, reason, [this](std::function<void()> look) { afterTheHandler(std::move(look)); });
}

void FocusInSight::setWindowLeft(QWidget* frame, bool left)
{
    frame->setProperty(windowLeft, left ? QVariant(true) : QVariant());
}

bool FocusInSight::inAWindowLeft(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return w->property(windowLeft).toBool();
    return false;
}

QWidget* FocusInSight::windowOf(QWidget* control)
{
    QWidget* w = control;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

bool FocusInSight::focusFirstIn(QWidget* within)
{
    for (QWidget* w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain()) {
        if (takesTab(w, within)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool FocusInSight::bringIntoView(QWidget* control, bool fromItsStart)
{
    return showPart(control, control->rect(), fromItsStart);
}

bool FocusInSight::bringWorkIntoView(QWidget* control)
{
    return showPart(control, workingPart(control), false);
}

void FocusInSight::follow(QWidget* old, QWidget* now)
{
    if (now && !now->isVisible())
        handOnFromHidden(now);
    if (!old || (old->isVisible() && old->isEnabled()))
        return;
    QWidget* window = windowOf(old);
    if (!window || window == old || !window->isVisible() || !astray(now, window))
        return;
    // Looked at once the handler that hid or disabled the control is done:
    // it may show and focus another control itself.
    afterTheHandler([window = QPointer<QWidget>(window), lost = QPointer<QWidget>(old), then = QPointer<QWidget>(now)] {
        QWidget* focus = QApplication::focusWidget();
        if (!window || focus != then.data() || !window->isVisible() || !window->isEnabled() || !astray(focus, window))
            return;
        if (focus && focus->window() != window->window())
            return;   // another top-level window has the keys
        // The nearest box, list or grid the user sees first: never an action
        // that stores, sends or leaves while there is one.
        QWidget* from = lost && window->isAncestorOf(lost) ? lost.data() : window.data();
        QWidget* to = nearestSeen(from);
        for (QWidget* w = from->nextInFocusChain(); !to && w && w != from; w = w->nextInFocusChain())
            if (takesTab(w, window))
                to = w;
        if (to) {
            to->setFocus(Qt::TabFocusReason);
            ruleChanged(Rule::FocusInView, to);
        }
    });
}

// A press, release or double click of the left button is in hand until the
// event the loop dispatched is done.
void FocusInSight::noteClick(QObject* watched, const QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return;
    // The widget that takes the press first is the one clicked; the same
    // press passed on to its parents keeps it.
    auto* widget = qobject_cast<QWidget*>(watched);
    const ClickKey key{type, mouse->timestamp(), mouse->globalPosition().toPoint()};
    if (widget && key != clickKey_) {
        clickKey_ = key;
        clickTarget_ = widget;
        // A press on what the user sees of the control that holds the keys
        // already is his click on it as much as one that gives them: it keeps
        // them where the press takes its text cursor (below a read-only
        // formula's text, to its end under a panel).
        QWidget* focus = QApplication::focusWidget();
        if (type != QEvent::MouseButtonRelease && focus && !focus->isWindow()
            && (focus == widget || focus->isAncestorOf(widget)))
            markFocusByClick(focus);
        // A click on a part of the control that holds the keys that takes
        // no keys of its own (a calendar's month arrow) may move the cell
        // the keys act on under something that lies over the control: once
        // the click's handlers are done, the control comes in front of it
        // while it holds the keys, as a box of many lines does.
        if (type == QEvent::MouseButtonRelease && focus && !focus->isWindow() && focus != widget
            && !focus->isAncestorOf(widget) && partOfItsControl(focus, widget))
            afterTheHandler([held = QPointer<QWidget>(focus)] {
                if (held && held == QApplication::focusWidget() && held->isVisible() && !seesWork(held)
                    && !seenPart(held).isEmpty())
                    showWorkInFront(held);
            });
    }
    clickAt_ = mouse->globalPosition().toPoint();
    clickInHand_ = true;   // until the event is done (eventEnds)
}

// A control given the focus while hidden (or with a hidden part holding it)
// hands it to the nearest control the user sees, once the handler at work is
// done: it may show the control itself.
void FocusInSight::handOnFromHidden(QWidget* now)
{
    afterTheHandler([hidden = QPointer<QWidget>(now)] {
        QWidget* focus = QApplication::focusWidget();
        if (!hidden || focus != hidden.data())
            return;
        if (focus->isVisible()) {
            // Shown again (a frame that hid its window to maximise it): in
            // view, where it is no longer seen.
            if (!focusByClick(focus) && !halfShown(focus))
                bringIntoView(focus, false);
            return;
        }
        if (QWidget* to = nearestSeen(focus)) {
            to->setFocus(Qt::OtherFocusReason);
            ruleChanged(Rule::FocusInView, to);
        }
    });
}

} // namespace platform
