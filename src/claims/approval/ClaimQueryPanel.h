#pragma once

#include "claims/approval/ClaimApprovalService.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ActionLabel;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// The columns of the approval window's list grids; the last, hidden, shows
// the claim's step or ID.
enum class ApprovalListCol {
    No,
    Number,
    Department,
    SubmittedAt,
    Claimant,
    Category,
    Type,
    ClaimKind,
    Payment,
    Summary,
    Amount,
    Action,
    Key
};
constexpr int column(ApprovalListCol c) { return int(c); }

// A list grid of the approval window (pending or answered claims): the
// thirteen columns with the hidden last one.
platform::FlexGrid* approvalListGrid(QWidget* parent, const QString& name);
// Widens the 编号 and 报批日期 columns of such a list, where they are
// narrower, so that every listed claim number and date reads whole; in a
// narrow list the short columns give up the room their texts do not need,
// so that 操作 stays in view. The list does it again as it is resized.
void showApprovalListNumbersWhole(platform::FlexGrid* grid);

// The approval window's search (the query panel Picture6): among the
// pending list's rows, or in the database among the claims answered at the
// user's posts, listed on the answered-claims page (Picture7), from which a
// claim opens read-only. The 下一份 link goes to the window's top bar.
class ClaimQueryPanel : public QWidget {
    Q_OBJECT
public:
    ClaimQueryPanel(shell::Session& session, ClaimApprovalService& service, platform::FlexGrid* pendingGrid,
                    QWidget* pageParent, QWidget* parent = nullptr);

    QWidget* answeredPage() const { return Picture7; }
    platform::ActionLabel* nextLink() const { return next_; }

    void openPanel();                // 查询 of the top bar
    void runQuery();                 // 查询 of the panel
    void 审批件查询(int startRow);
    void 已审批报销单列表();

    std::function<void()> onShowPending;          // bring the pending list forward
    std::function<void()> onShowAnswered;         // bring the answered page forward
    std::function<void(qint64 claimId)> onOpenAnswered;

private:
    void buildAnsweredPage(QWidget* pageParent);
    void searchScopeChanged();
    void answeredClicked(int row, int col, bool open);   // the activated or double-clicked cell

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimApprovalService& service_;
    platform::FlexGrid* MSFlexGrid2 = nullptr;   // the pending list searched
    QList<AnsweredClaim> answered_;
    int searchPosition_ = 1;

    platform::ActionLabel* next_ = nullptr;   // Label1(62) 下一份
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QList<QLineEdit*> Text1;
    QDateEdit* fromDate_ = nullptr;       // DTPicker1(0)
    QDateEdit* toDate_ = nullptr;         // DTPicker1(1)
    QRadioButton* inPending_ = nullptr;   // Option2(0)
    QRadioButton* inAnswered_ = nullptr;  // Option2(1)

    QWidget* Picture7 = nullptr;
    QRadioButton* answeredByDepartment_ = nullptr;   // Option3(0)
    QRadioButton* answeredByDate_ = nullptr;         // Option3(1)
    QLabel* answeredCount_ = nullptr;                // Label1(64)
    platform::FlexGrid* MSFlexGrid5 = nullptr;
};

} // namespace claims
