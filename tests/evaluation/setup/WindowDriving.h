#pragma once

#include "support/Drive.h"

#include <QLineEdit>

// Driving the set-up windows as a user does: the shared clicks on named
// controls and grid cells and typing, and a box's text typed over.
namespace setupdrive {

using testing::drive::child;
using testing::drive::click;
using testing::drive::clickCell;
using testing::drive::type;

inline void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, text);
}

} // namespace setupdrive
