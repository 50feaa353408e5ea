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

namespace platform {

// The one way windows learn which record the user chose in a list, tree,
// table or calendar (FlexGrid has its own rowChosen and cellActivated).
//
// "Chosen" runs once the user's choice has settled, current item and
// selection both: after a left press on an item (every press, the same item
// again too), a drag or a key that moves the current item elsewhere (arrows,
// Home, End, page keys, typed first letters). Code that makes an item current
// chooses nothing. "Opened" runs on Enter or a double click on an item.
// Each action runs while `context` lives.

// True while the keyboard is in a control that a window placed over the
// view (a cell editor or a panel of its own, not an editor the view opened):
// keys typed there belong to that control and to the window, and never move
// the view's current item. The watchers below pass such keys by the view to
// its parents, and Tab goes on to the next control.
bool keysArePlacedOver(const QAbstractItemView* view);

void onChosen(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);
void onOpened(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);

// A pick from a drop-down list or tree: a left press on an entry, or Enter
// on the highlighted one. Keys that move the highlight pick nothing, so a
// keyboard user can move to the entry wanted first.
void onPicked(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> action);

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
// is never added as an item.
void chooseOnly(QComboBox* box);

} // namespace platform
