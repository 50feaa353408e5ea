// The every-key walk (see KeyWalker.h): the keys given each control the user
// can be in, and the checks after each key and click.

#include "support/KeyWalker.h"

#include "attendance/PlannerCalendar.h"
#include "platform/controls/ActionLabel.h"
#include "platform/controls/UiHelpers.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "support/Controls.h"
#include "support/Drive.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;
using testing::drive::seenPart;

namespace testing::walk {

// Gives the controls of a window the keys a user might press and compares the window before and
// after. walkControls picks the controls, clicks into them through clickInto and sends the keys
// one by one through press. press takes a snapshot with takeBefore, sends the key, and has
// checkFocus and checkRows judge the difference; a panel the key raised goes to checkPanel. The
// order is fixed: snapshots must precede the key, and a false from press ends the keys for that
// control. Problems are gathered through note, and the number of messages shown so far tells
// whether the program explained a refusal.
QString KeyWalker::scrolledName(const QScrollBar* bar)
{
    for (const QWidget* p = bar->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return qobject_cast<const QMdiArea*>(p) ? u"the area"_s : boxName(p);
    return boxName(bar);
}

// Collects the scroll bars of the areas around the control with their present values, so that
// clickInto can tell afterwards whether the click scrolled any. The search starts at the parent,
// so bars of the control itself are left out: a list may scroll its own rows. It ends with the
// control's window.
QList<std::pair<QPointer<QScrollBar>, int>> KeyWalker::barsHolding(const QWidget* c)
{
    QList<std::pair<QPointer<QScrollBar>, int>> bars;
    for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                bars.append({QPointer<QScrollBar>(bar), bar->value()});
        if (p->isWindow())
            break;
    }
    return bars;
}

// Returns true where the keys reached the control or an editor over it. False is not in itself a
// problem: the control may be out of sight, lie under another widget or have opened a window. What
// breaks a rule is noted here, so callers just go on with something else.
bool KeyWalker::clickInto(QWidget* c, std::optional<QPoint> inViewport)
{
    QWidget* top = c->window();
    QWidget* target = c;
    QPoint at = c->rect().center();
    if (auto* view = qobject_cast<QAbstractItemView*>(c); view && inViewport) {
        target = view->viewport();
        at = *inViewport;
    } else if (auto* view = qobject_cast<QAbstractItemView*>(c)) {
        target = view->viewport();
        // A view is clicked on its current cell, cut to what the viewport shows. Without a current
        // cell, or with it scrolled away, the middle of the viewport is taken.
        const QRect cell = view->currentIndex().isValid()
                               ? view->visualRect(view->currentIndex()) & view->viewport()->rect()
                               : QRect();
        at = cell.isEmpty() ? target->rect().center() : cell.center();
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) {
        target = area->viewport();
        at = target->rect().center();
    }
    const QRect seen = seenPart(target, top);
    QPoint inTop = target->mapTo(top, at);
    // The point is moved into the visible part if it lies outside: of a box 200 pixels wide with
    // just its right 60 in sight, the middle at 100 is hidden, and the click goes to about 170.
    if (!seen.contains(inTop)) {
        if (seen.isEmpty())
            return false;
        inTop = seen.center();
    }
    // childAt returns the innermost widget, such as a view's viewport, so a descendant of the
    // control counts as the control.
    QWidget* hit = top->childAt(inTop);
    if (!hit || !(hit == c || c->isAncestorOf(hit)))
        return false;   // another widget lies there: the covering checks say which
    const QList<std::pair<QPointer<QScrollBar>, int>> bars = barsHolding(c);
    const QList<QWidget*> windows = otherWindows();
    const qsizetype told = fixture_.messages().shown.size();
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, inTop));
    settle();
    if (!alive() || !c || !c->isVisible())
        return false;
    for (QWidget* w : otherWindows())
        if (!windows.contains(w)) {
            w->close();
            settle();
            return false;   // the click opened a window: what a click on a record does
        }
    if (QApplication::activeWindow() != top)
        return false;
    // The difference is signed: a bar going from 120 to 180 is reported as 60 px, one going back
    // as a negative number. The pointers are tested because the click may have deleted the page.
    for (const auto& [bar, value] : bars)
        if (bar && bar->value() != value)
            note(check::click, c,
                 u"a click on %1 scrolls %2 by %3 px"_s.arg(boxName(c), scrolledName(bar))
                     .arg(bar->value() - value));
    QWidget* now = QApplication::focusWidget();
    // An editor the click opened over the control's cell has them too.
    const bool over = now && now->window() == top && !isView(now) && !qobject_cast<QAbstractButton*>(now)
                      && !(placed(now, top) & placed(c, top)).isEmpty();
    const bool taken = now && (now == c || c->isAncestorOf(now) || over);
    // With a message shown since the click, the focus may rightly be elsewhere, so the loss is not
    // noted.
    if (!taken && fixture_.messages().shown.size() == told)
        note(check::click, c,
             u"a click on %1, which no widget lies over, leaves the keys on %2"_s.arg(
                 boxName(c), now ? boxName(now) : u"nothing"_s));
    return taken;
}

// Gives the boxes typed into earlier (press adds them to typed_) that are still visible and whose
// surroundings offer a way to store the text. press asks for the list before Esc, as afterwards a
// closed panel would have hidden its boxes.
QList<QPointer<QWidget>> KeyWalker::typedWork()
{
    // The Chinese words may stand anywhere in a caption, the English ones must be the whole of it:
    // 保存并关闭 matches and so does &Save once its ampersand is removed, but Save as does not.
    static const QRegularExpression storing(u"保存|存盘|确定|确认|提交|发送|同意|^(OK|Save)$"_s);
    QList<QPointer<QWidget>> work;
    for (const QPointer<QWidget>& box : typed_) {
        if (!box || !box->isVisible() || !window_ || !window_->isAncestorOf(box))
            continue;
        // A button or an action label (the document windows' 保存, 发送)
        // stores it.
        const auto storesIt = [](const QWidget* action, QString caption) {
            return action->isVisible() && caption.remove(u'&').trimmed().contains(storing);
        };
        bool stores = false;
        // Climbs from the box's parent up to and including the window, searching all descendants
        // at each level. A storing button elsewhere in the window therefore counts too, even when
        // the box's own panel has none.
        for (QWidget* p = box->parentWidget(); p && !stores; p = p == window_ ? nullptr : p->parentWidget()) {
            const QList<QAbstractButton*> buttons = p->findChildren<QAbstractButton*>();
            const QList<platform::ActionLabel*> labels = p->findChildren<platform::ActionLabel*>();
            stores = std::any_of(buttons.begin(), buttons.end(),
                                 [&](const QAbstractButton* b) { return storesIt(b, b->text()); })
                     || std::any_of(labels.begin(), labels.end(),
                                    [&](const platform::ActionLabel* l) { return storesIt(l, l->text()); });
        }
        if (stores)
            work << box;
    }
    return work;
}

QList<QWidget*> KeyWalker::otherWindows()
{
    QList<QWidget*> others;
    for (platform::ChildWindow* w : session().windows().openWindows())
        if (w != window_)
            others << w;
    return others;
}

// Records what the later checks compare with: rows and current row for checkRows, open windows and
// focus for checkFocus, shown widgets for finding raised panels. Views hidden now are left out, so
// one that the key reveals is not compared with anything.
KeyWalker::Before KeyWalker::takeBefore()
{
    Before b;
    for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
        if (!v->isVisible() || !isView(v))
            continue;
        b.rows.insert(v, viewRows(v));
        b.current.insert(v, currentRow(v));
    }
    for (QWidget* w : otherWindows())
        b.windows << w;
    b.shown = shownWidgets(window_);
    b.focus = QApplication::focusWidget();
    return b;
}

// Says whether further keys make sense for this control, not whether the rules held: it returns
// true after noting a lost or hidden focus, and false where the window is gone, was not the active
// one, or another opened from it.
bool KeyWalker::checkFocus(const QString& what, const Before& before)
{
    QWidget* now = QApplication::focusWidget();
    if (!alive())
        return false;
    // An open modal box or popup holds the keys by right, so the focus behind it is not judged. A
    // walked window that is itself modal does not count as such a box.
    if ((QApplication::activeModalWidget() && QApplication::activeModalWidget() != window_->window())
        || QApplication::activePopupWidget())
        return true;
    QWidget* main = window_->window();
    if (QApplication::activeWindow() != main) {
        // A window of its own that the key opened has it: closed, and
        // the walk of this control ends. With none (a box the key opened
        // and that was closed handed the activation to no window), the
        // user clicks the main window again.
        if (QWidget* own = QApplication::activeWindow(); own && own != main) {
            own->close();
            settle();
        }
        main->activateWindow();
        (void)QTest::qWaitForWindowActive(main);
        return false;
    }
    if (!now) {
        note(check::focus, before.focus, what + u": the focus is on nothing"_s);
        return true;
    }
    if (!window_->isAncestorOf(now)) {
        // A window opened by the key in the area has it: closed, and the
        // walk of this control ends.
        followOpened(before.windows, what);
        // followOpened comes before this loop because the loop closes the window that it would
        // look at.
        for (QWidget* w : otherWindows())
            if (!before.windows.contains(w)) {
                w->close();
                settle();
                return false;
            }
        // If the focus sits in a window that was open before, the note names that window and not
        // the control in it.
        QString where = boxName(now);
        for (const QPointer<QWidget>& w : before.windows)
            if (w && (w == now || w->isAncestorOf(now)))
                where = boxName(w);
        note(check::focus, before.focus, what + u": the focus left the window for "_s + where);
        return true;
    }
    // The tests go from hidden through out of view and covered to barred by a panel's rule, and
    // the first that fits gives the one note for this key.
    if (!now->isVisible())
        note(check::focus, now, what + u": the focus is on hidden "_s + boxName(now));
    else if (outOfView(now)) {
        const QRect seen = seenPart(now, now->window());
        note(check::focus, now,
             what + u": the focus is on %1 out of view (%2×%3 of its %4×%5 seen)"_s.arg(boxName(now))
                        .arg(seen.width()).arg(seen.height()).arg(now->width()).arg(now->height()));
    } else if (const QWidget* over = coveredBy(now)) {
        if (window_->isAncestorOf(over) || window_ == over)
            note(check::focus, now,
                 what + u": the focus is on covered "_s + boxName(now) + u" (under "_s + boxName(over) + u')');
        else
            note(check::focus, now,
                 what + u": the focus is on "_s + boxName(now) + u", its middle out of the area's view"_s);
    }
    else if (platform::isCovered(now))
        note(check::focus, now, what + u": the focus is on "_s + boxName(now) + u", covered by a panel"_s);
    return true;
}

// Compares the visible views with the snapshot. Where the rows are the same, the current row must
// be too. Where they differ, a list or tree counts as refilled and passes, and so does a grid with
// another number of rows; a grid of equal length is compared row by row.
void KeyWalker::checkRows(const QString& what, const Before& before, const QWidget* keyed)
{
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it) {
        QAbstractItemView* v = it.key();
        // The view keyed, and one the key took the focus into (which
        // makes a current row where it had none), are the user's.
        QWidget* focus = QApplication::focusWidget();
        if (!window_->isAncestorOf(v) || !v->isVisible() || v == keyed
            || (focus && (focus == v || v->isAncestorOf(focus))))
            continue;
        const QString rows = viewRows(v);
        if (rows == it.value()) {
            // An empty value means no current row, so gaining a first one or losing the last is
            // not treated as a move.
            if (currentRow(v) != before.current.value(v) && !before.current.value(v).isEmpty()
                && !currentRow(v).isEmpty())
                note(check::row, v,
                     what + u": the current row of %1 moved from %2 to %3"_s.arg(boxName(v), before.current.value(v),
                                                                                  currentRow(v)));
            continue;
        }
        const QStringList was = it.value().split(u'\n');
        const QStringList now = rows.split(u'\n');
        auto* grid = qobject_cast<platform::FlexGrid*>(v);
        if (!grid || was.size() != now.size())
            continue;
        // Rows are numbered as in the grid, headings included. Both the old and the new current
        // row may differ: when row 3 was current and row 4 is now, a change in row 5 is noted and
        // one in 3 or 4 is not.
        for (int r = grid->fixedRows(); r < now.size(); ++r)
            if (QString::number(r) != before.current.value(v) && r != grid->row() && now[r] != was[r])
                note(check::row, v, what + u": row %1 of %2 changed"_s.arg(r).arg(boxName(v)));
    }
}

// Presses Tab until the focus has been inside the panel and then left it, or the panel has closed,
// and returns true for that. It returns false when the focus comes round to its start without
// entering the panel, leaves the window or uses up the limit. The usual focus and row checks run
// after each Tab.
bool KeyWalker::tabOut(QWidget* panel, int limit)
{
    QWidget* start = QApplication::focusWidget();
    bool inside = false;
    for (int i = 0; i < limit && alive(); ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at || !window_->isAncestorOf(at))
            return false;
        const bool in = panel && (panel == at || panel->isAncestorOf(at));
        if (inside && (!in || !panel->isVisible()))
            return true;
        inside = inside || in;
        const Before before = takeBefore();
        QTest::keyClick(at, Qt::Key_Tab);
        settle();
        if (!checkFocus(u"Tab from "_s + boxName(at), before))
            return false;
        checkRows(u"Tab from "_s + boxName(at), before, at);
        // Back at the start without having met the panel, the Tab order has gone full circle, and
        // more presses would repeat it.
        if (QApplication::focusWidget() == start && !inside)
            return false;
    }
    // The loop judges a Tab at the start of its next turn, so the result of the last one is judged
    // here.
    QWidget* at = QApplication::focusWidget();
    return inside && panel && at && (!panel->isVisible() || !(panel == at || panel->isAncestorOf(at)));
}

// Tries a raised panel in sequence: does the focus go into it, does Tab lead on from there, what
// does Tab do after a click beside it, and can the user get out once inside. Any of these may
// close the panel or the window, so both are tested again between the steps.
void KeyWalker::checkPanel(const Raised& raised, const QString& how)
{
    QWidget* panel = raised.panel;
    if (!panel || !alive())
        return;
    const QString name = boxName(panel);
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s raised by %s over %s", qPrintable(name), qPrintable(how), qPrintable(boxName(raised.over)));
    // The key joins panel and step, so a panel is checked once for a given step, but again when
    // something else raises it.
    if (panelsMet_.contains(name + how))
        return;
    panelsMet_.insert(name + how);
    QList<QWidget*> stops;
    if (tabStop(panel))
        stops << panel;
    for (QWidget* c : panel->findChildren<QWidget*>())
        if (tabStop(c) && !coveredBy(c))
            stops << c;
    if (stops.isEmpty())
        return;   // nothing in it to be in
    // A popup that only shows something (boxes that can only be read,
    // and its close) beside what asked for it leaves the keys there.
    static const QRegularExpression closing(u"^(×|关闭|Close)$"_s);
    // True when the stops in the panel are read-only line edits or buttons whose whole caption is
    // a closing word. A single box that can be edited makes it false, and the focus is then
    // expected to go in.
    const bool informs = std::all_of(stops.begin(), stops.end(), [](const QWidget* c) {
        if (auto* box = qobject_cast<const QLineEdit*>(c))
            return box->isReadOnly();
        auto* b = qobject_cast<const QAbstractButton*>(c);
        return b && QString(b->text()).remove(u'&').trimmed().contains(closing);
    });
    QWidget* focus = QApplication::focusWidget();
    if (!raised.withinCovering && !informs && (!focus || !(focus == panel || panel->isAncestorOf(focus))))
        note(check::intoPanel, panel,
             u"%1 shows %2 over %3, the focus stays on %4"_s.arg(how, name, boxName(raised.over),
                                                                 focus ? boxName(focus) : u"nothing"_s));
    // From where the focus is, as the user goes on.
    const int limit = std::min<int>(60, int(window_->findChildren<QWidget*>().size()));
    // The limit is 60 Tabs or the number of widgets in the window if that is smaller: 35 widgets
    // give 35 Tabs. The result is ignored, as this round serves the checks made on the way; the
    // way out is judged from inside the panel further down.
    tabOut(panel, limit);
    if (!alive() || !panel->isVisible())
        return;
    clickBeside(panel, how);
    if (!alive() || !panel->isVisible())
        return;
    // From inside the panel, clicked into.
    bringIntoView(stops.first());
    stops.first()->setFocus(Qt::MouseFocusReason);
    settle();
    QWidget* in = QApplication::focusWidget();
    if (!in || !(in == panel || panel->isAncestorOf(in)))
        return;
    // Either way out is enough: Esc is tried only if Tab kept the focus in, and the note is made
    // only if Esc fails as well.
    if (tabOut(panel, limit) || !alive() || !panel->isVisible())
        return;
    QWidget* at = QApplication::focusWidget();
    if (at && (at == panel || panel->isAncestorOf(at))) {
        QTest::keyClick(at, Qt::Key_Escape);
        settle();
        at = QApplication::focusWidget();
        if (!alive() || !panel->isVisible() || !at || !(at == panel || panel->isAncestorOf(at)))
            return;
    }
    note(check::wayOut, panel,
         u"%1 (shown by %2): %3 Tabs keep the focus in it and Esc leaves it shown"_s.arg(name, how).arg(limit));
}

// Covers the case where a panel leaves a strip of a covered box or view in sight. The user may
// click that strip, but Tab or Shift+Tab from there must not reach another control that the panel
// covers.
void KeyWalker::clickBeside(QWidget* panel, const QString& how)
{
    QWidget* top = window_->window();
    QWidget* beside = nullptr;
    for (QWidget* c : window_->findChildren<QWidget*>()) {
        // Takes the first box or view that the panel's rule counts as covered and that still has a
        // visible part, passing over the panel, what it holds and what holds it.
        if (c == panel || panel->isAncestorOf(c) || c->isAncestorOf(panel) || !c->isVisible() || !c->isEnabled()
            || !platform::isCovered(c) || seenPart(c, top).isEmpty())
            continue;
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractItemView*>(c) || qobject_cast<QTextEdit*>(c)
            || qobject_cast<QPlainTextEdit*>(c)) {
            beside = c;
            break;
        }
    }
    if (!beside || !clickInto(beside) || !alive() || !panel->isVisible() || QApplication::focusWidget() != beside)
        return;
    const QString name = boxName(panel);
    const QString clicked = boxName(beside);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int i = 0; i < 6; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!alive() || !panel->isVisible() || !at || !window_->isAncestorOf(at))
                return;
            QTest::keyClick(at, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            settle();
            QWidget* now = QApplication::focusWidget();
            // Coming back to the clicked box or going into the panel is allowed; any other covered
            // control is noted, and the first one ends the check.
            if (now && now != beside && panel->isVisible() && !(now == panel || panel->isAncestorOf(now))
                && platform::isCovered(now)) {
                note(check::focus, now,
                     u"after a click on what is seen of %1 beside %2 (shown by %3), %4 reaches %5, which %2 covers"_s
                         .arg(clicked, name, how, key == Qt::Key_Tab ? u"Tab"_s : u"Shift+Tab"_s, boxName(now)));
                return;
            }
        }
        // The Tabs have moved the focus, so the box is clicked again to let Shift+Tab start from
        // the same place.
        if (!clickInto(beside) || QApplication::focusWidget() != beside)
            return;
    }
}

// Sends one key and runs the checks on its result; false tells the caller to stop with this
// control. Key_unknown stands for a printable key, and letter then holds the character, which must
// fit a char. The key goes to the widget that has the focus, which can be an editor inside the
// control and not c itself.
bool KeyWalker::press(const QPointer<QWidget>& c, QKeyCombination key, QChar letter)
{
    QWidget* focus = QApplication::focusWidget();
    if (!alive() || !focus || !c || !window_->isAncestorOf(focus))
        return false;
    // This and the values below must be read before the key is sent, since they are what its
    // effect is measured against.
    const Before before = takeBefore();
    QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(c.data());
    const bool focusInView = view && focus == view;
    const bool printable = key.key() == Qt::Key_unknown;
    const QStringList shownBefore = printable && view ? shownState(window_, view) : QStringList();
    QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(c.data());
    const bool typedInto = line && !line->isReadOnly() && focus == line;
    const QString textBefore = typedInto ? line->text() : QString();
    const qsizetype told = fixture_.messages().shown.size();
    const QList<QPointer<QWidget>> work = key.key() == Qt::Key_Escape ? typedWork() : QList<QPointer<QWidget>>();
    const QString boxText = textOfBox(focus);
    if (printable)
        QTest::keyClick(focus, char(letter.unicode()));
    else
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    settle();
    const QString what = (c ? boxName(c) : u"the control"_s) + u" at "_s + keyName(key, letter);
    // Work is what is written into a multi-line box (an opinion, a
    // summary, a note); a one-line box holds a search or a figure.
    if (printable && focus && QApplication::focusWidget() == focus && textOfBox(focus) != boxText
        && (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) && !typed_.contains(focus))
        typed_ << QPointer<QWidget>(focus);
    // Esc closes the innermost panel, list or calendar; where that drops
    // text the user typed into a box whose window or panel stores it, it
    // asks first, or keeps the text.
    for (const QPointer<QWidget>& box : work)
        if ((!box || !box->isVisible() || !alive()) && fixture_.messages().shown.size() == told) {
            note(check::esc, nullptr,
                 what + u": Esc drops the text typed into %1 and asks nothing"_s.arg(
                            box ? boxName(box) : u"a box"_s));
            break;
        }
    if (!checkFocus(what, before))
        return false;
    checkRows(what, before, c);
    if (view && printable && currentRow(view) != before.current.value(view)) {
        // A grid or table never searches by typed keys; a list or tree
        // may, where the row it jumps to shows nothing.
        const bool table = qobject_cast<QTableView*>(view.data()) != nullptr;
        // In a table any jump of the current row by a typed key is noted. In a list or tree it is
        // noted only if what the window shows elsewhere changed with it.
        if (table || shownState(window_, view) != shownBefore)
            note(check::typeAhead, view,
                 what + u": the typed key made row %1 current"_s.arg(currentRow(view)));
    }
    if (view && focusInView && (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up)) {
        QWidget* now = QApplication::focusWidget();
        if (now && window_->isAncestorOf(now) && !(now == view || view->isAncestorOf(now)))
            note(check::arrow, view, what + u": the focus left it for "_s + boxName(now));
    }
    // A box already at its maximum length is excused: with a limit of 5 and 12345 in it, a further
    // digit cannot show. A message shown since the key excuses it as well.
    if (line && printable && typedInto && line->isVisible() && line->text() == textBefore
        && fixture_.messages().shown.size() == told && line->maxLength() > textBefore.size())
        note(check::typed, line, what + u": the key did not show and nothing said why"_s);
    // Panels come last because checkPanel presses keys and moves the focus itself, which would
    // spoil the comparisons above.
    for (const Raised& r : raisedPanels(window_, before.shown))
        checkPanel(r, what);
    return alive();
}

// Read-only boxes and other widgets give an empty string before and after a key, so press does not
// take them for boxes with typed text.
QString KeyWalker::textOfBox(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w); line && !line->isReadOnly())
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain && !plain->isReadOnly())
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich && !rich->isReadOnly())
        return rich->toPlainText();
    return {};
}

// Presses Space and Enter on the current entry first and clicks it afterwards. The click is the
// measure of what the entry shows, and done first it would hide a key that does nothing.
void KeyWalker::checkEnter(QAbstractItemView* view)
{
    if (!view->model() || !view->currentIndex().isValid())
        return;
    bringIntoView(view);
    view->setFocus(Qt::MouseFocusReason);
    settle();
    if (QApplication::focusWidget() != view)
        return;
    QStringList after;
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
        if (!alive() || QApplication::focusWidget() != view)
            return;
        if (!press(QPointer<QWidget>(view), QKeyCombination(k), u' '))
            return;
        // The state is kept after both keys, as either may be the one that shows the entry.
        after << shownState(window_, view).join(u'\n');
    }
    if (!alive() || !view->isVisible() || !view->currentIndex().isValid() || coveredBy(view))
        return;
    const QStringList before = shownState(window_, view);
    const QList<QWidget*> windows = otherWindows();
    testing::drive::clickIndex(view, view->currentIndex());
    settle();
    for (QWidget* w : otherWindows())
        if (!windows.contains(w)) {
            w->close();
            settle();
        }
    if (!alive())
        return;
    const QStringList clicked = shownState(window_, view);
    // A click that changes nothing means that the keys already showed the entry or that it has
    // nothing to show.
    if (clicked == before)
        return;
    const QString shows = firstDifference(before, clicked);
    const QString entry = view->currentIndex().data().toString();
    // Matching one of the two states is enough. Where Space opens a detail and Enter closes it
    // again, the click opens it once more and equals the state after Space, so nothing is noted.
    if (after.value(0) != clicked.join(u'\n') && after.value(1) != clicked.join(u'\n'))
        note(check::enter, view,
             u"Space and Enter on %1's current entry \"%2\" do not show it (a click on it shows %3)"_s
                 .arg(boxName(view), entry, shows));
}

// Pastes long texts of emoji, each two UTF-16 units, and looks for half a character where the box
// cuts them. In the first text a limit of 255 keeps 127 emoji and half of the next; an even limit
// such as 50 splits none there, but in the second text the leading ideograph shifts the pairs, and
// 50 keeps 24 emoji and a half.
void KeyWalker::checkPasteCut(QWidget* c)
{
    QWidget* box = nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(c); line && !line->isReadOnly())
        box = line;
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(c); plain && !plain->isReadOnly())
        box = plain;
    else if (auto* rich = qobject_cast<QTextEdit*>(c); rich && !rich->isReadOnly())
        box = rich;
    if (!box)
        return;
    const auto textOf = [box] {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return plain->toPlainText();
        return static_cast<QTextEdit*>(box)->toPlainText();
    };
    // Emoji alone, after an ideograph, and each after an ideograph: a
    // cut by characters or by bytes, at any length, meets one of them
    // within an emoji.
    for (const auto& [first, each] : {std::pair{QString(), u"😀"_s}, std::pair{u"住"_s, u"😀"_s},
                                      std::pair{QString(), u"住😀"_s}}) {
        QString pasted = first;
        for (int i = 0; i < 3000; ++i)
            pasted += each;
        QApplication::clipboard()->setText(pasted);
        box->setFocus(Qt::MouseFocusReason);
        settle();
        if (!alive() || !box->isVisible() || QApplication::focusWidget() != box)
            break;
        // Selecting everything first makes the paste replace the previous one, so the cut falls
        // where the limit puts it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        settle();
        if (!alive() || !box->isVisible())
            break;
        const QString text = textOf();
        // A high surrogate at the end is an emoji cut in two. The replacement character U+FFFD
        // appears where a text cut within its bytes was decoded again.
        if (!text.isEmpty() && (text.back().isHighSurrogate() || text.contains(QChar(0xFFFD)) || !text.isValidUtf16())) {
            note(check::typed, box,
                 u"a paste into %1, cut to %2 characters, splits a character"_s.arg(boxName(box)).arg(text.size()));
            break;
        }
    }
    // The clipboard belongs to the whole application, so it is emptied for the controls walked
    // next, also after an early break.
    QApplication::clipboard()->clear();
}

// Types a full-width 2 and, if neither the text changed nor a message came, an ordinary 2 in the
// same part. A note is made only if the ordinary digit changes the text, so a part that already
// shows what 2 would give is not blamed.
void KeyWalker::checkWideDigits(QDateTimeEdit* box)
{
    // Clicked into its last part (a day, a minute), as the user picks
    // the part to type.
    bringIntoView(box);
    // Parts are counted from 0: in a date of year, month and day the last is 2.
    testing::drive::clickIntoPart(box, box->sectionCount() - 1);
    settle();
    if (QApplication::focusWidget() != box && !box->isAncestorOf(QApplication::focusWidget()))
        return;
    QWidget* at = QApplication::focusWidget();
    const QString before = box->text();
    const qsizetype told = fixture_.messages().shown.size();
    // A key event with its own text is sent because keyClick takes a plain char, which cannot hold
    // the full-width digit.
    QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(QChar(0xFF12)), Qt::NoModifier);   // ２
    settle();
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: \"%s\" after ２ (was \"%s\")", qPrintable(boxName(box)), qPrintable(box->text()),
               qPrintable(before));
    if (!alive() || box->text() != before || fixture_.messages().shown.size() != told)
        return;
    // Clicked again so that the ordinary digit meets the part in the same condition as the
    // full-width one did.
    testing::drive::clickIntoPart(box, box->sectionCount() - 1);
    QTest::keyClick(at, '2');
    settle();
    if (alive() && box->text() != before)
        note(check::typed, box,
             u"a full-width ２ typed into %1 does not show, where 2 does"_s.arg(boxName(box)));
}

// Walks the controls in within, or in the whole window when it is null. restore, if given, takes
// the state afresh and returns the widget to go on in, or null if that failed. The walk then goes
// on at the same index in a new list, which relies on the controls being found in the same order
// as before.
void KeyWalker::walkControls(QWidget* within, const std::function<QWidget*()>& restore)
{
    QPointer<QWidget> in = within;
    // The lambda reads in by reference, so after a restore it searches the new widget and not the
    // one that went.
    const auto takingKeys = [this, &in] {
        QList<QPointer<QWidget>> controls;
        for (QWidget* c : (in ? in.data() : window_.data())->findChildren<QWidget*>())
            if (takesKeys(c))
                controls << c;
        return controls;
    };
    QList<QPointer<QWidget>> controls = takingKeys();
    qsizetype toldBefore = -1;   // the messages told before the last control walked
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // A message while the last control was walked (an hour past 23, a
        // year of five digits) refused what its keys left there; the next
        // control starts from the state taken again, as the window went
        // (Esc, as its close) takes it again for the window as it opens.
        const bool refused = toldBefore >= 0 && fixture_.messages().shown.size() != toldBefore;
        // Reset here and set again only once a control is really walked, so that skipped controls
        // do not cause a needless restore.
        toldBefore = -1;
        if (!alive() || (refused && restore)) {
            // A window that went away is restored only in a walk of the whole window that is not
            // following another; inside a panel or a followed window the walk ends.
            if (!restore || (!alive() && (within || following_)))
                return;
            QWidget* again = restore();
            if (!again)
                return;
            if (within)
                in = again;
            controls = takingKeys();
            if (i >= controls.size())
                return;
        }
        const QPointer<QWidget> c = controls[i];
        // A control a panel's rule made take no focus, though no widget
        // lies over it, is clicked as the user clicks what is seen.
        const bool deafened = c && c->property("quenlorPolicyBeforeCover").isValid();
        if (!c || !c->isVisible() || !c->isEnabled() || (!(c->focusPolicy() & Qt::ClickFocus) && !deafened)
            || coveredBy(c) || (platform::isCovered(c) && !deafened))
            continue;
        toldBefore = fixture_.messages().shown.size();
        auto* view = qobject_cast<QAbstractItemView*>(c.data());
        if (view && (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view)) && walksShared()
            && !deafened)
            checkEnter(view);
        // checkEnter may have closed the window, deleted the control or raised a panel over it, so
        // all of this is tested again.
        if (!alive() || !c || !c->isVisible() || coveredBy(c))
            continue;
        // A view gets a letter chosen with another row in mind, so that a jump by typing would
        // show. A box gets 7, which suits text and figures alike.
        const QChar letter = view ? letterOfAnotherRow(view) : u'7';
        QList<QKeyCombination> keys{QKeyCombination(Qt::Key_unknown)};
        // Views do not get Space and Enter here; lists and trees have had both in checkEnter.
        if (!view)
            keys << QKeyCombination(Qt::Key_Space) << QKeyCombination(Qt::Key_Return);
        // Tab stands last because it takes the focus out of the control, and a key after it would
        // go to the next one.
        keys << QKeyCombination(Qt::Key_Down) << QKeyCombination(Qt::Key_Up) << QKeyCombination(Qt::Key_Escape)
             << QKeyCombination(Qt::Key_Tab);
        // Scrolled into view and clicked into, as the user does; what
        // stays out of view the user cannot click into.
        bringIntoView(c);
        if (outOfView(c))
            continue;
        if (!clickInto(c) || !c || !alive())
            continue;
        // The focus is neither on the control nor inside it, so an editor laid over it has the
        // keys.
        if (QWidget* at = QApplication::focusWidget(); at != c.data() && !c->isAncestorOf(at)) {
            // The click opened a cell's editor: left as the user leaves it.
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
            if (!alive() || !c || (!c->hasFocus() && !c->isAncestorOf(QApplication::focusWidget())))
                continue;
        }
        for (const QKeyCombination key : keys)
            if (!press(c, key, letter))
                break;
        // The remaining checks belong to the walk that walksShared allows; in the others the
        // control is finished after its keys.
        if (!walksShared())
            continue;
        if (auto* grid = qobject_cast<platform::FlexGrid*>(c.data()); grid && alive() && grid->isVisible()
                                                                      && !coveredBy(grid))
            checkEditors(grid);
        if (alive() && c && c->isVisible() && !coveredBy(c))
            checkPasteCut(c);
        if (auto* date = qobject_cast<QDateTimeEdit*>(c.data()); date && alive() && date->isVisible()
                                                                  && !date->isReadOnly() && !coveredBy(date))
            checkWideDigits(date);
    }
}

namespace {

// Whether `w` is a day cell or a month arrow of a month calendar that Tab
// reaches itself, as one stop whose arrows move the day (留言板's planner
// calendar): the only control whose parts take no focus of their own.
bool partOfACalendarReached(const QWidget* w)
{
    const auto* calendar = qobject_cast<const attendance::PlannerCalendar*>(w->parentWidget());
    return calendar && (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
        && (calendar->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && calendar->isEnabled();
}

} // namespace

// Judges buttons and action labels by their focus policy without pressing a key. Those hidden,
// disabled or covered are passed over, as the user cannot use them in this state.
void KeyWalker::checkReach(QWidget* within)
{
    for (QWidget* w : (within ? within : window_.data())->findChildren<QWidget*>()) {
        if (!(qobject_cast<QAbstractButton*>(w) || dynamic_cast<platform::ActionLabel*>(w)) || !isNamedControl(w)
            || !w->isVisible() || !w->isEnabled() || coveredBy(w) || platform::isCovered(w))
            continue;
        // An option of a group is reached by the arrows from the one
        // chosen, which alone takes Tab.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable() && b->autoExclusive()
                                                         && !b->isChecked())
            continue;
        // A month calendar's day cells and month arrows are reached through
        // the calendar, by its arrows, Page Up and Page Down and Space.
        if (w->focusPolicy() == Qt::NoFocus && partOfACalendarReached(w))
            continue;
        // The Tab bit alone decides: StrongFocus contains it and passes, while ClickFocus and
        // NoFocus do not and are noted. The property tells whether the policy had been changed by
        // a panel's rule, which the note then adds.
        if (!(w->focusPolicy() & Qt::TabFocus))
            note(check::reach, w,
                 boxName(w) + u" takes no Tab: the keyboard cannot reach it"_s
                     + (w->property("quenlorPolicyBeforeCover").isValid()
                            ? u" (a panel that covered it took its focus and no panel covers it now)"_s
                            : QString()));
    }
}

} // namespace testing::walk
