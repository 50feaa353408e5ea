#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace platform {

// Which panels stand over the controls of a window: what the measure of what
// is seen (SeenMeasure) asks before it says whether one of them hides a
// control (isCovered), and what the focus rule (FocusInSight) works the Tab
// stops out from. The panels themselves (CoveringPanel) keep the watcher of
// each panel here, and so build on it; it builds on nothing of theirs.

// Where a control's Tab order and stacking belong: its window, or its frame
// in the main window's area.
QWidget* stackingScope(const QWidget* control);

// The watcher of one panel that covers what lies beneath it, a child of the
// panel (CoveringPanel's watcher of each panel is one): the panel stands
// while it is shown in its scope. Only that watcher makes one, so that the
// panels may take each watcher in a scope for their own.
class StandingPanel : public QObject {
public:
    ~StandingPanel() override;

    QWidget* panel() const { return panel_; }
    bool shown() const;

    // The watchers of the panels whose scope is `scope`, in the order of the
    // scope's tree (a panel's parents before its children, siblings in their
    // order), as a search of the scope's children would give them.
    static QList<StandingPanel*> in(QWidget* scope);

protected:
    explicit StandingPanel(QWidget* panel);

    QWidget* const panel_;
};

// The panels that stand in `scope` (a window, or its frame in the main
// window's area) and cover what lies beneath them, in the order of the
// scope's tree (a panel before the panels within it).
QList<QWidget*> standingPanels(QWidget* scope);

} // namespace platform
