#pragma once

// Whether a panel that stands hides a control (isCovered) is the measure's
// to say; the panels' users ask it with them.
#include "platform/focus/SeenMeasure.h"

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// A panel a window shows over its lists and grids: a document viewer over
// the desk's lists, a conditions panel over search results, a detail panel
// over a month grid, one list of a stack in front of the others.
//
// While the panel is shown, the controls beneath it (lower in the window's
// stacking and wholly under its area, or in a part that is: panelHides, by
// the one measure of what is seen, platform/focus/SeenMeasure.h) take no keys and
// no Tab stop; they keep their look. Which controls those are the focus rule
// alone decides (FocusInSight::coverChanged), as it decides every other Tab
// question under a panel: the panel tells it whenever it is shown, hidden,
// moved or raised. A control of which the user still sees
// some part takes the keys and Tab as before, and the mouse still reaches
// what is seen of any control. When the panel is
// shown, the focus goes into it: to `first` when it takes the focus, else to
// the first control of `first`, else of the panel, in the Tab order. A panel
// already shown and raised over others takes the focus from the control that
// has it when it now lies over any of that control or of the panel holding
// it, and from no other. When the panel is hidden, the controls it covered
// take keys and Tab again, and the focus goes back to the control that had it
// when the panel was shown, when that control can still take it, or into the
// panel that now hides that control, where another one does.
void coversWhatLiesBeneath(QWidget* panel, QWidget* first = nullptr);

// Has the platform find every panel a window shows or raises over controls
// of its own and treat it as one handed to coversWhatLiesBeneath: a widget
// that no layout places (a frame, a page, a dropped list or tree, not a box,
// button or caption) shown in a window on the screen, or raised there, over
// a control the user can Tab to (one another panel covers for now too), or,
// with a close or cancel button of its own, over any part of the window. Esc
// that no control of a covering panel takes closes the innermost panel shown
// within it, else the panel itself, as its close or cancel button does
// (closeFrom); a dropped list, tree or calendar without one is hidden. The
// application object calls it once.
void findRaisedPanels();

// A panel whose closing would drop what the user typed in it: Esc that
// would close it runs `mayClose` first (which asks the user), and a false
// answer keeps the panel and the work. Its own close buttons are the
// window's and ask nothing more than the window makes them ask.
void asksBeforeEscape(QWidget* panel, std::function<bool()> mayClose);

// Presses the close or cancel button (关闭, 取消, 返回, 退出, ×) of the
// nearest part that has one, from `from` out to `top`, leaving aside those
// of panels that lie within a part: false when none has one.
bool closeFrom(QWidget* from, QWidget* top);

// Esc that no control took, typed anywhere in the window of `within`, with
// the focus outside its panels: closes the panel in front that has a close
// or cancel of its own (or a dropped calendar), as its close does, after the
// question its window asks (asksBeforeEscape). False when none stands; the
// application object sees to it for every window, and a modal window's Esc
// asks it before it closes the window. The rules' log names the panel Esc
// closed, not the window it was typed in.
bool closeStandingPanel(QWidget* within, QKeyEvent& key);

} // namespace platform
