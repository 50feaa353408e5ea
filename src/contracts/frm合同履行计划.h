#pragma once

#include "contracts/PerformancePlanService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// The contract and the mode: the countersigning window opens the
// completion-check mode; the edit mode ("编辑") keeps the nodes themselves.
struct 履行计划参数 {
    QString 合同编号;
    QString 合同名称;
    bool 编辑 = false;
};

// The control nodes of one contract's performance plan with their checks.
class frm合同履行计划 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    frm合同履行计划(shell::Session& session, const 履行计划参数& p, QWidget* parent = nullptr);

protected:
    void activated() override;

private:
    void load();
    void saveNode();
    void addOrCancel();
    void deleteNode();
    void nodeClicked(int row);
    void checkClicked(int row);
    void saveCheck();
    int rowOfNode(platform::FlexGrid* grid, const QString& id) const;   // 0 when not listed
    bool adding() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    履行计划参数 p_;
    PerformancePlanService service_;
    bool loaded_ = false;
    QString shownNode_;    // the ID of the node loaded into the edit boxes
    QString shownCheck_;   // the ID of the node whose check the boxes show
    // The nodes as the lists show them, by ID: a change, a check or a delete
    // is written only while the node is stored as shown.
    QHash<QString, ControlNode> listed_;

    QLineEdit* Text4[2] = {};
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* editPart_ = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPlainTextEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
};

} // namespace contracts
