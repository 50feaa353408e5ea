#pragma once

// What the window tests know of a window's controls alike: which a window's
// code named, which take one typed line, how a control is called in a
// message, the part of it the user sees, and scrolling it into view.

#include "platform/focus/SeenMeasure.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace testing::drive {

// The controls a window's code named (the toolkit's own parts of a control
// have no name or one beginning "qt_").
inline bool isNamedControl(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// A box the user types one line into: a text box (but the one inside a
// spin, date or list box, which goes with its box), a spin, date or time box,
// an editable list.
inline bool isOneLineBox(const QWidget* w)
{
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->isEditable();
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget())
           && !qobject_cast<const QComboBox*>(w->parentWidget());
}

inline QString boxName(const QWidget* box)
{
    return box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName();
}

// The part of a control the user sees of it, in its window's coordinates:
// what the scrolled pages and frames it lies in leave of it, its window,
// the window's frame in the area, the area's view and the main window, by
// the client's own measure (platform::leftByItsParts).
inline QRect seenPart(const QWidget* w, const QWidget* window, const QRect& part)
{
    const QPoint toWindow = w->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
    return platform::leftByItsParts(w, part).translated(toWindow);
}
inline QRect seenPart(const QWidget* w, const QWidget* window)
{
    return seenPart(w, window, w->rect());
}

// Moves one scroll bar so that the stretch [from, to) of a page shows in a
// view `room` long, its start first when it is longer than the view.
inline void scrollToShow(QScrollBar* bar, int from, int to, int room)
{
    int by = 0;
    if (to > room)
        by = std::min(to - room, from);
    else if (from < 0)
        by = from;
    bar->setValue(bar->value() + by);
}

// Scrolls the pages and the area that hold the control, innermost first,
// as a user does to bring it into view.
inline void bringIntoView(QWidget* c)
{
    for (QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        if (!area || p != area->viewport())
            continue;
        const QRect r(c->mapTo(p, QPoint(0, 0)), c->size());
        scrollToShow(area->horizontalScrollBar(), r.left(), r.right() + 1, p->width());
        scrollToShow(area->verticalScrollBar(), r.top(), r.bottom() + 1, p->height());
    }
}

} // namespace testing::drive
