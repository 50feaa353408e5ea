#include "support/FocusSeenCheck.h"
#include "support/UserKeys.h"

#include "platform/focus/ClickedFocus.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/focus/FocusInSight.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/controls/UiHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMetaEnum>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace testing {

using drive::nameOf;

namespace {

int& paused()
{
    static int depth = 0;
    return depth;
}

// The events after which the focus may have gone somewhere new.
bool mayMoveTheFocus(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

// The window the user knows the control by: the window in a frame of the
// main window's area, else its top-level window.
const QWidget* windowShown(const QWidget* w)
{
    const QWidget* p = w;
    while (p->parentWidget() && !p->isWindow() && p->parentWidget()->windowType() != Qt::SubWindow)
        p = p->parentWidget();
    return p;
}

// What keeps the user from seeing the part keys act on: a panel over it, the
// click that gave it the keys, what stands at the part's middle, and each
// parent that cuts it off, with its place.
QString whyUnseen(const QWidget* focus, const QRect& work)
{
    QStringList why;
    why << u"covered %1, clicked %2"_s.arg(platform::isCovered(focus) ? u"yes"_s : u"no"_s,
                                           platform::focusByClick(focus) ? u"yes"_s : u"no"_s);
    const QWidget* window = windowShown(focus);
    const QPoint middle = focus->mapTo(window, work.center());
    why << u"at its middle %1"_s.arg(nameOf(window->childAt(middle)));
    for (const QWidget* p = focus->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget()) {
        const QRect inIt(focus->mapTo(p, work.topLeft()), work.size());
        if (!p->rect().contains(inIt))
            why << u"%1 %2×%3 holds it at %4,%5"_s.arg(nameOf(p)).arg(p->width()).arg(p->height()).arg(inIt.x()).arg(inIt.y());
    }
    return why.join(u"; "_s);
}

} // namespace

FocusSeenCheck::FocusSeenCheck()
{
    qApp->installEventFilter(this);
}

FocusSeenCheck::~FocusSeenCheck()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

FocusSeenCheck::Pause::Pause()
{
    ++paused();
}

FocusSeenCheck::Pause::~Pause()
{
    --paused();
}

QString FocusSeenCheck::describe(const QObject* watched, const QEvent* event)
{
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    QString what = type ? QString::fromLatin1(type) : u"event %1"_s.arg(int(event->type()));
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QString text = QKeySequence(key->keyCombination()).toString();
        what += u" "_s + (text.isEmpty() ? key->text() : text);
    }
    return what + u" at "_s + nameOf(watched);
}

bool FocusSeenCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (paused() || !watched->isWidgetType() || !mayMoveTheFocus(event->type()))
        return false;
    // A modifier pressed or let go alone moves nothing.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && platform::isBareModifier(static_cast<const QKeyEvent*>(event)->key()))
        return false;
    // A key meets the focus as it stands: the user must see where it lands,
    // or bring it into view by scrolling.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        // The focus the client gave is judged before the key, as the client
        // does itself; the key then goes where the focus went.
        platform::FocusInSight::settleTheFocus();
        if (QWidget* focus = QApplication::focusWidget(); focus && !focus->isWindow() && !keyLandsInSight(focus))
            check(u"when "_s + describe(watched, event) + u" arrived"_s, true);
    }
    arm(watched, event);
    return false;
}

void FocusSeenCheck::arm(QObject* watched, QEvent* event)
{
    after_ = describe(watched, event);
    const quint64 generation = ++generation_;
    // Once the handlers at work and what they queued are done: a few turns
    // of the queue behind every call they queued; a later event's check
    // stands for this one.
    settle(generation, 3);
}

void FocusSeenCheck::settle(quint64 generation, int turns)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, turns] {
            if (generation != generation_)
                return;
            if (turns > 1)
                settle(generation, turns - 1);
            else if (!paused())
                check(u"after "_s + after_, false);
        },
        Qt::QueuedConnection);
}

bool FocusSeenCheck::keyLandsInSight(QWidget* focus) const
{
    if (platform::keysSeen(focus) || platform::workInReach(focus))
        return true;
    // A cell's box in a list or grid the user scrolled away from it: the
    // view goes back to its cell.
    return !platform::outOfSight(focus) && (focus == lastSeen_ || platform::seenPart(focus).isEmpty());
}

void FocusSeenCheck::check(const QString& when, bool atAKey)
{
    QWidget* focus = QApplication::focusWidget();
    if (!QTest::currentTestFunction() || !focus || QApplication::activePopupWidget() || !focus->window()->isActiveWindow())
        return;
    if (!atAKey && platform::keysSeen(focus)) {
        reported_ = nullptr;
        // The menu bar holds the keys only while the user goes through it:
        // the control he left for it is the one he knows the keys are in.
        if (!qobject_cast<QMenuBar*>(focus))
            lastSeen_ = focus;
        return;
    }
    // The user scrolled away from the control he had the keys in: it keeps
    // them while he can scroll back to where they land.
    if (!atAKey && focus == lastSeen_
        && (platform::workInReach(focus) || (platform::seenPart(focus).isEmpty() && !platform::outOfSight(focus))))
        return;
    if (reported_ == focus)
        return;
    reported_ = focus;
    const QRect seen = platform::seenPart(focus).boundingRect();
    const QRect work = platform::workingPart(focus);
    const QString message = u"the focus is on %1 in %2, whose keys the user does not see land (%3 shown, %4×%5 seen of "
                            u"%6×%7, the part keys act on at %9,%10 %11×%12: %13) %8"_s
                                .arg(nameOf(focus), nameOf(windowShown(focus)),
                                     focus->isVisible() ? u"is"_s : u"not"_s)
                                .arg(seen.width())
                                .arg(seen.height())
                                .arg(focus->width())
                                .arg(focus->height())
                                .arg(when)
                                .arg(work.x())
                                .arg(work.y())
                                .arg(work.width())
                                .arg(work.height())
                                .arg(whyUnseen(focus, work));
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

} // namespace testing
