#pragma once

// Driving a window as a user does: find a control by its name, click it or a
// grid cell, type text the way an input method hands it over.

#include "platform/FlexGrid.h"

#include <QApplication>
#include <QMessageBox>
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

// Makes a top-level window the active one and waits until it is.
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
