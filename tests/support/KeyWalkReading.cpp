// What the every-key walk reads of a window (see KeyWalkReading.h).

#include "support/KeyWalkReading.h"

#include "platform/grid/FlexGrid.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::isNamedControl;
using testing::drive::isOneLineBox;
using testing::drive::seenPart;

namespace testing::walk {

// The heading bar is itself a QAbstractItemView in Qt, so the second cast is what keeps it from
// counting as a view of its own.
bool isView(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w);
}

bool takesKeys(const QWidget* w)
{
    return isOneLineBox(w) || isView(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || (qobject_cast<const QComboBox*>(w) && !static_cast<const QComboBox*>(w)->isEditable());
}

// Samples a grid of 7 by 7 points and gives up at the first where the control, a part of it or a
// holder of it is found. Null therefore means either that some of it shows or that no sampled
// point fell inside the window; outOfView judges the second case.
const QWidget* coveredBy(const QWidget* w)
{
    const QWidget* top = w->window();
    // The control a part belongs to: its nearest named holder (a calendar's
    // view and the box it shows over itself for typed digits are one).
    const auto control = [](const QWidget* part) {
        // Stops at the window even when that has no name, so the climb cannot run past it to a
        // null parent.
        while (part && !isNamedControl(part) && !part->isWindow())
            part = part->parentWidget();
        return part;
    };
    const auto other = [&](const QWidget* at) {
        return at && at != w && !w->isAncestorOf(at) && !at->isAncestorOf(w) && control(at) != control(w);
    };
    // Points across it, its border rows aside, where the window shows it:
    // one where the window finds the control itself (or nothing of the
    // window's) is a place the user sees it.
    const QRect inner = w->rect().adjusted(3, 3, -3, -3);
    // A control six pixels or less across or down has nothing left inside its border rows, and is
    // reported as not covered.
    if (inner.isEmpty())
        return nullptr;
    const QRect shown = top->rect();
    const QWidget* over = nullptr;
    bool anyInSight = false;
    for (int i = 0; i <= 6; ++i) {
        for (int j = 0; j <= 6; ++j) {
            // For a control 100 pixels wide, inner starts at 3 and is 94 wide: i = 0 gives 3, i =
            // 3 gives 50, i = 6 gives 97. The last lies one pixel past inner but still within the
            // control.
            const QPoint p = w->mapTo(top, QPoint(inner.left() + inner.width() * i / 6,
                                                  inner.top() + inner.height() * j / 6));
            if (!shown.contains(p))
                continue;
            anyInSight = true;
            const QWidget* at = top->childAt(p);
            if (!at)
                continue;
            if (!other(at))
                return nullptr;
            // The first cover met is kept until the middle point, i and j both 3, replaces it with
            // the one found there.
            if (!over || (i == 3 && j == 3))
                over = control(at) ? control(at) : at;
        }
    }
    return anyInSight ? over : nullptr;
}

bool outOfView(const QWidget* w)
{
    // A control larger than the page it scrolls in can never show whole, so its size is first cut
    // down to each viewport around it.
    QSize room = w->size();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            room = room.boundedTo(p->size());
    const QRect seen = seenPart(w, w->window());
    // A box of 300 by 20 in a viewport of 200 by 400 has room 200 by 20, so it needs 24 pixels in
    // view across and 10 down. The floor of 1 keeps a control with no room from needing 0 pixels,
    // which would pass it as in view.
    const int across = std::max(1, std::min(room.width() / 2, 24));
    const int down = std::max(1, std::min(room.height() / 2, 24));
    return seen.width() < across || seen.height() < down;
}

QString viewRows(const QAbstractItemView* view)
{
    QStringList rows;
    // A grid is read whole, its heading rows and fixed columns included.
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view)) {
        for (int r = 0; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->cols(); ++c)
                cells << grid->textMatrix(r, c);
            rows << cells.join(u'\t');
        }
        return rows.join(u'\n');
    }
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    // Children of tree items are not read, nor anything past 300 rows or 8 columns; a change there
    // goes unseen by rowsChanged and shownState, which compare these texts.
    const int count = std::min(model->rowCount(view->rootIndex()), 300);
    const int cols = std::min(model->columnCount(view->rootIndex()), 8);
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << model->index(r, c, view->rootIndex()).data().toString();
        rows << cells.join(u'\t');
    }
    return rows.join(u'\n');
}

QString currentRow(const QAbstractItemView* view)
{
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view))
        return QString::number(grid->row());
    // The second child of the third top item gives "2/1"; with no current item the path is empty.
    // The column plays no part, so a move along a row is no change.
    QStringList path;
    for (QModelIndex i = view->currentIndex(); i.isValid(); i = i.parent())
        path.prepend(QString::number(i.row()));
    return path.join(u'/');
}

QChar letterOfAnotherRow(const QAbstractItemView* view)
{
    const auto pick = [](const QString& text) -> std::optional<QChar> {
        const QString t = text.trimmed();
        // Text that starts with a sign or a non-ASCII character gives no key, and the search goes
        // on to the next row.
        if (!t.isEmpty() && t.at(0).isLetterOrNumber() && t.at(0).unicode() < 128)
            return t.at(0).toLower();
        return std::nullopt;
    };
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view)) {
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            if (r != grid->row() && grid->col() < grid->cols())
                if (const auto c = pick(grid->textMatrix(r, grid->col())))
                    return *c;
        // No other row offers a usable character, so a plain digit is typed instead.
        return u'7';
    }
    if (const QAbstractItemModel* model = view->model()) {
        const QModelIndex current = view->currentIndex();
        // With no current item the view's top rows are searched in column 0; current.row() is then
        // -1, so no row is skipped.
        const QModelIndex parent = current.isValid() ? current.parent() : view->rootIndex();
        const int col = current.isValid() ? current.column() : 0;
        for (int r = 0; r < model->rowCount(parent); ++r)
            if (r != current.row())
                if (const auto c = pick(model->index(r, col, parent).data().toString()))
                    return *c;
    }
    return u'7';
}

QStringList shownState(const QWidget* window, const QWidget* apart)
{
    QStringList state;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w == apart || (apart && apart->isAncestorOf(w)))
            continue;
        QString text;
        // A button gives its tick and not its caption, and a multi-line box its first 500
        // characters; changes beyond these do not show in the state.
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            text = line->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* box = qobject_cast<const QComboBox*>(w))
            text = box->currentText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            text = spin->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->isCheckable() && button->isChecked() ? u"ticked"_s : QString();
        else if (const auto* edit = qobject_cast<const QTextEdit*>(w))
            text = edit->toPlainText().left(500);
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            text = plain->toPlainText().left(500);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            text = viewRows(view);
        // Controls of other kinds are entered with an empty text, so that their coming or going
        // still changes the list.
        state << w->objectName() + u'=' + text;
    }
    return state;
}

QString firstDifference(const QStringList& before, const QStringList& after)
{
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString a = i < before.size() ? before[i] : QString();
        const QString b = i < after.size() ? after[i] : QString();
        // Entries are compared by position. b is empty once `after` has run out, and the name then
        // comes from `before`. Cutting at the first equals sign turns "txtA=1=2" into "txtA".
        if (a != b)
            return (b.isEmpty() ? a : b).section(u'=', 0, 0);
    }
    return {};
}

QRect placed(const QWidget* w, const QWidget* top)
{
    // mapTo needs `top` to be an ancestor of `w`, or `w` itself.
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

bool isSingleControl(const QWidget* w)
{
    return isOneLineBox(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLabel*>(w) || qobject_cast<const QScrollBar*>(w);
}

bool tabStop(const QWidget* w)
{
    // The bit test also passes StrongFocus and WheelFocus, which include TabFocus; ClickFocus
    // alone does not.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && isNamedControl(w);
}

QList<Raised> raisedPanels(QWidget* window, const QSet<QWidget*>& before)
{
    QList<Raised> panels;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* p : all) {
        // Requiring a parent that stood shown before picks the outermost new widget: what lies
        // inside a new panel has a new parent and is passed over.
        if (!p->isVisible() || p->isWindow() || before.contains(p) || !p->parentWidget()
            || !before.contains(p->parentWidget()) || isSingleControl(p))
            continue;
        const QRect area = placed(p, window);
        Raised raised;
        for (QWidget* x : all) {
            // A control the panel covers takes the focus, or took it until
            // the platform set its focus aside under a panel.
            const bool control = tabStop(x)
                                 || (x->isVisible() && isNamedControl(x)
                                     && x->property("quenlorPolicyBeforeCover").isValid());
            if (!before.contains(x) || !control || x == p || p->isAncestorOf(x) || x->isAncestorOf(p)
                || x->isWindow())
                continue;
            // One point decides for each control, the middle of the overlap. A panel at 0,0 of 200
            // by 100 over a control at 150,50 of 100 by 100 overlaps in 50 by 50 pixels, tested at
            // 174,74.
            const QRect both = area & placed(x, window);
            if (both.isEmpty())
                continue;
            const QWidget* top = window->childAt(both.center());
            if (!top || !(top == p || p->isAncestorOf(top)))
                continue;
            bool coveredBefore = false;
            // Climbs from the panel to the window, looking for a holder that was shown before,
            // does not hold x and already lay over the same point.
            for (const QWidget* a = p->parentWidget(); a && a != window && !coveredBefore; a = a->parentWidget())
                coveredBefore = before.contains(const_cast<QWidget*>(a)) && !a->isAncestorOf(x)
                                && placed(a, window).contains(both.center());
            // A control newly covered settles the matter and ends the search. One that was covered
            // already is kept as a fallback, and a later newly covered one replaces it.
            if (!coveredBefore) {
                raised = Raised{p, x, false};
                break;
            }
            if (!raised.panel)
                raised = Raised{p, x, true};
        }
        if (raised.panel)
            panels << raised;
    }
    return panels;
}

QList<QPointer<QWidget>> newlyShown(QWidget* window, const QSet<QWidget*>& before)
{
    QList<QPointer<QWidget>> shown;
    for (QWidget* p : window->findChildren<QWidget*>()) {
        if (!p->isVisible() || p->isWindow() || before.contains(p) || !p->parentWidget()
            || !before.contains(p->parentWidget()) || isSingleControl(p))
            continue;
        const QList<QWidget*> inside = p->findChildren<QWidget*>();
        // tabStop asks for visible and enabled, so a new widget whose controls are all hidden or
        // disabled is left out.
        if (tabStop(p) || std::any_of(inside.begin(), inside.end(), [](const QWidget* c) { return tabStop(c); }))
            shown << p;
    }
    return shown;
}

QSet<QWidget*> shownWidgets(QWidget* window)
{
    // findChildren does not return the window itself. Without it in the set, a panel placed
    // directly in the window would fail the parent test of raisedPanels and newlyShown.
    QSet<QWidget*> shown{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

void settle()
{
    // Handling one event may post another, so several turns are run; a timer that is not yet due
    // is not waited for.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString keyName(QKeyCombination key, QChar letter)
{
    // Key_unknown marks a typed character, which is named by itself; other keys read like
    // "Ctrl+S".
    if (key.key() == Qt::Key_unknown)
        return QString(letter);
    return QKeySequence(key).toString();
}

} // namespace testing::walk
