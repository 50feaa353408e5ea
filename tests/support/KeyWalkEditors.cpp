// The every-key walk (see KeyWalker.h): a grid's cell editors, the keys out
// of them and the figures typed into them.

#include "support/KeyWalker.h"

#include "platform/grid/FlexGrid.h"
#include "support/Controls.h"
#include "support/Drive.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;

namespace testing::walk {

// Types into a grid's cells as a user would, and notes a key, a figure or an input method's text
// that does not end up in the cell it was meant for. checkEditors goes along one row and gives a
// cell that typing opens three trials: Down, a committed text and, through checkTypedFigure, a
// figure with Enter. Between trials backToCell closes the editor and makes the same cell current
// again; when it cannot, the grid's walk stops, since the next keys would land in another cell.
// checkGridBeside clicks the cells around one that showed something, then may hand the grid to
// checkEditors.
bool KeyWalker::backToCell(platform::FlexGrid* grid, int row, int col)
{
    if (QWidget* at = QApplication::focusWidget(); at && at != grid) {
        QTest::keyClick(at, Qt::Key_Escape);
        settle();
    }
    if (!alive())
        return false;
    // Column 0 is clicked just to make the row current. That click may open an editor of its own,
    // so a second Esc follows it before any arrow is pressed; otherwise Right and Left would move
    // the cursor in the editor's text.
    if (QApplication::focusWidget() != grid || grid->row() != row) {
        testing::drive::clickCell(grid, row, 0);
        settle();
        if (QWidget* at = QApplication::focusWidget(); at && at != grid) {
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
        }
    }
    if (!alive() || QApplication::focusWidget() != grid || grid->row() != row)
        return false;
    // The loops are bounded by the column count, so a grid that refuses to move its current column
    // cannot hang the walk. From column 1 to column 4 it takes three Rights; if Right jumps past
    // the target, the Left loop below tries to come back.
    for (int i = 0; i < grid->cols() && grid->col() < col; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    for (int i = 0; i < grid->cols() && grid->col() > col; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    settle();
    // Success is read from the grid and the focus, not taken from the keys sent, because an arrow
    // may have been refused or have left the grid.
    return alive() && QApplication::focusWidget() == grid && grid->row() == row && grid->col() == col;
}

// Expects the focus on the grid with the cell at row and col current. The two callables come from
// checkEditors: editorOver gives the box that holds the focus over the grid, or null, and textOf
// reads its text. The first digit merely opens the editor; the whole figure is typed afterwards.
template<typename EditorOver, typename TextOf>
void KeyWalker::checkTypedFigure(platform::FlexGrid* grid, int row, int col, const EditorOver& editorOver,
                                 const TextOf& textOf)
{
    static const QString figure = u"4321"_s;
    QTest::keyClick(grid, figure.at(0).toLatin1());
    settle();
    QWidget* editor = alive() ? editorOver() : nullptr;
    if (!editor)
        return;
    // Everything is selected first so that the figure replaces both the old text and the opening
    // digit; the box could otherwise hold 44321.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, figure);
    settle();
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: \"%s\" typed into %s on row %d, column %d, which shows \"%s\"", qPrintable(boxName(grid)),
               qPrintable(figure), alive() && editorOver() ? qPrintable(boxName(editorOver())) : "nothing", row,
               col, alive() && editorOver() ? qPrintable(textOf(editorOver())) : "");
    if (!alive() || editorOver() != editor || textOf(editor) != figure)
        return;   // the editor takes no figure (a date, a code it completes): the key walk says the rest
    const qsizetype told = fixture_.messages().shown.size();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // A message told since Enter explains a refused figure, so nothing is noted then. Enter may
    // also have removed rows or columns, hence the bounds are checked before the cell is read.
    if (!alive() || fixture_.messages().shown.size() != told || row >= grid->rows() || col >= grid->cols())
        return;
    const QString shown = grid->textMatrix(row, col);
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: \"%s\" typed on row %d, column %d and Enter; the cell shows \"%s\"",
               qPrintable(boxName(grid)), qPrintable(figure), row, col, qPrintable(shown));
    // Grouping commas and spaces are taken out before the comparison: a cell showing 4,321.00
    // becomes 4321.00, which contains 4321 and passes, while one showing 432 or its old value is
    // noted.
    if (!QString(shown).remove(u',').remove(u' ').contains(figure))
        note(check::figure, grid,
             u"\"%1\" typed into %2's editor on row %3, column %4 (%5) and Enter: the cell shows \"%6\""_s
                 .arg(figure, boxName(grid)).arg(row).arg(col)
                 .arg(grid->textMatrix(0, col).trimmed(), shown));
}

// Probes the current row from its left end to the right, ending after six cells that typing opens
// or 40 steps, which bounds the time a wide grid takes. It gives up quietly where the grid has no
// rows under its headings or does not take the focus.
void KeyWalker::checkEditors(platform::FlexGrid* grid)
{
    if (grid->rows() <= grid->fixedRows())
        return;
    bringIntoView(grid);
    grid->setFocus(Qt::MouseFocusReason);
    settle();
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: editors looked for in %d rows, the focus on %s", qPrintable(boxName(grid)),
               grid->rows() - grid->fixedRows(),
               QApplication::focusWidget() ? qPrintable(boxName(QApplication::focusWidget())) : "nothing");
    if (QApplication::focusWidget() != grid)
        return;
    if (grid->row() < grid->fixedRows())
        QTest::keyClick(grid, Qt::Key_Down);
    // Left is pressed up to once a column to reach the left end wherever the current cell was,
    // stopping as soon as the focus leaves the grid.
    for (int i = 0; i < grid->cols() && QApplication::focusWidget() == grid; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    settle();
    // The box that holds the focus over the grid: a cell's editor.
    const auto editorOver = [grid]() -> QWidget* {
        QWidget* at = QApplication::focusWidget();
        if (!at || at == grid || !at->isVisible() || at->window() != grid->window())
            return nullptr;
        // A box inside the grid is its editor. One that is a sibling laid over the grid counts as
        // well, if the two rectangles, both in window coordinates, overlap.
        if (grid->isAncestorOf(at))
            return at;
        return (placed(at, grid->window()) & placed(grid, grid->window())).isEmpty() ? nullptr : at;
    };
    const auto textOf = [](QWidget* box) {
        if (auto* l = qobject_cast<QLineEdit*>(box))
            return l->text();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(box))
            return s->text();
        if (auto* b = qobject_cast<QComboBox*>(box))
            return b->currentText();
        // An editor made of several widgets is read through the first line edit inside it. A box
        // with none reads as empty, which ends checkTypedFigure early.
        if (auto* l = box->findChild<QLineEdit*>())
            return l->text();
        return QString();
    };
    int found = 0;
    for (int step = 0; step < std::min(grid->cols(), 40) && found < 6 && alive(); ++step) {
        if (QApplication::focusWidget() != grid)
            break;
        const int row = grid->row();
        const int col = grid->col();
        const QString column = grid->textMatrix(0, col).trimmed();
        // The digit 7 is the probe: if a box over the grid holds the focus afterwards, typing
        // opens this cell. If the focus is still on the grid, the loop just moves one column on.
        QTest::keyClick(grid, '7');
        settle();
        if (!alive())
            return;
        if (QWidget* editor = editorOver()) {
            ++found;
            // A line edit with neither validator nor input mask takes any text, so it is given a
            // Chinese word below. Other editors may refuse letters and get a digit.
            const bool plain = qobject_cast<QLineEdit*>(editor) && !static_cast<QLineEdit*>(editor)->validator()
                               && static_cast<QLineEdit*>(editor)->inputMask().isEmpty();
            // Finds the row Down should lead to, passing hidden ones: from row 3 with row 4
            // hidden, next is 5. With no visible row below, next equals the row count and the
            // result of Down is not judged.
            int next = row + 1;
            while (next < grid->rows() && grid->isRowHidden(next))
                ++next;
            QTest::keyClick(editor, Qt::Key_Down);
            settle();
            if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
                qDebug("%s: typing opened %s on row %d, column %d; after Down the focus is on %s, row %d, "
                       "column %d of %d rows", qPrintable(boxName(grid)), qPrintable(boxName(editor)), row, col,
                       QApplication::focusWidget() ? qPrintable(boxName(QApplication::focusWidget())) : "nothing",
                       grid->row(), grid->col(), grid->rows());
            if (!alive())
                return;
            // The branches tell apart four results of Down: the editor stayed open, another cell
            // became current, the grid has the focus on the cell below, or the focus went outside
            // the grid. Their order matters, as the last two assume that the right cell is
            // current.
            if (next < grid->rows()) {
                QWidget* at = QApplication::focusWidget();
                if (at == editor && grid->row() == row) {
                    // Down kept the editor: wrong where the cell below
                    // is one typing opens too.
                    if (!backToCell(grid, next, col))
                        break;
                    QTest::keyClick(grid, '7');
                    settle();
                    if (!alive())
                        return;
                    if (editorOver())
                        note(check::editor, grid,
                             u"Down in %1's editor on row %2, column %3 (%4) stays in it, where the cell below "
                             u"takes a typed key"_s.arg(boxName(grid)).arg(row).arg(col).arg(column));
                } else if (grid->row() != next || grid->col() != col) {
                    note(check::editor, grid,
                         u"Down out of %1's editor on row %2, column %3 (%4) makes row %5, column %6 current"_s
                             .arg(boxName(grid)).arg(row).arg(col).arg(column).arg(grid->row()).arg(grid->col()));
                } else if (at == grid) {
                    // The current cell can be right while the next editor still opens over the old
                    // one, so a further key is typed and the new editor's place is compared with
                    // the cell's rectangle.
                    QTest::keyClick(grid, '7');
                    settle();
                    if (!alive())
                        return;
                    QWidget* second = editorOver();
                    // visualRect is in viewport coordinates; the corner is mapped to the window
                    // because the editor's rectangle is taken there too.
                    const QRect cell(grid->viewport()->mapTo(grid->window(),
                                                             grid->visualRect(grid->model()->index(next, col)).topLeft()),
                                     grid->visualRect(grid->model()->index(next, col)).size());
                    if (second && !(placed(second, grid->window()) & cell).isValid())
                        note(check::editor, grid,
                             u"after Down out of %1's editor on row %2 (%3), the next key opens %4 away from "
                             u"row %5's cell"_s.arg(boxName(grid)).arg(row).arg(column, boxName(second)).arg(next));
                } else if (at && !grid->isAncestorOf(at) && !editorOver()) {
                    note(check::editor, grid,
                         u"Down out of %1's editor on row %2 (%3) leaves the focus on %4"_s.arg(boxName(grid))
                             .arg(row).arg(column, boxName(at)));
                }
            }
            if (!alive() || !backToCell(grid, row, col))
                break;
            // The same cell again, the text as an input method hands
            // over a word (digits, where the editor takes figures).
            const QString word = plain ? u"酒店"_s : u"7"_s;
            // An input method commits text without a key press, so a grid that opens its editor on
            // key presses alone would lose the word. The event goes to the grid itself, which
            // holds the focus while no editor is open.
            QInputMethodEvent commit;
            commit.setCommitString(word);
            QApplication::sendEvent(grid, &commit);
            settle();
            if (!alive())
                return;
            QWidget* took = editorOver();
            if (!took || !textOf(took).contains(word))
                note(check::input, grid,
                     u"an input method's \"%1\" on %2's row %3, column %4 (%5), which a typed key opens, %6"_s
                         .arg(word, boxName(grid)).arg(grid->row()).arg(col).arg(column)
                         .arg(took ? u"is not in its editor"_s : u"opens no editor"_s));
            if (!alive() || !backToCell(grid, row, col))
                break;
            // The figure comes last of the three trials because Enter puts it into the cell and
            // may move the current one; backToCell then returns to this column before Right is
            // pressed.
            checkTypedFigure(grid, row, col, editorOver, textOf);
            if (!alive() || !backToCell(grid, row, col))
                break;
        } else if (QWidget* at = QApplication::focusWidget(); at != grid) {
            break;   // the key went elsewhere: the key walk says where
        }
        QTest::keyClick(grid, Qt::Key_Right);
        settle();
        // Right that leaves the column unchanged means the row's end, or a grid that moves no
        // further.
        if (grid->col() == col)
            break;
    }
}

// shownBy is the column whose click showed something. With that on row 2, the cells of rows 2 and
// 3 are clicked except the one at row 2, column shownBy, which has had its click.
void KeyWalker::checkGridBeside(platform::FlexGrid* grid, int shownBy)
{
    static const QString figure = u"4321"_s;
    QWidget* top = grid->window();
    // Kept before the first click, because the clicks below change the grid's current row and
    // would otherwise shift the range of the loop.
    const int shownRow = grid->row();
    const QString shownColumn = grid->textMatrix(0, shownBy).trimmed();
    for (int row = shownRow; row <= shownRow + 1 && row < grid->rows() && alive(); ++row) {
        if (row < grid->fixedRows() || grid->isRowHidden(row))
            continue;
        for (int col = std::max(grid->fixedCols(), 0); col < grid->cols() && alive() && grid->isVisible(); ++col) {
            if ((row == shownRow && col == shownBy) || grid->isColumnHidden(col) || grid->columnWidth(col) <= 0)
                continue;
            const QRect cell = grid->visualRect(grid->model()->index(row, col)) & grid->viewport()->rect();
            // The cell is cut to the visible part of the viewport and its middle looked up. Any
            // widget other than the viewport there, such as a popup or an editor still open, means
            // the user could not click this cell.
            if (cell.isEmpty() || top->childAt(grid->viewport()->mapTo(top, cell.center())) != grid->viewport())
                continue;   // out of sight, or something lies over this cell
            const qsizetype told = fixture_.messages().shown.size();
            if (!clickInto(grid, cell.center()) || !alive())
                continue;   // what the click did with the keys clickInto says
            // Held through a QPointer because the keys typed next may close and delete the editor,
            // which is why it is tested again after settle.
            const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (walksShared() && editor && grid->isAncestorOf(editor) && !editor->isReadOnly()
                && fixture_.messages().shown.size() == told) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, figure);
                settle();
                if (alive() && editor && editor->text() == figure) {
                    QTest::keyClick(editor, Qt::Key_Return);
                    settle();
                    const QString shown = alive() ? grid->textMatrix(row, col) : QString();
                    if (alive() && fixture_.messages().shown.size() == told
                        && !QString(shown).remove(u',').remove(u' ').contains(figure))
                        note(check::figure, grid,
                             u"\"%1\" typed into %2's editor on row %3, column %4 (%5), clicked beside what "
                             u"column %6 (%7) showed, and Enter: the cell shows \"%8\""_s
                                 .arg(figure, boxName(grid)).arg(row).arg(col)
                                 .arg(grid->textMatrix(0, col).trimmed()).arg(shownBy).arg(shownColumn, shown));
                }
            }
            // An editor still open is left as the user leaves it.
            if (QWidget* at = QApplication::focusWidget(); alive() && at && at != grid && grid->isAncestorOf(at)) {
                QTest::keyClick(at, Qt::Key_Escape);
                settle();
            }
        }
    }
    // Runs after the clicks, and just where the popup or panel does not cover the grid, since
    // checkEditors needs to give it the focus.
    if (walksShared() && alive() && grid->isVisible() && !coveredBy(grid))
        checkEditors(grid);
}

} // namespace testing::walk
