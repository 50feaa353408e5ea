#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace testing {

// Holds every window test under the client's application object to what
// the user sees, by the client's own measure (what "seen" means is said
// once, in platform/focus/SeenMeasure.h): whenever the application has settled
// after a key, a click, a change of the focus or a window shown or hidden,
// the control with the focus must be one whose working part the user sees
// (its text cursor, its current cell, its face), or one he clicked on what
// he sees of it, or the one it last found so, where the user has since
// scrolled away from it and can scroll back to where its keys land. When a
// key arrives, the user must see where it lands or bring that into view by
// scrolling. Where it is not so, the test fails with the control's name, its
// window and the event that led there. A modifier pressed alone is no event
// to it.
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
    void check(const QString& when, bool atAKey);
    bool keyLandsInSight(QWidget* focus) const;
    static QString describe(const QObject* watched, const QEvent* event);

    quint64 generation_ = 0;
    QString after_;                 // the event the settled state came from
    QPointer<QWidget> reported_;    // the last control failed for, reported once
    QPointer<QWidget> lastSeen_;    // the last focus found seen
};

} // namespace testing
