#pragma once

#include "common/DepartmentTreeService.h"
#include "documents/routes/ContractRouteService.h"
#include "platform/core/ErrorDisplay.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;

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

class RoutedRowsDelegate;

// Edits the countersign route of one contract: the user drops down the
// department tree, picks a department and one of its posts, says whether
// the step holds the veto and adds the step; a selected step can be
// deleted or moved up or down, except the steps already routed, which are
// shown shaded. No menu item opens it: its opener hands over the contract
// and the routed count (handOver) and then shows it, modal or not.
class frm合同流转路径修改 : public QDialog {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm合同流转路径修改(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over ContractRouteOpenTags; call it before showing the window.
    void handOver(const ContractRouteOpenTags& tags);

    // Reads the departments, the route and its mode again (each activation).
    void Form_Activate();
    void 刷新部门树();
    void 刷新合同流转路径();
    void Command3_Click();      // shows or hides the department tree
    void TreeView1_DblClick(const QTreeWidgetItem* item);  // takes the selected department
    void Text13_Change();       // lists the department's posts
    void Command6_Click();      // "添加"
    void Command8_Click();      // "删除"
    void Command32_Click(int index);   // 0 "↑", 1 "↓"

protected:
    bool event(QEvent* event) override;

private:
    void widenColumns(int row);
    void selectRow(int row);
    void MSFlexGrid1_Click(int row);
    qint64 currentStepId() const;
    int rowOf(qint64 id) const;   // the grid row of a step, 0 when it is not listed

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ContractRouteService service_;
    common::DepartmentTreeService departments_;
    ContractRouteOpenTags tags_;

    QLabel* Label21 = nullptr;
    QLineEdit* Text13 = nullptr;
    QToolButton* Command3 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;
    QLabel* Label22 = nullptr;
    QComboBox* Combo5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* Text14 = nullptr;
    QCheckBox* Check2 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    RoutedRowsDelegate* routedRows_ = nullptr;
    int currentRow_ = 0;   // the step row shown current: the one "删除" and the arrows act on
    QPushButton* Command32_0 = nullptr;
    QPushButton* Command32_1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command8 = nullptr;
};

} // namespace documents
