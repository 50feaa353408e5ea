#pragma once

// 考评数据输入 opened from the main window's menu, as a scorer opens it.

#include "evaluation/EvaluationWindows.h"
#include "evaluation/entry/frm考评数据输入.h"
#include "platform/grid/FlexGrid.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <memory>

namespace testing {

// The main window, kept for the case, and the score entry window in it.
struct ScoreEntryInMain {
    std::unique_ptr<shell::MDIForm1> main;
    QPointer<evaluation::entry::frm考评数据输入> window;
};

// The main window shown at width x height as the user logged in, and
// 考评数据输入 opened from its menu: `window` is the score entry window once
// it is the active one and its sheet list is filled; null, with a warning,
// where it does not come to that.
inline ScoreEntryInMain openScoreEntry(TestDb& f, int width, int height)
{
    evaluation::registerWindows(f.session());
    ScoreEntryInMain in{std::make_unique<shell::MDIForm1>(f.session()), nullptr};
    shell::MDIForm1& main = *in.main;
    main.onEndProgram = [] {};
    if (!drive::showAt(main, width, height)) {
        qWarning("the main window did not show at %dx%d", width, height);
        return in;
    }
    drive::makeActive(&main);
    QPointer<evaluation::entry::frm考评数据输入> w =
        dynamic_cast<evaluation::entry::frm考评数据输入*>(main.openWindow(QStringLiteral("考评数据输入")));
    if (!w) {
        qWarning("考评数据输入 did not open");
        return in;
    }
    if (!QTest::qWaitFor([&] {
            return w && main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget() == w;
        })) {
        qWarning("考评数据输入 did not become the active window");
        return in;
    }
    auto* list = drive::child<platform::FlexGrid>(*w, QStringLiteral("MS1"));
    if (!QTest::qWaitFor([&] { return w && list->rows() > 1; })) {
        qWarning("考评数据输入's sheet list stayed empty");
        return in;
    }
    in.window = w;
    return in;
}

} // namespace testing
