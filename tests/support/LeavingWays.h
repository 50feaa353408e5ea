#pragma once

// Leaving a child window of the main window as the user does, for the tests
// of a window that asks before what was typed in it goes: Ctrl+F4 on it, or
// the main window's 注销 or 退出, which close every child window.

#include "WindowCatalog.h"
#include "shell/MDIForm1.h"
#include "shell/Session.h"
#include "support/Drive.h"

#include <QAction>
#include <QStringList>
#include <QTest>

namespace testing::leaving {

inline const QString byCtrlF4 = QStringLiteral("Ctrl+F4");
inline const QString byLogOff = QStringLiteral("注销");
inline const QString byExit = QStringLiteral("the main window's 退出");

// The cases of each way: typed and answered 否 (kept), typed and answered
// 是 (dropped), nothing typed (the window goes unasked).
inline void addRows(const QStringList& ways)
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<QString>("by");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("dropped");
    for (const QString& by : ways) {
        QTest::newRow(qPrintable(by + u", 否"_s)) << by << true << false;
        QTest::newRow(qPrintable(by + u", 是"_s)) << by << true << true;
        QTest::newRow(qPrintable(by + u", nothing typed"_s)) << by << false << true;
    }
}

// The session as the main window finds it started from the launcher: the
// catalogue's windows registered, and the launcher's line, which 注销 goes
// back to.
inline void startFromTheLauncher(shell::Session& s, const QString& launchLine)
{
    catalog::registerWindows(s);
    s.LaunchCommandLine = launchLine;
}

// Takes one of the ways above: Ctrl+F4 where the focus is, or the main
// window's 注销 or 退出 from its menu.
inline void leave(shell::MDIForm1& main, const QString& by)
{
    using namespace Qt::StringLiterals;
    if (by == byCtrlF4)
        testing::drive::keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
    else if (by == byLogOff)
        main.menuControl(u"注销"_s)->trigger();
    else if (by == byExit)
        main.menuControl(u"退出"_s)->trigger();
    else
        QFAIL(qPrintable(u"no way out called "_s + by));
}

} // namespace testing::leaving
