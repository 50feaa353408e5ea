#include "platform/focus/CoveringPanel.h"

#include "platform/controls/ActionLabel.h"
#include "platform/focus/ApplicationRules.h"
#include "platform/focus/ClickedFocus.h"
#include "platform/focus/FocusInSight.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/focus/StandingPanels.h"
#include "platform/controls/UiHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRubberBand>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The name of the object that watches a covering panel, a child of the panel.
const char* const coverName = "quenlorCoveringPanel";
// Set on a window while the covers of its panels wait to be worked out again.
const char* const updateQueued = "quenlorCoversQueued";
// The number of panels shown in a window so far.
const char* const showCount = "quenlorPanelsShown";
// The name of the object that watches a window with panels for Esc.
const char* const escWatcherName = "quenlorPanelEscInWindow";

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
// in the Tab order: one that shows the focus and starts no close, delete or
// the like first; else its first close; a bare page or frame only where the
// part has nothing else.
QWidget* firstStop(QWidget* from, QWidget* scope)
{
    if (takesTab(from, scope) && !onlyHoldsControls(from))
        return from;
    QWidget* closing = nullptr;
    QWidget* bare = takesTab(from, scope) ? from : nullptr;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (!from->isAncestorOf(w) || !takesTab(w, scope))
            continue;
        if (onlyHoldsControls(w)) {
            if (!bare)
                bare = w;
        } else if (leavesOrDestroys(w)) {
            if (!closing)
                closing = w;
        } else {
            return w;
        }
    }
    return closing ? closing : bare;
}

// Whether `caption` names a close, cancel or back action: 关闭, 取消, 返回,
// 退出 or ×, or a choice of them ("取消/返回").
bool closes(QString caption)
{
    caption.remove(u'&');
    caption = caption.simplified().remove(u' ');
    static const QStringList closing = {u"关闭"_s, u"取消"_s, u"返回"_s, u"退出"_s, u"×"_s};
    const QStringList words = caption.split(u'/');
    return !caption.isEmpty()
        && std::all_of(words.cbegin(), words.cend(), [](const QString& w) { return closing.contains(w); });
}

bool closes(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return closes(button->text());
    if (const auto* label = dynamic_cast<const ActionLabel*>(control))
        return closes(label->text());
    return false;
}

// The close or cancel button of `part` that the user can press, not one of a
// panel of its own that lies in it (that panel closes by itself); with
// `captions`, an action caption (取消/返回) counts as a button.
QWidget* closingButton(QWidget* part, bool captions = false)
{
    for (QWidget* b : part->findChildren<QWidget*>()) {
        if (!b->isVisible() || !b->isEnabled() || !closes(b)
            || (!captions && !qobject_cast<const QAbstractButton*>(b)))
            continue;
        bool own = true;
        for (QWidget* p = b->parentWidget(); p && p != part && own; p = p->parentWidget())
            own = !p->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly);
        if (own)
            return b;
    }
    return nullptr;
}

// The close or cancel that closes what holds `from`, up to `top`: the
// nearest one from `from` out; null where there is none.
QWidget* closingFrom(QWidget* from, QWidget* top)
{
    for (QWidget* part = from; part; part = part->parentWidget()) {
        if (QWidget* b = closingButton(part, true))
            return b;
        if (part == top)
            break;
    }
    return nullptr;
}

// Presses what closingButton found, as a click does.
void pressClosing(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* label = dynamic_cast<ActionLabel*>(control))
        label->press();
}

class Cover;
QList<Cover*> coversOf(QWidget* scope);
void settleFocus(QWidget* scope);
bool intoPanelOver(const QWidget* control);
Qt::FocusPolicy ownPolicy(const QWidget* w);
void watchEscIn(QWidget* scope);

// Watches one panel: its showing, hiding, raising and moving.
class Cover : public StandingPanel {
public:
    Cover(QWidget* panel, QWidget* first) : StandingPanel(panel), first_(first)
    {
        setObjectName(QString::fromLatin1(coverName));
        panel->installEventFilter(this);
    }

    void setFirst(QWidget* first) { first_ = first; }
    void setMayClose(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    bool covering() const { return shown(); }

    bool covers(const QWidget* w) const { return panelHides(panel_, w); }

    // Whether Esc typed anywhere in its window, outside it, closes the
    // panel: one with a close or cancel of its own, or a dropped calendar.
    bool closesFromOutside() const
    {
        return panel_->isVisible() && shown()
            && (closingButton(panel_, true) || qobject_cast<const QCalendarWidget*>(panel_));
    }
    // Esc typed outside the panel: closes it as its close does, after its
    // window's question where it asks one. The Esc is spent, and logged as
    // it is handled, before the question (whose answer is a click of its own).
    void escapeFromOutside(QKeyEvent& key)
    {
        key.accept();
        ruleTook(Rule::PanelEscCloses, panel_, &key);
        if (mayClose_ && !mayClose_())
            return;
        closeSelf();
    }

    // Moves the focus into the panel: false while all of it lies under
    // another panel.
    bool takeFocus()
    {
        QWidget* scope = stackingScope(panel_);
        for (QWidget* from : {first_.data(), panel_}) {
            if (!from)
                continue;
            // The control the window named goes first, whatever it is.
            QWidget* to = from == first_ && takesTab(from, scope) ? from : firstStop(from, scope);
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

    // A panel found by its showing or raising (RaisedPanels) opens as one
    // handed over before it showed.
    void foundOpen()
    {
        if (!open_)
            shownNow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: return escaped(*static_cast<QKeyEvent*>(event));
        case QEvent::ShowToParent: shownNow(event); break;
        case QEvent::Show: queueUpdate(); break;   // with its window, or shown on its own just after
        case QEvent::Hide:
            // Before Qt moves the focus out of a hidden panel on its own.
            if (panel_->isHidden())
                hiddenNow();
            else
                FocusInSight::coverChanged(stackingScope(panel_));
            break;
        case QEvent::HideToParent: hiddenNow(); break;
        case QEvent::ZOrderChange: raised(event); break;
        case QEvent::Move:
        case QEvent::Resize: queueUpdate(); break;
        default: break;
        }
        return false;
    }

private:
    // Esc that no control of the panel took closes the innermost panel with
    // a close shown in it (one the focus had left: the answer box under a
    // viewer whose action bar has the keys), else the panel itself, as its
    // close or cancel does; a dropped list, tree or calendar, which has
    // none, is hidden. Neither a grid nor a panel without a close is put
    // away. A panel whose closing would drop what the user typed asks its
    // window first (asksBeforeEscape). The Esc is logged as it is handled,
    // before the question and the close (which may delete the panel and
    // this watcher with it).
    bool escaped(QKeyEvent& key)
    {
        if (key.key() != Qt::Key_Escape || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !shown()
            || !panel_->isVisible())
            return false;
        if (Cover* inner = innermostClosing()) {
            spend(key);
            if (!inner->mayClose_ || inner->mayClose_())
                inner->closeSelf();
            return true;
        }
        if (mayClose_ && putAwayByEsc()) {
            spend(key);
            if (mayClose_())
                closeSelf();   // else the user keeps his work, and the panel
            return true;
        }
        if (!closingFrom(focusInPanel(), panel_) && !droppedDown())
            return false;
        spend(key);
        closeSelf();
        return true;
    }

    void spend(QKeyEvent& key)
    {
        key.accept();
        ruleTook(Rule::PanelEscCloses, panel_, &key);
    }

    // Where the focus is in the panel, else the panel.
    QWidget* focusInPanel() const
    {
        QWidget* from = QApplication::focusWidget();
        return from && (from == panel_ || panel_->isAncestorOf(from)) ? from : panel_;
    }

    // Whether Esc can put the panel itself away.
    bool putAwayByEsc() const
    {
        return closingButton(panel_, true) || droppedDown();
    }

    bool droppedDown() const
    {
        return qobject_cast<QListView*>(panel_) || qobject_cast<QTreeView*>(panel_)
            || qobject_cast<QCalendarWidget*>(panel_);
    }

    bool closeSelf()
    {
        if (closeFrom(focusInPanel(), panel_))
            return true;
        // A list, tree or calendar dropped down; a grid stays, as part of its window.
        if (!droppedDown())
            return false;
        panel_->hide();
        return true;
    }

    // The innermost panel shown within this one that has a close or cancel
    // of its own, the last made first, which Esc closes: null when there is
    // none. A list or tree within the panel stays, whatever found it a
    // panel: only the Esc typed in it hides it.
    Cover* innermostClosing() const
    {
        Cover* inner = nullptr;
        for (QObject* o : panel_->findChildren<QObject*>(QString::fromLatin1(coverName))) {
            auto* c = static_cast<Cover*>(o);
            if (c == this || !c->panel_->isVisible() || !c->shown() || !closingButton(c->panel_, true))
                continue;
            // The deepest one; of two side by side, the one shown last.
            if (!inner || inner->panel_->isAncestorOf(c->panel_)
                || (!c->panel_->isAncestorOf(inner->panel_) && c->shownAt_ > inner->shownAt_))
                inner = c;
        }
        return inner;
    }

    // `shown` is the event that showed it: the focus it takes is logged
    // with it (a panel RaisedPanels found logs its showing itself).
    void shownNow(const QEvent* shown = nullptr)
    {
        QWidget* scope = stackingScope(panel_);
        FocusInSight::coverChanged(scope);
        watchEscIn(scope);
        open_ = true;
        // Numbered in its window, so that Esc closes the one shown last.
        shownAt_ = scope->property(showCount).toULongLong() + 1;
        scope->setProperty(showCount, shownAt_);
        if (!panel_->isVisible())
            return;   // its window is not on the screen yet
        QWidget* focus = focusIn(scope);
        if (focus && focus != panel_ && !panel_->isAncestorOf(focus))
            returnTo_ = focus;
        // A panel shown under others takes the focus when it is raised.
        focusPending_ = !takeFocus();
        if (shown && focusIn(scope) != focus)
            ruleChanged(Rule::RaisedPanelsCover, panel_, shown);
    }

    void hiddenNow()
    {
        focusPending_ = false;
        QWidget* scope = stackingScope(panel_);
        FocusInSight::coverChanged(scope);
        if (!open_)
            return;
        open_ = false;
        const QPointer<QWidget> back = returnTo_;
        returnTo_ = nullptr;
        QWidget* focus = focusIn(scope);
        const bool leftInPanel = !focus || focus == panel_ || panel_->isAncestorOf(focus);
        if (leftInPanel && back && scope->isVisible()) {
            // Where another panel now stands over it, the keys go into
            // that panel, as a focus left on a covered control does.
            if (takesTab(back, scope) && !isCovered(back))
                back->setFocus(Qt::OtherFocusReason);
            else if (back->isVisibleTo(scope) && back->isEnabled()
                     && (ownPolicy(back) & Qt::TabFocus) == Qt::TabFocus)
                intoPanelOver(back);
        }
        settleFocus(scope);
    }

    void raised(const QEvent* event)
    {
        QWidget* scope = stackingScope(panel_);
        FocusInSight::coverChanged(scope);
        if (!shown() || !panel_->isVisible())
            return;
        const QWidget* before = focusIn(scope);
        // Raised again over the control that has the keys or the panel it
        // lies in, over all of it or a part (a control the user had clicked
        // beside it too): the panel is in front once more, and takes the keys.
        if (QWidget* focus = focusIn(scope); focus && raisedOverTheKeys(focus)) {
            forgetFocusByClick(focus);
            focusPending_ = true;
        }
        if (focusPending_)
            focusPending_ = !takeFocus();
        settleFocus(scope);
        if (focusIn(scope) != before)
            ruleChanged(Rule::RaisedPanelsCover, panel_, event);
    }

    bool raisedOverTheKeys(const QWidget* focus) const
    {
        const QWidget* scope = stackingScope(panel_);
        for (const QWidget* w = focus; w && w != scope; w = w->parentWidget())
            if ((w == focus || w->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly))
                && panelLiesOver(panel_, w))
                return true;
        return false;
    }

    // A panel moved, resized or shown with its window: once for the window,
    // after the layout has placed the rest.
    void queueUpdate()
    {
        QWidget* scope = stackingScope(panel_);
        if (!shown() || scope->property(updateQueued).toBool())
            return;
        scope->setProperty(updateQueued, true);
        QMetaObject::invokeMethod(
            scope,
            [scope] {
                scope->setProperty(updateQueued, QVariant());
                FocusInSight::coverChanged(scope);
                settleFocus(scope);
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> first_;
    QPointer<QWidget> returnTo_;   // where the focus was when the panel was shown
    std::function<bool()> mayClose_;   // asked before Esc puts the panel away
    bool open_ = false;
    bool focusPending_ = false;
    qulonglong shownAt_ = 0;   // the how-manieth panel shown in its window
};

// The watchers of the panels whose scope is `scope`, in the order of the
// scope's tree: every standing panel is one of these watchers.
QList<Cover*> coversOf(QWidget* scope)
{
    QList<Cover*> covers;
    for (StandingPanel* panel : StandingPanel::in(scope))
        covers.append(static_cast<Cover*>(panel));
    return covers;
}

// The focus policy `w` has of its own: the one the focus rule set aside
// while a shown panel over it takes its keys.
Qt::FocusPolicy ownPolicy(const QWidget* w)
{
    return w->focusPolicy() == Qt::NoFocus ? FocusInSight::policyUnderCover(w) : w->focusPolicy();
}

// A focus left on a covered control goes into a panel over it; the control
// the user clicked beside a panel keeps it.
void settleFocus(QWidget* scope)
{
    QWidget* focus = focusIn(scope);
    if (!focus || focusByClick(focus))
        return;
    intoPanelOver(focus);
}

// Sends the focus into a shown panel that hides `control`: false where none
// took it.
bool intoPanelOver(const QWidget* control)
{
    for (Cover* cover : coversOf(stackingScope(control)))
        if (cover->covering() && cover->covers(control) && cover->takeFocus())
            return true;
    return false;
}

// A press on what is seen of a control a panel lies over: that control takes
// the keys, as a click gives them, and nothing changes for the others: the
// panel still covers them. Nothing changes where the click gives the focus
// as it would anyway.
void clickedBeside(QWidget* at, const QEvent* press)
{
    QWidget* scope = stackingScope(at);
    for (QWidget* w = at; w && w != scope; w = w->parentWidget()) {
        if (!w->isEnabled())
            return;
        const Qt::FocusPolicy before = FocusInSight::policyUnderCover(w);
        if (before == Qt::NoFocus) {
            if (w->focusPolicy() & Qt::ClickFocus)
                return;   // the click gives it the focus itself
            continue;
        }
        if (!(before & Qt::ClickFocus))
            continue;
        ruleChanged(Rule::ClickBesidePanel, w, press);
        giveFocusByClick(w);
        return;
    }
}

// Esc that no control took, typed anywhere in a window whose panel stands.
class EscInTheWindow : public QObject {
public:
    explicit EscInTheWindow(QWidget* scope) : QObject(scope)
    {
        setObjectName(QString::fromLatin1(escWatcherName));
        scope->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        return closeStandingPanel(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    }
};

void watchEscIn(QWidget* scope)
{
    if (!scope->findChild<QObject*>(QString::fromLatin1(escWatcherName), Qt::FindDirectChildrenOnly))
        new EscInTheWindow(scope);
}

// Presses of the left button, looked at for clickedBeside.
class ClicksBeside : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            clickedBeside(static_cast<QWidget*>(watched), event);
        return false;
    }
};

// Code that gives a covered control the focus sends it into the panel.
void watchFocus()
{
    static QPointer<QObject> watcher;
    if (watcher || !qApp)
        return;
    watcher = new ClicksBeside(qApp);
    installRule(Rule::ClickBesidePanel, watcher);
    QObject::connect(qApp, &QApplication::focusChanged, watcher, [](QWidget* old, QWidget* now) {
        // Left for another control of its window: covered again like the
        // rest. A menu, the menu bar, a dropped list, another window or the
        // frame that holds it (taking the keys on a press there) only
        // borrows the keys.
        if (old && now && focusByClick(old) && !now->isWindow() && now->window() == old->window()
            && !qobject_cast<QMenuBar*>(now) && !now->isAncestorOf(old))
            forgetFocusByClick(old);
        // Code that gave a covered control the focus sends it into the panel;
        // what Tab or a click gave it is FocusInSight's to decide.
        if (now && FocusInSight::goesIntoPanel(now)) {
            ruleChanged(Rule::CoveredFocusIntoPanel, now);
            settleFocus(stackingScope(now));
        }
    });
}

bool stackedOver(const QLayout* layout, const QWidget* w);

// Whether `w` is a panel or a dropped list that a window may lay over its
// controls: not a window, nor a control that stands alone (a box, a button,
// a caption, a grid) or a part of one, nor a widget a layout places beside
// others (one it stacks over another in the same place may cover).
bool mayCover(const QWidget* w)
{
    if (w->isWindow() || w->windowType() == Qt::SubWindow || w->testAttribute(Qt::WA_TransparentForMouseEvents)
        || qobject_cast<const QTableView*>(w)
        || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLabel*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QHeaderView*>(w) || qobject_cast<const QRubberBand*>(w)
        || qobject_cast<const QProgressBar*>(w))
        return false;
    const QWidget* parent = w->parentWidget();
    if (!parent || qobject_cast<const QAbstractScrollArea*>(parent))   // a view's own parts
        return false;
    for (const QWidget* p = parent; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    const QLayout* placing = placingLayout(w);
    return !placing || stackedOver(placing, w);
}

// Whether `layout` places `w` in the same place as another widget: a grid's
// cell shared with another, or a stack that shows all its pages at once.
bool stackedOver(const QLayout* layout, const QWidget* w)
{
    if (const auto* stack = qobject_cast<const QStackedLayout*>(layout))
        return stack->stackingMode() == QStackedLayout::StackAll && stack->count() > 1;
    const auto* grid = qobject_cast<const QGridLayout*>(layout);
    if (!grid)
        return false;
    const int mine = grid->indexOf(w);
    if (mine < 0)
        return false;
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(mine, &row, &col, &rows, &cols);
    const QRect cells(col, row, cols, rows);
    for (int i = 0; i < grid->count(); ++i) {
        if (i == mine || !grid->itemAt(i)->widget())
            continue;
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (cells.intersects(QRect(c, r, cs, rs)))
            return true;
    }
    return false;
}

// How much of a control a panel must lie over to count as over it.
enum class Over {
    Half,       // a control the user can Tab to, over half of it or with half of the panel or more
    Anything,   // any part of the window, by the same measure
    Hiding,     // a control the user can Tab to, over half of it
};

// Whether `panel` lies over a control of its window as `how` says: a frame
// that only touches a control by a pixel or two of its place is no panel
// over it. A control another panel covers for now is one the user can Tab
// to all the same: it takes Tab again once that panel goes.
bool liesOverAControl(QWidget* panel, Over how = Over::Half)
{
    QWidget* scope = stackingScope(panel);
    const QRect over = placeInScope(panel, scope);
    for (const NearPanels& near : controlsNearPanels(scope, {panel})) {
        const QWidget* w = near.control;
        if (!near.mayLieOver(0) || !w->isVisible() || !w->isEnabled()
            || (how != Over::Anything && (ownPolicy(w) & Qt::TabFocus) != Qt::TabFocus))
            continue;
        if (!panelLiesOver(panel, w))
            continue;
        const QRect place = placeInScope(w, scope), under = place & over;
        const auto size = [](const QRect& r) { return qint64(r.width()) * r.height(); };
        const qint64 least = how == Over::Hiding ? size(place) : std::min(size(place), size(over));
        if (place.isEmpty() || 2 * size(under) >= least)
            return true;
    }
    return false;
}

// Whether `panel` only shows something: it has no control of its own that
// the user types into, picks from or presses, but for its close and boxes
// that can only be read (another panel over one of them for now takes
// nothing from what the panel is).
bool onlyInforms(const QWidget* panel)
{
    if (qobject_cast<const QAbstractItemView*>(panel))
        return false;
    for (const QWidget* c : panel->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(panel) || !c->isEnabled() || (ownPolicy(c) & Qt::TabFocus) != Qt::TabFocus
            || onlyHoldsControls(c) || closes(c))
            continue;
        if (const auto* box = qobject_cast<const QLineEdit*>(c); box && box->isReadOnly())
            continue;
        if (const auto* box = qobject_cast<const QTextEdit*>(c); box && box->isReadOnly())
            continue;
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(c); box && box->isReadOnly())
            continue;
        return false;
    }
    return true;
}

// Finds every panel a window shows or raises over controls of its own, in
// every window, however the window made it: when a widget that no layout
// places (a frame, a page, a dropped list or tree) is shown in a window on
// the screen, or raised there, over a control the user can Tab to (or, with
// a close or cancel button of its own, over any part of the window), it
// covers what lies beneath it from then on, as a panel handed to
// coversWhatLiesBeneath does. Only the showing and raising of such widgets
// are looked at, so windows open as fast as before.
class RaisedPanels : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShowToParent && type != QEvent::ZOrderChange) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isVisible() || w->isWindow() || !w->parentWidget()
            || w->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly))
            return false;
        // A panel with a close of its own is one wherever it is raised; a
        // popup that only shows something (a balance beside its cell) is
        // none unless it hides a control.
        if (!mayCover(w) || !(liesOverAControl(w) || (closingButton(w) && liesOverAControl(w, Over::Anything))))
            return false;
        if (onlyInforms(w) && !liesOverAControl(w, Over::Hiding))
            return false;
        coversWhatLiesBeneath(w);
        if (QObject* cover = w->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly))
            static_cast<Cover*>(cover)->foundOpen();
        ruleChanged(Rule::RaisedPanelsCover, w, event);
        return false;
    }
};

} // namespace

void findRaisedPanels()
{
    static QPointer<QObject> finder;
    if (finder || !qApp)
        return;
    finder = new RaisedPanels(qApp);
    installRule(Rule::RaisedPanelsCover, finder);
}

bool closeFrom(QWidget* from, QWidget* top)
{
    QWidget* b = closingFrom(from, top);
    if (b)
        pressClosing(b);
    return b != nullptr;
}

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
        FocusInSight::coverChanged(stackingScope(panel));
}

void asksBeforeEscape(QWidget* panel, std::function<bool()> mayClose)
{
    const auto coverOf = [panel] {
        return static_cast<Cover*>(
            panel->findChild<QObject*>(QString::fromLatin1(coverName), Qt::FindDirectChildrenOnly));
    };
    if (!coverOf())
        coversWhatLiesBeneath(panel);
    coverOf()->setMayClose(std::move(mayClose));
}

bool closeStandingPanel(QWidget* within, QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget* scope = stackingScope(within);
    QWidget* focus = focusIn(scope);
    QList<Cover*> standing;
    for (Cover* cover : coversOf(scope))
        if (cover->closesFromOutside() && !(focus && (focus == cover->panel() || cover->panel()->isAncestorOf(focus))))
            standing.append(cover);
    // The one in front: no other standing panel lies over it.
    for (Cover* cover : standing) {
        const bool inFront = std::none_of(standing.cbegin(), standing.cend(), [cover](const Cover* other) {
            return other != cover && panelLiesOver(other->panel(), cover->panel());
        });
        if (!inFront)
            continue;
        // Its close may delete the panel, or the window with it.
        cover->escapeFromOutside(key);
        return true;
    }
    return false;
}

} // namespace platform
