#include "platform/focus/SeenMeasure.h"

#include "platform/focus/ClickedFocus.h"
#include "platform/focus/StandingPanels.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <bit>

namespace platform {

namespace {

// How far to scroll one way so that the control at [from, to] shows in
// [0, room), with `margin` around it where that fits. What fits is shown
// whole. What is larger than the room is shown from its start where Tab
// brought it (`fromItsStart`); given the focus otherwise, it stays where it
// is while it fills half of the room (a tall list whose top shows below a
// window's captions keeps them in view), and is else brought in by its start:
// no further than needed.
int scrollBy(int from, int to, int room, int margin, bool fromItsStart)
{
    if (to - from > room) {
        const int shown = std::min(to, room) - std::max(from, 0);
        if (fromItsStart)
            return from;
        if (2 * shown >= room)
            return 0;
        return from > 0 ? from : std::max(from, to - room);
    }
    if (to - from + 2 * margin <= room) {
        from -= margin;
        to += margin;
    }
    if (from < 0)
        return from;
    if (to > room)
        return std::min(to - room, from);
    return 0;
}

// The page or area whose view is `view` and which scrolls to a control
// within it (bringIntoView), or null.
const QAbstractScrollArea* scrollingTo(const QWidget* view, const QWidget* control)
{
    const QWidget* holder = view->parentWidget();
    if (const auto* area = qobject_cast<const QMdiArea*>(holder); area && area->viewport() == view)
        return area;
    if (const auto* page = qobject_cast<const QScrollArea*>(holder);
        page && page->viewport() == view && page->widget() && page->widget()->isAncestorOf(control))
        return page;
    return nullptr;
}

// Whether `w` paints the whole of its place: its own background, or a
// control whose look fills it (a box, a combo, a push button).
bool paintsItsPlace(const QWidget* w)
{
    if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->testAttribute(Qt::WA_PaintOnScreen))
        return true;
    if (w->autoFillBackground() && w->palette().brush(w->backgroundRole()).isOpaque())
        return true;
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return !button->isFlat();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QProgressBar*>(w);
}

// What `w` draws over the controls beneath it, in `top`'s coordinates: its
// place where it paints it, else what its own controls paint.
QRegion drawnBy(const QWidget* w, const QWidget* top, int depth = 0)
{
    const QRect place(w->mapTo(top, QPoint(0, 0)), w->size());
    if (paintsItsPlace(w))
        return place;
    QRegion drawn;
    if (depth > 12)
        return drawn;
    for (const QObject* o : w->children()) {
        const auto* inner = qobject_cast<const QWidget*>(o);
        if (inner && !inner->isWindow() && inner->isVisible())
            drawn += drawnBy(inner, top, depth + 1) & place;
    }
    return drawn;
}

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

qint64 areaOf(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// How much of `part` of `control` there is to see: a part larger than the
// parts that hold the control counts by the room they give it.
qint64 roomFor(const QWidget* control, const QRect& part)
{
    qint64 room = areaOf(part);
    for (const QWidget* p = control->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        room = std::min(room, std::max<qint64>(areaOf(p->rect()), 1));
    return room;
}

// `part` moved as little as it takes to lie within `room`, and cut to it: a
// cell or a text cursor its view scrolled away from comes back to the edge
// it left by, with the first key.
QRect intoRoom(QRect part, const QRect& room)
{
    if (room.isEmpty())
        return {};
    if (part.left() < room.left() || part.width() > room.width())
        part.moveLeft(room.left());
    else if (part.right() > room.right())
        part.moveRight(room.right());
    if (part.top() < room.top() || part.height() > room.height())
        part.moveTop(room.top());
    else if (part.bottom() > room.bottom())
        part.moveBottom(room.bottom());
    return part & room;
}

// What of `part` (in the coordinates of `control`) the user sees, in the
// control's coordinates: as things stand, or (`scrolled`) once each page and
// the area that holds the control has scrolled to show that part.
// Each part that holds the control cuts it, and what is drawn over it there
// hides it: controls within a page that scrolls move with it, those over the
// page stay where they are.
QRegion seenOf(const QWidget* control, const QRect& part, bool scrolled)
{
    if (!control->isVisible())
        return {};
    if (control->isWindow())
        return QRegion(part & control->rect());
    const QWidget* top = control->window();
    QRegion seen(part & control->rect());
    QPoint moved;   // how far scrolling moved the control
    const QWidget* w = control;
    while (w != top && !seen.isEmpty()) {
        const QWidget* parent = w->parentWidget();
        seen.translate(w->pos());
        const QObjectList& stacking = parent->children();
        for (qsizetype i = stacking.indexOf(const_cast<QWidget*>(w)) + 1; i < stacking.size(); ++i) {
            // What a part draws lies within its place: one that does not
            // meet what is left of the control takes nothing from it.
            const auto* above = qobject_cast<const QWidget*>(stacking.at(i));
            if (above && !above->isWindow() && above->isVisible()
                && above->geometry().intersects(seen.boundingRect()))
                seen -= drawnBy(above, parent);
        }
        if (scrolled && scrollingTo(parent, control)) {
            const QRect place = part.translated(control->mapTo(parent, QPoint(0, 0)) + moved);
            const QPoint by = scrollFor(place, parent->size(), false);
            moved -= by;
            seen.translate(-by);
        }
        seen &= parent->rect();
        w = parent;
    }
    return seen.translated(-(control->mapTo(top, QPoint(0, 0)) + moved));
}

// Whether the user sees at least half of `part` of `control`, or of the room
// the parts that hold it give it, as things stand or (`scrolled`) once the
// views scrolled to it: the one count of the room a control's parts give it.
bool seesHalfOf(const QWidget* control, const QRect& part, bool scrolled)
{
    return 2 * areaOf(seenOf(control, part, scrolled)) >= roomFor(control, part);
}

// Whether the user sees at least half of the part of `control` its keys act
// on, as things stand or once the views scrolled to it.
bool seesHalfOfWork(const QWidget* control, bool scrolled)
{
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
        return false;
    if (control->isWindow())
        return true;
    if (isCovered(control) && !focusByClick(control))
        return false;
    const QRect work = workingPart(control);
    return areaOf(work) > 0 && seesHalfOf(control, work, scrolled);
}

// How far a panel may reach into a control's edge and still leave it whole
// to the eye: a frame whose border row touches a box covers nothing of it.
constexpr int touchingEdge = 2;

// Whether a part that holds `w`, below `upTo`, lies wholly within `over` (in
// `scope`'s coordinates): a control in it goes with it, also where its own
// place is scrolled out of sight.
bool inAPartUnder(const QRect& over, const QWidget* w, const QWidget* upTo, const QWidget* scope)
{
    for (const QWidget* p = w->parentWidget(); p && p != upTo; p = p->parentWidget()) {
        const QRect part = placeInScope(p, scope);
        if (!part.isEmpty() && over.contains(part))
            return true;
    }
    return false;
}

// A place in the scope as the rows and columns of pixels it spans, kept
// without QRect's ways with empty ones: what the parts holding a control
// leave of it, whichever of them is taken first.
struct Spans {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool empty() const { return left > right || top > bottom; }
    // Whether these spans, widened by `by` on each side, meet `over`.
    bool meet(const QRect& over, int by) const
    {
        return left - by <= over.right() && over.left() <= right + by && top - by <= over.bottom()
            && over.top() <= bottom + by;
    }
    bool within(const QRect& over) const
    {
        return over.left() <= left && right <= over.right() && over.top() <= top && bottom <= over.bottom();
    }
};

// Whether a panel at `over` may lie over a control of its scope whose parts
// leave it `left`, where `partLeft` is what they leave of the nearest part
// holding it below the scope of which any is left (null where none is).
// What panelLiesOver asks of the two places, widened to what holds whatever
// QRect makes of an empty one:
// - whether its place, less the touching edge, meets the panel's: what the
//   parts leave of it is `left` where that is anything, else `left` itself
//   or QRect()'s spans, and the edge taken from a place narrower than two
//   edges turns it over, no further than three rows beyond it;
// - or whether the panel takes in a part holding it of which anything is
//   left: then it takes in that nearest one too, which lies within it.
bool mayLieOver(const QRect& over, const Spans& left, const Spans* partLeft)
{
    constexpr int turnedOver = touchingEdge + 1;
    if (left.meet(over, turnedOver) || (left.empty() && Spans().meet(over, turnedOver)))
        return true;
    return partLeft && partLeft->within(over);
}

// The walk through a scope's tree that controlsNearPanels makes. A panel
// lies over no control that comes after it in the walk, nor over one
// holding it: panelLiesOver asks that the control be lower in the stacking
// below the part both lie in, which puts it, and all within it, before the
// panel.
class NearWalk {
public:
    NearWalk(const QWidget* scope, const QList<QWidget*>& panels)
    {
        for (qsizetype i = 0; i < panels.size() && i < 64; ++i) {
            overs_.append(placeInScope(panels[i], scope));
            QVarLengthArray<const QWidget*, 16> path;
            for (const QWidget* p = panels[i]; p && p != scope; p = p->parentWidget())
                path.append(p);
            std::reverse(path.begin(), path.end());
            paths_.append(path);
            if (!path.isEmpty())
                holdingAny_ |= quint64(1) << i;
        }
    }

    QList<NearPanels> found;

    // Adds the controls within `parent` whose stacking scope is that of
    // `parent`, `depth` parts below the scope (none for the scope itself):
    // `holding` the panels that `parent` holds (all for the scope), `at`
    // where `parent` stands in the scope, `left` what its parts leave of it
    // (null for the scope), `partLeft` as mayLieOver has it for the controls
    // within it.
    void addWithin(const QWidget* parent, qsizetype depth, quint64 holding, QPoint at, const Spans* left,
                   const Spans* partLeft)
    {
        for (QObject* o : parent->children()) {
            // Only widgets hold widgets; a window, or a frame in the main
            // window's area, is a stacking scope of its own, with all
            // within it.
            if (!o->isWidgetType())
                continue;
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() || w->windowType() == Qt::SubWindow)
                continue;
            const QRect place = w->geometry();
            const QPoint from = at + place.topLeft();
            Spans mine{from.x(), from.y(), from.x() + place.width() - 1, from.y() + place.height() - 1};
            if (left)
                mine = {std::max(mine.left, left->left), std::max(mine.top, left->top),
                        std::min(mine.right, left->right), std::min(mine.bottom, left->bottom)};
            // The panels it is, and those it is or holds.
            quint64 isPanel = 0, holds = 0;
            for (quint64 rest = holding; rest; rest &= rest - 1) {
                const int i = std::countr_zero(rest);
                if (paths_[i].size() > depth && paths_[i][depth] == w) {
                    holds |= quint64(1) << i;
                    if (paths_[i].size() == depth + 1)
                        isPanel |= quint64(1) << i;
                }
            }
            passed_ |= isPanel;
            quint64 near = 0;
            for (qsizetype i = 0; i < overs_.size(); ++i)
                if (!((passed_ | holds) >> i & 1U) && mayLieOver(overs_[i], mine, partLeft))
                    near |= quint64(1) << i;
            found.append({w, near});
            addWithin(w, depth + 1, holds, from, &mine, mine.empty() ? partLeft : &mine);
        }
    }

    // The panels held by parts of the scope (all but the scope itself).
    quint64 holdingAny() const { return holdingAny_; }

private:
    QList<QRect> overs_;
    // The parts from the scope down to each panel, the panel last.
    QVarLengthArray<QVarLengthArray<const QWidget*, 16>, 8> paths_;
    quint64 holdingAny_ = 0;
    quint64 passed_ = 0;   // the panels the walk has come to
};

} // namespace

QRegion seenPart(const QWidget* control)
{
    if (!control->isVisible())
        return {};
    return seenOf(control, control->rect(), false);
}

QRect leftByItsParts(const QWidget* control, const QRect& part)
{
    QRect left(control->mapToGlobal(part.topLeft()), part.size());
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        left &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;   // a window of its own is not cut by its opener
    }
    return left.translated(-control->mapToGlobal(QPoint(0, 0)));
}

bool drawnOver(const QWidget* control)
{
    return seenPart(control) != QRegion(leftByItsParts(control, control->rect()));
}

QRect workingPart(const QWidget* control)
{
    const QRect whole = control->rect();
    // A box: its text cursor, where the next key goes. A cursor its box
    // scrolled away from comes back with the first key.
    const QWidget* box = typingLineOf(control);
    if (!box && (qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control)))
        box = control;
    if (box) {
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (cursor.isValid() && !cursor.isEmpty()) {
            const QRect place(box->mapTo(control, QPoint(0, 0)), box->size());
            QRect room = place;
            // A one-line box draws its text within its margins and, as it
            // paints, scrolls the text to show the cursor there: a cursor a
            // key has just taken past them (the text kept to the part seen
            // beside a panel) stands at their edge.
            if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
                const QRect text = place.marginsRemoved(line->textMargins());
                if (!text.isEmpty())
                    room = text;
            }
            const QRect at = intoRoom(cursor.translated(place.topLeft()), room & whole);
            if (!at.isEmpty())
                return at;
        }
        return whole;
    }
    // A list or grid: its current cell, where the view shows it or would;
    // without one, its first row, where the first key goes, or the top of
    // an empty view.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        const QWidget* port = view->viewport();
        const QRect room = QRect(port->mapTo(control, QPoint(0, 0)), port->size()) & whole;
        if (room.isEmpty())
            return whole;
        QModelIndex at = view->currentIndex();
        if (!at.isValid() && view->model() && view->model()->rowCount(view->rootIndex()) > 0)
            at = view->model()->index(0, 0, view->rootIndex());
        const QRect cell = at.isValid() ? view->visualRect(at) : QRect();
        if (cell.isEmpty())
            return QRect(room.topLeft(), QSize(room.width(), std::min(room.height(), view->fontMetrics().height() + 4)));
        const QRect shown = intoRoom(cell.translated(port->mapTo(control, QPoint(0, 0))), room);
        return shown.isEmpty() ? room : shown;
    }
    return whole;
}

bool halfShown(const QWidget* control)
{
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
        return false;
    if (control->isWindow())
        return true;
    return seesHalfOf(control, control->rect(), false);
}

bool seesWork(const QWidget* control)
{
    return seesHalfOfWork(control, false);
}

bool workInReach(const QWidget* control)
{
    return seesHalfOfWork(control, true);
}

bool seenWhole(const QWidget* control)
{
    return control->isVisible() && seenPart(control) == QRegion(control->rect());
}

bool outOfSight(const QWidget* control)
{
    if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
        return true;
    if (control->isWindow())
        return false;
    if (isCovered(control) && !focusByClick(control))
        return true;
    if (!seenPart(control).isEmpty())
        return false;
    // Nothing of it shows: it is in sight only where a page or the area can
    // scroll it back, or a list or grid holds it that scrolled it away. What
    // is drawn over all of it where its parts leave it goes with it when the
    // view that holds it scrolls (a window in the area under its own panel).
    if (!seenOf(control, control->rect(), true).isEmpty())
        return false;
    return !inAScrolledView(control) || !leftByItsParts(control, control->rect()).isEmpty();
}

bool keysSeen(const QWidget* control)
{
    if (seesWork(control))
        return true;
    return focusByClick(control) && !seenPart(control).isEmpty();
}

bool inAScrolledView(const QWidget* control)
{
    QRect place = control->rect();
    for (const QWidget* w = control; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        place.translate(w->pos());
        const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scrolling && scrolling->viewport() == parent)
            return true;
        if (!place.intersects(parent->rect()))
            return false;
    }
    return false;
}

QLineEdit* typingLineOf(const QWidget* control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return const_cast<QLineEdit*>(line);
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->isEditable() ? list->lineEdit() : nullptr;
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

QPoint scrollFor(const QRect& place, const QSize& room, bool fromItsStart)
{
    return QPoint(scrollBy(place.left(), place.right() + 1, room.width(), sightMargin, fromItsStart),
                  scrollBy(place.top(), place.bottom() + 1, room.height(), sightMargin, fromItsStart));
}

QRect placeInScope(const QWidget* control, const QWidget* scope)
{
    // The control and the parts holding it, up to the scope, each met once:
    // where one stands in the scope is the sum of its own place in its parent
    // and theirs above it. A window on the way is no part of the scope.
    QVarLengthArray<const QWidget*, 24> parts;
    const QWidget* w = control;
    for (; w && w != scope; w = w->parentWidget()) {
        if (w->isWindow()) {
            w = nullptr;
            break;
        }
        parts.append(w);
    }
    if (control == scope || !w)
        return QRect(QPoint(0, 0), control->size());   // a window of its own: where it stands
    QVarLengthArray<QPoint, 24> at(parts.size());
    QPoint from;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        from += parts[i]->geometry().topLeft();
        at[i] = from;
    }
    // Cut by each part, from the nearest out.
    QRect place(at[0], control->size());
    for (qsizetype i = 1; i < parts.size(); ++i)
        place &= QRect(at[i], parts[i]->size());
    return place;
}

namespace {

// What a panel must be to lie over a control, here and in liesOverPlace, is
// what the walk for the controls near the panels (NearWalk, mayLieOver)
// sets panels aside by: the two change together.

// The part below which `panel` and `w` both lie, where `w` is lower in the
// stacking there; null where it is not, where one of them holds the other,
// or where they lie in no part together.
const QWidget* partUnderPanel(const QWidget* panel, const QWidget* w)
{
    if (w == panel || panel->isAncestorOf(w) || w->isAncestorOf(panel))
        return nullptr;
    QVarLengthArray<const QWidget*, 16> mine;
    for (const QWidget* p = panel; p; p = p->parentWidget())
        mine.append(p);
    const QWidget* theirs = w;
    while (theirs->parentWidget() && !mine.contains(theirs->parentWidget()))
        theirs = theirs->parentWidget();
    const QWidget* common = theirs->parentWidget();
    if (!common)
        return nullptr;
    const QWidget* ours = mine.at(mine.indexOf(common) - 1);
    const QObjectList& stacking = common->children();
    if (stacking.indexOf(theirs) > stacking.indexOf(ours))
        return nullptr;
    return common;
}

// Whether a panel at `over` in `scope` lies over `w`, at `place` there and
// lower in the stacking below `common`: their places meet, or the panel
// takes in a part holding it.
bool liesOverPlace(const QRect& over, const QWidget* w, const QRect& place, const QWidget* common,
                   const QWidget* scope)
{
    if (place.adjusted(touchingEdge, touchingEdge, -touchingEdge, -touchingEdge).intersects(over))
        return true;
    return inAPartUnder(over, w, common, scope);
}

} // namespace

bool panelLiesOver(const QWidget* panel, const QWidget* control)
{
    const QWidget* common = partUnderPanel(panel, control);
    if (!common)
        return false;
    const QWidget* scope = stackingScope(panel);
    return liesOverPlace(placeInScope(panel, scope), control, placeInScope(control, scope), common, scope);
}

bool panelHides(const QWidget* panel, const QWidget* control)
{
    // The places are measured once for both questions.
    const QWidget* common = partUnderPanel(panel, control);
    if (!common)
        return false;
    const QWidget* scope = stackingScope(panel);
    const QRect over = placeInScope(panel, scope);
    const QRect place = placeInScope(control, scope);
    if (!liesOverPlace(over, control, place, common, scope))
        return false;
    const QRect inner = place.adjusted(touchingEdge, touchingEdge, -touchingEdge, -touchingEdge);
    return place.isEmpty() || over.contains(inner.isEmpty() ? place : inner)
        || inAPartUnder(over, control, scope, scope);
}

QList<NearPanels> controlsNearPanels(QWidget* scope, const QList<QWidget*>& panels)
{
    if (stackingScope(scope) != scope)
        return {};   // no control's stacking stops at it
    NearWalk walk(scope, panels);
    walk.addWithin(scope, 0, walk.holdingAny(), QPoint(), nullptr, nullptr);
    return std::move(walk.found);
}

bool isCovered(const QWidget* control)
{
    const QList<QWidget*> standing = standingPanels(stackingScope(control));
    return std::any_of(standing.cbegin(), standing.cend(),
                       [control](const QWidget* panel) { return panelHides(panel, control); });
}

} // namespace platform
