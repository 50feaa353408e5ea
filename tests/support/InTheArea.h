#pragma once

// A window in the main window's area as the user opens it: the main window
// shown at a size, a menu item's window opened in its area; and what keeps
// that window from standing in the area's view.

#include "shell/MDIForm1.h"

#include <QSize>
#include <QStringList>

namespace testing::drive {

// The sizes a test of the main window runs at, as the column "size": the
// default one and a smaller screen's. With `atTheDefaultSize` named, a
// column of that name is true at the default size and false at the other.
void mainWindowSizes(const char* atTheDefaultSize = nullptr);

// Shows a top-level window at a size and makes it the active one; false,
// with a warning, where it does not come to that.
bool showActive(QWidget& w, QSize size);

// The user the windows open for, at a post and in a department, with the
// registry's windows at hand.
void signIn(shell::Session& session, const QString& code, const QString& name, const QString& post,
            const QString& department = {});

// The main window at a size over a session and the window one of its menu
// items opened. Every window of the session is closed when it goes.
class InTheArea {
public:
    // What stands in the area before the item's window opens: what the main
    // window's first activation opened as it comes (the desk, where the post
    // may use it), the desk once it stands there, or nothing at all.
    enum class Desk { AsItOpens, Opened, Closed };
    // The frame of the item's window as it opens, or once it is maximised.
    enum class Frame { AsItOpens, Maximised };

    InTheArea(shell::Session& session, QSize size);
    ~InTheArea();
    InTheArea(const InTheArea&) = delete;
    InTheArea& operator=(const InTheArea&) = delete;

    // Shows the main window at its size and makes it the active one, the area
    // as `desk` says; false, with a warning, where it does not come to that.
    bool show(Desk desk = Desk::AsItOpens);
    // Shows the main window as show() does and opens the item's window, as
    // its menu item does, in a frame of the area; with Frame::Maximised waits
    // until the frame is maximised and the area laid out.
    bool open(const QString& item, Desk desk = Desk::AsItOpens, Frame frame = Frame::Maximised);

    QMdiArea* area() const;
    shell::MDIForm1& main() { return main_; }
    QMdiSubWindow* frame() const { return frame_; }
    platform::ChildWindow* window() const { return window_; }

private:
    shell::Session& session_;
    QSize size_;
    shell::MDIForm1 main_;
    platform::ChildWindow* window_ = nullptr;
    QMdiSubWindow* frame_ = nullptr;
};

// The item of the main window's menu chosen by the keys alone: F10 to the
// bar, Right to its heading, Down into its menu and to the item, Enter.
void menuByKeys(shell::MDIForm1& main, const QString& item);

// Where the area scrolls sideways to `frame` or the frame is wider than the
// area's view, each as a line; empty when neither.
QStringList scrollsSideways(QMdiArea* area, QWidget* frame);

// The controls of `window` named that are missing, hidden, or do not stand
// whole in the area's view, each with its place there; empty when every one
// does. With `scrollDown` the area is first scrolled down (or back up) as far
// as it takes to show each one.
QStringList outOfView(QMdiArea* area, QWidget* window, const QStringList& names, bool scrollDown);

} // namespace testing::drive
