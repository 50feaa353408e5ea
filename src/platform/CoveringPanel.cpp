#include "platform/CoveringPanel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The name of the object that watches a covering panel, a child of the panel.
const char* const coverName = "quenlorCoveringPanel";
// The focus policy a covered control had before it was covered.
const char* const policyBeforeCover = "quenlorPolicyBeforeCover";
// Set on a window while the covers of its panels wait to be worked out again.
const char* const updateQueued = "quenlorCoversQueued";

// Where a control's Tab order and stacking belong: its window, or its frame
// in an MDI area.
QWidget* scopeOf(const QWidget* w)
{
    auto* at = const_cast<QWidget*>(w);
    while (at->parentWidget() && !at->isWindow() && at->windowType() != Qt::SubWindow)
        at = at->parentWidget();
    return at;
}

// A control's area in its scope, cut to what its parents leave of it.
QRect areaOf(const QWidget* w, const QWidget* scope)
{
    QRect area(w->mapTo(scope, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != scope; p = p->parentWidget())
        area &= QRect(p->mapTo(scope, QPoint(0, 0)), p->size());
    return area;
}

// The control the keys of the scope go to, or would go to once it is active.
QWidget* focusIn(QWidget* scope)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == scope || scope->isAncestorOf(focus)))
        return focus;
    return scope->focusWidget();
}

bool takesTab(const QWidget* w, const QWidget* scope)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled()
        && w->isVisibleTo(scope);
}

// `from` when it takes the focus by Tab, else its first control that does,
// in the Tab order.
QWidget* firstStop(QWidget* from, QWidget* scope)
{
    if (takesTab(from, scope))
        return from;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (from->isAncestorOf(w) && takesTab(w, scope))
            return w;
    return nullptr;
}

class Cover;
QList<Cover*> coversOf(QWidget* scope);
void updateCovers(QWidget* scope);
void settleFocus(QWidget* scope);

// Watches one panel: its showing, hiding, raising and moving.
class Cover : public QObject {
public:
    Cover(QWidget* panel, QWidget* first) : QObject(panel), panel_(panel), first_(first)
    {
        setObjectName(QString::fromLatin1(coverName));
        panel->installEventFilter(this);
    }

    void setFirst(QWidget* first) { first_ = first; }
    QWidget* panel() const { return panel_; }
    bool shown() const { return panel_->isVisibleTo(scopeOf(panel_)); }

    // Whether the panel lies over `w`: `w` is lower in the stacking, below
    // the nearest parent both have, and their areas meet.
    bool covers(const QWidget* w) const
    {
        if (w == panel_ || panel_->isAncestorOf(w) || w->isAncestorOf(panel_))
            return false;
        QVarLengthArray<const QWidget*, 16> mine;
        for (const QWidget* p = panel_; p; p = p->parentWidget())
            mine.append(p);
        const QWidget* theirs = w;
        while (theirs->parentWidget() && !mine.contains(theirs->parentWidget()))
            theirs = theirs->parentWidget();
        const QWidget* common = theirs->parentWidget();
        if (!common)
            return false;
        const QWidget* ours = mine.at(mine.indexOf(common) - 1);
        const QObjectList& stacking = common->children();
        if (stacking.indexOf(theirs) > stacking.indexOf(ours))
            return false;
        const QWidget* scope = scopeOf(panel_);
        const QRect over = areaOf(panel_, scope);
        if (areaOf(w, scope).intersects(over))
            return true;
        // A control in a part that lies wholly under the panel goes with it,
        // also where its own place is scrolled out of sight.
        for (const QWidget* p = w->parentWidget(); p && p != common; p = p->parentWidget()) {
            const QRect part = areaOf(p, scope);
            if (!part.isEmpty() && over.contains(part))
                return true;
        }
        return false;
    }

    // Moves the focus into the panel: false while all of it lies under
    // another panel.
    bool takeFocus()
    {
        QWidget* scope = scopeOf(panel_);
        for (QWidget* from : {first_.data(), panel_}) {
            if (!from)
                continue;
            QWidget* to = firstStop(from, scope);
            // A place without a control of its own still keeps the keys from
            // the controls it covers.
            if (!to && from->isVisibleTo(scope) && from->isEnabled() && !isCovered(from))
                to = from;
            if (to) {
                to->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent: shownNow(); break;
        case QEvent::Show: queueUpdate(); break;   // with its window, or shown on its own just after
        case QEvent::Hide:
            // Before Qt moves the focus out of a hidden panel on its own.
            if (panel_->isHidden())
                hiddenNow();
            else
                updateCovers(scopeOf(panel_));
            break;
        case QEvent::HideToParent: hiddenNow(); break;
        case QEvent::ZOrderChange: raised(); break;
        case QEvent::Move:
        case QEvent::Resize: queueUpdate(); break;
        default: break;
        }
        return false;
    }

private:
    void shownNow()
    {
        QWidget* scope = scopeOf(panel_);
        updateCovers(scope);
        open_ = true;
        if (!panel_->isVisible())
            return;   // its window is not on the screen yet
        QWidget* focus = focusIn(scope);
        if (focus && focus != panel_ && !panel_->isAncestorOf(focus))
            returnTo_ = focus;
        // A panel shown under others takes the focus when it is raised.
        focusPending_ = !takeFocus();
    }

    void hiddenNow()
    {
        focusPending_ = false;
        QWidget* scope = scopeOf(panel_);
        updateCovers(scope);
        if (!open_)
            return;
        open_ = false;
        const QPointer<QWidget> back = returnTo_;
        returnTo_ = nullptr;
        QWidget* focus = focusIn(scope);
        const bool leftInPanel = !focus || focus == panel_ || panel_->isAncestorOf(focus);
        if (leftInPanel && back && scope->isVisible() && takesTab(back, scope) && !isCovered(back))
            back->setFocus(Qt::OtherFocusReason);
        settleFocus(scope);
    }

    void raised()
    {
        QWidget* scope = scopeOf(panel_);
        updateCovers(scope);
        if (!shown() || !panel_->isVisible())
            return;
        if (focusPending_)
            focusPending_ = !takeFocus();
        settleFocus(scope);
    }

    // A panel moved, resized or shown with its window: once for the window,
    // after the layout has placed the rest.
    void queueUpdate()
    {
        QWidget* scope = scopeOf(panel_);
        if (!shown() || scope->property(updateQueued).toBool())
            return;
        scope->setProperty(updateQueued, true);
        QMetaObject::invokeMethod(
            scope,
            [scope] {
                scope->setProperty(updateQueued, QVariant());
                updateCovers(scope);
                settleFocus(scope);
            },
            Qt::QueuedConnection);
    }

    QWidget* panel_;
    QPointer<QWidget> first_;
    QPointer<QWidget> returnTo_;   // where the focus was when the panel was shown
    bool open_ = false;
    bool focusPending_ = false;
};

QList<Cover*> coversOf(QWidget* scope)
{
    QList<Cover*> covers;
    for (QObject* o : scope->findChildren<QObject*>(QString::fromLatin1(coverName))) {
        auto* cover = static_cast<Cover*>(o);
        if (scopeOf(cover->panel()) == scope)
            covers.append(cover);
    }
    return covers;
}

// Every control of the scope under a shown panel takes no focus; every other
// one takes it as it did before it was covered.
void updateCovers(QWidget* scope)
{
    QList<Cover*> shown;
    for (Cover* cover : coversOf(scope))
        if (cover->shown())
            shown.append(cover);
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        const QVariant before = w->property(policyBeforeCover);
        if (w->focusPolicy() == Qt::NoFocus && !before.isValid())
            continue;
        if (scopeOf(w) != scope)
            continue;
        const bool under = std::any_of(shown.cbegin(), shown.cend(), [w](const Cover* c) { return c->covers(w); });
        if (under) {
            // A policy set while the control was covered is the one it gets back.
            if (w->focusPolicy() != Qt::NoFocus) {
                w->setProperty(policyBeforeCover, int(w->focusPolicy()));
                w->setFocusPolicy(Qt::NoFocus);
            }
        } else if (before.isValid()) {
            if (w->focusPolicy() == Qt::NoFocus)
                w->setFocusPolicy(Qt::FocusPolicy(before.toInt()));
            w->setProperty(policyBeforeCover, QVariant());
        }
    }
}

// A focus left on a covered control goes into a panel over it.
void settleFocus(QWidget* scope)
{
    QWidget* focus = focusIn(scope);
    if (!focus)
        return;
    for (Cover* cover : coversOf(scope))
        if (cover->shown() && cover->covers(focus) && cover->takeFocus())
            return;
}

// Code that gives a covered control the focus sends it into the panel.
void watchFocus()
{
    static QPointer<QObject> watcher;
    if (watcher || !qApp)
        return;
    watcher = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watcher, [](QWidget*, QWidget* now) {
        if (now && isCovered(now))
            settleFocus(scopeOf(now));
    });
}

} // namespace

void coversWhatLiesBeneath(QWidget* panel, QWidget* first)
{
    watchFocus();
    if (auto* cover = static_cast<Cover*>(
            panel->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly))) {
        cover->setFirst(first);
        return;
    }
    auto* cover = new Cover(panel, first);
    if (cover->shown())
        updateCovers(scopeOf(panel));
}

bool isCovered(const QWidget* control)
{
    QWidget* scope = scopeOf(control);
    for (Cover* cover : coversOf(scope))
        if (cover->shown() && cover->covers(control))
            return true;
    return false;
}

} // namespace platform
