// The every-key walk (see KeyWalker.h): the steps from one state of the
// window to the next, and the windows a step opens.

#include "support/KeyWalker.h"

#include "platform/controls/ActionLabel.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/TabRound.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;

namespace testing::walk {

void KeyWalker::follow(QWidget* opened, const QString& how)
{
    const QPointer<QWidget> row = window_;
    const QString name = windowName_;
    const QString state = state_;
    window_ = opened;
    windowName_ = opened->objectName();
    state_ = u"in "_s + windowName_ + u" opened by "_s + how;
    following_ = true;
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: walked as it stands", qPrintable(state_));
    settle();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(opened->parentWidget()))
        (void)QTest::qWaitFor([frame] { return frame->mdiArea()->activeSubWindow() == frame; }, 1000);
    const qint64 print = storedChanges();
    if (what_ == Walk::TabRounds) {
        tabRounds();
    } else {
        checkReach(nullptr);
        walkControls(nullptr, {});   // walked once, as it stands: not opened again
    }
    if (storedChanges() != print)
        note(check::stored, nullptr, u"the keys changed what is stored"_s);
    // A modal window that has a close or cancel closes at Esc, as there.
    if (alive() && window_->isWindow() && window_->isModal() && hasCloseButton(window_)) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at && window_->isAncestorOf(at) ? at : window_.data(), Qt::Key_Escape);
        settle();
        if (alive())
            note(check::wayOut, window_, boxName(window_) + u" stays open at Esc, though it has a close"_s);
    }
    following_ = false;
    if (window_)
        window_->close();
    settle();
    window_ = row;
    windowName_ = name;
    state_ = state;
}

bool KeyWalker::hasCloseButton(const QWidget* w)
{
    static const QRegularExpression closing(u"^(关闭|退出|返回|取消|Close|Cancel|Exit)$"_s);
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && QString(b->text()).remove(u'&').trimmed().contains(closing))
            return true;
    return false;
}

QList<QWidget*> KeyWalker::pressables(QWidget* within)
{
    QList<QWidget*> out;
    for (QWidget* w : (within ? within : window_.data())->findChildren<QWidget*>()) {
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Option and tick boxes too: a choice there may show a
            // panel (a payee's book beside the kind of payee chosen).
            caption = b->text();
        } else if (auto* l = dynamic_cast<platform::ActionLabel*>(w)) {
            caption = l->text();
        } else {
            continue;
        }
        caption = caption.remove(u'&').trimmed();
        if (!isNamedControl(w)
            || (!caption.contains(onlyShows)
                && (caption.contains(notPressed()) || w->objectName().contains(notPressed()))))
            continue;
        out << w;
    }
    return out;
}

QList<KeyWalker::Opener> KeyWalker::openers(const Shown& within)
{
    QList<Opener> out;
    const auto add = [&](QWidget* in) {
        for (QWidget* w : pressables(in))
            if (!out.contains(Opener{w}))
                out << Opener{w};
        for (QTableView* t : in->findChildren<QTableView*>()) {
            if (!isView(t) || !isNamedControl(t) || out.contains(Opener{t}))
                continue;
            // Enter on a grid or table with no rows under its headings
            // chooses nothing: no step.
            auto* grid = qobject_cast<platform::FlexGrid*>(t);
            if (grid ? grid->rows() <= grid->fixedRows() : !t->model() || t->model()->rowCount(t->rootIndex()) == 0)
                continue;
            out << Opener{t};
            if (!grid)
                continue;
            for (int col = std::max(grid->fixedCols(), 0); col < grid->cols(); ++col)
                if (!grid->isColumnHidden(col) && grid->columnWidth(col) > 0)
                    out << Opener{grid, col};
        }
    };
    if (within.isEmpty())
        add(window_);
    for (const QPointer<QWidget>& w : within)
        if (w)
            add(w);
    return out;
}

bool KeyWalker::followOpened(const QList<QPointer<QWidget>>& before, const QString& how)
{
    bool opened = false;
    for (QWidget* w : otherWindows())
        if (auto* child = dynamic_cast<platform::ChildWindow*>(w); child && !before.contains(w)) {
            opened = true;
            if (!followed_.contains(w->objectName()) && alive() && !following_) {
                followed_.insert(w->objectName());
                follow(child, how);
            }
        }
    return opened;
}

void KeyWalker::chooseEntries()
{
    for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
        if (!alive())
            return;
        if (!isView(v) || !v->isVisible() || !v->isEnabled() || !v->model() || coveredBy(v))
            continue;
        auto* grid = qobject_cast<platform::FlexGrid*>(v);
        const QList<QWidget*> windows = otherWindows();
        if (grid) {
            if (grid->rows() <= grid->fixedRows())
                continue;
            testing::drive::clickCell(grid, grid->row() >= grid->fixedRows() ? grid->row() : grid->fixedRows(),
                                      std::max(grid->fixedCols(), 0));
        } else {
            if (v->model()->rowCount(v->rootIndex()) == 0)
                continue;
            QModelIndex at =
                v->currentIndex().isValid() ? v->currentIndex() : v->model()->index(0, 0, v->rootIndex());
            // In a tree, the first record under it (a contract under its
            // department).
            while (qobject_cast<QTreeView*>(v) && v->model()->rowCount(at) > 0)
                at = v->model()->index(0, 0, at);
            testing::drive::clickIndex(v, at);
        }
        settle();
        QList<QPointer<QWidget>> was;
        for (QWidget* w : windows)
            was << w;
        followOpened(was, u"a click on "_s + boxName(v) + u"'s record"_s);
        for (QWidget* w : otherWindows())
            if (!windows.contains(w)) {
                w->close();
                settle();
            }
        // A cell's editor the click opened is left as the user leaves it.
        if (QWidget* at = QApplication::focusWidget(); grid && at && at != grid && alive()
                                                      && window_->isAncestorOf(at)) {
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
        }
    }
}

void KeyWalker::act(const Opener& step)
{
    QWidget* target = step.target;
    bringIntoView(target);
    if (auto* grid = qobject_cast<platform::FlexGrid*>(target); grid && step.column >= 0) {
        if (step.column >= grid->cols())
            return;
        const int row = grid->row() >= grid->fixedRows() ? grid->row() : grid->fixedRows();
        testing::drive::clickCell(grid, row, step.column);
        settle();
        if (QWidget* at = QApplication::focusWidget(); at && at != grid && alive() && grid->isAncestorOf(at)) {
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
        }
        return;
    }
    if (isView(target)) {
        // Reached by Tab, as the keyboard's user reaches it: a view with
        // no current row makes its first one current.
        target->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(target, Qt::Key_Return);
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    settle();
}

QString KeyWalker::arrayOf(const QWidget* w)
{
    const QString name = w->objectName();
    const qsizetype open = name.lastIndexOf(u'(');
    return open > 0 && name.endsWith(u')') ? name.left(open) : QString();
}

QString KeyWalker::actName(const Opener& step)
{
    if (auto* grid = qobject_cast<platform::FlexGrid*>(step.target); grid && step.column >= 0)
        return u"a click on %1's current row, column %2 (%3)"_s.arg(boxName(grid)).arg(step.column)
            .arg(step.column < grid->cols() ? grid->textMatrix(0, step.column).trimmed() : QString());
    return isView(step.target) ? u"Enter on "_s + boxName(step.target) : u"the press on "_s + boxName(step.target);
}

std::optional<KeyWalker::Shown> KeyWalker::replay(const QList<qsizetype>& path)
{
    if (!open())
        return std::nullopt;
    chooseEntries();
    Shown within;
    for (const qsizetype step : path) {
        const QList<Opener> list = openers(within);
        if (step >= list.size())
            return std::nullopt;
        const Before before = takeBefore();
        act(list[step]);
        if (!alive())
            return std::nullopt;
        Shown shown = newlyShown(window_, before.shown);
        shown.removeAll(nullptr);
        if (shown.isEmpty())
            return std::nullopt;
        within = shown;
    }
    return within;
}

bool KeyWalker::rowsChanged(const Before& before)
{
    if (!alive())
        return true;
    for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
        const auto was = before.rows.constFind(v);
        if (was != before.rows.constEnd() && v->isVisible() && viewRows(v) != *was)
            return true;
    }
    return false;
}

bool KeyWalker::anyShown(const Shown& within)
{
    return std::any_of(within.begin(), within.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); });
}

void KeyWalker::explore(const QList<qsizetype>& path, int depth)
{
    const QString from = state_;
    Shown within;
    bool reuse = false;   // the state stands as a step that showed nothing left it
    // The elements of one control array in a picker (a document kind
    // of 31) each take the user out of the state alike: after two in a
    // row did, the rest of that array is not pressed.
    QString endingArray;
    int endedBy = 0;
    for (qsizetype i = 0;; ++i) {
        if (!reuse || (!path.isEmpty() && !anyShown(within))) {
            const std::optional<Shown> shown = replay(path);
            if (!shown)
                return;
            within = *shown;
            if (!path.isEmpty() && within.isEmpty())
                return;
        }
        reuse = true;
        state_ = from;
        const QList<Opener> list = openers(within);
        if (i >= list.size())
            return;
        const Opener step = list[i];
        QWidget* target = step.target;
        const QPointer<QWidget> clicked = target;
        bringIntoView(target);
        if (!target->isVisible() || !target->isEnabled() || coveredBy(target) || platform::isCovered(target)
            || outOfView(target))
            continue;   // what the user cannot see, the user does not press
        const QString array = arrayOf(target);
        if (step.column < 0 && !array.isEmpty() && array == endingArray && endedBy >= 2)
            continue;
        const QString name = actName(step);
        // With QUENLOR_WALK_TRACE set, each step is logged as it is taken.
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE")) {
            const auto* grid = qobject_cast<const platform::FlexGrid*>(target);
            qDebug("%s: %s%s", qPrintable(from), qPrintable(name),
                   grid ? qPrintable(u" (%1 rows under its headings)"_s.arg(grid->rows() - grid->fixedRows())) : "");
        }
        const Before before = takeBefore();
        stepping_ = true;
        stepName_ = from.isEmpty() ? name : from + u", "_s + name;
        act(step);
        stepping_ = false;
        // A window the step opened in the area, with what its opener
        // handed it, is walked as it stands (once a row).
        if (followOpened(before.windows, from.isEmpty() ? name : from + u", "_s + name))
            reuse = false;
        if (!alive() || !checkFocus(name, before)) {
            reuse = false;   // the window went, or a window of its own opened: walked as its own row
            continue;
        }
        Shown shown = newlyShown(window_, before.shown);
        shown.removeAll(nullptr);
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE") && shown.isEmpty()) {
            QStringList named;
            for (QWidget* w : window_->findChildren<QWidget*>())
                if (w->isVisible() && !before.shown.contains(w) && isNamedControl(w))
                    named << w->objectName();
            const QList<platform::Message>& told = fixture_.messages().shown;
            qDebug("%s: %s showed no panel; shown anew: %s; the last message: %s", qPrintable(from),
                   qPrintable(name), qPrintable(named.mid(0, 12).join(u", "_s)),
                   qPrintable(told.isEmpty() ? QString() : told.last().text));
        }
        if (shown.isEmpty()) {
            // Nothing shown: the next step goes on from here, unless the
            // step changed what a view lists (another folder's records),
            // which the next step is not to start from.
            if (rowsChanged(before))
                reuse = false;
            const bool ended = !path.isEmpty() && !anyShown(within);
            if (ended && step.column < 0 && !array.isEmpty()) {
                endedBy = array == endingArray ? endedBy + 1 : 1;
                endingArray = array;
            } else {
                endingArray.clear();
            }
            continue;
        }
        endingArray.clear();
        reuse = false;
        state_ = (from.isEmpty() ? QString() : from + u", "_s) + u"after "_s + name;
        const qint64 print = storedChanges();
        if (what_ == Walk::TabRounds) {
            tabRounds();
            if (storedChanges() != print)
                note(check::stored, nullptr, u"the keys changed what is stored"_s);
            if (depth < deepest)
                explore(path + QList<qsizetype>{i}, depth + 1);
            continue;
        }
        for (const Raised& r : raisedPanels(window_, before.shown))
            checkPanel(r, name);
        // What the step showed, walked key by key.
        for (const QPointer<QWidget>& w : shown)
            if (w && w->isVisible() && alive())
                checkReach(w);
        // Taken again (the step done again in a window opened afresh) where
        // the keys of a control left a box holding what a message refused.
        Shown walked = shown;
        for (qsizetype k = 0; k < walked.size(); ++k)
            if (const QPointer<QWidget> w = walked[k]; w && w->isVisible() && alive())
                walkControls(w, [&, k]() -> QWidget* {
                    const std::optional<Shown> again = replay(path + QList<qsizetype>{i});
                    if (!again || again->size() != walked.size())
                        return nullptr;
                    walked = *again;
                    return walked[k];
                });
        if (storedChanges() != print)
            note(check::stored, nullptr, u"the keys changed what is stored"_s);
        // The grid whose cell showed what stands beside it keeps its keys
        // while that stands: checked in the state taken again, as the
        // walk of what was shown may have put it away.
        if (step.column >= 0 && clicked) {
            const QString gridName = clicked->objectName();
            const qint64 before = storedChanges();
            if (replay(path + QList<qsizetype>{i}))
                for (auto* grid : window_->findChildren<platform::FlexGrid*>(gridName))
                    if (grid->isVisible() && alive())
                        checkGridBeside(grid, step.column);
            if (storedChanges() != before)
                note(check::stored, nullptr, u"the keys changed what is stored"_s);
        }
        if (depth < deepest)
            explore(path + QList<qsizetype>{i}, depth + 1);
    }
}

void KeyWalker::tabRounds()
{
    if (!alive())
        return;
    const auto rounds = [this](const QString& from) {
        QWidget* start = QApplication::focusWidget();
        if (!start || !window_->isAncestorOf(start))
            return;
        // A control that holds the keys by a click while what they act on
        // lies under what the click showed (a grid's cell under the popup
        // it opened) is no stop of the round: Tab is pressed once, and the
        // rounds start where it went.
        if (!platform::seesWork(start)) {
            QTest::keyClick(start, Qt::Key_Tab);
            start = QApplication::focusWidget();
            if (!start || !window_->isAncestorOf(start))
                return;
        }
        for (const bool back : {false, true}) {
            if (!alive())
                return;
            if (QApplication::focusWidget() != start) {
                if (!start->isVisible())
                    return;
                start->setFocus(Qt::OtherFocusReason);
            }
            for (const QString& p : testing::tabRound(back))
                note(check::round, start,
                     u"%1%2 from %3: %4"_s.arg(from, back ? u"Shift+Tab"_s : u"Tab"_s, boxName(start), p));
        }
    };
    rounds(QString());
    // Each page that scrolls, wheeled over to its end and back to its
    // start (where the rounds above did not start with it there), as the
    // user turns the wheel, the rounds from a click into the first box of
    // the page seen whole there.
    const QList<QPointer<QScrollArea>> pages = [this] {
        QList<QPointer<QScrollArea>> found;
        for (QScrollArea* page : window_->findChildren<QScrollArea*>())
            found << page;
        return found;
    }();
    for (const QPointer<QScrollArea>& page : pages) {
        const bool atItsStart = page && page->verticalScrollBar()->value() == page->verticalScrollBar()->minimum();
        for (const bool up : {false, true}) {
            settle();   // what the last key left is judged before the wheel turns
            if (!alive() || !page || !page->isVisible() || !page->widget() || platform::isCovered(page))
                break;
            QScrollBar* bar = page->verticalScrollBar();
            if (bar->maximum() <= bar->minimum() || (up && atItsStart))
                break;
            const int end = up ? bar->minimum() : bar->maximum();
            const QPoint at = page->viewport()->rect().center();
            for (int turn = 0; turn < 100 && bar->value() != end; ++turn) {
                QWheelEvent wheel(QPointF(at), QPointF(page->viewport()->mapToGlobal(at)), QPoint(),
                                  QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(page->viewport(), &wheel);
            }
            settle();
            if (bar->value() != end)
                break;
            QWidget* box = nullptr;
            QWidget* inside = page->widget();
            for (QWidget* w = inside->nextInFocusChain(); w != inside && !box; w = w->nextInFocusChain()) {
                if (!inside->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy()
                    || !(w->focusPolicy() & Qt::ClickFocus) || platform::isCovered(w))
                    continue;
                const auto* line = qobject_cast<const QLineEdit*>(w);
                if (((line && !line->isReadOnly()) || qobject_cast<const QAbstractSpinBox*>(w))
                    && platform::seenWhole(w))
                    box = w;
            }
            if (!box)
                continue;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(qMin(4, box->width() / 2), box->height() / 2));
            settle();
            if (QApplication::focusWidget() == box)
                rounds(u"%1 wheeled to its %2, "_s.arg(boxName(page), up ? u"start"_s : u"end"_s));
        }
    }
}

void KeyWalker::closer(QTimer& t)
{
    const auto close = [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || (window_ && modal == window_->window()))
            return;
        if (!following_ && !walkingModal_ && stepping_ && isNamedControl(modal)
            && modal->objectName().startsWith(u"frm"_s, Qt::CaseInsensitive)
            && !followed_.contains(modal->objectName())) {
            followed_.insert(modal->objectName());
            walkingModal_ = true;
            follow(modal, stepName_);
            walkingModal_ = false;
        }
        if (modal)
            modal->close();
    };
    // At the next turn of the event loop after the box shows, and, for
    // what shows without a show event of its own, at the timer's turns.
    shown_ = std::make_unique<OnWindowShown>(close);
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, &t, close);
    t.start();
}

} // namespace testing::walk
