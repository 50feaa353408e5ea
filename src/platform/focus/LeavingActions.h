#pragma once

class QEvent;
class QWidget;

namespace platform {

// What `event` (a press, a release, a key or a shortcut) delivered to
// `target` (or to the control holding it) does among the actions that leave
// their window, or only hide its cell editors: such an action never waits on
// an open cell editor, which it drops, what was typed into it and not taken
// lost as on any close of unsaved work. The frame's own presses (its close
// box, moving it, maximising it by its title) and the main window's keys
// (Ctrl+F4, the menu's 注销) belong to no child window and never wait either;
// this list names the windows' own controls.
//
// The editor is dropped only when the window really leaves: a list that
// leaves when an entry is chosen does so on a left press on an entry and on
// a press of another button on an entry that is not the current one (which
// makes it current), a tab strip on a left press on another tab than the
// current one, a button on a left click (its press waits for the release
// over it). A press that runs no action (one on a disabled control, a right
// or middle press on a list's current entry or on a button, one beside a
// list's entries, on its scroll bars or captions, one on the tab shown, a
// press on a button released away from it) leaves nothing, and an editor's
// text is taken as on any other press.
enum class Leaves {
    No,          // no leaving action: the editor is taken as usual
    Now,         // a leaving action runs: the editor is dropped
    OnRelease,   // a press on a button that leaves when released over it
};
Leaves leavingAction(const QWidget* target, const QEvent& event);

} // namespace platform
