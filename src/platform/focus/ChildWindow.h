#pragma once

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QMdiArea;
class QMdiSubWindow;

namespace platform {

// A window of the client that another window may open with a parameter text
// (its tag) of an agreed form.
class ChildWindow : public QWidget {
public:
    using QWidget::QWidget;
    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // Whether the window may close now: true at once when closing would
    // drop nothing the user typed and did not keep (holdsTypedWork); else
    // the window comes to the front (the active frame of its area, or raised
    // and active as a window of its own) and asks (askToDropTypedWork):
    // false at 否, which leaves the window as it was. Every way out of the
    // window asks here, its close (closeEvent) as the program's way out
    // (closeEveryWindow).
    bool mayLeave();

protected:
    // Whether closing now would drop work typed and not kept, and the
    // window's own question before it goes (true: it may go). A window
    // that asks before it closes says so here, and nowhere else.
    virtual bool holdsTypedWork() const { return false; }
    virtual bool askToDropTypedWork() { return true; }
    // Closes the window unless it may not leave (mayLeave); a window the
    // program's way out asked already (closeEveryWindow) is not asked again.
    // A window's own closing code runs after this has accepted the close.
    void closeEvent(QCloseEvent* event) override;

    // Runs each time the user switches to the window from another of the
    // client's windows (switchedTo()): an MDI child when its sub-window
    // becomes the active sub-window, a top-level window with its window. Not
    // when the application comes back from another program, nor when a
    // message box or one of Qt's own dialogs closes over the window.
    virtual void activated() {}
    // Runs when the window comes to the front (true) or another window or
    // program takes over (false): an MDI child with its sub-window's active
    // state, a top-level window with its window.
    virtual void frontChanged(bool /*inFront*/) {}
    bool event(QEvent* event) override;
    // Maximises the window: its MDI frame when it has one; a modal window of
    // its own fills the room over its opener (roomOver); else the window
    // itself.
    void maximiseWindow();

private:
    void followSubWindow();
    void comeToTheFront();
    friend bool closeEveryWindow(QMdiArea* area);

    QString tag_;
    bool leaveGranted_ = false;   // the way out under way asked and was let go
    QPointer<QMdiSubWindow> subWindow_;   // the MDI frame whose activation is this window's
    QMetaObject::Connection activation_;
    QMetaObject::Connection frontState_;
};

// The one rule for a window's Activate. True when `window` is not the window
// the user last switched to among the client's windows that have an
// Activate, which it then becomes; false when it already is. Message boxes
// and Qt's own dialogs never ask, so their closing, or the application
// coming back from another program, is no switch.
bool switchedTo(QWidget* window);

// The program's way out (its log-off, its exit, the main window's close):
// closes every child window of `area`, in the area's order, then every
// window of the client's standing as a window of its own, each through its
// own closing code. Each window that would ask before it goes (mayLeave) is
// asked first, in that order, brought to the front as it is asked; a 否
// closes none and leaves every window as it was, its typing, its page and
// its keys, the window that refused in front. A window asked is not asked
// again as it closes. False when one refused, or would not close.
bool closeEveryWindow(QMdiArea* area);

// Single instances of the child windows, looked up by window name. Each area
// registers the windows it has; opening a name that is not registered yields
// nothing.
// The frame of the window in the MDI area, made when it has none yet, shown.
// A window that closes itself takes its frame with it.
// A new frame gets the window's design size (designSize), within the area,
// whatever window is active or maximised. No frame is ever smaller than its
// window needs (its layout's minimum): one larger than the area stands at
// the area's top left and the area scrolls to the rest.
QMdiSubWindow* showInArea(QMdiArea* area, ChildWindow* window);
// Gives the focus in `window` where work starts: its first box, list or grid
// in the Tab order (shown, enabled, not under a panel), else, unless
// `boxesOnly`, its first action that neither closes, leaves, deletes, voids,
// sends nor starts a new record (leavesOrDestroys); false when it has none.
// A window opening in the area gets it so, unless its own code put the focus
// on a box, list or grid, or, in a window without one, on an action that
// starts none of those.
bool focusWhereWorkStarts(QWidget* window, bool boxesOnly = false);
// The size a window is meant to open at: the size its code gave it, or
// else the size its layout asks for, never less than its layout's minimum.
QSize designSize(const QWidget* window);
// Brings a window to the front beside the one it is opened from: in the MDI
// area that holds `from` (maximised when asked, and made the active frame),
// or as a window of its own in front when `from` is in none. Returns the
// frame, or nullptr outside an MDI area.
QMdiSubWindow* showInFront(QWidget* from, ChildWindow* window, bool maximised = false);

// The room a window of its own opened over `opener` may take: the frame of
// the main window the opener stands in, within the screen's available
// geometry, less the title bar and borders the window gets alike. Without
// an opener, the screen's available geometry.
QRect roomOver(QWidget* opener);
// Makes `window` a window of its own over its opener (its parent), which
// still owns it: no larger than roomOver() the opener (a window that cannot
// be smaller than its minimum size stays at it), over the middle of the
// room, or, placed by its opener already, kept as near its place as the
// room allows. A window that may be smaller than its design scrolls to the
// rest (scrollWhenSmaller, scrolledPage) or places its controls by its size.
void placeOverOpener(QWidget* window);
// Shows a window modally, placed over its opener, without waiting. Esc in it
// that no control takes presses the close or cancel button nearest the focus
// (closeFrom), or closes the window as its close box does.
void showModal(QWidget* window);
// Shows a window modally (showModal) and returns once it has been closed (a
// window that is not deleted on closing counts as closed when it hides).
void showAndWait(QWidget* window);

class WindowRegistry {
public:
    using Factory = std::function<ChildWindow*(QWidget* parent)>;

    void add(const QString& name, Factory factory);
    bool has(const QString& name) const { return factories_.contains(name); }
    QStringList names() const { return factories_.keys(); }

    // The open instance of the window, or a new one; null when unknown.
    ChildWindow* instance(const QString& name, QWidget* parent);
    ChildWindow* find(const QString& name) const;
    QList<ChildWindow*> openWindows() const;
    // Closes every open instance through its normal closing code.
    void closeAll();

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<ChildWindow>> open_;
};

} // namespace platform
