#pragma once

namespace platform {

// Enter presses no button a window does not name. Qt makes every push
// button of a dialog its default while the focus is on none of them (its
// first in Tab order), so Enter in a box, list or grid that does not use
// Enter pressed a button the user never chose: a new record over the one
// being typed, a step moved, the printer's set-up opened. A dialog that
// names its default (QPushButton::setDefault, as the login window names
// 确定) keeps Qt's ways, and so do Qt's own dialogs and the platform's
// questions, whose button box names theirs; in every other dialog a push
// button presses on Space or a click, as in the client's other windows.
// Sets that rule on the application, once: the application object does so
// as it starts.
void pressNamedDefaultsOnly();

// A control greyed while it holds the keys hands them on, as Qt has it, to
// the next control in Tab order; where its window enables it again while
// the keys still stand where they went (a handler that greys its own
// action while the action runs), they come back to it, so the next key
// acts where the user left it and never on the control after it. Once the
// user moved the keys on within the window, they stay where he put them.
// Sets that rule on the application, once: the application object does so
// as it starts.
void keysBackWhenEnabled();

} // namespace platform
