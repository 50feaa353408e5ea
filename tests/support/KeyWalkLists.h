#pragma once

// The every-key walk's lists (see KeyWalk.h): its checks by name, the rules
// a window keeps apart from for a reason its design gives (keyExceptions),
// the faults known and being mended (expectedFailures), and the buttons it
// does not press (notPressed). The lists themselves are in KeyWalkLists.cpp.

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace testing::walk {

// What each check is called in a message and in keyExceptions.
namespace check {
using namespace Qt::StringLiterals;
inline const QString stored = u"stored"_s;        // what is stored changed without a save
inline const QString row = u"row"_s;              // another view's current row, or a row's texts, changed
inline const QString typeAhead = u"type-ahead"_s; // a printable key made another row current
inline const QString focus = u"focus"_s;          // the focus hidden, covered, out of view or gone
inline const QString arrow = u"arrow"_s;          // an arrow took the focus out of its view
inline const QString typed = u"typed"_s;          // a typed key did not show and nothing said why
inline const QString intoPanel = u"into panel"_s; // a raised panel did not take the focus
inline const QString wayOut = u"way out"_s;       // no Tab or Esc leads out of a panel
inline const QString enter = u"enter"_s;          // Enter or Space on a list's current entry did not show it
inline const QString editor = u"editor"_s;        // Down out of a cell editor left the next key elsewhere
inline const QString input = u"input"_s;          // an input method's text on a cell did not reach its editor
inline const QString reach = u"reach"_s;          // an action the keyboard cannot reach
inline const QString click = u"click"_s;          // a click scrolled, or left the keys off the control clicked
inline const QString opening = u"opening"_s;      // a window opened with the focus on an action, not where work starts
inline const QString esc = u"esc"_s;              // Esc dropped typed text without a question
inline const QString figure = u"figure"_s;        // a figure typed into a cell's editor is not what the cell then shows
inline const QString round = u"round"_s;          // a Tab round missed a control, never came back or stopped unseen
} // namespace check

// A rule a window keeps apart from, for a reason its design gives: the
// window, the control (empty: any of the window's), the check, and why.
struct KeyException {
    QString window, control, check, why;
};
extern const QList<KeyException> keyExceptions;

// Faults of today's client the walk finds, known and being mended
// elsewhere: the window (the row's, or one a step opened), the main window's
// size it shows at (empty: any), the check, and what fails. A fault met here
// is logged and does not fail the row; an entry the row's walk no longer
// meets is logged as one to take out. Emptied as the mends land: what the
// walk then finds fails the row like any other fault.
// An entry with no window holds for every window; one with `says` only for a
// message that holds those words.
// The size is the start of what the rows say of it ("800×560", "800×560 at
// its design size"); empty, any.
struct KnownFault {
    QString window, size, check, says, fault;
};
extern const QList<KnownFault> expectedFailures;

// Whether keyExceptions lets the window's control (or any of its controls)
// differ from the check.
bool excepted(const QString& window, const QString& control, const QString& what);

// The buttons the walk does not press, by their caption or name: a caption
// or name that holds a word of notPressedKinds (KeyWalkLists.cpp) or is one
// of its whole captions, unless it only shows something (onlyShows).
const QRegularExpression& notPressed();
extern const QRegularExpression onlyShows;

} // namespace testing::walk
