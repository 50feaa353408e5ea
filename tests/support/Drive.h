#pragma once

// Driving a window as a user does: find a control by its name, click it or a
// grid cell, type text the way an input method hands it over.

#include "platform/grid/FlexGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace testing::drive {

// The control named `name` under `w`; a test that names a control the
// window lacks stops at once.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

inline void click(QWidget& w, const QString& name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// A click (or a double click) in the middle of a grid cell, scrolled into
// view first.
inline void clickCell(platform::FlexGrid* grid, int row, int col, bool twice = false)
{
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// A press on one grid cell and the release on another: a drag.
inline void dragCells(platform::FlexGrid* grid, int fromRow, int fromCol, int toRow, int toCol)
{
    const QPoint from = grid->visualRect(grid->model()->index(fromRow, fromCol)).center();
    const QPoint to = grid->visualRect(grid->model()->index(toRow, toCol)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
}

// A key pressed and released on a control (a grid, list, tree), as the user
// does with the focus there.
inline void key(QWidget* widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, k, modifiers);
}

// A click (or double click) in the middle of an item of a list, tree or
// table, scrolled into view first (the middle of its part in view, for an
// item wider than the view); a tree item's parents are expanded.
inline void clickIndex(QAbstractItemView* view, const QModelIndex& index, bool twice = false)
{
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        if (auto* tree = qobject_cast<QTreeView*>(view))
            tree->expand(up);
    view->scrollTo(index);
    const QRect shown = view->visualRect(index).intersected(view->viewport()->rect());
    const QPoint at = shown.isEmpty() ? view->visualRect(index).center() : shown.center();
    if (twice) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
}

inline void clickNode(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false)
{
    QVERIFY(item);
    QTreeWidgetItem* up = item->parent();
    for (; up; up = up->parent())
        up->setExpanded(true);
    clickIndex(tree, tree->indexFromItem(item), twice);
}

inline void clickRow(QListWidget* list, int row, bool twice = false)
{
    clickIndex(list, list->model()->index(row, 0), twice);
}

// Tab pressed in the control before `target` in its window's Tab order (a
// control the user can be in: shown, enabled, taking Tab), or Shift+Tab in
// the one after it. The window must be active for the focus to move.
inline void tabInto(QWidget* target, bool back = false)
{
    const auto takesTab = [](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QWidget* from = back ? target->nextInFocusChain() : target->previousInFocusChain();
    while (from != target && !takesTab(from))
        from = back ? from->nextInFocusChain() : from->previousInFocusChain();
    QVERIFY2(from != target, "no other control in the window takes Tab");
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

// A click into the middle of part `part` (0 the first) of a date or time box,
// on its text where the user sees it.
inline void clickIntoPart(QDateTimeEdit* box, int part)
{
    auto* line = box->findChild<QLineEdit*>();
    QVERIFY(line && part >= 0 && part < box->sectionCount());
    const QString shown = line->text();
    qsizetype start = 0;
    qsizetype end = 0;
    for (int i = 0; i <= part; ++i) {
        const QString text = box->sectionText(box->sectionAt(i));
        start = shown.indexOf(text, end);
        QVERIFY(start >= 0);
        end = start + text.size();
    }
    const int middle = int(start + (end - start) / 2);
    const int y = line->height() / 2;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, y)) == middle) {
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, y));
            return;
        }
    QFAIL("the part is not in view");
}

// A click on a date of a calendar, its month paged in first.
inline void clickDate(QCalendarWidget* calendar, QDate date)
{
    calendar->setCurrentPage(date.year(), date.month());
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    // A day number shows twice at most: the month's own early days come
    // first, its late days last.
    QModelIndex found;
    const QAbstractItemModel* model = days->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            if (model->data(i).toString() == QString::number(date.day()) && (!found.isValid() || date.day() >= 15))
                found = i;
        }
    QVERIFY(found.isValid());
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(found).center());
}

// Typed text, Chinese included, one character a key event as the input
// method hands it over.
inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Typed text as the keyboard delivers it: each key to the widget that holds
// the focus when it is pressed, wherever the key before moved the focus
// (a key typed on a grid that opens an editor, the next going into it).
// Printable ASCII goes as its own key (Space as Space); anything else as
// an input method hands it over.
inline void typeAtFocus(const QString& text)
{
    for (QChar c : text) {
        QWidget* at = QApplication::focusWidget();
        QVERIFY2(at, "no widget holds the focus");
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(at, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A key (Enter, an arrow, Tab) pressed where the focus is.
inline void keyAtFocus(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* at = QApplication::focusWidget();
    QVERIFY2(at, "no widget holds the focus");
    QTest::keyClick(at, k, modifiers);
}

// Shows a window at a size and waits until it is on the screen.
inline bool showAt(QWidget& w, int width, int height)
{
    w.resize(width, height);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// The named controls the user sees that do not lie wholly within `window`,
// each as its name and place; empty when every one does.
inline QStringList controlsOutside(QWidget& window)
{
    QStringList outside;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")) || !w->isVisible())
            continue;
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(r))
            outside << QStringLiteral("%1 at (%2,%3 %4×%5)").arg(w->objectName()).arg(r.x()).arg(r.y())
                           .arg(r.width()).arg(r.height());
    }
    return outside;
}

// Makes a top-level window the active one and waits until it is.
// A window that notes every key that reaches it: what its controls passed on.
class KeyRecordingWindow : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

inline void makeActive(QWidget* w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The user goes to another program and comes back to `w`'s window: the
// window loses the activation and gets it again.
inline void leaveAndComeBack(QWidget* w)
{
    QWidget elsewhere;
    elsewhere.show();
    makeActive(&elsewhere);
    QEvent away(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &away);
    QEvent back(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &back);
    makeActive(w->window());
}

// A real message box over `w`, answered with Enter; `w`'s window is active
// again afterwards.
inline void boxOver(QWidget* w)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("数据已保存！"), QMessageBox::Ok, w);
    box.show();
    makeActive(&box);
    QTest::keyClick(&box, Qt::Key_Return);
    QTRY_VERIFY(!box.isVisible());
    makeActive(w->window());
}

} // namespace testing::drive
