#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QLineEdit;
class QWidget;

namespace platform {

// The one measure of what the user sees, read by every rule of the client
// and by its tests' checks: the key rule and the judgement of the focus
// (FocusInSight), the panels that cover controls (CoveringPanel), Tab, and
// the check that the focus stands where it is seen. None of them measures
// on its own.
//
// What "seen" means, for every rule of the client and its checks:
// - What the user sees of a control (seenPart) is its place within every part
//   that holds it (a page's or the area's view cuts it), less what is drawn
//   over it there.
// - The part a key acts on (workingPart) is where the next key goes: a box's
//   text cursor, a list's or grid's current cell, the face of anything else
//   (a button, a tick box, a caption that acts), which is all of it.
// - The user sees where his keys land (seesWork) when he sees at least half
//   of that part. A control in a page or the area that can scroll to it is
//   within reach of his eyes (workInReach) when he would see half of it once
//   they have scrolled, as they do for the focus.
// - Nothing of a control is in sight (outOfSight) when it is not shown, lies
//   wholly under a panel or under what is drawn over it, or is cut away by a
//   part that does not scroll.
// - A panel lies over a control (panelLiesOver) where the control is lower in
//   the stacking, below the nearest part both lie in, and their places meet
//   beyond a border row or two; it hides the control, which then lies wholly
//   under it (panelHides), where it lies over all of the control's place
//   (those border rows aside) or over a part that holds it. A control is
//   covered (isCovered) where a panel that stands hides it; which panels
//   stand, and the scope of a control's stacking (stackingScope), are told
//   below the measure (StandingPanels), which the panels keep.

// What the user sees of `control`, in its own coordinates: its place within
// every part that holds it (a page's or the area's view cuts it), less what
// is drawn over it there: a control higher in the stacking of it or of a
// part holding it, where that one paints its place (its own background, a
// box, a button, a list's view).
QRegion seenPart(const QWidget* control);
// What the parts that hold `control`, up to its window and the window
// itself, leave of `part` (in the control's coordinates), shown or not and
// with nothing taken away for what is drawn over it.
QRect leftByItsParts(const QWidget* control, const QRect& part);
// Whether something is drawn over what the parts holding `control` leave of
// it (or it is not shown): the user does not see all that its place shows.
bool drawnOver(const QWidget* control);
// The part of `control` a key acts on, in its own coordinates: a box's text
// cursor (within its text margins, where the box shows it once it has
// painted the key just typed), a list's or grid's current cell (where the
// view would show it: a cell scrolled away comes back with the first key),
// the whole of anything else.
QRect workingPart(const QWidget* control);
// Whether the user sees at least half of the part of `control` a key acts on.
bool seesWork(const QWidget* control);
// Whether he would, once the pages and the area that hold `control` scrolled
// to that part.
bool workInReach(const QWidget* control);
// Whether the user sees half of `control`, or half of the room the views that
// hold it give it: a control the client gives the focus is brought into view
// where it shows less (the user sees what he is in), besides the part its
// keys act on (he sees where they land).
bool halfShown(const QWidget* control);
// Whether the user sees the whole of `control`.
bool seenWhole(const QWidget* control);
// Whether the user can see nothing of `control`, nor bring it into view by
// scrolling: not shown (or in a hidden part), wholly under a panel of its
// window or under what is drawn over it, or cut away by a part that does not
// scroll.
bool outOfSight(const QWidget* control);
// Whether the keys of `control` land where the user looks: he sees the part
// they act on, or he clicked the control and some of it shows.
bool keysSeen(const QWidget* control);
// Whether `control` lies in the view of a scrolling part (a page, the area,
// a list or grid, whose scrolling the user controls), and nothing between
// them that does not scroll cuts it off (a panel a window moves by hand).
bool inAScrolledView(const QWidget* control);
// The one-line box a key typed at `control` goes into: the control itself,
// or the box of an editable list or of a spin or date box; else null.
QLineEdit* typingLineOf(const QWidget* control);

// The room kept around a control scrolled into view.
inline constexpr int sightMargin = 4;
// How far a page or the area scrolls, across and down, to show `place` (in
// its view's coordinates) in a view of `room`: what fits whole, with
// sightMargin around it where that fits; what is larger than the room from
// its start where Tab brought it (`fromItsStart`), else no further than it
// takes for it to fill half of the room. What workInReach counts on, and
// what the focus is scrolled by.
QPoint scrollFor(const QRect& place, const QSize& room, bool fromItsStart);

// The place of `control` in `scope`, cut to what the parts holding it there
// leave of it.
QRect placeInScope(const QWidget* control, const QWidget* scope);
// Whether `panel` lies over `control` (see above).
bool panelLiesOver(const QWidget* panel, const QWidget* control);
// The controls within `scope` whose stacking scope it is (stackingScope), in
// the order a search of the scope's children finds them, each with the panels
// of `panels` (panels of that scope) that may lie over it: where the bit of a
// panel (the first 64; every later one may) is clear, panelLiesOver, and so
// panelHides, is false for it and the control. Told from where the two stand
// in the scope's tree and from their places alone, measured once for the
// whole scope, before anything is asked that costs more.
struct NearPanels {
    QWidget* control;
    quint64 panels;
    bool mayLieOver(qsizetype panel) const { return panel >= 64 || (panels >> panel) & 1U; }
};
QList<NearPanels> controlsNearPanels(QWidget* scope, const QList<QWidget*>& panels);
// Whether `panel` hides `control` from the user, which lies wholly under it
// (see above). A control of which the user sees any more takes the keys and
// Tab.
bool panelHides(const QWidget* panel, const QWidget* control);
// Whether a panel that stands in the window of `control` (standingPanels)
// now hides it from the user.
bool isCovered(const QWidget* control);

} // namespace platform
