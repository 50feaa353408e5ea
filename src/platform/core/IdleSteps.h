#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// Runs a piece of background work on the GUI thread while the user is idle:
// the first step once the keyboard and mouse have been left alone for
// `quiet` milliseconds with no key or button held down, each further step
// shortly after the one before unless the user acted meanwhile. A key press,
// click, wheel turn or mouse move starts the wait again, so a step never
// runs between a press and its release, and input that came during a step
// is handled before the next one. `step` returns true while steps remain; what it throws
// stops the work and goes to the error channel like any handler's. The
// runner belongs to `owner` and ends with it or after the last step.
class IdleSteps : public QObject {
    Q_OBJECT
public:
    static IdleSteps* whenIdle(QObject* owner, std::function<bool()> step, int quiet = 500);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IdleSteps(QObject* owner, std::function<bool()> step, int quiet);
    void runStep();
    void waitForQuiet() { timer_.start(quiet_); }

    std::function<bool()> step_;
    int quiet_;
    QTimer timer_;
    int keysHeld_ = 0;
    bool buttonHeld_ = false;
};

} // namespace platform
