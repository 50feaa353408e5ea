#pragma once

#include "documents/routes/SavedRouteService.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QTreeWidgetItem;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace documents {

// The editor of saved routing paths, one for a user's own paths (in the
// drafting box) and one for the common paths (a window of its own): the
// name box with the paths in a drop-down list, a name panel to add or
// rename a path, the chosen path's steps in a grid with delete and move
// actions, and the department and post tree whose double-clicked post
// becomes the grid's current step (the blank row below the steps adds one).
// Its actions are the labels Label1(13) "+ 添加", Label1(16) "┫ 修改",
// Label1(14) "× 删除", and Label1(19) "确定" and Label1(20) "取消" of the
// name panel; the host adds its own to the same bar.
class SavedRouteEditor : public QWidget {
public:
    // Grid columns.
    static constexpr int colIndex = 0, colDepartment = 1, colPost = 2, colHolder = 3, colDelete = 4, colUp = 5,
                         colDown = 6, colId = 7;

    SavedRouteEditor(shell::Session& session, RouteOwner owner, QWidget* parent = nullptr);

    // An action label of the host, at the end of the action bar.
    QLabel* addAction(int index, const QString& caption, std::function<void()> onClick);
    // What "× 删除" does; without it the label does nothing.
    void setDeleteAction(std::function<void()> action) { deleteAction_ = std::move(action); }
    // What reloads the path lists after a path was added or renamed; by
    // default the editor's own list alone.
    void setReload(std::function<void()> reload) { reload_ = std::move(reload); }
    // The grid without its ID column, every column's cells centred.
    void hideIdColumn();

    // The paths of List2 again, none chosen. Throws AppError.
    void reloadList();
    // The department nodes of the tree. Throws AppError.
    void refreshTree();
    // No path loaded: the name box empty, the grid cut to its heading row
    // (with one empty row when designedRow), the tree and its button hidden,
    // "× 删除" and "┫ 修改" disabled. The choice in List2 stays.
    void clearPath(bool designedRow);
    // The path chosen in List2.
    std::optional<SavedRoute> chosenRoute() const;

    // Adding and renaming the path of the name panel; false when refused or
    // failed, after saying why.
    bool 添加流转路径();
    bool 流转路径更名();
    void Label1_Click(int index);
    void Picture8_Click(int index);
    void List2_Click(int row);
    void MSFlexGrid3_Click(int row, int col);
    void TreeView1_DblClick(QTreeWidgetItem* item);

    QLabel* Label1(int index) const { return labels_.value(index); }

private:
    QLabel* action(int index, const QString& caption, QWidget* parent, std::function<void()> onClick);
    // Runs a write of the path name and shows the path it answers.
    bool saveName(const std::function<qint64()>& write);
    void cutGrid(bool designedRow);
    void loadSteps();
    void showNamePanel(bool renaming);
    int blankRow() const { return int(steps_.size()) + 1; }

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    RouteOwner owner_;
    SavedRouteService service_;
    QList<SavedRoute> routes_;         // List2's entries
    QList<SavedRouteStep> steps_;      // the loaded path's steps, by grid row - 1
    qint64 routeId_ = 0;               // the loaded path; 0 while none
    int stepRow_ = 0;                  // the grid row shown as current: the step a post from the tree replaces
    bool renaming_ = false;            // the name panel renames rather than adds
    std::function<void()> deleteAction_;
    std::function<void()> reload_;
    QHash<int, QLabel*> labels_;

    QHBoxLayout* bar_ = nullptr;
    QLineEdit* Text5 = nullptr;
    QToolButton* Picture8_6 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label1_17 = nullptr;
    QFrame* Picture15 = nullptr;
    QLineEdit* Text6 = nullptr;
    QCheckBox* Check2 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QToolButton* Picture8_7 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;
};

} // namespace documents
