#pragma once

// Driving a window as a user does: find a control by its name, click it or a
// grid cell, type text the way an input method hands it over.

#include "platform/FlexGrid.h"

#include <QPushButton>
#include <QTest>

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

// A click in the middle of a grid cell, scrolled into view first.
inline void clickCell(platform::FlexGrid* grid, int row, int col)
{
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// Typed text, Chinese included, one character a key event as the input
// method hands it over.
inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace testing::drive
