#pragma once

// A walk of the client at random, as a user who tries anything: keys
// (letters, digits, an input method's text, arrows, Tab and Shift+Tab, Enter,
// Space, Esc, Alt and Alt+letters, F10, Shift+F10, the menu key, Shift or Ctrl
// alone) and clicks, left and right, on what the active window, menu or list
// shows, the menu bar's headings and items among them, every window the walk
// meets walked alike (a modal window of the client's own walked a while,
// then closed as the user closes it). It never leaves the client: the items
// of 退出系统 are neither clicked nor chosen (Enter or Space there is Esc).
//
// The same seed makes the same choices: the steps come from a generator
// seeded by it alone, each after the client has settled (the client's own
// timers may still leave a window a little differently on a slower
// machine, so a replay meets the same states mostly, not always). A step
// limit given, it walks that many steps; else it walks until its time is up.
// It stops at the first failure of the test it runs in (the focus check, the
// keys' check), and says the seed and the step to replay it, and every step
// it took to get there.
//
// As the desktop does, the walk gives the activation back where a window
// that had it closed and left none active (a dialog, a popup): to the modal
// window still open, else to the main window. A step taken all the same
// with no window active, or with the keys on no control (on nothing, a
// window's frame), walks nothing: the walk counts them. A step that does
// not come back (a hang) ends the program with the seed, the step and the
// stack, after `hangSeconds`.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

class QWidget;
class QMenuBar;

namespace testing::walk {

// Ends the program where the walk stops stepping for longer than its time:
// a step that does not come back is a hang, not a slow step.
class Watchdog {
public:
    explicit Watchdog(int hangSeconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A step begins: what it is, for the message should it not come back.
    void beat(const QString& what);

private:
    void watch();

    const int hangSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    quint64 beats_ = 0;
    std::string what_;
    std::thread thread_;
};

class RandomWalk {
public:
    // `seed` makes the walk; `what` names it in its messages (a window and a
    // size); `reopen` opens the window walked again when it is gone.
    RandomWalk(quint64 seed, QString what, QMenuBar* bar, std::function<QWidget*()> reopen);

    // Each turn of the event loop waits `microseconds` before it delivers
    // what came meanwhile, as on a busy machine: timers fall due together and
    // events arrive late and in other company. 0 (the default) walks quiet.
    void slowBy(int microseconds) { slow_ = microseconds; }

    // Walks from `home`, the window walked, `steps` steps, or (`steps` 0)
    // for `milliseconds`; false where the test failed on the way.
    bool walk(QWidget* home, qint64 milliseconds, qint64 steps, Watchdog& watchdog);

    qint64 stepsTaken() const { return taken_; }
    // Every step taken, as said.
    const QStringList& steps() const { return last_; }
    // The steps taken with no window active, and with the keys on no
    // control; the times the walk gave the activation back.
    qint64 stepsWithNoWindow() const { return noWindow_; }
    qint64 stepsWithNoControl() const { return noControl_; }
    qint64 activationsGivenBack() const { return givenBack_; }

    // A seed drawn afresh.
    static quint64 drawnSeed();
    // A walk's own seed from the run's and its name, so that each walk of a
    // run is the same whatever the others did.
    static quint64 seedFor(quint64 runSeed, const QString& what);

private:
    void tick();
    void step();
    void finish();
    int below(int n) { return int(random_() % quint64(n)); }
    QString pressKey();
    QString click(bool right);
    QString typeSomething();
    bool inQuitMenu() const;
    void closeModal(QWidget* modal);
    QWidget* stage() const;
    void reopenIfGone();
    void activateAsTheDesktop();

    quint64 seed_;
    QString what_;
    QPointer<QMenuBar> bar_;
    std::function<QWidget*()> reopen_;
    std::mt19937_64 random_;
    Watchdog* watchdog_ = nullptr;
    QElapsedTimer clock_;
    qint64 budget_ = 0;
    qint64 steps_ = 0;
    qint64 taken_ = 0;
    bool done_ = false;
    QStringList last_;
    qint64 noWindow_ = 0;
    qint64 noControl_ = 0;
    qint64 givenBack_ = 0;
    int slow_ = 0;
    // The event loop level each step under way began in: a tick at that
    // level (its settling) waits for it, one in a loop it started walks on.
    QList<int> busy_;
    QPointer<QWidget> modal_;       // the modal window walked now
    int modalSteps_ = 0;            // the steps taken in it
    QPointer<QWidget> home_;        // the window walked
};

} // namespace testing::walk
