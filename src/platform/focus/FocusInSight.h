#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace platform {

// Keeps the keys where the user sees them land, in every window (the
// client's application object makes one).
//
// What the user sees, and so what "seen" means below, is measured once, in
// platform/focus/SeenMeasure.h; this object holds the rules that read it.
//
// The rules:
// - Tab and Shift+Tab stop only at a control the user sees the working part
//   of once the layout has settled: the pages and the area scroll it into
//   view, and where even then it lies under a panel, a dropped calendar or
//   list, or out of sight, Tab goes on past it to the next stop seen.
//   Every Tab question under a panel is decided here alone: a control a
//   panel hides is no Tab stop while the panel stands (coverChanged), one
//   Tab reaches under a panel is passed on in Tab's direction (tabPast), and
//   Tab never goes into the panel (goesIntoPanel).
// - A focus the client gives by itself (a window that opens, a panel that
//   shows or hides, an answer, a layout that moves the control) is judged
//   the same way once the layout has settled, and again whenever the control
//   or a part holding it moves or changes size: brought into view where a
//   page or the area can show it, else handed to the nearest control the
//   user sees. A click scrolls nothing and moves nothing: the user clicked
//   what was seen (a second press of a double click lands where the first
//   did). A one-line box clicked where its text would stand under a panel
//   shows its text in the part the user sees while it holds the keys, so
//   what he types shows as he types it.
// - A hidden or disabled focus, or one left on nothing, on the window's frame
//   or in another window, goes on to the nearest control of the same window
//   that the user sees, as soon as the window has settled (a control shown
//   in the same handler counts).
// - An arrow or page key that the focused control leaves unused does not
//   scroll the main window's area or a page under it (Qt's default), which
//   would carry the control out of view while it keeps the keys.
// - A key goes to the focus where the user sees the part it acts on, or can
//   bring it into view by scrolling (the pages and the area scroll to it and
//   the key acts there), or where the user clicked what he sees of it. A key
//   at any other focus acts on nothing: the focus goes to the nearest
//   control the user sees instead. A modifier pressed alone acts nowhere and
//   moves nothing. A window of its own with the keys (a menu, a dropped
//   list, a dialog) is where the user looks.
class FocusInSight : public QObject {
public:
    explicit FocusInSight(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The nearest control after `from` in its window's Tab order that takes
    // Tab and whose working part the user sees (one he would see once the
    // views scrolled to it, where none is seen now); null when there is none.
    static QWidget* nearestSeen(QWidget* from);
    // Whether the focus `control` has goes into the panel that hides it
    // (isCovered, SeenMeasure): the code gave it. Where the user clicked
    // what he sees of it, it stays; where Tab or Shift+Tab brought it, Tab
    // goes on past it in its own direction to the next stop seen (tabPast),
    // never into the panel, so that a round comes back to where it began.
    // What Tab does at a stop under a panel is decided here alone: the
    // panels' follower asks before it sends a focus into a panel.
    static bool goesIntoPanel(const QWidget* control);
    // A panel of `scope` (a window, or its frame in the main window's area)
    // was shown, hidden, moved or raised: the panels tell the rule so, and
    // say which of them stand there (standingPanels, StandingPanels); the
    // rule decides at once, on the layout as it stands. Every control of the scope that a standing panel hides
    // (panelHides) is then no Tab stop at all, so neither Tab nor a key
    // reaches it and no focus event fires on it: its focus policy is set
    // aside, so it keeps its look. Every other one takes the policy it had
    // before it was covered again, or the one its window gave it meanwhile;
    // a control deleted meanwhile is forgotten.
    static void coverChanged(QWidget* scope);
    // The focus policy `control` had of its own before a panel hid it, while
    // it is set aside (coverChanged); NoFocus where none is.
    static Qt::FocusPolicy policyUnderCover(const QWidget* control);

    // Scrolls the pages and the area that hold `control` so that it shows:
    // whole where it fits; else as much of it as fits from its top left
    // corner, or, without `fromItsStart`, no further than it takes for it to
    // fill half of the view. True where a page or the area scrolled.
    static bool bringIntoView(QWidget* control, bool fromItsStart = true);
    // Scrolls them so that the part of `control` a key acts on shows.
    static bool bringWorkIntoView(QWidget* control);
    // The window a control belongs to: the window in a frame of the main
    // window's area, or its own top-level window.
    static QWidget* windowOf(QWidget* control);
    // A frame of the area whose window the user left, or is leaving, for
    // another (it keeps his keys and pages for when he comes back), until it
    // is made active again: where Qt moves the focus in it meanwhile, the
    // user sees nothing of it, and nothing is scrolled for it.
    static void setWindowLeft(QWidget* frame, bool left);
    // Whether `control` lies in such a frame.
    static bool inAWindowLeft(const QWidget* control);
    // Gives the focus to the first control in `within` that takes Tab (shown
    // and enabled), in Tab order; false when there is none.
    static bool focusFirstIn(QWidget* within);

    // Judges now the focus that waits to be judged once the layout has
    // settled: the application object does so once it has delivered a key or
    // a click, and the key rule before a key, as the application would have
    // before it turned to the key. True where one waited.
    bool settle();
    // A key has been handled: where it moved what the focus works on (a
    // grid's current cell) under something, the focus is judged as one the
    // client gave.
    void judgeAfterKey();
    // The same, for the application's own FocusInSight (a test's check asks
    // it before it looks where a key lands).
    static bool settleTheFocus();

    // The application object calls these around each event it delivers:
    // once an event the event loop dispatched has been handled (not one a
    // handler sent on its way), what the handler did to the focus is judged
    // then and there, on the layout as it stands once the layouts that
    // handler asked for have been done. Nothing waits for a later turn of
    // the loop, so the same events give the same focus however late they
    // come.
    // The user's own keys, clicks and typed text count as dispatched,
    // wherever they come from, once no other one is being delivered; an
    // event a handler's work sends on the spot (a focus change, a show) is
    // part of that work, never dispatched.
    void eventBegins(bool byTheUser, bool fromTheLoop)
    {
        const bool dispatched = (depth_ == loopDepth_ && fromTheLoop) || (byTheUser && userDepth_ == 0);
        ++depth_;
        if (byTheUser)
            ++userDepth_;
        dispatching_.append(dispatched);
    }
    void eventEnds(bool byTheUser, bool fromTheLoop);

private:
    void follow(QWidget* old, QWidget* now);
    void handOnFromHidden(QWidget* now);
    void noteClick(QObject* watched, const QEvent* event);
    // The focus is judged once the layout at work has settled: `how` is the
    // reason it came (Tab, Shift+Tab, or another).
    void judgeSoon(Qt::FocusReason how);
    void judge();
    // Whether a move or resize of `watched` may have moved the focus on the
    // screen other than by the user's scrolling.
    static bool movesTheFocus(const QObject* watched, QEvent::Type type);
    void watchScrolling(QObject* watched);
    // Tab (Shift+Tab) reached a control whose working part the user cannot
    // see: the focus goes on to the next (previous) Tab stop he sees.
    void tabPast(QWidget* unseen, bool back);
    // Scrolls the page that holds `control` on in Tab's direction (down for
    // Tab, up for Shift+Tab: `back`) to the nearest place where it shows
    // whole beside the panels over the page, where there is one; else leaves
    // the page where it was. True where it now shows.
    static bool revealFromUnder(QWidget* control, bool back);
    // The keys left `control`: what kept its typing in sight goes
    // (giveTypingBack, TypingInSight), after a click's handlers where it
    // must wait for them.
    void restoreTyping(QObject* control, Qt::FocusReason reason);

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

    // What waits for the handler at work to be done: a look at a focus the
    // handler hid, disabled or left hidden, and the parts brought in front
    // for a box it clicked away from.
    QList<std::function<void()>> afterHandler_;
    void afterTheHandler(std::function<void()> look);
    // How deep in the delivery of events the application is, and the depth
    // at which the event loop running now dispatches them.
    int depth_ = 0;
    int loopDepth_ = 0;
    int userDepth_ = 0;
    // For each event being delivered, whether the loop dispatched it (or it
    // is the user's own): what is asked outside all of them waits for the
    // loop's next turn (waitForTheLoop).
    QList<bool> dispatching_;
    void waitForTheLoop();
    // Set while a judgement runs: what its own layout moves is not judged again.
    bool judging_ = false;
    bool ending_ = false;

    // The judgement waiting for the layout, and what it judges.
    bool judgeQueued_ = false;
    Qt::FocusReason judgedHow_ = Qt::OtherFocusReason;
    QPointer<QWidget> judged_;
    // The control whose keys the part holding it took for a while.
    QPointer<QWidget> lentTo_;
    // The focus whose page, area or list the user scrolled away from it.
    QPointer<QWidget> scrolledAway_;
    // Tab stops passed since the user's last key: a window whose every stop
    // is unseen does not send Tab round it for ever.
    int passes_ = 0;
    // How the focus came to the control that took it last.
    static inline Qt::FocusReason cameBy_ = Qt::OtherFocusReason;
};

} // namespace platform
