#pragma once

#include <QClipboard>
#include <QCursor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

class QKeyEvent;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QPushButton;
class QTreeView;

namespace platform {

class Clock;

// The command line as one text: the arguments after the program's name,
// joined by one blank.
QString commandLineText(const QStringList& arguments);

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};
ProgramVersion programVersion();

// Lengths of the window layouts, which are given in twips (1440 to the inch),
// in the widget's pixels.
int twipsToPixels(const QWidget* widget, double twips);
// Places a widget in its parent, position and size in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// For a window laid out at fixed positions: moves everything it holds onto a
// page of the window's present size inside a scroll area filling it, so the
// window shown smaller than that (a small screen, a maximised frame) keeps
// every control within reach. The window must have no layout of its own.
void scrollWhenSmaller(QWidget* window);
// For a window laid out by a layout: the page the window lays its controls
// on (the page's layout), inside a scroll area filling the window, so the
// window shown smaller than its layout needs keeps every control within
// reach. Called before the window has a layout of its own.
QWidget* scrolledPage(QWidget* window);
// Lays out at once what showing or hiding a part of a window changed: the
// layouts that hold it and the size of a scrolled page in its scroll area,
// which would otherwise follow only once the events queued meanwhile are
// handled. The controls of a part shown in a handler stand at their size
// before a key or the focus reaches them.
void layOutNow();

// For a window laid out at fixed positions: keeps the bar (a status bar)
// along the bottom edge of its parent, across its width, now and whenever
// the parent is resized.
void dockAtBottom(QWidget* bar);

// A tree whose nodes' texts may be wider than the tree: the node under the
// pointer shows its whole text as its tip, and the keys read a node they
// make current that the tree shows cut or that runs past its view
// (readCutTextsByKeys).
void showTreeTextsWhole(QTreeView* tree);

// A new control of type T in `parent`, its objectName set to its given name.
template <typename T> T* namedControl(QWidget* parent, const QString& name)
{
    auto* control = new T(parent);
    control->setObjectName(name);
    return control;
}

// Gives a control its name; returns it, so construction and naming read as one.
template <typename T> T* named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// A new push button in `parent` with its name and caption.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
// The Enter key (either one) in `box` runs `action` and goes no further; the
// filter lives as long as the box.
void onEnterKey(QObject* box, std::function<void()> action);

// A text box for a text kept in `table`.`column` takes no more characters
// than the schema gives the column (textColumnLength): typing stops at the
// limit and a paste or a drop is cut to it, so what the embedded file takes
// the server takes too. A text the window puts in itself stays whole: a
// longer value the embedded file kept shows as stored and can only shrink. A
// column without a limit leaves the box as it is. Called again on the same
// box, it sets the limit anew: a grid's cell editor, moved to a cell, takes
// the limit of the column that cell is stored in. Throws AppError for a table
// or a column the schema does not have.
void limitToColumn(QLineEdit* box, const QString& table, const QString& column);
// The same for a text of several lines, counted as it is stored (a line
// break is CR LF, two characters: platform::storedText). What the user types, pastes or drops is cut to the limit as
// soon as the event that brought it is done; a text the window sets with
// setPlainText stays whole.
void limitToColumn(QPlainTextEdit* box, const QString& table, const QString& column);
void limitToColumn(QTextEdit* box, const QString& table, const QString& column);
// The same for several boxes of one table, each with its column.
void limitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, QString>> boxes);
// A one-line box that takes at most `characters` typed: what is typed,
// pasted or dropped past it is cut as limitToColumn cuts it, while a value
// the window puts in shows whole (QLineEdit::setMaxLength would cut that
// too: a stored 85.5 in a box of three shown as "85."). Called again, it
// sets the limit anew.
void limitTyping(QLineEdit* box, int characters);

// A box for a whole number typed digit by digit (an hour, a minute): it
// takes up to `digits` digits, typed or pasted; full-width digits, as a
// Chinese input method types them, go in as theirs (rt::asciiDigits), and
// anything else is refused before it reaches the box.
void takeDigits(QLineEdit* box, int digits);
// A box that takes any text, its full-width digits, point and signs typed or
// pasted going in as their ASCII forms (rt::asciiDigits): what the box shows
// is what its readers read.
void takeAsciiDigits(QLineEdit* box);

// What one edit of a box's text put in: the length it kept in front and
// behind, and the length of what came between (a key press puts in one
// character, a paste or an input method's word more). The parts meet between
// whole characters, never inside a surrogate pair.
struct InsertedText {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    qsizetype length = 0;
};
InsertedText insertedText(const QString& before, const QString& after);

// The length of the longest start of `text` no longer than `length` (in the
// string's units) that ends between two characters as the user sees them
// (graphemes): a text cut there never splits a character, its surrogate pair
// or the marks that go with it. Every cut of a text to a length goes through
// it.
qsizetype wholeCharactersWithin(QStringView text, qsizetype length);

// The first line of a text: the text up to its first line break (\r, \n,
// U+2028, U+2029 or U+0085); the whole text when it has none.
QString firstLine(const QString& text);

// The paste of a one-line box, which keeps the first line of a text of
// several (the client's application object sets the rule on every one-line
// box): the first line of the clipboard's text (or of the mouse's selection)
// inserted as a paste is, over the box's selection, so the box's validator,
// its maximum length and its column's limit judge it. True when it did so;
// false, nothing done, for a text of one line, which the box pastes itself,
// or a read-only box.
bool pasteFirstLine(QLineEdit* box, QClipboard::Mode mode);
// The same for a paste key (Ctrl+V, Shift+Insert) pressed in the box; false
// for any other key.
bool pasteByKey(QLineEdit* box, const QKeyEvent& key);
// What a multi-line box (a document's body, an opinion) says to a paste of a
// picture with no text: it takes text only (the application's rule
// PasteKeepsFirstLine).
namespace pasteTexts {
inline const QString textOnly = QStringLiteral("这里只能粘贴文字，剪贴板中的图片没有粘贴。");
}
// For a box whose own event filter judges the keys typed into it (a figure
// box's): the application's rule leaves every paste to the filter (the paste
// keys, the context menu's paste, the middle button's and a drop), which
// judges the text each brings and pastes its first line itself.
void judgeKeysInBox(QLineEdit* box);
bool keysJudgedInBox(const QLineEdit* box);

// Whether `key` is a modifier pressed or let go alone (Shift, Ctrl, Alt,
// AltGr, Meta and the like), which types nothing and moves nothing.
bool isBareModifier(int key);

// Whether `w` only holds other controls and draws no mark of its own when it
// has the focus: a scrolling page, the main window's area, a bare frame or
// widget. Keys typed there go nowhere the user sees, and a click on it gives
// it no focus (the application's rule HoldersTakeNoClick).
bool onlyHoldsControls(const QWidget* w);

// Moves the focus to the next control in the tab order, as a Tab key press would.
void focusNext(QWidget* from);

// The layout, its parent's or one within that, that places `w`; null when
// its window places it by hand.
const QLayout* placingLayout(const QWidget* w);

// The hand shown over clickable items.
QCursor handCursor();

// The standard icon of `widget`'s style, made once for the process: the style
// reads the icon's images from their files anew for every icon it makes.
QIcon standardIcon(const QWidget* widget, QStyle::StandardPixmap which);

// One panel of a window's status bar: a fixed text, or the date or the time
// of the client's clock, kept current while the window is open. A Spring is
// no panel but the bar's spare width at that place.
struct StatusPanel {
    enum Kind { Text, Date, Time, Spring };
    QString text{};
    Kind kind = Text;
    QString format{};   // of a Time panel, empty: the short time; a Date panel shows the short date
    int number = 0;     // in the panel's name; 0: the one after the previous panel's
    bool fill = false;  // the panel takes the bar's spare width
};
// A status bar of sunken panels named <name>(1), <name>(2), ... in a row, the
// bar itself named <name>. Without a Spring or a filling panel the spare
// width is at the end.
QWidget* statusPanels(QWidget* parent, const QString& name, const QList<StatusPanel>& panels, const Clock& clock);

// Runs `work` on a thread of its own and returns when it is done, rethrowing
// what it threw; meanwhile the windows go on painting and the timers run,
// but no key or click reaches them. For a wait of seconds that needs nothing
// of this thread's (a connection of its own, none of the windows).
void runWhileWindowsPaint(const std::function<void()>& work);

// The hourglass for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace platform
