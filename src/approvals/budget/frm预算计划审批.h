#pragma once

#include "approvals/budget/BudgetPlanService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QDateTime>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace approvals::budget {

// The budget plans waiting at the user's login department and post: the
// chosen plan's lines and approval rows, the user's opinion, and the answers
// agree, disagree and save the opinion.
class frm预算计划审批 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm预算计划审批(shell::Session& session, QWidget* parent = nullptr);
    ~frm预算计划审批() override;

    void ListPendingPlans();
    void ShowPlanDetail();
    void ShowPlanApprovals();
    QString FindName(const QDateTime& at, const QString& postCode);

    const QString& selectedPlanNo() const { return SelectedPlanNo; }
    bool isParallelRoute() const { return IsParallelRoute; }

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void List1_Click(int row);
    void MSFlexGrid1_Click(int row);
    void MSFlexGrid2_Click(int row);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Command4_Click();
    void Command5_Click();
    void answer(bool agree);
    void enableActions();
    void showOpinion(const QString& text);
    void refreshAfterAnswer();
    void placeControls();
    QString currentStep() const;
    bool opinionGiven();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    BudgetPlanService service_;
    QString SelectedPlanNo;
    QString currentStep_;   // the step of the plan's last approval row, which the answers name
    bool IsParallelRoute = false;

    QLabel* Label1_0 = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label1_1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QWidget* StatusBar1 = nullptr;
};

// The text of an amount under "#.00"; a Null amount is an empty cell.
QString budgetAmount(const QVariant& value);

} // namespace approvals::budget
