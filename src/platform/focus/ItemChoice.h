#pragma once

#include <QDate>
#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QCalendarWidget;
class QComboBox;
class QListWidget;
class QObject;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace platform {

// The one way windows learn which record the user chose in a list, tree,
// table or calendar (FlexGrid has its own rowChosen and cellActivated).
//
// "Chosen" runs once the user's choice has settled, current item and
// selection both: after a left press on an item (every press, the same item
// again too), a drag or a key that moves the current item elsewhere (arrows,
// Home, End, page keys, typed first letters), and Enter or Space on a current
// item the window does not show (one the view made current by itself as the
// focus came in: a list of one entry has no arrow to choose it by; with
// "opened" too, Enter chooses it before opening it; one the window marked
// with markUnshown). Code that makes an item current chooses nothing, and
// that item counts as shown. Space alone is no typed letter: it never
// searches, and a checkable entry still takes it as a tick. "Opened" runs on
// Enter or a double click on an item.
// Each action runs while `context` lives.
//
// A drop-down (dropsDown) chooses as a pick does, whichever helper its
// window used: the keys move its current entry and choose nothing, and a
// left press on an entry, Enter or Space takes it (the one shown too), so
// that no arrow takes an entry and puts the list away under the user's
// hand. A calendar that drops down so takes a click or Enter; it takes the
// keys as it opens, from the control of its window that held them (the "…"
// pressed), and gives them back to that control as it goes (Esc puts it
// away, the day as it was; a day taken, the window's code hides it).

// Whether `view` (a list, tree or calendar) is a drop-down: hidden as its
// window first stood on the screen, then shown there on its own by the
// window's code, as a list or tree dropped beside a box by its "…" or ▼ is.
// A view shown with its window, or with a part that holds it, and a page of
// a stack are none. Every choice watcher below looks at how its view first
// comes into sight.
bool dropsDown(const QWidget* view);

// True while the keyboard is in a control that a window placed over the
// view (a cell editor or a panel of its own, not an editor the view opened):
// keys typed there belong to that control and to the window, and never move
// the view's current item. The watchers below pass such keys by the view to
// its parents, and Tab goes on to the next control.
bool keysArePlacedOver(const QAbstractItemView* view);

void onChosen(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);

// A row chosen by the keys (an arrow, a page key, Home, End, Tab into a
// grid) keeps the focus in its view and the column the user was in: the
// user goes on moving or typing there. Only a press moves the focus, or the
// column, as a click's handler says. A choice handler asks chosenByKeys
// before it does either; whatever it did, the view takes the focus back
// (unless it has become hidden, disabled or covered) and its current cell
// goes back to the column the keys left it in. The platform's grid and the
// watchers above report every key choice through keepsKeysInView.
bool chosenByKeys(const QAbstractItemView* view);
void keepsKeysInView(QAbstractItemView* view, const std::function<void()>& report);

// Whether a choice in the view runs a window's action (onChosen and the
// helpers built on it). A printable key never makes another row current in
// a table, nor in a list or tree whose choice runs an action: only lists and
// trees that merely show a choice keep the type-ahead of their first letters
// (one filter on the application applies this to every item view).
bool choiceRunsAnAction(const QAbstractItemView* view);
// Sets that rule on the application, once: the application object does so
// as it starts, and onChosen does for a program without it.
void keepRowsFromTyping();
// The first Down or Up a list or tree takes after the focus came in, while
// it shows nothing chosen, chooses its first entry, as on the desktop: the
// view makes that entry current as the focus comes in, drawn so but not
// chosen, and the arrow takes it instead of going on to the next; a list
// shown again with its choice taken away (dropped a second time) likewise,
// whichever entry was current before. Where an entry is chosen, in a table or grid and in a
// popup's list the arrows go on as ever. Sets that rule on the application,
// once: the application object does so as it starts.
void firstArrowTakesFirstEntry();
// A grid that takes a printable key into its current cell's editor itself
// (the platform's grid) says so: that rule leaves its keys to it.
void typesIntoItsCells(QAbstractItemView* view);
void onOpened(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);

// A pick from a drop-down list or tree: a left press on an entry, or Enter
// on the highlighted one. Keys that move the highlight pick nothing, so a
// keyboard user can move to the entry wanted first.
void onPicked(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);

// A pick from a tree a window offers to choose one node from (a picker
// that goes once a node is taken): a left press on a node, or Enter or
// Space on the current one. The arrows, page keys and typed first letters
// move the current node and pick nothing, as in any tree, so a keyboard
// user goes to the node wanted first.
void onNodePicked(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action);

// Makes an entry current (and selected) as a mark the window does not show
// (the user's own department selected as a window opens, loading nothing):
// Enter or Space on it chooses it, as on an entry the view made current by
// itself. Whatever the window's code makes current otherwise counts as shown.
void markUnshown(QAbstractItemView* view, const QModelIndex& index);
void markNode(QTreeWidget* tree, QTreeWidgetItem* item);

void onNodeChosen(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action);
void onNodeOpened(QTreeWidget* tree, QObject* context, std::function<void(QTreeWidgetItem*)> action);
void onRowChosen(QListWidget* list, QObject* context, std::function<void(int row)> action);
void onRowOpened(QListWidget* list, QObject* context, std::function<void(int row)> action);
void onCellChosen(QTableWidget* table, QObject* context, std::function<void(int row, int col)> action);

// The date the user chooses in a calendar: a click on a date (the selected
// one again too) or a key that moves the selection. Paging months with the
// navigation bar and code that selects a date choose nothing.
void onDateChosen(QCalendarWidget* calendar, QObject* context, std::function<void(QDate)> action);

// A pick from a pop-up calendar: a click on a date (the selected one again
// too) or Enter on the selected date. Keys that move the selection pick
// nothing, so a keyboard user can move to the date wanted first.
void onDatePicked(QCalendarWidget* calendar, QObject* context, std::function<void(QDate)> action);

// A combo box that chooses among its items: text typed into an editable one
// is never added as an item, nor taken as a pick (picksFromListOnly).
void chooseOnly(QComboBox* box);

// A combo box's entry is picked (its activated signal, the window's choice
// handler) only from its list, by the mouse or Enter there, or by the keys
// and the wheel that step the closed box from entry to entry. The text of an
// editable box is never taken as a pick: Qt would make the entry of that
// text current and report it as activated when Enter is pressed or the
// focus leaves, so that a stored value the window showed, or a text typed,
// ran the choice handler with nothing chosen. The text stays the box's text,
// the current entry stays as it was. Nor is an entry filled in as the user
// types: the text typed stays the box's text, whatever entry begins with it,
// until he picks an entry from the list. The client's application object sets
// this on every combo box; chooseOnly and showStored set it too. (It cuts the
// edit field's editingFinished from the box: a handler of that signal takes
// another object than the box as its context. A box that adds typed text to
// its list on Enter, as chooseOnly's boxes never do, still takes Enter as Qt
// does: the entry of that text, when there is one, is picked.)
void picksFromListOnly(QComboBox* box);

// Shows a stored value in a combo box without picking anything: the entry
// whose text is the value, exactly, becomes the current one; with none, no
// entry is current and an editable box shows the value as its text (one that
// takes no text shows nothing). No activated signal is emitted, and leaving
// the box untouched later picks nothing either.
void showStored(QComboBox* box, const QString& value);

} // namespace platform
