#pragma once

// Every key a user presses lands where the user looks, in every window the
// registry names, opened by a demo user granted it, in the main window at a
// size: over the desk (maximised, as the area shows every window after it)
// or at its design size with no window open before it.
//
// The walk meets each window as it opens and then in every state a step
// reaches, up to three steps from the window as it opens, each state from a
// freshly opened window whose lists, trees and grids were clicked on their
// current (or first) record, as a user first chooses a record (a window the
// click opens is walked): a step is a press on a button, option, tick box
// or action label that does not store, send, print, decide, delete or close
// (`notPressed`, each kind with its reason), Enter on the current cell of a
// grid or table with rows under its headings, or a click on each cell of a grid's current row (a cell may
// show a popup beside it); a step that shows nothing but changes what a
// view lists is not built on, and of a control array whose elements each
// take the user out of the state alike (a picker's 31 document kinds) two
// are pressed. A window no menu item or window opens is handed what its
// opener hands it (the contract payment window a contract with a plan). Where a step shows pages or panels (widgets that
// were hidden and hold controls the user can be in), every one of them is
// walked, and the steps each holds taken in turn; a panel raised over
// controls that take the focus is checked besides: the focus goes into it,
// and Tab or Esc leads out of it. A window a step opens in the area is
// walked as it stands, with what its opener handed it, once a row; one a
// step opens as a window of its own (a modal box among them) is closed as
// the user would close it, a modal window of the client's own walked first.
//
// In each state every box, list, tree, grid and combo the user can reach
// (scrolled into view and clicked into), each in the state as the step left
// it (taken again after a control whose keys left a box holding what a
// message refused: an hour past 23, a year of five digits), is given a
// printable key, Space and Enter (boxes and combos), Down, Up, Esc and Tab.
// In the walk at the default size alone (what follows does not hang on the
// size): every list and tree first Space and Enter on its current entry,
// which must show what a click on it then shows; every grid whose cells
// typing opens a key on each such cell, Down out of its editor (the next key
// lands in the same column of the next row) and an input method's text,
// which must go into the cell's editor; every date and time box a full-width
// digit, which must show as its digit; every box a paste over its text,
// which it may cut but not within a character.
// After every key, click and step:
// - nothing stored changed (SQLite's change counter, read apart from the
//   client);
// - no other view's current row moved while its rows stayed as they were,
//   and no grid row changed but the current one;
// - the focus is on a control of the window the user can see: not hidden,
//   not under another widget, not outside the visible part of the area or of
//   the page it scrolls in, not on nothing, and not in another window that
//   stood open before;
// - an arrow on a view leaves the focus in that view;
// - a printable key on a grid or table makes no other row current, nor on a
//   list or tree where that choice shows something;
// - a key typed into a box shows there, or a message says why;
// - a click into a control scrolls neither the area nor a page that holds
//   it, and gives it the keys where no widget lies over the place clicked
//   (a control a panel's rule made deaf though nothing covers it is clicked
//   too);
// - Esc does not drop text typed into a multi-line box of a window or panel
//   that stores it (by a button or an action label) without a question;
// - a grid one of whose cells showed something beside it (a popup, a panel)
//   takes the keys at a click on each other cell of that row and the next
//   that nothing lies over (in that state taken afresh), and a figure typed
//   into an editor the click opened is, after Enter, what the cell shows.
// The window opens with the focus where the work starts: never on an action
// (least of all one that closes, deletes, sends or starts a record) while
// it shows a box, list or grid. In each state every button and action label
// shown takes Tab.
// What differs from a rule for a reason the design gives is in
// `keyExceptions`, with the reason; a fault known and being mended, in
// `expectedFailures`; nothing else is let through. With QUENLOR_WALK_TRACE
// set each step is logged; with QUENLOR_WALK_TIME, each row's time.

#include "support/TestDb.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace testing::walk {

// What the walk does in each state it reaches: every key in every control
// (above), or, in a walk of the rounds, only a round of Tab and one of
// Shift+Tab from where the focus stands (testing::tabRound), and the same
// with each scrolling page wheeled to its end and back to its start, the
// rounds starting at a click into the first box seen whole there: each
// reaches every control seen whole that takes keys, comes back to where it
// started and never stops where nothing shows the focus.
enum class Walk { EveryKey, TabRounds };

// The records the walk's windows show beyond the demo's, so that each has
// something to choose and act on as the user opens it: today's notes and
// messages in the planner for every staff member. Given to the walk's
// TestDb, which adds them once into the file each case copies.
void addWalkRecords(platform::Db& db);

// The rows of a walk's test, one a registered window (by its menu item
// where it has one), at the main window's size given, over the desk or not:
// the columns item, window, size and overTheDesk.
void keyWalkRows(shell::Session& session, QSize size, bool overTheDesk);

// Walks the window (see above) as a row of keyWalkRows names it; what does
// not keep to the rules, one line each, empty when all do. A window no demo
// post is granted skips the test; one that does not open fails it.
QStringList walkEveryKey(TestDb& db, const QString& item, const QString& window, QSize size, bool overTheDesk,
                         Walk what = Walk::EveryKey);

// The test of a row of keyWalkRows: the walk, each problem logged, and the
// test failed on the first.
void walkRow(TestDb& db, Walk what = Walk::EveryKey);

} // namespace testing::walk
