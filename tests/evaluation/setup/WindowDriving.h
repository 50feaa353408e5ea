#pragma once

#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Driving the set-up windows as a user does: clicks on named controls and
// grid cells, text typed key by key.
namespace setupdrive {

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

inline void clickCell(platform::FlexGrid* grid, int row, int col)
{
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, text);
}

} // namespace setupdrive
