#include "support/FocusSeenCheck.h"

#include "platform/FocusInSight.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace testing {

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

QString nameOf(const QObject* o)
{
    if (!o)
        return u"nothing"_s;
    const QString name = o->objectName().isEmpty() ? u"(unnamed)"_s : o->objectName();
    return u"%1 (%2)"_s.arg(name, QLatin1StringView(o->metaObject()->className()));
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

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// Whether the views and parts that hold `w` leave at least half of it in
// sight (or half of the smallest of them), whatever is drawn over it.
bool halfInItsViews(const QWidget* w)
{
    const QWidget* top = w->window();
    const QRect whole(w->mapTo(top, QPoint(0, 0)), w->size());
    QRect left = whole, room = top->rect();
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        const QRect part(p->mapTo(top, QPoint(0, 0)), p->size());
        left &= part;
        room &= part;
    }
    const auto size = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    return !left.isEmpty() && 2 * size(left) >= std::min(size(whole), size(room));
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
        && isModifier(static_cast<const QKeyEvent*>(event)->key()))
        return false;
    // A key meets the focus as it stands: it must be one the user can see
    // some of or scroll to.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
        && platform::FocusInSight::outOfSight(static_cast<QWidget*>(watched)))
        check(u"when "_s + describe(watched, event) + u" arrived"_s);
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
                check(u"after "_s + after_);
        },
        Qt::QueuedConnection);
}

void FocusSeenCheck::check(const QString& when)
{
    QWidget* focus = QApplication::focusWidget();
    if (!QTest::currentTestFunction() || !focus || QApplication::activePopupWidget() || !focus->window()->isActiveWindow())
        return;
    if (platform::FocusInSight::keysSeen(focus)) {
        reported_ = nullptr;
        lastSeen_ = focus;
        return;
    }
    // Some of it shows, and no view cuts it below half (a panel lies partly
    // over it); or the user scrolled away from the control he had the keys
    // in: it keeps them while he can see or scroll to any of it.
    if (!platform::FocusInSight::outOfSight(focus) && (focus == lastSeen_ || halfInItsViews(focus)))
        return;
    if (reported_ == focus)
        return;
    reported_ = focus;
    const QRect seen = platform::FocusInSight::seenPart(focus).boundingRect();
    const QString message = u"the focus is on %1 in %2, which the user does not see (%3 shown, %4×%5 seen of "
                            u"%6×%7) %8"_s
                                .arg(nameOf(focus), nameOf(windowShown(focus)),
                                     focus->isVisible() ? u"is"_s : u"not"_s)
                                .arg(seen.width())
                                .arg(seen.height())
                                .arg(focus->width())
                                .arg(focus->height())
                                .arg(when);
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

} // namespace testing
