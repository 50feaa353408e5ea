#pragma once

#include "approvals/budget/BudgetPlanService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/db/Db.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace approvals::budget {

// Looks up a department's budget plans over a range of years, shows a plan's
// lines and sets two plans side by side account by account.
class frm预算计划查询 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm预算计划查询(shell::Session& session, QWidget* parent = nullptr);

    void ListDepartments();
    void ListDepartmentPlans(int firstYear, int lastYear, const QString& deptCode);
    void ListComparablePlans();
    // The lines of the given rows, or of SelectedPlanNo when none are given.
    void ShowPlanLines(const std::optional<QList<BudgetPlanLine>>& rows = std::nullopt);

    const QString& selectedPlanNo() const { return SelectedPlanNo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Combo1_Click();
    void Text1_KeyPress(int index, int key);
    void List1_Click(int row);
    void Command1_Click();
    void Command5_Click();
    void Command6_Click();
    void Command2_Click();
    void Command3_Click();
    void fillList(QListWidget* list, const QList<BudgetPlan>& plans);
    QString deptCodeOf(const QString& name);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    BudgetPlanService service_;
    QString SelectedPlanNo;

    QComboBox* Combo1 = nullptr;
    QList<QLineEdit*> Text1;
    QListWidget* List1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Picture1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
};

} // namespace approvals::budget
