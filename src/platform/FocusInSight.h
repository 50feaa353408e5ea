#pragma once

#include <QObject>

class QWidget;

namespace platform {

// Keeps the focus on a control the user can see, in every window (the
// client's application object makes one):
// - a control that takes the focus from the keys or the code outside the
//   shown part of a scrolling page or of the main window's area is scrolled
//   into view, the page first, then the area; a click that gives a control
//   the focus scrolls nothing (the user clicked what was seen, and a second
//   press of a double click lands where the first did);
// - when the control that has the focus is hidden or disabled and the focus
//   is left on nothing, on the window's own frame or in another window, it
//   goes on to the next control of the same window that takes Tab, as soon
//   as the window has settled (a control shown in the same handler counts);
// - an arrow or page key that the focused control leaves unused does not
//   scroll the main window's area or a page under it (Qt's default), which
//   would carry the control out of view while it keeps the keys.
class FocusInSight : public QObject {
public:
    explicit FocusInSight(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Scrolls the pages and the area that hold `control` so that it shows,
    // as much of it as fits from its top left corner.
    static void bringIntoView(QWidget* control);
    // The window a control belongs to: the window in a frame of the main
    // window's area, or its own top-level window.
    static QWidget* windowOf(QWidget* control);
    // Gives the focus to the first control in `within` that takes Tab (shown
    // and enabled), in Tab order; false when there is none.
    static bool focusFirstIn(QWidget* within);

private:
    void follow(QWidget* old, QWidget* now);
};

} // namespace platform
