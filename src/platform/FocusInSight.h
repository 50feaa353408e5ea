#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QPoint>

class QRegion;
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
//   would carry the control out of view while it keeps the keys;
// - a key goes to the control that holds the focus wherever the user sees
//   any of it or it lies in a page or the area scrolled away from it: they
//   scroll to it and the key acts there. A key that reaches a control the
//   user cannot see at all (outOfSight) acts on nothing: the focus goes to
//   the nearest control the user sees instead, and a control hidden with the
//   focus, or given it while hidden, hands it on so as soon as the handler
//   at work is done. A modifier pressed alone acts nowhere and moves
//   nothing. A window of its own with the keys (a menu, a dropped list, a
//   dialog) is where the user looks.
class FocusInSight : public QObject {
public:
    explicit FocusInSight(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // What the user sees of `control`, in its own coordinates: its place
    // within every part that holds it (a page's or the area's view cuts it),
    // less what is drawn over it there: a control higher in the stacking of
    // it or of a part holding it, where that one paints its place (its own
    // background, a box, a button, a list's view).
    static QRegion seenPart(const QWidget* control);
    // Whether the user sees `control`: shown, with at least half of it seen,
    // or half of its room where it is larger than the view that shows it.
    static bool userSees(const QWidget* control);
    // Whether the user sees the whole of `control`.
    static bool seenWhole(const QWidget* control);
    // Whether the user can see nothing of `control`, nor bring it into view
    // by scrolling: not shown (or in a hidden part), wholly under a panel of
    // its window or under what is drawn over it, or cut away by a part that
    // does not scroll.
    static bool outOfSight(const QWidget* control);
    // Whether the keys of `control` are where the user looks: it is seen, or
    // the user clicked it and some of it shows.
    static bool keysSeen(const QWidget* control);
    // Gives `control` the focus as the click of the user does. It keeps what
    // the click gave it while a menu, a dropped list, a message box or
    // another window has the keys.
    static void giveByClick(QWidget* control);
    // Whether `control` holds the focus a click gave it.
    static bool clicked(const QWidget* control);
    // Takes back what a click gave: `control` keeps the focus as if the code
    // had given it.
    static void forgetClick(QWidget* control);
    // The nearest control after `from` in its window's Tab order that takes
    // Tab and that the user sees; null when there is none.
    static QWidget* nearestSeen(QWidget* from);

    // Scrolls the pages and the area that hold `control` so that it shows:
    // whole where it fits; else as much of it as fits from its top left
    // corner, or, without `fromItsStart`, no further than it takes for it to
    // fill half of the view. True where a page or the area scrolled.
    static bool bringIntoView(QWidget* control, bool fromItsStart = true);
    // The window a control belongs to: the window in a frame of the main
    // window's area, or its own top-level window.
    static QWidget* windowOf(QWidget* control);
    // Gives the focus to the first control in `within` that takes Tab (shown
    // and enabled), in Tab order; false when there is none.
    static bool focusFirstIn(QWidget* within);

private:
    void follow(QWidget* old, QWidget* now);
    void handOnFromHidden(QWidget* now);
    // Tab (Shift+Tab) reached a control of which nothing can be seen: the
    // focus goes on to the next (previous) Tab stop the user sees any of.
    static void tabPast(QWidget* unseen, bool back);
    void noteClick(QObject* watched, const QEvent* event);
    void keepInView(QObject* resized);

    // Where the click being handled now was made, in global coordinates, and
    // the widget it was made on: a control its handler gives the focus to
    // under that point, within what was clicked (a grid's cell editor opened
    // there), counts as clicked; another control the handler puts there, or
    // one under a dropped list or a menu clicked there, does not.
    struct ClickKey {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPoint at;
        bool operator==(const ClickKey&) const = default;
    };
    QPoint clickAt_;
    ClickKey clickKey_;
    QPointer<QWidget> clickTarget_;
    bool clickInHand_ = false;
};

} // namespace platform
