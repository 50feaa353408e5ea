// Finding a window's controls by their names in the document window tests.
#pragma once

#include <QWidget>
#include <QtGlobal>

namespace testsupport {

// The child of the name; the test stops when there is none.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

} // namespace testsupport
