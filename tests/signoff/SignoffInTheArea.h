#pragma once

#include "platform/focus/ChildWindow.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

// What a drafting window shows in the main window's area, opened from its
// menu item in a main window of `size` and maximised by its frame's button.
struct SignoffInTheArea {
    QStringList problems;   // what keeps the window from standing across the area
    int treeWidth = 0;      // the status tree's width
};

// The area must not scroll sideways to the window, and each of `buttons`
// must stand whole in the area's view, the area scrolled down as far as it
// goes where the window is taller than the area.
inline SignoffInTheArea signoffInTheArea(testing::TestDb& fixture, const QString& item, QSize size,
                                         const QStringList& buttons)
{
    using namespace Qt::StringLiterals;
    using testing::drive::InTheArea;
    SignoffInTheArea seen;
    catalog::registerWindows(fixture.session());
    InTheArea in(fixture.session(), size);
    if (!in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens)) {
        seen.problems << item + u" opened no window in the area"_s;
        return seen;
    }
    QCoreApplication::processEvents();
    in.frame()->showMaximized();   // what the frame's maximise button does
    QCoreApplication::processEvents();
    if (!in.frame()->isMaximized())
        seen.problems << u"the frame did not maximise"_s;
    seen.problems << testing::drive::scrollsSideways(in.area(), in.frame());
    QScrollBar* down = in.area()->verticalScrollBar();
    down->setValue(down->maximum());
    QCoreApplication::processEvents();
    seen.problems << testing::drive::outOfView(in.area(), in.window(), buttons, false);
    if (auto* tree = in.window()->findChild<QWidget*>(u"TreeView2"_s))
        seen.treeWidth = tree->width();
    return seen;
}
