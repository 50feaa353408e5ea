#pragma once

#include "platform/grid/FlexGrid.h"

#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QtMath>

#include <functional>

using namespace Qt::StringLiterals;
using platform::FlexGrid;

// The error number an action throws, or 0 when it throws nothing.
inline int errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::AppError& e) {
        return e.number();
    }
    return 0;
}

// A 5 × 4 grid in a window, with a line editor laid over its viewport
// whose commit counts the times it is asked and takes the text when
// `takes` says so.
struct GridWithEditor {
    explicit GridWithEditor(QWidget& window, bool takes)
        : grid(new FlexGrid(&window)), editor(new QLineEdit(grid->viewport()))
    {
        grid->setRows(5);
        grid->setCols(4);
        grid->resize(600, 400);
        grid->addCellEditor(editor, [this, takes] {
            ++asked;
            return takes;
        });
    }
    GridWithEditor(const GridWithEditor&) = delete;
    GridWithEditor& operator=(const GridWithEditor&) = delete;

    FlexGrid* grid;
    QLineEdit* editor;
    int asked = 0;
};

// Fills every cell with "row,col".
inline void fillCoordinates(FlexGrid& grid)
{
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, u"%1,%2"_s.arg(r).arg(c));
}

inline QPoint centreOf(const FlexGrid& grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row, col)).center();
}

// The row spans down one column, e.g. "2 2 1".
inline QString rowSpans(const FlexGrid& grid, int col, int fromRow)
{
    QStringList spans;
    for (int r = fromRow; r < grid.rows(); ++r)
        spans << QString::number(grid.rowSpan(r, col));
    return spans.join(u' ');
}

// Keys typed one by one into whichever widget holds the focus, as a user's
// keyboard delivers them.
inline void typeIntoFocus(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget holds the focus");
        QTest::keyClick(focus, c.toLatin1());
    }
}

// A window with a grid whose column 1 opens an editor on a click, Enter or
// a typed key (as the windows' own grids do), a box after it, and a second
// editor-less grid.
struct TypingWindow {
    TypingWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(3);
        const QStringList names{u"Alpha"_s, u"Bravo"_s, u"Tango"_s, u"Hotel"_s};
        for (int r = 1; r < 5; ++r) {
            grid->setTextMatrix(r, 1, names[r - 1]);
            grid->setTextMatrix(r, 2, names[4 - r]);
        }
        layout->addWidget(grid);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        editor = new QLineEdit(grid->viewport());
        editor->hide();
        QObject::connect(grid, &FlexGrid::cellActivated, &window, [this](int row, int col) {
            editor->hide();
            if (col != 1)
                return;
            editRow = row;
            editor->setText(grid->textMatrix(row, col));
            editor->setGeometry(grid->visualRect(grid->model()->index(row, col)));
            editor->show();
            editor->selectAll();
            editor->setFocus();
        });
        QObject::connect(grid, &FlexGrid::rowChosen, &window, [this](int row) {
            if (row != editRow)
                editor->hide();
        });
        platform::onEnterKey(editor, [this] {
            grid->setTextMatrix(editRow, 1, editor->text());
            editor->hide();
        });
        grid->addCellEditor(editor, [this] {
            if (editRow >= 1)
                grid->setTextMatrix(editRow, 1, editor->text());
            return true;
        });
        grid->setTypingOpens([](int, int col) { return col == 1; });
        window.resize(640, 440);
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* after = nullptr;
    QLineEdit* editor = nullptr;
    int editRow = -1;
};
