#include "platform/focus/StandingPanels.h"

#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Every watcher alive, in the order they were made: the panels' rules ask
// after each focus change and key, and a search of the window's objects by
// name for them was a tenth of the time a walk through the windows took.
QList<StandingPanel*>& everyStandingPanel()
{
    static QList<StandingPanel*> panels;
    return panels;
}

// Where an object stands in its scope's tree: the index of each of its
// ancestors among their siblings, from the scope down.
QVarLengthArray<qsizetype, 16> treePosition(const QObject* o, const QObject* scope)
{
    QVarLengthArray<qsizetype, 16> path;
    for (; o && o != scope; o = o->parent())
        path.append(o->parent() ? o->parent()->children().indexOf(o) : 0);
    std::reverse(path.begin(), path.end());
    return path;
}

// Puts `panels`, watchers of panels whose scope is `scope`, in the order of
// the scope's tree, each one's place in it found once. No two stand in the
// same place, so the order is the same whatever it was before.
void sortByTree(QList<StandingPanel*>& panels, const QWidget* scope)
{
    if (panels.size() < 2)
        return;
    QList<std::pair<QVarLengthArray<qsizetype, 16>, StandingPanel*>> placed;
    placed.reserve(panels.size());
    for (StandingPanel* panel : std::as_const(panels))
        placed.append({treePosition(panel, scope), panel});
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.cbegin(), a.first.cend(), b.first.cbegin(), b.first.cend());
    });
    for (qsizetype i = 0; i < placed.size(); ++i)
        panels[i] = placed[i].second;
}

} // namespace

QWidget* stackingScope(const QWidget* control)
{
    auto* at = const_cast<QWidget*>(control);
    while (at->parentWidget() && !at->isWindow() && at->windowType() != Qt::SubWindow)
        at = at->parentWidget();
    return at;
}

StandingPanel::StandingPanel(QWidget* panel) : QObject(panel), panel_(panel)
{
    everyStandingPanel().append(this);
}

StandingPanel::~StandingPanel()
{
    everyStandingPanel().removeOne(this);
}

bool StandingPanel::shown() const
{
    return panel_->isVisibleTo(stackingScope(panel_));
}

QList<StandingPanel*> StandingPanel::in(QWidget* scope)
{
    QList<StandingPanel*> panels;
    for (StandingPanel* panel : everyStandingPanel())
        if (stackingScope(panel->panel()) == scope)
            panels.append(panel);
    sortByTree(panels, scope);
    return panels;
}

QList<QWidget*> standingPanels(QWidget* scope)
{
    // Only those shown are put in order.
    QList<StandingPanel*> shown;
    for (StandingPanel* panel : everyStandingPanel())
        if (stackingScope(panel->panel()) == scope && panel->shown())
            shown.append(panel);
    sortByTree(shown, scope);
    QList<QWidget*> panels;
    panels.reserve(shown.size());
    for (StandingPanel* panel : std::as_const(shown))
        panels.append(panel->panel());
    return panels;
}

} // namespace platform
