#include "platform/focus/ChildWindow.h"

#include "platform/focus/ApplicationRules.h"
#include "platform/controls/ActionLabel.h"
#include "platform/focus/ClickedFocus.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/focus/FocusInSight.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// The window the user last switched to, kept by the application object for
// as long as both live.
class SwitchRecord : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> last;
};

SwitchRecord* switchRecord()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    static const QString name = QStringLiteral("quenlor.switchRecord");
    auto* record = app->findChild<SwitchRecord*>(name, Qt::FindDirectChildrenOnly);
    if (!record) {
        record = new SwitchRecord(app);
        record->setObjectName(name);
    }
    return record;
}

// Every frame the area activates counts as a switch to its window, whether
// that window has an Activate or not; recorded once per area.
void recordSwitchesIn(QMdiArea* area)
{
    static const QString name = QStringLiteral("quenlor.switchRecorder");
    if (!area || area->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* recorder = new QObject(area);
    recorder->setObjectName(name);
    QObject::connect(area, &QMdiArea::subWindowActivated, recorder, [](QMdiSubWindow* sub) {
        if (sub && sub->widget())
            switchedTo(sub->widget());
    });
}

} // namespace

bool switchedTo(QWidget* window)
{
    SwitchRecord* record = switchRecord();
    if (!record)
        return true;
    if (record->last == window)
        return false;
    record->last = window;
    return true;
}

bool ChildWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        followSubWindow();
    } else if (event->type() == QEvent::WindowActivate && !subWindow_) {
        frontChanged(true);
        if (switchedTo(this))
            activated();
    } else if (event->type() == QEvent::WindowDeactivate && !subWindow_) {
        frontChanged(false);
    }
    return handled;
}

void ChildWindow::followSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub == subWindow_)
        return;
    disconnect(activation_);
    disconnect(frontState_);
    subWindow_ = sub;
    if (!sub)
        return;
    // The MDI area activates its active frame again each time the
    // application comes back from another program or a message box closes.
    activation_ = connect(sub, &QMdiSubWindow::aboutToActivate, this, [this, sub] {
        recordSwitchesIn(sub->mdiArea());
        if (switchedTo(this))
            activated();
    });
    frontState_ = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                          [this](Qt::WindowStates, Qt::WindowStates now) { frontChanged(now & Qt::WindowActive); });
}

bool ChildWindow::mayLeave()
{
    if (!holdsTypedWork())
        return true;
    comeToTheFront();
    return askToDropTypedWork();
}

void ChildWindow::comeToTheFront()
{
    if (subWindow_ && subWindow_->mdiArea()) {
        if (subWindow_->isMinimized())
            subWindow_->showNormal();
        subWindow_->mdiArea()->setActiveSubWindow(subWindow_);
        return;
    }
    QWidget* own = window();
    own->raise();
    own->activateWindow();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (!std::exchange(leaveGranted_, false) && !mayLeave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool closeEveryWindow(QMdiArea* area)
{
    const auto ownWindows = [] {
        QList<QPointer<ChildWindow>> own;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* child = dynamic_cast<ChildWindow*>(w); child && child->isVisible())
                own.append(child);
        return own;
    };
    QList<QPointer<ChildWindow>> asked;
    for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = dynamic_cast<ChildWindow*>(frame->widget()); w && !frame->isHidden())
            asked.append(w);
    asked += ownWindows();
    // Every window is asked before any closes: one that refuses after
    // another has gone would leave the user half logged off, the work typed
    // in the other lost.
    const auto letGo = [&asked] {
        for (const QPointer<ChildWindow>& w : std::as_const(asked))
            if (w)
                w->leaveGranted_ = false;
    };
    for (const QPointer<ChildWindow>& w : std::as_const(asked)) {
        if (w && !w->mayLeave()) {
            letGo();
            return false;
        }
        if (w)
            w->leaveGranted_ = true;
    }

    // Closed as the area closes them; windows of their own once the area is
    // empty, as many as are open by then.
    area->closeAllSubWindows();
    const QList<QMdiSubWindow*> left = area->subWindowList();
    bool closed = std::all_of(left.cbegin(), left.cend(), [](const QMdiSubWindow* f) { return f->isHidden(); });
    if (closed) {
        for (const QPointer<ChildWindow>& w : ownWindows())
            if (w && w->isVisible() && !w->close()) {
                closed = false;
                break;
            }
    }
    letGo();
    return closed;
}

void ChildWindow::maximiseWindow()
{
    if (subWindow_) {
        if (!subWindow_->isMaximized())
            subWindow_->showMaximized();
    } else if (isWindow() && windowModality() != Qt::NonModal && parentWidget()) {
        // A modal window over its opener takes the room its opener's main
        // window leaves it, as a child window takes the area.
        if (const QRect room = roomOver(parentWidget()); room.isValid() && geometry() != room)
            setGeometry(room);
    } else if (isWindow() && !isMaximized()) {
        showMaximized();
    }
}

namespace {

// Ends a modal wait when its window hides.
class ModalWaitEnd : public QObject {
public:
    ModalWaitEnd(QEventLoop& loop, QObject* parent) : QObject(parent), loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent())
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

// Esc in a modal window that no control took closes it as its close or
// cancel button does (the nearest one to the focus, so a part with a cancel
// of its own is cancelled first), or as its close box does when it has none.
class EscClosesModal : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* window = static_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || window->windowModality() == Qt::NonModal || qobject_cast<QDialog*>(window))
            return false;
        // A panel standing in the window goes first, wherever the focus is:
        // the window closes only once no panel is left in front of it.
        if (closeStandingPanel(window, *key))
            return true;
        QWidget* from = QApplication::focusWidget();
        if (!from || !window->isAncestorOf(from))
            from = window;
        // The Esc is spent, and logged as it is handled, before the close and
        // any question the window asks as it closes (which may delete it).
        key->accept();
        ruleTook(Rule::ModalEscCloses, window, event);
        if (!closeFrom(from, window))
            window->close();
        return true;
    }
};

} // namespace

namespace {

// The outermost window above `w`: the main window a modal window's opener
// stands in, through any modal windows between.
QWidget* mainWindowOf(QWidget* w)
{
    QWidget* main = w->window();
    while (QWidget* owner = main->parentWidget())
        main = owner->window();
    return main;
}

} // namespace

QRect roomOver(QWidget* opener)
{
    QRect room;
    QMargins decoration;
    QScreen* screen = nullptr;
    if (opener) {
        // The main window's title bar and borders, which a window over it
        // gets alike.
        const QWidget* main = mainWindowOf(opener);
        const QRect inner = main->geometry(), outer = main->frameGeometry();
        decoration = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
        room = outer;
        screen = main->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        room = room.isValid() ? room & screen->availableGeometry() : screen->availableGeometry();
    return room.marginsRemoved(decoration);
}

void placeOverOpener(QWidget* window)
{
    const bool placed = window->isWindow() && window->testAttribute(Qt::WA_Moved);
    // A modal window is a window of its own: one made as a child of its
    // opener would be drawn inside the opener, clipped and never activated.
    // It keeps its parent, which owns it.
    if (!window->isWindow())
        window->setWindowFlags(window->windowFlags() | Qt::Window);
    const QRect room = roomOver(window->parentWidget());
    if (!room.isValid())
        return;
    // No larger than the room, unless it cannot be smaller; one its opener
    // placed keeps its middle as far as the room allows, any other, and one
    // larger than the room, stands over the room's middle.
    const QSize size = designSize(window).boundedTo(room.size()).expandedTo(window->minimumSize());
    QRect at(QPoint(0, 0), size);
    at.moveCenter(placed ? window->geometry().center() : room.center());
    const auto within = [](int from, int length, int roomFrom, int roomLength, int centred) {
        return length > roomLength ? centred : std::clamp(from, roomFrom, roomFrom + roomLength - length);
    };
    at.moveTo(within(at.left(), at.width(), room.left(), room.width(), room.center().x() - (at.width() - 1) / 2),
              within(at.top(), at.height(), room.top(), room.height(), room.center().y() - (at.height() - 1) / 2));
    window->setGeometry(at);
}

void showModal(QWidget* window)
{
    placeOverOpener(window);
    const QString escName = QStringLiteral("quenlorEscClosesModal");
    if (!window->findChild<QObject*>(escName, Qt::FindDirectChildrenOnly)) {
        auto* esc = new EscClosesModal(window);
        esc->setObjectName(escName);
        window->installEventFilter(esc);
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
}

void showAndWait(QWidget* window)
{
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<ModalWaitEnd> end = new ModalWaitEnd(loop, window);
    window->installEventFilter(end);
    showModal(window);
    loop.exec();
    delete end.data();
}

void WindowRegistry::add(const QString& name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

ChildWindow* WindowRegistry::instance(const QString& name, QWidget* parent)
{
    if (ChildWindow* w = find(name))
        return w;
    const auto it = factories_.constFind(name);
    if (it == factories_.cend())
        return nullptr;
    ChildWindow* w = (*it)(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    open_.insert(name, w);
    return w;
}

ChildWindow* WindowRegistry::find(const QString& name) const
{
    return open_.value(name).data();
}

QList<ChildWindow*> WindowRegistry::openWindows() const
{
    QList<ChildWindow*> result;
    for (const auto& w : open_)
        if (w)
            result.append(w.data());
    return result;
}

void WindowRegistry::closeAll()
{
    for (ChildWindow* w : openWindows())
        w->close();
    open_.removeIf([](const auto& it) { return it.value().isNull(); });
}

QMdiSubWindow* showInFront(QWidget* from, ChildWindow* window, bool maximised)
{
    QMdiArea* area = nullptr;
    for (QWidget* w = from; w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea*>(w);
    if (!area) {
        window->show();
        window->raise();
        window->activateWindow();
        return nullptr;
    }
    QMdiSubWindow* sub = showInArea(area, window);
    if (maximised)
        sub->showMaximized();
    area->setActiveSubWindow(sub);
    return sub;
}

QSize designSize(const QWidget* window)
{
    // A size the window's code gave it is its design; a window that only
    // lays its controls out asks for what its layout needs.
    QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (!size.isValid())
        size = window->size();
    return size.expandedTo(window->minimumSizeHint());
}

namespace {

// Set on a frame once its window has been made active the first time.
const char* const openedInArea = "quenlorOpenedInArea";

// Whether the focus on `w` is where work starts: a box that takes typing, a
// list, a grid or a tree.
bool startsWork(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

// The control the area gives the focus to in a frame it activates that has
// none of its own: the first in the frame's focus chain that takes any.
QWidget* areaFirst(QMdiSubWindow* sub)
{
    for (QWidget* w = sub->nextInFocusChain(); w && w != sub; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            return sub->isAncestorOf(w) ? w : nullptr;
    return nullptr;
}

bool reachableByTab(const QWidget* w, const QWidget* window)
{
    return window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy()
        && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !isCovered(w);
}

// A window's frame in the area. It never gets smaller than what its window
// needs, whether the user drags its edge, the area maximises it or the main
// window shrinks: a window larger than the area stands whole in it, and the
// area's scroll bars bring the rest into view.
//
// A window the user switches away from (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+F6, a
// click on another window, the menu) keeps the control that has its keys and
// where its pages and the area stood, and comes back with them. Qt moves both
// meanwhile: the area hides a maximised frame as it puts it back to its
// normal size behind the one coming in front, and the focus inside goes on
// as Tab does (the focus rule then scrolls a page to it); and a frame made
// active again hands its keys one Tab on, or one back, from the control they
// were on whenever the frame itself last took the focus by Tab or Shift+Tab,
// as a round of Tab through the window does.
class AreaFrame : public QMdiSubWindow {
public:
    AreaFrame()
    {
        // Connected before the area's own handling of the activation, which
        // sets the other frames back and makes them inactive.
        connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { othersAreLeft(); });
        connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                putPagesBack();
        });
    }

    // The frame made the area's active one again: once the area has put it
    // in front (maximised, where the one before was) and before the frame
    // hands the keys on, its window gets back the keys and pages it was left
    // with. A control of the window the user clicked to come back keeps the
    // keys, and the window as he clicked it.
    void keysAsLeft()
    {
        if (!left_)
            return;
        const Left left = std::move(*left_);
        left_.reset();
        FocusInSight::setWindowLeft(this, false);
        QWidget* window = widget();
        QWidget* focus = QApplication::focusWidget();
        if (!window || (focus && window->isAncestorOf(focus) && focusByClick(focus)))
            return;
        putBack(left.bars);
        QWidget* keys = left.keys.data();
        if (!keys || keys == focus || !window->isAncestorOf(keys) || !keys->isVisible() || !keys->isEnabled()
            || (keys->focusPolicy() == Qt::NoFocus && !left.clicked))
            return;
        // A control the user clicked (one beside a panel that hides the
        // rest of it among them) gets the keys as his click gave them.
        if (left.clicked)
            giveFocusByClick(keys);
        else
            keys->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != focus)
            moverChanged("keysAsLeft", QApplication::focusWidget());
    }

    void keepWindowWhole()
    {
        // A minimised frame is a title bar only; shaded alike.
        const QSize least = isMinimized() || isShaded() ? QSize(0, 0) : minimumSizeHint();
        if (minimumSize() != least)
            setMinimumSize(least);
    }

    // Restored by its button, the frame stands within the area where its
    // window's least size lets it: the normal size it comes back to was
    // given it in an area of another size, or before the area's scroll bar
    // for a window taller than the area took its room.
    void standWithinArea()
    {
        QMdiArea* area = mdiArea();
        if (!area)
            return;
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        QSize room = area->viewport()->size();
        if (area->verticalScrollBar()->isVisible())
            room.rwidth() += bar;
        if (area->horizontalScrollBar()->isVisible())
            room.rheight() += bar;
        QSize size = this->size().boundedTo(room).expandedTo(minimumSize());
        if (size.height() > room.height() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room.rwidth() -= bar;
        if (size.width() > room.width() && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room.rheight() -= bar;
        size = size.boundedTo(room).expandedTo(minimumSize());
        if (size != this->size())
            resize(size);
        move(std::clamp(x(), 0, std::max(0, room.width() - width())),
             std::clamp(y(), 0, std::max(0, room.height() - height())));
    }

protected:
    bool event(QEvent* event) override
    {
        // The frame hides its window while it maximises or restores it, and
        // the focus moves on meanwhile: the control the user was in gets it
        // back once the window shows again.
        QPointer<QWidget> keys;
        if (event->type() == QEvent::WindowStateChange)
            if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
                keys = focus;
        const bool handled = QMdiSubWindow::event(event);
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Show: keepWindowWhole(); break;
        case QEvent::WindowStateChange: {
            keepWindowWhole();
            const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
            if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() & large) && !(windowState() & large)
                && !isShaded())
                standWithinArea();
            break;
        }
        default: break;
        }
        if (keys && keys->isVisible() && keys->isEnabled() && QApplication::focusWidget() != keys.data()
            && isAncestorOf(QApplication::focusWidget()))
            keys->setFocus(Qt::OtherFocusReason);
        return handled;
    }

private:
    using Bars = QList<std::pair<QPointer<QScrollBar>, int>>;
    // The control with the window's keys and where each scroll bar of its
    // pages and of the area stood, as the user left the window.
    struct Left {
        QPointer<QWidget> keys;
        bool clicked = false;   // the keys were where the user's click gave them
        Bars bars;
    };

    // Another frame is about to be made active: the one active until now
    // notes what its user leaves, before anything moves.
    void othersAreLeft()
    {
        if (QMdiArea* area = mdiArea())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (auto* other = dynamic_cast<AreaFrame*>(sub); other && other != this
                    && (other->windowState() & Qt::WindowActive))
                    other->noteLeft();
    }

    void noteLeft()
    {
        QWidget* window = widget();
        if (!window)
            return;
        Left left;
        QWidget* focus = QApplication::focusWidget();
        // The focus has gone already where a click in another window took it.
        QWidget* keys = focus && window->isAncestorOf(focus) ? focus : window->focusWidget();
        if (keys && window->isAncestorOf(keys)) {
            left.keys = keys;
            left.clicked = focusByClick(keys);
        }
        QList<QAbstractScrollArea*> scrolling;
        for (QScrollArea* page : window->findChildren<QScrollArea*>())
            scrolling << page;
        if (QMdiArea* area = mdiArea())
            scrolling << area;
        for (QAbstractScrollArea* s : std::as_const(scrolling))
            for (QScrollBar* bar : {s->horizontalScrollBar(), s->verticalScrollBar()})
                left.bars.append({bar, bar->value()});
        left_ = std::move(left);
        FocusInSight::setWindowLeft(this, true);
    }

    // The window made inactive: its pages and the area stand again as the
    // user left them, whatever setting the frame back moved.
    void putPagesBack()
    {
        if (left_)
            putBack(left_->bars);
    }

    static void putBack(const Bars& bars)
    {
        for (const auto& [bar, value] : bars)
            if (bar && bar->value() != value)
                bar->setValue(value);
    }

    std::optional<Left> left_;
};

} // namespace

bool focusWhereWorkStarts(QWidget* window, bool boxesOnly)
{
    QWidget* action = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!reachableByTab(w, window))
            continue;
        if (startsWork(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        const QMetaObject* kind = w->metaObject();
        if (!action && !leavesOrDestroys(w) && kind != &QWidget::staticMetaObject && kind != &QFrame::staticMetaObject
            && !qobject_cast<QAbstractScrollArea*>(w))
            action = w;
    }
    if (!action || boxesOnly)
        return false;
    action->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

// A frame made active gives the focus to its window's first control (the
// area hands it to the first control in Tab order, shown or greyed, whatever
// it is): once the window has placed its own, a window opening has it where
// work starts (focusWhereWorkStarts), and one made active again with the
// focus on nothing or on its frame alike. It moves the focus from outside the
// application's rules, each frame its own, and logs as they do.
void focusOnActivation(QMdiSubWindow* sub)
{
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                     [sub](Qt::WindowStates before, Qt::WindowStates now) {
        if (!(now & Qt::WindowActive) || (before & Qt::WindowActive))
            return;
        const bool opening = !sub->property(openedInArea).toBool();
        sub->setProperty(openedInArea, true);
        QTimer::singleShot(0, sub, [sub, opening] {
            QWidget* focus = QApplication::focusWidget();
            QWidget* window = sub->widget();
            if (!window || !window->isVisible() || !sub->isVisible()
                || QApplication::activeWindow() != sub->window())
                return;
            if (!focus || focus == sub) {
                if (!focusWhereWorkStarts(window))
                    FocusInSight::focusFirstIn(window);
            } else if (opening && window->isAncestorOf(focus) && !startsWork(focus)) {
                // A box, list or grid first; an action the window chose
                // stays where there is none, unless it leaves.
                const bool chosen = focus != areaFirst(sub) && !leavesOrDestroys(focus);
                focusWhereWorkStarts(window, chosen);
            }
            if (QApplication::focusWidget() != focus)
                moverChanged("focusOnActivation", QApplication::focusWidget());
        });
    });
}

} // namespace

QMdiSubWindow* showInArea(QMdiArea* area, ChildWindow* window)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* candidate : area->subWindowList())
        if (candidate->widget() == window)
            sub = candidate;
    if (!sub) {
        // The frame is sized here, before the area takes it: the area would
        // size it from the window's size hint, which a window placing its
        // controls itself does not have. Its normal size is the design
        // size, within the area, whether it opens maximised or not.
        const QSize design = designSize(window);
        auto* areaFrame = new AreaFrame;
        sub = areaFrame;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(window);
        sub->resize(design);
        area->addSubWindow(sub);
        areaFrame->keepWindowWhole();
        // The frame's borders and title bar are known once it is in the area.
        const QMargins frame = sub->contentsMargins();
        QSize whole(design.width() + frame.left() + frame.right(), design.height() + frame.top() + frame.bottom());
        QSize room = area->viewport()->size();
        if (area->isVisible()) {
            sub->resize(whole.boundedTo(room));
            // A frame whose least size runs past the area one way brings the
            // area's scroll bar for that way, which takes its room from the
            // other: the frame gives that up too, or the area would scroll
            // both ways to a window that needs only one.
            const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
            if (sub->height() > room.height() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                room.setWidth(std::max(0, room.width() - bar));
            if (sub->width() > room.width() && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                room.setHeight(std::max(0, room.height() - bar));
            whole = whole.boundedTo(room);
        }
        sub->resize(whole);
        // A window that needs more than the area opens at the area's top
        // left corner, from where the area scrolls to the rest of it.
        if (area->isVisible())
            sub->move(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
                      std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
        // Queued to the frame: when the frame is the one going, its own
        // deletion drops the call.
        QObject::connect(window, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
        QObject::connect(area, &QMdiArea::subWindowActivated, areaFrame, [areaFrame](QMdiSubWindow* active) {
            if (active == areaFrame)
                areaFrame->keysAsLeft();
        });
        focusOnActivation(sub);
    }
    sub->show();
    window->show();
    return sub;
}

} // namespace platform
