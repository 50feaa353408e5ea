#pragma once

#include "platform/core/AppPaths.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/bodies/QtBodyViewFactory.h"
#include "platform/core/Messages.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/core/Settings.h"
#include "platform/desktop/ShellService.h"
#include "shell/Session.h"

#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <functional>

namespace bench {

// Boxes that show nothing and give one answer at once.
class SilentMessages : public platform::MessageService {
public:
    explicit SilentMessages(platform::Answer answer = platform::Answer::Ok) : answer_(answer) {}
    platform::Answer show(QWidget*, const platform::Message&) override { return answer_; }

private:
    platform::Answer answer_;
};

// A desktop that opens and starts nothing.
class SilentShell : public platform::ShellService {
public:
    bool open(const QString&) override { return true; }
    bool start(const QString&, const QStringList&) override { return true; }
    bool activateWindow(const QString&) override { return true; }
};

// A session on a scratch program folder, with silent boxes and desktop and a
// recording printer, for the benchmarks.
struct BenchSession {
    QTemporaryDir dir;
    SilentMessages messages;
    platform::SettingsStore settings{dir.filePath(QStringLiteral("settings.ini"))};
    platform::AppPaths paths{dir.filePath(QStringLiteral("program"))};
    platform::Clock clock;
    SilentShell shell;
    platform::RecordingPrinter printer;
    platform::QtFileDialogService fileDialogs;
    platform::MachineSettings machineSettings{dir.filePath(QStringLiteral("machine.ini"))};
    platform::QtBodyViewFactory bodyViews{paths};
    shell::Session session{{messages, settings, paths, clock, shell, printer, fileDialogs, machineSettings, bodyViews}};
};

// An evaluation system of departments run by department B0's post BGW0,
// valid from 2025: `items` subjective items X01, X02, ... named 考评项目第N项,
// each weighted 10, with the given standard, scored 60% by four superior
// posts BS1..BS4 (all objects) and 40% by four independent posts BI1..BI4.
// Written in one transaction; returns the system's 标识ID.
qint64 addDepartmentSystem(platform::Db& db, int items, const QString& standard);

// The seconds `work` takes, on the steady clock: for a benchmark that times
// its work beside what it is compared with (manual time).
inline double secondsOf(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The processor time `work` takes on this thread: on a busy machine the
// clock on the wall also counts the waits for the thread's turns.
inline double processorSecondsOf(const std::function<void()>& work)
{
    timespec from{};
    timespec to{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
    return double(to.tv_sec - from.tv_sec) + double(to.tv_nsec - from.tv_nsec) / 1e9;
}

// The benchmark program's main: a headless application, `prepare` run once
// before the first benchmark, then every benchmark the command line selects.
int run(int argc, char** argv, const std::function<void()>& prepare = {});

} // namespace bench
