#pragma once

#include "approvals/budget/cmdlYSSP.h"
#include "platform/db/Db.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace platform {
class Clock;
}
namespace shell {
struct CurrentUser;
}

namespace approvals::budget {

// A plan waiting at the user's post, as the list shows it.
struct PendingPlan {
    QString planNo;
    QString state;
    // 计划编号 + "(" + 审核状态 + ")"
    QString itemText() const { return planNo + u'(' + state + u')'; }
};

// The plan number of a list item: its text up to the first "(".
QString planNoOfItem(const QString& itemText);

// One approval row of a plan as the approvals grid shows it.
struct PlanApproval {
    QString approver;   // the holder of the step's post at the answer (or now)
    QString opinion;
    QString result;     // "" while pending, else "是" or "否"
    QString step;       // 环节序号, "" when empty
    QString post;
    qint64 id = 0;
};

// The plan approval and plan query windows' own reads and the approval
// actions. Plans wait at the user's login department and post only.
// Every action runs in one transaction that first locks the plan's row, so
// two approvers of one plan take turns.
class BudgetPlanService {
public:
    BudgetPlanService(platform::Db& db, platform::Clock& clock, const shell::CurrentUser& user);

    // The plans with a pending approval row at the user's department and post.
    QList<PendingPlan> ListPendingPlans();
    // The 平行审批 flag of the plan's scheme; throws when the plan or its
    // scheme is missing or the flag is empty.
    bool IsParallelRoute(const QString& planNo);
    // The plan's approval rows in 环节序号 order.
    QList<PlanApproval> PlanApprovals(const QString& planNo);
    // The name of whoever held the post at that moment (the latest to enter
    // it of those whose assignment covers the moment); empty when nobody.
    QString FindName(const QDateTime& at, const QString& postCode);

    // Answers the user's pending row of the plan. On a step-by-step route the
    // row is the one of `step` (the last step shown); agreeing delivers the
    // next step or approves the plan, disagreeing rejects it. On a parallel
    // route every pending row of the user's department and post is answered
    // and the plan is decided once none is pending. Throws RuleError with
    // stepAnsweredText() when nothing was waiting any more.
    void Agree(const QString& planNo, const QString& opinion, const QString& step);
    void Disagree(const QString& planNo, const QString& opinion, const QString& step);
    // Stores the opinion without answering: on a step-by-step route through
    // UpdateYSSP (trimmed), on a parallel one in the user's pending rows (as
    // typed). An empty text when stored, else the message to show.
    QString SaveOpinion(const QString& planNo, const QString& opinion, const QString& step);

    // Compares two plans account by account: empties the shared result table,
    // fills it with the lines of both plans whose account the other plan also
    // carries and reads it back with account names and control modes, all in
    // one transaction (a failure leaves the previous result).
    QList<BudgetPlanLine> ComparePlans(const QString& selectedPlanNo, const QString& otherPlanNo);

    cmdlYSSP& PlanData() { return planData_; }

private:
    void answer(const QString& planNo, const QString& opinion, const QString& step, bool agree);
    void decide(const QString& planNo, bool approved, const QDateTime& now);

    platform::Db& db_;
    platform::Clock& clock_;
    const shell::CurrentUser& user_;
    cmdlYSSP planData_;
};

} // namespace approvals::budget
