#include "platform/focus/ClickedFocus.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Set on a control while it holds the focus a click gave it.
const char* const focusByClickMark = "quenlorFocusByClick";

} // namespace

void giveFocusByClick(QWidget* control)
{
    markFocusByClick(control);
    control->setFocus(Qt::MouseFocusReason);
}

void markFocusByClick(QWidget* control)
{
    control->setProperty(focusByClickMark, true);
}

bool focusByClick(const QWidget* control)
{
    return control->property(focusByClickMark).toBool();
}

void forgetFocusByClick(QWidget* control)
{
    if (control->property(focusByClickMark).isValid())
        control->setProperty(focusByClickMark, QVariant());
}

} // namespace platform
