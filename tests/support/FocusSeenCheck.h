#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace testing {

// Holds every window test under the client's application object to what
// the user sees: whenever the application has settled after a key, a click,
// a change of the focus or a window shown or hidden, and whenever a key
// arrives, the control with the focus must be one the user sees (shown, at
// least half of it in sight and not under what is drawn over it, or clicked
// by the user and partly seen), or one of which the user sees some part while
// the views that hold it show at least half of it (a panel lies partly over
// it), or the one it last found seen, where the user has since scrolled away
// from it and can still see or scroll to some of it. Where it is not, the test fails with the
// control's name, its window and the event that led there. A modifier
// pressed alone is no event to it.
class FocusSeenCheck : public QObject {
public:
    FocusSeenCheck();
    ~FocusSeenCheck() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Suspends the check while it lives, for a test that builds a focus the
    // user cannot see on purpose to show what the client makes of it.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

private:
    void arm(QObject* watched, QEvent* event);
    void settle(quint64 generation, int turns);
    void check(const QString& when);
    static QString describe(const QObject* watched, const QEvent* event);

    quint64 generation_ = 0;
    QString after_;                 // the event the settled state came from
    QPointer<QWidget> reported_;    // the last control failed for, reported once
    QPointer<QWidget> lastSeen_;    // the last focus found seen
};

} // namespace testing
