#pragma once

// The every-key walk of one window (see KeyWalk.h): what it holds as it goes
// and its parts, kept in one file a job: opening the window and what the walk
// says of it (KeyWalk.cpp), the keys in each control and the checks after each
// (KeyWalkKeys.cpp), a grid's cell editors (KeyWalkEditors.cpp) and the steps
// from one state to the next (KeyWalkSteps.cpp).

#include "shell/LoginService.h"
#include "support/InTheArea.h"
#include "support/KeyWalk.h"
#include "support/KeyWalkLists.h"
#include "support/KeyWalkReading.h"
#include "support/TestDb.h"

#include <QAbstractItemView>
#include <QDateTimeEdit>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;

namespace platform {
class ChildWindow;
class FlexGrid;
} // namespace platform

namespace testing::walk {

class KeyWalker {
public:
    explicit KeyWalker(testing::TestDb& fixture, Walk what = Walk::EveryKey) : fixture_(fixture), what_(what) {}

    QStringList walk(const QString& item, const QString& window, QSize size, bool overTheDesk);

private:
    testing::TestDb& fixture_;
    Walk what_;
    bool overTheDesk_ = true;
    std::unique_ptr<testing::drive::InTheArea> main_;
    QString windowName_;
    QString item_;
    QSize size_;
    QPointer<QWidget> window_;   // the window walked: the row's, or one a step opened
    QStringList problems_;
    QStringList known_;                  // the faults met that expectedFailures lists
    QSet<const KnownFault*> met_;        // the entries of expectedFailures met
    QList<QPointer<QWidget>> typed_;     // the boxes of the window the walk typed into
    bool openingChecked_ = false;        // the focus the row's window opens with was checked
    QSet<QString> panelsMet_;
    QSet<QString> followed_;   // the windows a step opened that were walked
    bool following_ = false;   // a window a step opened is walked
    bool walkingModal_ = false;   // a modal window a step opened is walked
    bool stepping_ = false;       // a step of explore() is being taken
    QString stepName_;            // that step, for the messages
    QString state_;   // the state walked, for the messages
    QList<shell::PostChoice> posts_;               // the demo users' posts
    std::optional<shell::PostChoice> granted_;     // the one the walk opens the window as
    struct CloseReader {
        void operator()(sqlite3* h) const;
    };
    std::unique_ptr<sqlite3, CloseReader> reader_;   // the case's database, apart from the client
    std::unique_ptr<QObject> shown_;                   // closes a box as it shows (closer)

    shell::Session& session() { return fixture_.session(); }

    // The demo users' posts, in staff-number order: read once a walk.
    QList<shell::PostChoice> demoPosts();

    void note(const QString& what, const QWidget* control, const QString& text);

    // The count of the commits the client made to the case's database since
    // the walk began, read apart from the client on a connection of the
    // walk's own (SQLite's data_version moves at each commit of another
    // connection, whatever table it wrote): one cheap read after each state,
    // where reading every table was most of a step's time.
    qint64 storedChanges();

    void openReader();

    // Opens the window afresh in a new main window of the row's size, as the
    // first demo user granted its item opens it from the menu (or, for a
    // window other windows open, as its opener shows it in the area): over
    // the desk, maximised as the area shows every window after the desk, or,
    // with no window open before it (after a new login), at its design size.
    bool open();

    // Opens the window afresh in the main window that stands already, as
    // after a new login: every window but the desk closed (and gone), the
    // item's window opened again. False where a window stays, or the desk
    // went: open() then starts a new main window.
    bool reopen();

    // The row's window opened in the area of the main window that stands,
    // as its menu item (or its opener) opens it, active, maximised over the
    // desk.
    bool showItem();

    bool alive() const { return window_ && window_->isVisible(); }

    // What an opener hands a window that no menu item or window of the
    // client opens, so that it shows a record as it does when its opener
    // shows it: the contract payment window a contract with a payment plan,
    // its handling department the user's.
    void handOver(platform::ChildWindow* w);

    // The main window's size and how the window stands in it, as the rows
    // name them ("800×560 at its design size"); expectedFailures names a
    // start of it.
    QString rowSize() const;

    // The checks whose outcome does not hang on the main window's size (what
    // Enter on a list shows, a cell's editor, an input method's text, a
    // paste's cut, a date's digits) are made in the walk at the default
    // size over the desk alone: the smaller walks make the rest.
    bool walksShared() const { return overTheDesk_ && size_ == QSize(1024, 700); }

    // A control the user can be in and type into or move about in, shown to
    // the user: a box, list, tree, grid or combo not under another widget.
    bool workPlace(const QWidget* c) const;

    // The focus a window opens with is where the work starts: its first box,
    // list or grid, where it shows one, and never an action, least of all
    // one that closes, leaves, deletes, voids, sends or starts a new record
    // (one Space there and the window is gone or a record made).
    void checkOpeningFocus();

    // The area or page a scroll bar scrolls, by its name.
    static QString scrolledName(const QScrollBar* bar);

    // The scroll bars of the area and of each page that hold `c` (not of a
    // view `c` is itself), with where each stands.
    static QList<std::pair<QPointer<QScrollBar>, int>> barsHolding(const QWidget* c);

    // A click into a control, as the user clicks into it: on the middle of
    // its part in view (of a list's, tree's or grid's current entry where
    // one shows, so that the click chooses no other record). The click
    // scrolls neither the area nor a page that holds the control, and gives
    // the control the keys (or an editor it opens over itself) unless a
    // widget lies over the place clicked. False where the control did not
    // take the keys. A point of a view's viewport given, the click is there.
    bool clickInto(QWidget* c, std::optional<QPoint> inViewport = std::nullopt);

    // Typed text the walk put into a multi-line box of a window or panel
    // with an action that stores it: the boxes still shown that hold it.
    QList<QPointer<QWidget>> typedWork();

    // The windows of the area but the one walked.
    QList<QWidget*> otherWindows();

    struct Before {
        QHash<QAbstractItemView*, QString> rows, current;
        QList<QPointer<QWidget>> windows;
        QSet<QWidget*> shown;
        QPointer<QWidget> focus;
    };
    Before takeBefore();

    // Where the focus is after a key, checked: a control of the window the
    // user sees, or a window the key opened. False when the key opened a
    // window of its own (closed again) or the window went.
    bool checkFocus(const QString& what, const Before& before);

    // The rows of every view but `keyed`: a current row that moved while the
    // rows stayed, or a row's texts changed that is neither the current row
    // before nor after.
    void checkRows(const QString& what, const Before& before, const QWidget* keyed);

    // Tab from the focus, again and again, each landing checked, until the
    // focus leaves `panel` after having been in it, comes back where it
    // started, or `limit` Tabs were pressed; true when it left the panel.
    bool tabOut(QWidget* panel, int limit);

    // A panel raised over the window's controls: the focus goes into it,
    // and Tab or Esc leads out of it again.
    void checkPanel(const Raised& raised, const QString& how);
    // A click on what is seen of a control `panel` partly covers, then Tab
    // and Shift+Tab from it: no other control the panel covers takes the
    // keys.
    void clickBeside(QWidget* panel, const QString& how);

    // One key pressed where the focus is, as the walk of `c` presses it,
    // and every check after it. False when the walk of `c` ends there.
    bool press(const QPointer<QWidget>& c, QKeyCombination key, QChar letter);

    // The text of a box the user types into; empty for any other control.
    static QString textOfBox(const QWidget* w);

    // Space, Enter, then a click on a list's or tree's current entry: what
    // the click shows the keys showed already.
    void checkEnter(QAbstractItemView* view);

    // Back on the grid at a cell, as the user gets there from an editor: Esc
    // (the cell's text put back), and where the editor stays, a click on the
    // row's first cell and Right to the column. False when the focus does
    // not come back to the grid.
    bool backToCell(platform::FlexGrid* grid, int row, int col);

    // A grid whose cells typing opens: Down out of each such cell's editor
    // makes the same column of the next row current, where the next key
    // opens its editor; an input method's text there goes into the editor.
    void checkEditors(platform::FlexGrid* grid);

    // A figure typed into the cell's editor (its text replaced, the digits
    // showing there) and Enter: the cell then shows the figure, as the row
    // holds it; a message may say why it does not. Nothing is stored.
    template<typename EditorOver, typename TextOf>
    void checkTypedFigure(platform::FlexGrid* grid, int row, int col, const EditorOver& editorOver,
                          const TextOf& textOf);

    // A text pasted over a box's whole text (Ctrl+A, Ctrl+V) that the box
    // cuts to its length (a column's) is cut between characters: no half of
    // a character (an emoji is two halves) and no replacement mark stays.
    void checkPasteCut(QWidget* c);

    // A full-width digit typed into a date or time box (as the Chinese
    // input methods hand digits over) shows as its digit does.
    void checkWideDigits(QDateTimeEdit* box);

    // Walks every control of the window that takes keys (of `within` alone,
    // when given), as the user reaches it. Where a message said the keys of
    // a control left a box holding what the window refuses, `restore` takes
    // the state again for the controls after that one, and hands back what
    // to walk in it (`within` again, or the window): null where it cannot.
    // A window a key closed (Esc, as its close) is opened again so for the
    // controls after that one as it opens (`within` none).
    void walkControls(QWidget* within, const std::function<QWidget*()>& restore);

    // Walks a window another opened (by `how`), every control of it as it
    // stands, then closes it and goes back to the window of the row.
    void follow(QWidget* opened, const QString& how);

    // A window's close or cancel: a button so captioned.
    static bool hasCloseButton(const QWidget* w);

    // Every button and action label the state shows the user takes Tab, so
    // that the keyboard reaches it (Space and Enter then act on it).
    void checkReach(QWidget* within);

    // The buttons and action labels of the window the walk presses.
    QList<QWidget*> pressables(QWidget* within);

    // A step: a press on a button or label, Enter on a grid's or table's
    // current cell, or (a column given) a click on a cell of a grid's
    // current row.
    struct Opener {
        QWidget* target = nullptr;
        int column = -1;
        bool operator==(const Opener&) const = default;
    };

    // What the walk presses in a state to reach the next: each button and
    // action label (pressables), Enter on the current cell of each grid and
    // table with rows under its headings, and a click on each cell the user
    // sees of a grid's current row (a cell may show a popup beside it: a
    // claim line's balance), of the window (for none) or of every widget the
    // last step showed.
    using Shown = QList<QPointer<QWidget>>;
    QList<Opener> openers(const Shown& within);

    // Walks, once a row, each window of the area that opened since `before`
    // was taken, with what its opener handed it, as it stands; true when
    // one opened.
    bool followOpened(const QList<QPointer<QWidget>>& before, const QString& how);

    // The user's first choice in a window that opens with records: a click
    // on the current entry (or the first) of each list, on the first record
    // under it in a tree, and on the first record of each grid and table,
    // so that the buttons that act on a chosen record are there to press. A
    // window the click opens is walked (once a row) and closed.
    void chooseEntries();

    // A press on a button or label, Enter on a grid, or a click on a cell of
    // its current row, as the user does it. A cell's editor the click opened
    // is left as the user leaves it.
    void act(const Opener& step);

    // The name of the control array `w` is an element of ("Label19" of
    // "Label19(3)"), or nothing.
    static QString arrayOf(const QWidget* w);

    static QString actName(const Opener& step);

    // Opens the window afresh and does the steps of `path` again; what the
    // last step showed (nothing for no steps), or nothing when a step no
    // longer shows anything.
    std::optional<Shown> replay(const QList<qsizetype>& path);

    // A view of the window whose rows differ from those `before` holds.
    bool rowsChanged(const Before& before);

    // A grid one of whose cells showed something beside it (a popup, a
    // panel) keeps the keys for the rest of it: a click on each cell of
    // that row and the next that nothing lies over gives the grid the keys
    // (or an editor it opens there), and (at the default size) a figure
    // typed into such an editor, Enter, is what the cell then shows.
    void checkGridBeside(platform::FlexGrid* grid, int shownBy);

    static bool anyShown(const Shown& within);

    // The rounds of a walk of the rounds (see Walk) in the state as it
    // stands: from the focus, then from the first box seen whole of each
    // scrolling page wheeled to its end and to its start.
    void tabRounds();

    // Each opener of the state `path` reaches (the window as it opens, for
    // none), done in that state, and the focus it leaves checked; where it
    // shows panels or pages, that state is walked (every widget it showed,
    // a panel raised over controls checked for its ways in and out), and,
    // up to `deepest` steps from the window as it opens, the openers of what
    // it showed in turn.
    static constexpr int deepest = 3;
    void explore(const QList<qsizetype>& path, int depth);

    // A box a key or step opens (a picker, a question the client asks
    // modally) is closed as a user would close it, and the walk goes on; a
    // modal window of the client's own a step opened is walked first, once a
    // row, as a window a step opens in the area is.
    void closer(QTimer& t);
};

} // namespace testing::walk
