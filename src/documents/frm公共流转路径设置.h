#pragma once

#include "documents/SavedRouteService.h"
#include "platform/ChildWindow.h"

#include <QHash>
#include <QList>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class DepartmentTree;
class Session;
}

namespace documents {

// The common routing paths (owner 00000000): a list of the paths, a name
// panel to add or rename one, the chosen path's steps in a grid with delete
// and move actions, and the department and post tree whose double-clicked
// post becomes the grid's current step (the row below the steps adds one).
// Opened from the main menu; it exists once.
class frm公共流转路径设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm公共流转路径设置(shell::Session& session, QWidget* parent = nullptr);

    // Grid columns.
    static constexpr int colIndex = 0, colDepartment = 1, colPost = 2, colHolder = 3, colDelete = 4, colUp = 5,
                         colDown = 6, colId = 7;

    void Form_Load();
    void 刷新流转路径();
    bool 添加流转路径();
    bool 流转路径更名();
    bool 删除流转路径();
    void Label1_Click(int index);
    void Picture8_Click(int index);
    void List2_Click();
    void MSFlexGrid3_Click();
    void TreeView1_DblClick();

    QPushButton* Label1(int index) const { return labels_.value(index); }

private:
    // Runs a write of the path name and shows the path it answers; a refusal
    // or failure is shown and answers false.
    bool saveName(const std::function<qint64()>& write);
    QPushButton* action(int index, const QString& caption, QWidget* parent);
    void cutGrid(bool designedRow);
    void loadSteps();
    void showNamePanel(bool renaming);
    void fail(const platform::AppError& e);
    int blankRow() const { return int(steps_.size()) + 1; }
    int chosenIndex() const;

    shell::Session& s_;
    SavedRouteService service_;
    QList<SavedRoute> routes_;         // List2's entries
    QList<SavedRouteStep> steps_;      // the loaded path's steps, by grid row - 1
    qint64 routeId_ = 0;               // the loaded path; 0 while none
    bool renaming_ = false;            // the name panel renames rather than adds
    QHash<int, QPushButton*> labels_;

    QLineEdit* Text5 = nullptr;
    QToolButton* Picture8_6 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label1_17 = nullptr;
    QFrame* Picture15 = nullptr;
    QLineEdit* Text6 = nullptr;
    QCheckBox* Check2 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QToolButton* Picture8_7 = nullptr;
    shell::DepartmentTree* TreeView1 = nullptr;
};

} // namespace documents
