#include "platform/focus/StandingPanels.h"

#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>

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
    if (panels.size() > 1)
        std::sort(panels.begin(), panels.end(), [scope](const StandingPanel* a, const StandingPanel* b) {
            const auto pa = treePosition(a, scope);
            const auto pb = treePosition(b, scope);
            return std::lexicographical_compare(pa.cbegin(), pa.cend(), pb.cbegin(), pb.cend());
        });
    return panels;
}

QList<QWidget*> standingPanels(QWidget* scope)
{
    QList<QWidget*> panels;
    for (StandingPanel* panel : StandingPanel::in(scope))
        if (panel->shown())
            panels.append(panel->panel());
    return panels;
}

} // namespace platform
