#pragma once

class QWidget;

namespace platform {

// The mark of a focus the user's click gave: a control the user clicked on
// what he sees of it keeps the keys there, where the client would otherwise
// move them on (a panel lies over part of it, the part its keys act on is
// hidden). A press on what he sees of the control that holds the keys
// already marks it as well: it may take the text cursor under a panel. The
// mark lasts while a menu, the menu bar, a dropped list, a message box,
// another window or the frame holding the control (taking the keys on a
// press there) borrows the keys, and goes when the focus moves on to another
// control of the same window.

// Gives `control` the focus as the click of the user does.
void giveFocusByClick(QWidget* control);
// Marks `control`, which now holds the focus, as clicked by the user.
void markFocusByClick(QWidget* control);
// Whether `control` holds the focus a click gave it.
bool focusByClick(const QWidget* control);
// Takes back what a click gave: `control` keeps the focus as if the code
// had given it.
void forgetFocusByClick(QWidget* control);

} // namespace platform
