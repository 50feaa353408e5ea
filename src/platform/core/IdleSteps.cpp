/*
 * Runs work in steps from one single-shot timer and watches the whole application's input to hold
 * that timer back. Input events restart the quiet wait; when it runs out, runStep takes one step
 * and then either sets the timer again or deletes the runner.
 */
#include "platform/core/IdleSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

namespace platform {

// The returned pointer goes stale after the last step, since the runner deletes itself.
IdleSteps* IdleSteps::whenIdle(QObject* owner, std::function<bool()> step, int quiet)
{
    return new IdleSteps(owner, std::move(step), quiet);
}

IdleSteps::IdleSteps(QObject* owner, std::function<bool()> step, int quiet) : QObject(owner), step_(std::move(step)), quiet_(quiet)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { runStep(); });
    QCoreApplication::instance()->installEventFilter(this);
    waitForQuiet();
}

bool IdleSteps::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++keysHeld_;
        waitForQuiet();
        break;
    case QEvent::KeyRelease:
        // The floor of zero covers a release whose press came before the filter was installed.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            keysHeld_ = qMax(0, keysHeld_ - 1);
        waitForQuiet();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        buttonHeld_ = true;
        waitForQuiet();
        break;
    case QEvent::MouseButtonRelease:
        // buttons() tells what is still down after this release, so letting go of one of two
        // buttons keeps the work waiting.
        buttonHeld_ = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        waitForQuiet();
        break;
    case QEvent::MouseMove:
    case QEvent::Wheel:
        waitForQuiet();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleSteps::runStep()
{
    // The timer can run out in the middle of a long press.
    if (keysHeld_ > 0 || buttonHeld_) {
        waitForQuiet();
        return;
    }
    // A step that throws ends the work: the next one would most likely fail
    // the same way, and nothing the user asked for depends on it.
    bool more = false;
    // The guard also runs when step_ throws; more is still false then, so the runner goes.
    // deleteLater is used because the timer's own slot is still running.
    auto finish = qScopeGuard([&] {
        if (more)
            timer_.start(20);   // input that came meanwhile is handled first
        else
            deleteLater();
    });
    more = step_();
}

} // namespace platform
