#include "support/RandomWalk.h"

#include "support/UserKeys.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QEventLoop>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using testing::drive::nameOf;

namespace testing::walk {

namespace {

// The heading of the menu the client never leaves by a walk.
const QString quitHeading = u"退出系统"_s;

} // namespace

Watchdog::Watchdog(int hangSeconds) : hangSeconds_(hangSeconds), thread_([this] { watch(); }) {}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::beat(const QString& what)
{
    std::lock_guard lock(mutex_);
    ++beats_;
    what_ = what.toStdString();
}

void Watchdog::watch()
{
    std::unique_lock lock(mutex_);
    quint64 seen = beats_;
    while (!wake_.wait_for(lock, std::chrono::seconds(hangSeconds_), [this] { return ending_; })) {
        if (beats_ != seen) {
            seen = beats_;
            continue;
        }
        std::fprintf(stderr, "HANG: the walk took no step for %d s; the step under way: %s\n", hangSeconds_,
                     what_.c_str());
        std::fflush(stderr);
        std::abort();   // the test framework prints the stack
    }
}

RandomWalk::RandomWalk(quint64 seed, QString what, QMenuBar* bar, std::function<QWidget*()> reopen)
    : seed_(seed), what_(std::move(what)), bar_(bar), reopen_(std::move(reopen)), random_(seed)
{
}

quint64 RandomWalk::drawnSeed()
{
    return QRandomGenerator::global()->generate64();
}

quint64 RandomWalk::seedFor(quint64 runSeed, const QString& what)
{
    // Qt's own hash of a text takes a seed of the process besides the one
    // given, drawn afresh at each start: the walk's seed is a hash of the
    // name that every machine and every run works out alike.
    const QByteArray digest = QCryptographicHash::hash(what.toUtf8(), QCryptographicHash::Sha256);
    quint64 named = 0;
    for (int i = 0; i < 8; ++i)
        named = (named << 8) | quint8(digest.at(i));
    return runSeed ^ named;
}

bool RandomWalk::walk(QWidget* home, qint64 milliseconds, qint64 steps, Watchdog& watchdog)
{
    watchdog_ = &watchdog;
    budget_ = milliseconds;
    steps_ = steps;
    done_ = false;
    taken_ = 0;
    noWindow_ = noControl_ = givenBack_ = 0;
    last_.clear();
    // The clipboard as a fresh session has it: what an earlier walk in the
    // same run copied would otherwise be pasted here, and a row replayed
    // alone would walk otherwise than it did in the run.
    QApplication::clipboard()->clear();
    home_ = home;
    clock_.start();
    QEventLoop loop;
    QTimer ticks;
    ticks.setInterval(0);
    const int level = QThread::currentThread()->loopLevel() + 1;   // the walk's own loop
    QObject::connect(&ticks, &QTimer::timeout, &loop, [this, &ticks, &loop, level] {
        tick();
        if (done_ && busy_.isEmpty() && QThread::currentThread()->loopLevel() == level) {
            ticks.stop();
            loop.quit();
        }
    });
    ticks.start();
    QMetaObject::Connection late;
    if (slow_ > 0)
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            late = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                                    [this] { std::this_thread::sleep_for(std::chrono::microseconds(slow_)); });
    loop.exec();
    QObject::disconnect(late);
    // What the last steps left is checked before the walk says how it went.
    for (int turn = 0; turn < 3; ++turn)
        testing::drive::settle();
    return !QTest::currentTestFailed();
}

QWidget* RandomWalk::stage() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void RandomWalk::activateAsTheDesktop()
{
    // A window closed may keep the activation on the offscreen platform:
    // the desktop hands it on all the same.
    if (QApplication::activePopupWidget()
        || (QApplication::activeWindow() && QApplication::activeWindow()->isVisible()))
        return;
    QWidget* next = QApplication::activeModalWidget();
    if (!next && bar_)
        next = bar_->window();
    if (!next || !next->isVisible())
        return;
    next->activateWindow();
    (void)QTest::qWaitForWindowActive(next, 1000);
    ++givenBack_;
}

void RandomWalk::tick()
{
    // A tick while a step settles waits for it; one in an event loop a step
    // started (a modal window's, a popup's) walks what that loop serves.
    const int level = QThread::currentThread()->loopLevel();
    if (!busy_.isEmpty() && level <= busy_.constLast())
        return;
    if (done_) {
        finish();
        return;
    }
    const bool over = steps_ > 0 ? taken_ >= steps_ : clock_.elapsed() >= budget_;
    if (over || QTest::currentTestFailed()) {
        done_ = true;
        finish();
        return;
    }
    busy_.append(level);
    // A timer does not fire again while its own call is under way: a loop
    // the step starts is ticked by a timer of the step's own.
    QTimer inner;
    inner.setInterval(0);
    QObject::connect(&inner, &QTimer::timeout, &inner, [this] { tick(); });
    inner.start();
    step();
    inner.stop();
    busy_.removeLast();   // the steps it held came back before it
}

void RandomWalk::finish()
{
    // Every popup, modal window and window of its own closed, so the steps
    // waiting in their loops come back.
    for (int i = 0; i < 20; ++i) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            closeModal(modal);
        } else {
            bool closed = false;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !qobject_cast<QMainWindow*>(top)) {
                    closeModal(top);
                    closed = true;
                }
            if (!closed)
                break;
        }
    }
}

void RandomWalk::closeModal(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (!modal->close())
        modal->hide();
}

bool RandomWalk::inQuitMenu() const
{
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->objectName() == quitHeading)
        return true;
    return bar_ && bar_->activeAction() && bar_->activeAction()->menu()
           && bar_->activeAction()->menu()->objectName() == quitHeading;
}

void RandomWalk::step()
{
    ++taken_;
    reopenIfGone();
    activateAsTheDesktop();
    if (!stage())
        ++noWindow_;
    else if (QWidget* focus = QApplication::focusWidget();
             !QApplication::activePopupWidget()
             && (!focus || focus->isWindow() || qobject_cast<QMdiSubWindow*>(focus)))
        ++noControl_;
    // A modal window of the client's own is walked a while, then closed.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != modal_) {
        modal_ = modal;
        modalSteps_ = 0;
    }
    QString what;
    if (modal && !QApplication::activePopupWidget() && ++modalSteps_ > 40) {
        what = u"closes the modal "_s + nameOf(modal);
    } else {
        const int kind = below(100);
        if (kind < 22)
            what = click(kind < 3);
        else if (kind < 30)
            what = typeSomething();
        else
            what = pressKey();
    }
    const QString line = u"step %1: %2 (focus %3)"_s.arg(taken_).arg(what, nameOf(QApplication::focusWidget()));
    last_.append(line);
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    watchdog_->beat(u"%1, seed %2, %3"_s.arg(what_).arg(seed_).arg(line));
    if (what.startsWith(u"closes the modal"_s)) {
        closeModal(modal);
        testing::drive::settle();
        return;
    }
    if (what.startsWith(u"!"_s))
        return;   // done as it was chosen
    testing::drive::settle();
    // What the step closed is gone before the next step, as it is before
    // the user's next key or click: the walk's loop is the one the windows
    // were closed in, which deletes them only once the step came back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing::drive::settle();
}

void RandomWalk::reopenIfGone()
{
    // The window walked gone (a click on its 退出, Esc as its close, a key's
    // answer), it is opened again as its item opens it before the next step
    // is taken, as the user would open it again before going on: keys sent
    // meanwhile would walk a window that is no longer there.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || !reopen_
        || (home_ && home_->isVisible()))
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing::drive::settle();
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget() && (!home_ || !home_->isVisible()))
        home_ = reopen_();
}

QString RandomWalk::pressKey()
{
    static const QList<std::pair<int, QKeyCombination>> keys{
        {10, Qt::Key_Down},
        {6, Qt::Key_Up},
        {6, Qt::Key_Right},
        {6, Qt::Key_Left},
        {8, Qt::Key_Tab},
        {5, Qt::ShiftModifier | Qt::Key_Backtab},
        {5, Qt::Key_Return},
        {5, Qt::Key_Space},
        {5, Qt::Key_Escape},
        {2, Qt::Key_PageDown},
        {2, Qt::Key_Home},
        {2, Qt::Key_F10},
        {2, Qt::Key_F4},
        {2, Qt::AltModifier | Qt::Key_Down},
        {3, Qt::ShiftModifier | Qt::Key_F10},
        {3, Qt::Key_Menu},
        {4, Qt::Key_Shift},
        {4, Qt::Key_Control},
        {3, Qt::Key_Alt},
        {4, Qt::AltModifier | Qt::Key_A},   // a letter drawn below
    };
    int total = 0;
    for (const auto& k : keys)
        total += k.first;
    int pick = below(total);
    QKeyCombination key = keys.constFirst().second;
    for (const auto& k : keys) {
        if (pick < k.first) {
            key = k.second;
            break;
        }
        pick -= k.first;
    }
    if (key.keyboardModifiers() == Qt::AltModifier && key.key() == Qt::Key_A)
        key = QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + below(26)));
    // Enter or Space in the menu of 退出系统 would end the client: Esc.
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Space) && inQuitMenu())
        key = QKeyCombination(Qt::Key_Escape);
    const QString name = QKeySequence(key).toString();
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        testing::drive::pressAlone(key.key());
        return u"!%1 alone"_s.arg(key.key() == Qt::Key_Shift ? u"Shift"_s
                                  : key.key() == Qt::Key_Alt ? u"Alt"_s
                                                             : u"Ctrl"_s);
    case Qt::Key_Menu:
        testing::drive::contextMenuKey(key);
        return u"!the menu key"_s;
    default:
        break;
    }
    if (key == (Qt::ShiftModifier | Qt::Key_F10)) {
        testing::drive::contextMenuKey(key);
        return u"!Shift+F10"_s;
    }
    testing::drive::press(key);
    return u"!"_s + name;
}

QString RandomWalk::typeSomething()
{
    static const QStringList words{u"张三"_s, u"李四"_s, u"物业费"_s, u"１２"_s};
    const int kind = below(10);
    if (kind < 2) {
        const QString text = words.at(below(int(words.size())));
        testing::drive::inputMethodText(text);
        return u"!an input method's \"%1\""_s.arg(text);
    }
    QString text;
    const int count = 1 + below(4);
    for (int i = 0; i < count; ++i) {
        const int c = below(36);
        text += c < 26 ? QChar(u'a' + c) : QChar(u'0' + c - 26);
    }
    if (below(4) == 0)
        text = text.toUpper();
    testing::drive::typeText(text);
    return u"!typed \"%1\""_s.arg(text);
}

QString RandomWalk::click(bool right)
{
    QWidget* on = stage();
    if (!on)
        return u"!a click on nothing"_s;
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // A menu: one of its items but those that end the client.
    if (auto* menu = qobject_cast<QMenu*>(on)) {
        if (menu->objectName() == quitHeading) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return u"Esc in the menu of 退出系统"_s;
        }
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                items << a;
        if (items.isEmpty())
            return u"!a menu of nothing"_s;
        QAction* item = items.at(below(int(items.size())));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return u"a click on the item %1 of %2"_s.arg(item->text(), nameOf(menu));
    }
    // Anything shown of the stage: a control, the menu bar (a heading but
    // 退出系统), a frame's title.
    QList<QWidget*> shown;
    for (QWidget* w : on->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && !w->visibleRegion().isEmpty())
            shown << w;
    if (shown.isEmpty())
        return u"!a click on an empty window"_s;
    QWidget* target = shown.at(below(int(shown.size())));
    if (auto* bar = qobject_cast<QMenuBar*>(target)) {
        QList<QAction*> headings;
        for (QAction* a : bar->actions())
            if (a->isVisible() && !(a->menu() && a->menu()->objectName() == quitHeading))
                headings << a;
        if (headings.isEmpty())
            return u"!a click on an empty bar"_s;
        QAction* heading = headings.at(below(int(headings.size())));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(heading).center());
        return u"a click on the heading %1"_s.arg(heading->text());
    }
    if (qobject_cast<QMenuBar*>(target->parentWidget()))
        return u"!a click beside the bar"_s;
    const QRegion seen = target->visibleRegion();
    const QRect part = *(seen.begin() + below(int(seen.rectCount())));
    const QPoint at(part.x() + below(std::max(1, part.width())), part.y() + below(std::max(1, part.height())));
    // The pointer comes to where the user clicks, as his hand moves it
    // there: a list dropped from a combo then takes the click whatever time
    // passed since it dropped (Qt's list lets a release go by that comes
    // soon after it dropped, unless the pointer moved first).
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, button, {}, at);
    return u"a %1 click on %2 at (%3,%4)"_s.arg(right ? u"right"_s : u"left"_s, nameOf(target)).arg(at.x()).arg(at.y());
}

} // namespace testing::walk
