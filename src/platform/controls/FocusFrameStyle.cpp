#include "platform/controls/FocusFrameStyle.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

namespace platform {

namespace {

// A scroll area whose frame says whether it holds the keys: one with a
// frame of its own, in a window of its own (not a popup's list or calendar,
// whose popup shows where the keys are), and not a cell's editor in a view.
bool framesItsFocus(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    if (!area || area->frameWidth() <= 0 || area->window()->windowType() == Qt::Popup)
        return false;
    for (const QWidget* up = area->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up))
            return false;
    return true;
}

} // namespace

FocusFrameStyle::FocusFrameStyle(QStyle* base) : QProxyStyle(base) {}

bool FocusFrameStyle::showsFocusByFrame(const QWidget* widget)
{
    return widget && widget->hasFocus() && framesItsFocus(widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_ShapedFrame || !showsFocusByFrame(widget))
        return;
    // Within the frame's own width, never over what the view shows inside
    // it; two pixels where the frame is as wide.
    const int width = qMin(2, static_cast<const QAbstractScrollArea*>(widget)->frameWidth());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->palette.brush(QPalette::Active, QPalette::Highlight));
    const QRect r = option->rect;
    painter->drawRect(QRect(r.left(), r.top(), r.width(), width));
    painter->drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
    painter->drawRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width));
    painter->drawRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width));
    painter->restore();
}

// The frame is drawn again as the focus comes and goes, whatever a scroll
// area's own focus handling repaints (a kind that handles the focus itself
// need not hand it on to the widget's, which repaints the whole).
void FocusFrameStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QAbstractScrollArea*>(widget))
        widget->installEventFilter(this);
}

void FocusFrameStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QAbstractScrollArea*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool FocusFrameStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* area = static_cast<QWidget*>(watched);
        if (framesItsFocus(area))
            area->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

} // namespace platform
