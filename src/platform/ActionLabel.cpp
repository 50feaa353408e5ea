/*
 * A flat coloured label acts as a button: hover events only swap the text colour through the
 * palette, and the stored action runs from the mouse release.
 */
#include "platform/ActionLabel.h"

#include "platform/UiHelpers.h"

#include <QMouseEvent>

namespace platform {

ActionLabel::ActionLabel(const QString& caption, std::function<void()> onClick, QWidget* parent)
    : QLabel(caption, parent), onClick_(std::move(onClick))
{
    setAlignment(Qt::AlignCenter);
    setCursor(handCursor());
    setContentsMargins(6, 2, 6, 2);
    // Without this a label leaves its Window colour unpainted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x33, 0x66, 0x99));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void ActionLabel::enterEvent(QEnterEvent*)
{
    setTextColour(Qt::red);
}

void ActionLabel::leaveEvent(QEvent*)
{
    setTextColour(Qt::white);
}

void ActionLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A press dragged off the label still delivers its release here, so the position decides;
    // calling an empty std::function would throw.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()) && onClick_)
        onClick_();
}

void ActionLabel::setTextColour(const QColor& colour)
{
    // Starting from the current palette keeps the background colour.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

} // namespace platform
