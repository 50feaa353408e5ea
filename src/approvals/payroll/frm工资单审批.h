#pragma once

#include "approvals/payroll/PayrollService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QMap>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace approvals::payroll {

// The payroll approver's window: the sheets waiting at the login post, the
// chosen sheet laid out by wage structure, its approval list, and the
// agreement or disagreement.
class frm工资单审批 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm工资单审批(shell::Session& session, QWidget* parent = nullptr);

    void 待审批列表();
    void 工资结构(const QString& typeCode, int payDay);
    void 工资单显示(const QString& number);
    void 工资单审批情况列表(const QString& number);
    void 同意();
    void 不同意();

protected:
    void activated() override;

private:
    void entryChosen(QTreeWidgetItem* item);
    void decide(bool agree);
    void tidy();
    void nothingToDecide();
    void clearSheetGrid();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    PayrollService service_;
    QList<PendingSheet> pending_;
    QList<WageStructure> structures_;
    QList<ApprovalLine> lines_;
    int shown_ = -1;           // index into pending_ of the sheet on screen, -1 for none

    QMap<int, QLabel*> Label1;
    QTreeWidget* TreeView1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

} // namespace approvals::payroll
