#pragma once

class QEvent;
class QWidget;

namespace platform {

// True when `event` (a press, a key or a shortcut) delivered to `target`
// (or to the control holding it) runs one of the actions that leave their
// window, or only hide its cell editors: such an action never waits on an
// open cell editor, which it drops, what was typed into it and not taken
// lost as on any close of unsaved work. The frame's own presses (its close
// box, moving it, maximising it by its title) and the main window's keys
// (Ctrl+F4, the menu's 注销) belong to no child window and never wait either;
// this list names the windows' own controls. A press that runs no action
// leaves nothing: one on a disabled control, one of another button than the
// left one, one on a tab strip beside its tabs or on its current tab, and,
// on a list that leaves when an entry is chosen, one beside its entries (its
// empty part, its scroll bars, its captions); a press of any button on an
// entry chooses it.
bool isLeavingAction(const QWidget* target, const QEvent& event);

} // namespace platform
