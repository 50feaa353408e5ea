#pragma once

#include "claims/approval/ClaimApprovalService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace platform {
class ActionLabel;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

class ClaimQueryPanel;
class ClaimSheetPanel;

// The approver's window for claims: the steps waiting at the login post and
// at the posts that delegated their claim approvals to it, the claim sheet
// with its history, the answers, and the search among pending and answered
// claims. An answer acts on the step kept when the claim was opened.
class Frm报销审批处理 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm报销审批处理(shell::Session& session, QWidget* parent = nullptr);

    void 需审批报销单列表();
    // Opens the claim of a pending row (its step kept) or of an answered
    // row (read-only, no step).
    void 打开报销单(qint64 claimId, bool readOnly, const std::optional<PendingStep>& step = std::nullopt);
    void 审批情况显示(qint64 claimId);
    void openPendingRow(int row);    // as a double-click on the pending grid
    void openOpinionPanel();         // the sheet's link 审批
    void 审批同意();
    void 审批不同意();
    void 保存审批意见();

    // What the current state shows (tests).
    const QList<PendingStep>& pendingSteps() const { return steps_; }
    const std::optional<PendingStep>& openedStep() const { return opened_; }

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTopBar();
    void buildPendingPage();
    void buildSheetPage();
    void reloadPhrases();
    void editPhrases();
    void backToList();
    void pendingClicked(int row, int col);   // the activated cell of the pending list
    void hideAnsweredRow(qint64 stepId);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimApprovalService service_;
    QList<PendingStep> steps_;
    std::optional<PendingStep> opened_;   // the step answered by this window's buttons
    bool listLoaded_ = false;

    QLabel* greeting_ = nullptr;          // Label1(47)
    QLabel* count_ = nullptr;             // Label1(48)
    QStackedWidget* stack_ = nullptr;

    QWidget* Picture4 = nullptr;
    QRadioButton* byDepartment_ = nullptr;    // Option1(0)
    QRadioButton* byDate_ = nullptr;          // Option1(1)
    platform::FlexGrid* MSFlexGrid2 = nullptr;

    QWidget* sheetPage_ = nullptr;
    ClaimSheetPanel* sheet_ = nullptr;
    QWidget* Picture2 = nullptr;          // opinion panel
    QPlainTextEdit* Text5 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* identity_ = nullptr;          // Label1(65)
    QPushButton* Command2 = nullptr;      // 保存审批意见
    QPushButton* Command3 = nullptr;      // 同意
    QPushButton* Command4 = nullptr;      // 不同意
    QWidget* Picture5 = nullptr;          // history panel
    platform::FlexGrid* MSFlexGrid1 = nullptr;

    ClaimQueryPanel* query_ = nullptr;    // Picture6 and the answered page Picture7
};

} // namespace claims
