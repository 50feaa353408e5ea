#pragma once

#include "platform/ChildWindow.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// What a drafting window shows in the main window's area, opened from its
// menu item in a main window of `size` and maximised by its frame's button.
struct SignoffInTheArea {
    QStringList problems;   // what keeps the window from standing across the area
    int treeWidth = 0;      // the status tree's width
};

// The area must not scroll sideways to the window, and each of `buttons`
// must stand whole in the area's view, the area scrolled down to it where
// the window is taller than the area.
inline SignoffInTheArea signoffInTheArea(testing::TestDb& fixture, const QString& item, QSize size,
                                         const QStringList& buttons)
{
    using namespace Qt::StringLiterals;
    SignoffInTheArea seen;
    catalog::registerWindows(fixture.session());
    shell::MDIForm1 main(fixture.session());
    main.onEndProgram = [] {};
    if (!testing::drive::showAt(main, size.width(), size.height())) {
        seen.problems << u"the main window did not show"_s;
        return seen;
    }
    main.activateWindow();
    QMdiArea* area = main.mdiArea();
    fixture.session().windows().closeAll();
    QCoreApplication::processEvents();
    platform::ChildWindow* w = main.openWindow(item);
    auto* frame = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    if (!frame) {
        seen.problems << item + u" opened no window in the area"_s;
        return seen;
    }
    QCoreApplication::processEvents();
    frame->showMaximized();   // what the frame's maximise button does
    QCoreApplication::processEvents();
    if (!frame->isMaximized())
        seen.problems << u"the frame did not maximise"_s;
    if (area->horizontalScrollBar()->maximum() > 0 || frame->width() > area->viewport()->width())
        seen.problems << u"the area scrolls sideways: the window needs %1 px, the area shows %2"_s
                             .arg(frame->width()).arg(area->viewport()->width());
    QScrollBar* down = area->verticalScrollBar();
    down->setValue(down->maximum());
    QCoreApplication::processEvents();
    for (const QString& name : buttons) {
        auto* b = w->findChild<QPushButton*>(name);
        if (!b || !b->isVisible()) {
            seen.problems << name + u" not shown"_s;
            continue;
        }
        const QRect at(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        if (!area->viewport()->rect().contains(at))
            seen.problems << u"%1 \"%2\" at %3,%4 %5×%6 out of the area's view"_s.arg(name, b->text())
                                 .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    if (auto* tree = w->findChild<QWidget*>(u"TreeView2"_s))
        seen.treeWidth = tree->width();
    fixture.session().windows().closeAll();
    return seen;
}
