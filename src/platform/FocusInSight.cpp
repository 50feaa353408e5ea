#include "platform/FocusInSight.h"

#include "platform/ApplicationRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace platform {

namespace {

// The room kept around a control scrolled into view.
constexpr int sightMargin = 4;

// How far to scroll one way so that [from, to] shows in [0, room): its start
// first where it does not fit.
int scrollBy(int from, int to, int room)
{
    if (from < 0)
        return from;
    if (to > room)
        return std::min(to - room, from);
    return 0;
}

// Scrolls a page or the area by its scroll bars until the whole control
// shows in its view (the page's own wish to show a box's text cursor only is
// not enough: the box is to be seen whole).
void scrollTo(QAbstractScrollArea* area, QWidget* control)
{
    QWidget* view = area->viewport();
    const QRect place(control->mapTo(view, QPoint(0, 0)), control->size());
    const QRect wanted = place.adjusted(-sightMargin, -sightMargin, sightMargin, sightMargin);
    const int dx = scrollBy(wanted.left(), wanted.right() + 1, view->width());
    const int dy = scrollBy(wanted.top(), wanted.bottom() + 1, view->height());
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    if (dx != 0)
        across->setValue(across->value() + (area->isRightToLeft() ? -dx : dx));
    if (dy != 0)
        down->setValue(down->value() + dy);
    if (dx != 0 || dy != 0)
        ruleChanged(Rule::FocusInView, area);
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

} // namespace

FocusInSight::FocusInSight(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { follow(old, now); });
    installRule(Rule::KeysStayOffTheArea, this);
}

bool FocusInSight::eventFilter(QObject* watched, QEvent* event)
{
    // A control the keys or the code give the focus comes into view; the
    // focus a click gave is where the user is looking: the area stays where
    // it is.
    if (event->type() == QEvent::FocusIn) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && control->isVisible() && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            bringIntoView(control);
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

void FocusInSight::bringIntoView(QWidget* control)
{
    // Inner pages first: each moves the control within the next one out.
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            if (page->widget() && page->widget()->isAncestorOf(control))
                scrollTo(page, control);
        } else if (auto* area = qobject_cast<QMdiArea*>(w)) {
            scrollTo(area, control);
        }
    }
}

void FocusInSight::follow(QWidget* old, QWidget* now)
{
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
        QWidget* from = lost && window->isAncestorOf(lost) ? lost.data() : window;
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
            if (takesTab(w, window)) {
                w->setFocus(Qt::TabFocusReason);
                ruleChanged(Rule::FocusInView, w);
                return;
            }
        }
    });
}

} // namespace platform
