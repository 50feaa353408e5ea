#pragma once

class QObject;
class QWidget;

namespace platform {

// True when `control` (or the control holding it) is one of the actions that
// leave their window, or only hide its cell editors: such an action never
// waits on an open cell editor, which it drops, what was typed into it and
// not taken lost as on any close of unsaved work. The frame's own presses
// (its close box, moving it, maximising it by its title) and the main
// window's keys (Ctrl+F4, the menu's 注销) belong to no child window and
// never wait either; this list names the windows' own controls.
bool isLeavingAction(const QWidget* control);

} // namespace platform
