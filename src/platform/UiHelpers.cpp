#include "platform/UiHelpers.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace platform {

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

ProgramVersion programVersion()
{
    return {QUENLOR_VERSION_MAJOR, QUENLOR_VERSION_MINOR, QUENLOR_VERSION_PATCH};
}

int twipsToPixels(const QWidget* widget, double twips)
{
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(widget, left), twipsToPixels(widget, top), twipsToPixels(widget, width),
                        twipsToPixels(widget, height));
}

void focusNext(QWidget* from)
{
    if (!from)
        return;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())
            && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QCursor handCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace platform
