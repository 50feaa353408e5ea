#pragma once

#include "evaluation/setup/ObjectPanelBase.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidgetItem;

namespace common {
class DepartmentTree;
}

namespace evaluation::setup {

// The departments a system of type "针对部门考核" evaluates, picked in the
// department tree that drops down over the grid.
class DepartmentPanel : public ObjectPanelBase {
public:
    explicit DepartmentPanel(shell::Session& session, QWidget* parent = nullptr);

    void reload() override { 部门考评列表(); }
    void 部门考评列表();

    void Command3_Click();   // 添加 / 取消添加
    void Command4_Click();   // 确定
    void Command5_Click();   // 删除
    void Command6_Click();   // the tree's drop-down button
    void MSFlexGrid1_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);

private:
    void buildTree();

    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;
    bool treeBuilt_ = false;
};

// The posts a system of type "针对岗位考核" evaluates, found department by
// department, and the staff categories the system evaluates.
class PostPanel : public ObjectPanelBase {
public:
    explicit PostPanel(shell::Session& session, QWidget* parent = nullptr);

    void reload() override;
    void 岗位考评列表();
    // The post search of the department box and the category list.
    void 岗位查询();

    void Command7_Click();    // the "…" button: the department tree
    void Command8_Click();    // 添加 / 取消添加
    void Command9_Click();    // 确定
    void Command10_Click();   // 删除
    void Command11_Click();   // the post list's drop-down button
    void Command18_Click();   // 添加全部
    void MSFlexGrid2_Click();
    void List1_Click(const QString& entry);
    void TreeView1_NodeClick(QTreeWidgetItem* node);

private:
    void loadLists();
    QStringList tickedCategories() const;
    // The ticked categories with the stored ones as last read or saved.
    StaffCategories categoriesToSave() const { return {tickedCategories(), categoriesRead_}; }
    void categoryTicked();
    void tickAll(bool on);
    void setDepartmentBox(const QString& text);

    QLineEdit* Text2 = nullptr;
    QPushButton* Command7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QListWidget* List2 = nullptr;
    QCheckBox* Check1 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;
    bool treeBuilt_ = false;
    bool filling_ = false;   // ticks set by a load write nothing
    QVariant categoriesRead_;   // the stored 被考核岗位类别代号 as last read or saved
    // The department entry ("code name") of each listed object by its ID,
    // for the department box when its row is clicked; none for a new row.
    QHash<qint64, QString> departmentEntries_;
};

} // namespace evaluation::setup
