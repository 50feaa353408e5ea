#pragma once

#include "approvals/budget/BudgetAdjustmentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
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

// The budget adjustment requests waiting at the user's login post or at a
// post that has delegated "预算调整审批" to it: the chosen request's header,
// its lines (income lines tinted), its approval rows, an opinion composed
// from the user's stock phrases, and the answers agree, disagree and save.
class frm预算调整单审批 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm预算调整单审批(shell::Session& session, QWidget* parent = nullptr);

    void ListPendingAdjustments();
    void ShowAdjustmentApprovals();
    void ClearAdjustmentDisplay();
    void PrepareHeaderFields(int mode);

    const QStringList& approverPosts() const { return ApproverPostList; }
    const QList<PendingAdjustment>& pendingAdjustments() const { return PendingAdjustments; }

private:
    void List1_Click(int row);
    void Combo1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void answer(bool agree);
    void refreshAfterAnswer();
    void showLines(const QString& number);
    void showApprovalRows(qint64 requestId);
    const PendingAdjustment* chosen() const;
    void placeControls(int pageHeight, int seenWidth);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    BudgetAdjustmentService service_;
    QStringList ApproverPostList;
    QList<PendingAdjustment> PendingAdjustments;

    QListWidget* List1 = nullptr;
    int shownIndex_ = -1;   // the item of List1 whose request the window shows
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1_13 = nullptr;
    QLabel* labXH = nullptr;
    QLineEdit* txtTZD_Number = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* txtTZD_SY = nullptr;
    QLineEdit* txtZDR = nullptr;
    QLineEdit* txtZT = nullptr;
    QLineEdit* txtHJ_0 = nullptr;
    QLineEdit* txtHJ_1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text2 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QWidget* StatusBar1 = nullptr;
};

// A line amount under "#.00", "0.00" when empty.
QString adjustmentLineAmount(const QVariant& value);
// A header amount under "0.00", "0.00" when empty.
QString adjustmentHeaderAmount(const QVariant& value);

} // namespace approvals::budget
