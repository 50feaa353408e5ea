#pragma once

// What the every-window tests measure of a window's controls as it stands:
// each one the user sees readable and within its window (or on a page the
// window scrolls or the user drags), each one brought into view by
// scrolling, every box reached by Tab, and a window shown as one of its own
// within the main window.

#include "platform/focus/CoveringPanel.h"
#include "platform/controls/UiHelpers.h"
#include "support/Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;
using testing::drive::isOneLineBox;
using testing::drive::seenPart;

// A panel that a window scrolls with scroll bars of its own, moving what it
// holds: the voucher's sheet and its page bar.
struct OwnScrolling {
    QString window, panel, across, down;
};
const OwnScrolling ownScrolling[] = {{u"frm财务凭证打印"_s, u"Picture1"_s, u"HScroll1"_s, u"VScroll1"_s}};

// The scroll bars of the window's own that move the control, if any.
inline QList<QScrollBar*> ownBars(const QWidget* w, const QWidget* window)
{
    for (const OwnScrolling& o : ownScrolling) {
        if (window->objectName() != o.window)
            continue;
        auto* across = window->findChild<QScrollBar*>(o.across);
        auto* down = window->findChild<QScrollBar*>(o.down);
        if (w == across || w == down)
            return {};
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->objectName() == o.panel)
                return {across, down};
    }
    return {};
}

// A control the user can scroll to inside a scrolled page, or a panel the
// window scrolls itself, is not cut off by the window's edge.
inline bool onScrolledPage(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            return true;
    return !ownBars(w, window).isEmpty();
}

// A page larger than its frame that the user drags about inside it, and
// what lies on the page: reachable by dragging, not cut off.
inline bool onDraggedPage(const QWidget* w, const QWidget* window)
{
    static const QHash<QString, QString> pages{{u"frm一事一报凭证打印"_s, u"Picture3"_s}};
    const QString page = pages.value(window->objectName());
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!page.isEmpty() && p->objectName() == page)
            return true;
    return false;
}

// What a control shows: a label's text runs from its left edge as far as
// the text goes, an empty label shows nothing.
inline std::optional<QRect> shownPart(const QWidget* w, QRect r)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() && label->pixmap().isNull())
            return std::nullopt;
        if (label->alignment() & Qt::AlignLeft && !label->wordWrap())
            r.setWidth(std::min(r.width(), label->sizeHint().width()));
    }
    return r;
}

inline void checkControls(QWidget* window, QStringList& problems)
{
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w->isWindow() || onScrolledPage(w, window)
            || onDraggedPage(w, window))
            continue;
        const std::optional<QRect> shown = shownPart(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        if (!shown)
            continue;
        const QRect r = *shown;
        if (r.width() <= 0 || r.height() <= 0)
            problems << u"%1 is %2×%3"_s.arg(w->objectName()).arg(r.width()).arg(r.height());
        else if (!inside.contains(r))
            problems << u"%1 at (%2,%3 %4×%5) is outside the window's %6×%7"_s.arg(w->objectName())
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                            .arg(inside.width()).arg(inside.height());
    }
}

// A control inside a grid, list or tree (a cell's editor) moves with its
// cell; the view's own scrolling reaches it.
inline bool inItemView(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p->parentWidget()))
            return true;
    return false;
}

// The least of the views a control is scrolled in: what it can show at once.
inline QSize scrolledRoom(const QWidget* c, const QWidget* window)
{
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (const QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            room = room.boundedTo(p->size());
    for (const OwnScrolling& o : ownScrolling)
        if (window->objectName() == o.window && !ownBars(c, window).isEmpty())
            room = room.boundedTo(window->findChild<QWidget*>(o.panel)->size());
    return room;
}

// Every control the user sees can be brought into view by scrolling the
// area, the window's scrolled pages and the panels it scrolls itself: whole,
// or as much of it as the views it is scrolled in show at once.
inline void checkReach(QWidget* window, QStringList& problems)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w->isWindow() || inItemView(w, window)
            || onDraggedPage(w, window))
            continue;
        const std::optional<QRect> shown = shownPart(w, w->rect());
        if (!shown || shown->isEmpty())
            continue;   // nothing shown, or squeezed to nothing (checkControls says so)
        const QSize room = scrolledRoom(w, window);
        QRect seen;
        const auto inView = [&] {
            bringIntoView(w);
            seen = seenPart(w, window, *shown);
            return seen.width() >= std::min(shown->width(), room.width())
                   && seen.height() >= std::min(shown->height(), room.height());
        };
        bool reached = inView();
        // A panel scrolled by the window's own bars: at one of their ends.
        const QList<QScrollBar*> bars = ownBars(w, window);
        for (int corner = 0; !reached && !bars.isEmpty() && corner < 4; ++corner) {
            bars[0]->setValue(corner & 1 ? bars[0]->maximum() : bars[0]->minimum());
            bars[1]->setValue(corner & 2 ? bars[1]->maximum() : bars[1]->minimum());
            reached = inView();
        }
        for (QScrollBar* bar : bars)
            bar->setValue(bar->minimum());
        if (!reached)
            problems << u"%1 (%2×%3) out of reach, %4×%5 of it in view"_s.arg(w->objectName())
                            .arg(shown->width()).arg(shown->height()).arg(seen.width()).arg(seen.height());
    }
}

// Tab pressed again and again from the window's first box, as a keyboard
// user goes round it: every box it shows and enables (and no panel of the
// window covers) gets the focus on the way, and gives it up to the next control at its Tab. A control that keeps
// Tab for itself (a grid moving between its cells) is left as the user
// leaves it, for the next control in the tab order.
inline void walkTab(QWidget* window, QStringList& problems)
{
    QList<QWidget*> boxes;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (isOneLineBox(c) && c->isVisible() && c->isEnabled() && !platform::isCovered(c))
            boxes << c;
    if (boxes.isEmpty())
        return;
    QWidget* start = boxes.constFirst();
    start->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([start] { return start->hasFocus(); })) {
        problems << boxName(start) + u" takes no focus"_s;
        return;
    }
    QSet<QWidget*> reached;
    const auto boxAt = [&boxes](QWidget* focused) -> QWidget* {
        for (QWidget* box : std::as_const(boxes))
            if (box == focused || box->isAncestorOf(focused))
                return box;
        return nullptr;
    };
    const qsizetype steps = window->window()->findChildren<QWidget*>().size();
    for (qsizetype i = 0; i < steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QWidget* box = boxAt(focused);
        if (box)
            reached.insert(box);
        QTest::keyClick(focused, Qt::Key_Tab);
        // The client settles before the user's next key, as it does between
        // two keys of a keyboard.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        if (QApplication::focusWidget() == focused) {
            if (box)
                problems << boxName(box) + u" keeps the focus at Tab"_s;
            platform::focusNext(focused);
            if (QApplication::focusWidget() == focused)
                break;
        }
        if (QApplication::focusWidget() == start)
            break;
    }
    for (QWidget* box : std::as_const(boxes))
        if (!reached.contains(box))
            problems << boxName(box) + u" never gets the focus by Tab"_s;
}

// A window shown as one of its own stands within the main window's frame,
// whatever the main window's size (it stands for the screen), and, where
// its design fits in it, at no less than its design. (The test's screen,
// LargeScreen.json, holds the largest main window; on a smaller one, the
// part of the main window on the screen counts.)
inline void checkWithinMain(const QWidget* window, const QWidget* main, QSize design, QStringList& problems)
{
    if (!window->isWindow())
        return;
    QRect room = main->frameGeometry();
    if (const QScreen* screen = main->screen())
        room &= screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize decoration(frame.width() - inner.width(), frame.height() - inner.height());
    const auto place = [](const QRect& r) {
        return u"(%1,%2 %3×%4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!room.contains(frame))
        problems << u"its frame %1 runs past the main window's %2"_s.arg(place(frame), place(room));
    const bool fits = design.width() + decoration.width() <= room.width()
                      && design.height() + decoration.height() <= room.height();
    if (fits && (inner.width() < design.width() - 1 || inner.height() < design.height() - 1))
        problems << u"it opens at %1×%2, less than its design %3×%4, which fits"_s.arg(inner.width())
                        .arg(inner.height()).arg(design.width()).arg(design.height());
}
