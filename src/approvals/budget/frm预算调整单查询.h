#pragma once

#include "approvals/budget/BudgetAdjustmentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Money.h"

class QGroupBox;
class QLabel;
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

// The decided budget adjustment requests ("已批准", "未批准"): a request's
// fields, its lines with their change (增减额) and its approval rows; the
// lines go to the Excel export.
class frm预算调整单查询 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm预算调整单查询(shell::Session& session, QWidget* parent = nullptr);

    void ListDecidedAdjustments();
    void PrepareHeaderFields(int mode);
    void ShowAdjustmentApprovals();

private:
    void List1_Click(int row);
    void placeControls(int pageHeight);
    void Command1_Click();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    BudgetAdjustmentService service_;
    qint64 shownId_ = 0;   // the request shown (labID's text), 0 for none

    QListWidget* List1 = nullptr;
    QLabel* Label1_1 = nullptr;
    QLabel* labID = nullptr;
    QLineEdit* cobYS_Number = nullptr;
    QLineEdit* txtTZD_Number = nullptr;
    QLineEdit* cobYS_LX = nullptr;
    QLineEdit* cobTZ_KM = nullptr;
    QLineEdit* cobTZ_YF = nullptr;
    QLineEdit* txtTZD_SY = nullptr;
    QLineEdit* txtTZD_BZ = nullptr;
    QLineEdit* txtHJ = nullptr;
    QLineEdit* txtZDR = nullptr;
    QLineEdit* txtZT = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QWidget* StatusBar1 = nullptr;
};

// A line's change: 累计预算余额 + 拟调整预算额 − 原预算金额, empty amounts as 0.
platform::Money adjustmentChange(const QVariant& original, const QVariant& balance, const QVariant& proposed);

} // namespace approvals::budget
