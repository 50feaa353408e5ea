#pragma once

#include <functional>

class QWidget;

namespace shell {
class Session;
}

namespace approvals::budget {

// Registers the budget plan and adjustment approval windows and the query windows they open.
void registerWindows(shell::Session& session);

// Makes a window laid out at fixed places fit the height its area gives it:
// its controls go on a page that scrolls only where the window is narrower
// than `widthTwips` or lower than `shortestTwips`; above that, `place` lays
// the controls out again for the page's height (twips) each time it changes,
// so that the action buttons stay in view, and is told the width of the page
// the user sees without scrolling (twips) as well. Call it once the controls
// are made; `place` runs at once for the window's size.
void fitPageToHeight(QWidget* window, int widthTwips, int shortestTwips, std::function<void(int, int)> place);

} // namespace approvals::budget
