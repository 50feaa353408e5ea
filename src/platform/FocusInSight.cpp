#include "platform/FocusInSight.h"

#include "platform/ActionLabel.h"
#include "platform/ApplicationRules.h"
#include "platform/CoveringPanel.h"
#include "platform/UiHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace platform {

namespace {

// The room kept around a control scrolled into view.
constexpr int sightMargin = 4;

// Set on a control while it holds the focus a click gave it.
const char* const focusByClick = "quenlorFocusByClick";

// How far to scroll one way so that the control at [from, to] shows in
// [0, room), with `margin` around it where that fits. What fits is shown
// whole. What is larger than the room is shown from its start where Tab
// brought it (`fromItsStart`); given the focus otherwise, it stays where it
// is while it fills half of the room (a tall list whose top shows below a
// window's captions keeps them in view), and is else brought in by its start:
// no further than needed.
int scrollBy(int from, int to, int room, int margin, bool fromItsStart)
{
    if (to - from > room) {
        const int shown = std::min(to, room) - std::max(from, 0);
        if (fromItsStart)
            return from;
        if (2 * shown >= room)
            return 0;
        return from > 0 ? from : std::max(from, to - room);
    }
    if (to - from + 2 * margin <= room) {
        from -= margin;
        to += margin;
    }
    if (from < 0)
        return from;
    if (to > room)
        return std::min(to - room, from);
    return 0;
}

// Scrolls a page or the area by its scroll bars until the whole control
// shows in its view (the page's own wish to show a box's text cursor only is
// not enough: the box is to be seen whole).
bool scrollTo(QAbstractScrollArea* area, QWidget* control, bool fromItsStart)
{
    QWidget* view = area->viewport();
    const QRect place(control->mapTo(view, QPoint(0, 0)), control->size());
    const int dx = scrollBy(place.left(), place.right() + 1, view->width(), sightMargin, fromItsStart);
    const int dy = scrollBy(place.top(), place.bottom() + 1, view->height(), sightMargin, fromItsStart);
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    if (dx != 0)
        across->setValue(across->value() + (area->isRightToLeft() ? -dx : dx));
    if (dy != 0)
        down->setValue(down->value() + dy);
    if (dx == 0 && dy == 0)
        return false;
    ruleChanged(Rule::FocusInView, area);
    return true;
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

// Whether `w` paints the whole of its place: its own background, or a
// control whose look fills it (a box, a combo, a push button).
bool paintsItsPlace(const QWidget* w)
{
    if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->testAttribute(Qt::WA_PaintOnScreen))
        return true;
    if (w->autoFillBackground() && w->palette().brush(w->backgroundRole()).isOpaque())
        return true;
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return !button->isFlat();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QProgressBar*>(w);
}

// What `w` draws over the controls beneath it, in `top`'s coordinates: its
// place where it paints it, else what its own controls paint.
QRegion drawnBy(const QWidget* w, const QWidget* top, int depth = 0)
{
    const QRect place(w->mapTo(top, QPoint(0, 0)), w->size());
    if (paintsItsPlace(w))
        return place;
    QRegion drawn;
    if (depth > 12)
        return drawn;
    for (const QObject* o : w->children()) {
        const auto* inner = qobject_cast<const QWidget*>(o);
        if (inner && !inner->isWindow() && inner->isVisible())
            drawn += drawnBy(inner, top, depth + 1) & place;
    }
    return drawn;
}

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

// Whether a control acts when pressed (a button or action label) rather
// than taking what the user types or chooses.
bool acts(const QWidget* w)
{
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || dynamic_cast<const ActionLabel*>(w);
}

// Whether `w` only holds other controls and shows no mark of the focus: a
// scrolling page, the area, a bare frame.
bool onlyHolds(const QWidget* w)
{
    const QMetaObject* kind = w->metaObject();
    return qobject_cast<const QScrollArea*>(w) || qobject_cast<const QMdiArea*>(w)
        || kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject;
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

// Whether `control` lies in the view of a scrolling part (a page, the area,
// a list or grid, whose scrolling the user controls).
bool inAScrolledView(const QWidget* control)
{
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(w);
            scrolling && scrolling->viewport()->isAncestorOf(control))
            return true;
    return false;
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

// A key goes to the control that holds the focus wherever the user sees any
// of it or can bring it into view by scrolling: the pages and the area
// scroll to it, and the key acts there. Only a focus the user cannot see at
// all (not shown, in a hidden part, wholly under a panel or under what is
// drawn over it) takes no key: the key acts nowhere, and the focus goes to
// the nearest control the user sees. Windows of their own (a menu, a list
// dropped from a combo, a dialog) are shown where they have the keys.
class KeysOnlyWhereSeen : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || watched != focus || focus->isWindow() || QApplication::activePopupWidget()
            || passesUnseen(event))
            return false;
        if (!FocusInSight::outOfSight(focus)) {
            if (!FocusInSight::seenWhole(focus) && FocusInSight::bringIntoView(focus, false))
                ruleChanged(Rule::KeysOnlyWhereSeen, focus, event);
            // A box a list or grid lays over its current cell, scrolled away
            // by the view's own bar: the view goes back to that cell.
            if (FocusInSight::seenPart(focus).isEmpty() && showCurrentCell(focus))
                ruleChanged(Rule::KeysOnlyWhereSeen, focus, event);
            // Seen, or still in a view the user scrolled away from it.
            if (!FocusInSight::seenPart(focus).isEmpty() || inAScrolledView(focus))
                return false;
        }
        if (QWidget* to = FocusInSight::nearestSeen(focus))
            to->setFocus(Qt::OtherFocusReason);
        event->accept();
        return true;
    }
};

} // namespace

FocusInSight::FocusInSight(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { follow(old, now); });
    installRule(Rule::KeysStayOffTheArea, this);
    installRule(Rule::KeysOnlyWhereSeen, new KeysOnlyWhereSeen(this));
}

namespace {

// What of `control` is not drawn over by a control higher in the stacking of
// it or of a part holding it, in `top`'s coordinates; cut to the place of
// every part that holds it too with `cutByParts`.
QRegion uncovered(const QWidget* control, const QWidget* top, bool cutByParts)
{
    QRegion seen(QRect(control->mapTo(top, QPoint(0, 0)), control->size()));
    for (const QWidget* w = control; w != top && !seen.isEmpty(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (cutByParts)
            seen &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
        const QObjectList& stacking = parent->children();
        for (qsizetype i = stacking.indexOf(const_cast<QWidget*>(w)) + 1; i < stacking.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(stacking.at(i));
            if (above && !above->isWindow() && above->isVisible())
                seen -= drawnBy(above, top);
        }
    }
    return seen;
}

} // namespace

QRegion FocusInSight::seenPart(const QWidget* control)
{
    if (!control->isVisible())
        return {};
    // A window of its own (a menu, a dropped list, a dialog) is seen where
    // it stands, over what it belongs to.
    if (control->isWindow())
        return QRegion(control->rect());
    const QWidget* top = control->window();
    return uncovered(control, top, true).translated(-control->mapTo(top, QPoint(0, 0)));
}

bool FocusInSight::userSees(const QWidget* control)
{
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
        return false;
    if (control->isWindow())
        return true;
    const QWidget* top = control->window();
    QRect room = top->rect();
    for (const QWidget* p = control->parentWidget(); p && p != top; p = p->parentWidget())
        room &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    const qint64 seen = areaOf(seenPart(control));
    const qint64 whole = qint64(control->width()) * control->height();
    const qint64 roomArea = qint64(room.width()) * room.height();
    return seen > 0 && 2 * seen >= std::min(whole, roomArea);
}

bool FocusInSight::seenWhole(const QWidget* control)
{
    return control->isVisible() && seenPart(control) == QRegion(control->rect());
}

bool FocusInSight::outOfSight(const QWidget* control)
{
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
        return true;
    if (control->isWindow())
        return false;
    if (isCovered(control) && !clicked(control))
        return true;
    const QWidget* top = control->window();
    if (uncovered(control, top, false).isEmpty())
        return true;
    if (!seenPart(control).isEmpty())
        return false;
    // Nothing of it shows: it is in sight only where a view can scroll it
    // back, which only a control within one can be.
    return !inAScrolledView(control);
}

bool FocusInSight::keysSeen(const QWidget* control)
{
    if (userSees(control))
        return true;
    return clicked(control) && !seenPart(control).isEmpty();
}

void FocusInSight::giveByClick(QWidget* control)
{
    control->setProperty(focusByClick, true);
    control->setFocus(Qt::MouseFocusReason);
}

bool FocusInSight::clicked(const QWidget* control)
{
    return control->property(focusByClick).toBool();
}

void FocusInSight::forgetClick(QWidget* control)
{
    control->setProperty(focusByClick, QVariant());
}

void FocusInSight::tabPast(QWidget* unseen, bool back)
{
    QWidget* window = windowOf(unseen);
    if (!window)
        return;
    const auto step = [back](QWidget* w) { return back ? w->previousInFocusChain() : w->nextInFocusChain(); };
    for (QWidget* w = step(unseen); w && w != unseen; w = step(w))
        if (takesTab(w, window) && !seenPart(w).isEmpty()) {
            w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            ruleChanged(Rule::FocusInView, w);
            return;
        }
}

QWidget* FocusInSight::nearestSeen(QWidget* from)
{
    QWidget* window = windowOf(from);
    if (!window)
        return nullptr;
    // A box, list or grid first, then any control but one that leaves,
    // closes or destroys, then whatever is seen.
    const auto fits = [](int pass, const QWidget* w) {
        switch (pass) {
        case 0: return !acts(w) && !onlyHolds(w);
        case 1: return !leavesOrDestroys(w);
        default: return true;
        }
    };
    for (int pass = 0; pass < 3; ++pass)
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (takesTab(w, window) && fits(pass, w) && userSees(w))
                return w;
    return nullptr;
}

bool FocusInSight::eventFilter(QObject* watched, QEvent* event)
{
    // A control Tab gives the focus comes into view, and one the code gives
    // it where the user does not see it; the focus a click gave (or that a
    // click's handler gave a control under the pointer, within what was
    // clicked) is where the user is looking: the area stays where it is.
    noteClick(watched, event);
    if (event->type() == QEvent::Resize) {
        keepInView(watched);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        auto* control = qobject_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool clicked = reason == Qt::MouseFocusReason
            || (control && clickInHand_ && control->isVisible() && clickTarget_
                && (clickTarget_ == control || clickTarget_->isAncestorOf(control))
                && QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(clickAt_));
        if (control && clicked)
            control->setProperty(focusByClick, true);
        else if (control && control->isVisible() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            bringIntoView(control);
            // A control with nothing of it to see (no height, or in a part
            // squeezed to nothing) is no Tab stop: once its window has had
            // its say (it may bring the control into sight itself), Tab
            // goes on past it.
            if (seenPart(control).isEmpty())
                QMetaObject::invokeMethod(
                    this,
                    [unseen = QPointer<QWidget>(control), back = reason == Qt::BacktabFocusReason] {
                        if (unseen && unseen == QApplication::focusWidget() && seenPart(unseen).isEmpty())
                            tabPast(unseen, back);
                    },
                    Qt::QueuedConnection);
        }
        else if (control && control->isVisible() && !userSees(control))
            bringIntoView(control, false);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu, a dropped list, a message box or another window takes the
        // keys for a while: the control keeps what the click gave it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && watched->isWidgetType()
            && watched->property(focusByClick).isValid())
            watched->setProperty(focusByClick, QVariant());
        return false;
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
    if (control->isWindow())
        return false;   // shown where it stands
    // Inner pages first: each moves the control within the next one out.
    bool scrolled = false;
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            if (page->widget() && page->widget()->isAncestorOf(control))
                scrolled = scrollTo(page, control, fromItsStart) || scrolled;
        } else if (auto* area = qobject_cast<QMdiArea*>(w)) {
            scrolled = scrollTo(area, control, fromItsStart) || scrolled;
        }
    }
    return scrolled;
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
    QTimer::singleShot(0, window, [window, lost = QPointer<QWidget>(old), then = QPointer<QWidget>(now)] {
        QWidget* focus = QApplication::focusWidget();
        if (focus != then.data() || !window->isVisible() || !window->isEnabled() || !astray(focus, window))
            return;
        if (focus && focus->window() != window->window())
            return;   // another top-level window has the keys
        // The nearest box, list or grid the user sees first: never an action
        // that stores, sends or leaves while there is one.
        QWidget* from = lost && window->isAncestorOf(lost) ? lost.data() : window;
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

// The view of a scrolling page or of the area changed its size (a scroll bar
// came or went, the window was laid out anew): a focus within it that the
// user no longer sees is brought back into view, once the change is done.
void FocusInSight::keepInView(QObject* resized)
{
    auto* view = qobject_cast<QWidget*>(resized);
    auto* scrolling = view ? qobject_cast<QAbstractScrollArea*>(view->parentWidget()) : nullptr;
    if (!scrolling || scrolling->viewport() != view
        || (!qobject_cast<QMdiArea*>(scrolling) && !qobject_cast<QScrollArea*>(scrolling)))
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !view->isAncestorOf(focus))
        return;
    QMetaObject::invokeMethod(
        this,
        [focus = QPointer<QWidget>(focus)] {
            if (focus && focus == QApplication::focusWidget() && focus->isVisible() && !clicked(focus)
                && !userSees(focus))
                bringIntoView(focus, false);
        },
        Qt::QueuedConnection);
}

// A press, release or double click of the left button is in hand until the
// application next turns to what was queued meanwhile.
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
    }
    clickAt_ = mouse->globalPosition().toPoint();
    if (clickInHand_)
        return;
    clickInHand_ = true;
    QMetaObject::invokeMethod(this, [this] { clickInHand_ = false; }, Qt::QueuedConnection);
}

// A control given the focus while hidden (or with a hidden part holding it)
// hands it to the nearest control the user sees, once the handler at work is
// done: it may show the control itself.
void FocusInSight::handOnFromHidden(QWidget* now)
{
    QTimer::singleShot(0, this, [hidden = QPointer<QWidget>(now)] {
        QWidget* focus = QApplication::focusWidget();
        if (!hidden || focus != hidden.data())
            return;
        if (focus->isVisible()) {
            // Shown again (a frame that hid its window to maximise it): in
            // view, where it is no longer seen.
            if (!clicked(focus) && !userSees(focus))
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
