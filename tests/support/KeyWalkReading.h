#pragma once

// What the every-key walk (see KeyWalk.h) reads of a window: which controls
// take keys, whether one is covered or out of view, what each shows, its
// views' rows, the panels a key or step showed or raised over controls; and
// settling what a window posted for later.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyCombination>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testing::walk {

// A list, tree, table or grid (a view's headings are part of it).
bool isView(const QWidget* w);

// A control the user types into or moves about in: a one-line or
// multi-line box, a list, tree, table or grid, a combo (no button, check box
// or tab: their keys are the user's choices).
bool takesKeys(const QWidget* w);

// The widget of the window over `w` wherever the window shows it (its border
// rows aside), so the user can neither see nor click any of it: the one over
// its middle where one is; null where the user sees some of it.
const QWidget* coveredBy(const QWidget* w);

// The focused control lies outside what the user sees of the main window's
// area, or of the page it scrolls in: less of it is in view, across or down,
// than half of it (of as much of it as the views it is scrolled in show at
// once), or 24 pixels, whichever is less.
bool outOfView(const QWidget* w);

// The texts of a view's rows: a grid's cells, or the first columns of a
// list's, tree's or table's top rows.
QString viewRows(const QAbstractItemView* view);

// The view's current row: a grid's row, or the rows from the top down to a
// list's, tree's or table's current item.
QString currentRow(const QAbstractItemView* view);

// The first character (a printable ASCII one) of another row's text in the
// view's current column: the key a search by typed letters would jump with.
QChar letterOfAnotherRow(const QAbstractItemView* view);

// What a window shows the user, control by control, but `apart`: each box's
// and label's text, each ticked box, each view's rows, and which named
// controls stand shown.
QStringList shownState(const QWidget* window, const QWidget* apart);

// The first control whose text differs between two shownState()s, or that
// one of them shows alone.
QString firstDifference(const QStringList& before, const QStringList& after);

// The part of `w` in `top`'s coordinates.
QRect placed(const QWidget* w, const QWidget* top);

// A box a window lays over a cell of a view to edit it, or a control of its
// own that does not hold others: no panel.
bool isSingleControl(const QWidget* w);

// A control the user can be in by Tab.
bool tabStop(const QWidget* w);

// A panel raised over the window's controls: shown since `before` was
// taken (its parent stood shown then), not a single control, lying over a
// control that takes the focus and stands shown before and after, and on
// top of it there. The control it covers comes with it.
struct Raised {
    QPointer<QWidget> panel;
    QPointer<QWidget> over;
    // Shown within a panel that already lay over `over` (the fields an
    // option shows in a sheet over a list): raised over nothing the user
    // saw, so it need not take the focus; its Tab stops are walked still.
    bool withinCovering = false;
};

QList<Raised> raisedPanels(QWidget* window, const QSet<QWidget*>& before);

// What a press showed in place of or beside what was there: each widget
// shown since `before` was taken (its parent stood shown then) that holds
// controls the user can be in, or is a list, tree or grid; its panels
// raised over other controls (raisedPanels) among them.
QList<QPointer<QWidget>> newlyShown(QWidget* window, const QSet<QWidget*>& before);

QSet<QWidget*> shownWidgets(QWidget* window);

// Settles what the window and its grids posted for later: layouts, merged
// cells, a load put off to the next turn of the event loop.
void settle();

// The caption a key names in a message.
QString keyName(QKeyCombination key, QChar letter);

// Runs `react` at the next turn of the event loop after a window of its own
// (a modal box, a popup, a picker) shows, rather than at a timer's turn.
class OnWindowShown : public QObject {
public:
    explicit OnWindowShown(std::function<void()> react) : react_(std::move(react))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, this, react_);
        return false;
    }

private:
    std::function<void()> react_;
};

} // namespace testing::walk
