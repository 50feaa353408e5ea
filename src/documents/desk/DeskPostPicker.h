#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace documents {

// The department and post picker of the add-step panel: the step box
// Text10(1), the button Command2 that shows and hides the tree, and the tree
// TreeView2 (current departments by code length, then code; a department's
// posts added on its first click). A click on a post writes it into the box
// and hides the tree.
class DeskPostPicker : public QWidget {
public:
    explicit DeskPostPicker(shell::Session& session, QWidget* parent = nullptr);

    // Builds the department nodes (部门树刷新); the first "…" does it when
    // nothing has. Throws AppError.
    void refresh();
    // The picked department and post codes (Text10(1).Tag); none before a pick.
    std::optional<std::pair<QString, QString>> picked() const;
    QString pickedText() const;
    common::DepartmentTree* tree() const { return TreeView2; }

    // The step box's text for a post node, from the node's text and its
    // department's: the department name's first word, the post name's first
    // word and the holder word, each after a blank.
    static QString stepText(const QString& departmentNodeText, const QString& postNodeText);

private:
    void pick(QTreeWidgetItem* item);

    QLineEdit* Text10_1 = nullptr;
    QPushButton* Command2 = nullptr;
    common::DepartmentTree* TreeView2 = nullptr;
    std::optional<std::pair<QString, QString>> picked_;
    bool built_ = false;   // the department nodes were read
};

} // namespace documents
