#pragma once

#include <QWidget>

// A control of a window by its object name; a missing one ends the test.
template <typename T> T* signoffChild(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}
