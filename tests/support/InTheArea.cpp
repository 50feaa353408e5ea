/*
 * Sets up a signed-in session and its main window, opens a window in the main window's MDI area,
 * and measures whether that window stands in view. A test signs in first, since that registers the
 * windows a menu item opens; opening an item then shows and activates the main window, brings the
 * desk to the wished state and waits for the frame. Steps that depend on the event loop are waited
 * for, and a step that fails leaves a warning and returns false. The two measuring functions
 * return their findings as lines of text, so an empty list means nothing was found.
 */
#include "support/InTheArea.h"

#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"
#include "shell/MainMenu.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/UserKeys.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testing::drive {

void signIn(shell::Session& session, const QString& code, const QString& name, const QString& post,
            const QString& department)
{
    shell::CurrentUser& user = session.user;
    // Cleared as a whole first, so that no field of an earlier user stays behind in those not set
    // below.
    user = {};
    user.CurrentUserCode = code;
    user.CurrentUserName = name;
    user.CurrentPostCode = post;
    user.CurrentDeptCode = department;
    catalog::registerWindows(session);
}

void mainWindowSizes(const char* atTheDefaultSize)
{
    QTest::addColumn<QSize>("size");
    if (atTheDefaultSize)
        QTest::addColumn<bool>(atTheDefaultSize);
    for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
        auto& row = QTest::newRow(qPrintable(u"%1×%2"_s.arg(size.width()).arg(size.height()))) << size;
        // Streamed only where the second column was added: each row must hold exactly one value
        // per column.
        if (atTheDefaultSize)
            row << (size == QSize(1024, 700));
    }
}

bool showActive(QWidget& w, QSize size)
{
    if (!showAt(w, size.width(), size.height())) {
        qWarning("%s did not show", qPrintable(w.objectName()));
        return false;
    }
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) {
        qWarning("%s did not become the active window", qPrintable(w.objectName()));
        return false;
    }
    return true;
}

InTheArea::InTheArea(shell::Session& session, QSize size) : session_(session), size_(size), main_(session)
{
    main_.onEndProgram = [] {};
}

InTheArea::~InTheArea()
{
    // This body runs before the members are destroyed, so the windows close while the main window
    // and its area still stand.
    session_.windows().closeAll();
}

QMdiArea* InTheArea::area() const
{
    return main_.mdiArea();
}

bool InTheArea::show(Desk desk)
{
    if (!showActive(main_, size_))
        return false;
    if (desk == Desk::AsItOpens)
        return true;
    if (desk == Desk::Closed) {
        // Whatever the first activation opened (the desk, where the post may
        // use it) goes.
        QCoreApplication::sendPostedEvents();
        // Both calls come before closeAll(), so that an opening still queued happens now and not
        // after the area was emptied.
        QCoreApplication::processEvents();
        session_.windows().closeAll();
        if (!QTest::qWaitFor([this] { return area()->subWindowList().isEmpty(); })) {
            qWarning("the area kept windows after all were closed");
            return false;
        }
        return true;
    }
    // The desk, opened with the main window.
    if (!QTest::qWaitFor([this] { return session_.windows().find(u"frmXZQuenlor"_s) != nullptr; })) {
        qWarning("the desk did not open");
        return false;
    }
    return true;
}

bool InTheArea::open(const QString& item, Desk desk, Frame frame)
{
    if (!show(desk))
        return false;
    window_ = main_.openWindow(item);
    // Null both where no window came and where its parent is not a frame of an area; either fails
    // below.
    frame_ = window_ ? qobject_cast<QMdiSubWindow*>(window_->parentWidget()) : nullptr;
    if (!frame_) {
        qWarning("%s opened no window in the area", qPrintable(item));
        return false;
    }
    if (frame == Frame::AsItOpens)
        return true;
    if (!QTest::qWaitFor([this] { return frame_->isMaximized(); })) {
        qWarning("the frame of %s did not maximise", qPrintable(item));
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// The checks in here return from this function only: after a failure the caller runs on unless it
// asks QTest::currentTestFailed().
void menuByKeys(shell::MDIForm1& main, const QString& item)
{
    QString heading;
    for (const shell::MenuItemDef& def : shell::mainMenu())
        if (def.name == item)
            heading = def.parent;
    QAction* headingAction = main.menuControl(heading);
    QAction* itemAction = main.menuControl(item);
    QVERIFY2(headingAction && itemAction && itemAction->isEnabled(), qPrintable(item));
    press(Qt::Key_F10);
    QMenuBar* bar = main.menuBar();
    // Bounded by the number of headings, so a heading the keys never reach fails the comparison
    // below instead of looping for ever.
    for (int i = 0; i < bar->actions().size() && bar->activeAction() != headingAction; ++i)
        press(Qt::Key_Right);
    QCOMPARE(bar->activeAction(), headingAction);
    press(Qt::Key_Down);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The item may already be active once the menu opens, and then no further Down is sent.
    // Otherwise at most one press more than the menu has actions: 6 for 5.
    for (int i = 0; i <= menu->actions().size() && menu->activeAction() != itemAction; ++i)
        press(Qt::Key_Down);
    QCOMPARE(menu->activeAction(), itemAction);
    press(Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
}

QStringList scrollsSideways(QMdiArea* area, QWidget* frame)
{
    QStringList problems;
    if (frame->width() > area->viewport()->width())
        problems << u"its frame %1 px across in the area's %2"_s.arg(frame->width()).arg(area->viewport()->width());
    if (const int sideways = area->horizontalScrollBar()->maximum(); sideways != 0)
        problems << u"the area scrolls %1 px sideways"_s.arg(sideways);
    return problems;
}

// The window must stand inside the area's viewport, as mapTo() needs an ancestor. The scroll
// position carries over from one name to the next and is not put back at the end.
QStringList outOfView(QMdiArea* area, QWidget* window, const QStringList& names, bool scrollDown)
{
    QWidget* view = area->viewport();
    QScrollBar* down = area->verticalScrollBar();
    const auto placed = [view](QWidget* c) { return QRect(c->mapTo(view, QPoint(0, 0)), c->size()); };
    QStringList problems;
    for (const QString& name : names) {
        QWidget* c = window->findChild<QWidget*>(name);
        const bool shown = c && c->isVisible() && c->width() > 0 && c->height() > 0;
        if (!shown) {
            problems << name + (c ? u" not shown"_s : u" missing"_s);
            continue;
        }
        // Scrolled down (or back up) as far as it takes to show it.
        if (const QRect r = placed(c); scrollDown && r.bottom() >= view->height())
            down->setValue(down->value() + r.bottom() + 1 - view->height());
        else if (scrollDown && r.top() < 0)
            down->setValue(down->value() + r.top());
        // Measured again, as scrolling moved the control. In a view 500 high, one at y 580 and 40
        // high has its bottom at 619, so the bar goes 619 + 1 - 500 = 120 further and the control
        // ends at 499, the last visible row. The bar stops at its range, so a control beyond it is
        // still reported.
        if (const QRect seen = placed(c); !view->rect().contains(seen))
            problems << u"%1 at (%2,%3 %4×%5) in the area's view of %6×%7"_s.arg(name).arg(seen.x()).arg(seen.y())
                            .arg(seen.width()).arg(seen.height()).arg(view->width()).arg(view->height());
    }
    return problems;
}

} // namespace testing::drive
