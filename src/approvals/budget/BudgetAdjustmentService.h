#pragma once

#include "platform/db/Db.h"

#include <QDateTime>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Clock;
}
namespace shell {
struct CurrentUser;
}

namespace approvals::budget {

// An approval row of an adjustment request waiting at one of the served posts.
struct PendingAdjustment {
    qint64 ID = 0;              // 预算调整审批单.ID
    QString 调整单编号;
    QString 状态;
    QString 部门代号;           // where the row waits
    QString 岗位代号;
    qint64 SPID = 0;            // 预算调整审批.ID of the waiting row
    int 审批环节序号 = 0;
    QString 审批路径编号;
    // 调整单编号 + "(" + 状态 + ")"
    QString itemText() const { return 调整单编号 + u'(' + 状态 + u')'; }
};

// A request as the windows show it. The amounts stay as stored: Null when
// empty, which the windows show as 0.00.
struct AdjustmentRequest {
    qint64 ID = 0;
    QString 调整单编号;
    QString 预算计划编号;
    QString 部门代号;
    QString 类型;
    QString 事由;
    QString 拟调整科目代号;
    QString 拟调整月份;
    QString 制单人;
    QDateTime 提交审批日期;     // invalid when empty
    QVariant 追加支出金额;
    QVariant 追加收入金额;
    QVariant 年度利润;
    QVariant 年度利润变动额;
    QString 备注;
    QString 状态;
};

// A decided request as the query window lists it.
struct DecidedAdjustment {
    qint64 ID = 0;
    QString 调整单编号;
    QString 状态;
    // 调整单编号 + "(" + 状态 + ")"
    QString itemText() const { return 调整单编号 + u'(' + 状态 + u')'; }
};

// A line of a request; the amounts stay as stored (Null when empty).
struct AdjustmentLine {
    qint64 id = 0;
    QString 调整单编号;
    QString 科目代码;
    QString 科目名称;
    QString 月份;
    QVariant 原预算金额;
    QVariant 累计预算余额;
    QVariant 拟调整预算额;
    QVariant 支出增减额;
    QVariant 收入增减额;
    bool 支出项 = true;         // false for an income line
};

// An approval row of a request.
struct AdjustmentApproval {
    qint64 ID = 0;
    int 审批环节序号 = 0;
    QString 部门代号;
    QString 岗位代号;
    QString 审批记录;
    bool 是否通过 = false;
    QDateTime 审核日期;         // invalid while the row is pending
    QString 姓名;               // the post's holder; read by Approvals only
};

// The adjustment requests waiting at the user's login post or at a post that
// has delegated "预算调整审批" to it, and the answers to them. Each answer is
// one transaction that re-checks, at the write, that the row still waits at a
// served post (with the delegations of that moment).
class BudgetAdjustmentService {
public:
    BudgetAdjustmentService(platform::Db& db, platform::Clock& clock, const shell::CurrentUser& user);

    // The login post and the posts that delegate to it now; empty without a post.
    QStringList ServedPosts();
    // One element per waiting row at the posts, in the order of the rows.
    QList<PendingAdjustment> ListPendingAdjustments(const QStringList& servedPosts);

    // Answers the waiting row; agreeing delivers the route step with the
    // smallest 审批序号 above it (the smallest ID among steps sharing that
    // number) or approves the request, disagreeing rejects it. Throws
    // RuleError with adjustmentAnsweredText() when the row no longer waits at
    // a served post.
    void Agree(const PendingAdjustment& row, const QString& opinion);
    void Disagree(const PendingAdjustment& row, const QString& opinion);
    // Stores the opinion in the waiting row without answering it; false when
    // no row was written (answered meanwhile, or no longer served).
    bool SaveOpinion(const PendingAdjustment& row, const QString& opinion);

    // Reading a request: its row, its lines (by 调整单编号, in key order) and
    // its approval rows in step order, each with 姓名 of the post's holder
    // (岗位信息new.工号; empty without one).
    std::optional<AdjustmentRequest> Request(qint64 requestId);
    std::optional<AdjustmentRequest> RequestByNumber(const QString& number);
    QList<AdjustmentLine> Lines(const QString& number);
    QList<AdjustmentApproval> Approvals(qint64 requestId);
    // Every approval row of a request in step order, whatever became of its
    // post since (姓名 left empty).
    QList<AdjustmentApproval> ApprovalRows(qint64 requestId);
    // The decided requests ("已批准" / "未批准", submitted, 是否通过 0 or 1).
    QList<DecidedAdjustment> DecidedRequests();

    // Look-ups answering "" when nothing is found. The post's holder is its
    // newest incumbent who is still employed.
    QString PostHolderName(const QString& deptCode, const QString& postCode);
    QString LastStepDeptName(qint64 requestId);
    QString EmployeeName(const QString& userCode);
    QString AccountName(const QString& accountCode);
    QString DeptName(const QString& deptCode);

private:
    std::optional<AdjustmentRequest> requestWhere(const QString& condition, const QVariant& key);
    QList<AdjustmentApproval> approvals(const QString& sql, qint64 requestId);
    void answer(const PendingAdjustment& row, const QString& opinion, bool agree);
    void decide(qint64 requestId, bool approved, const QDateTime& now);

    platform::Db& db_;
    platform::Clock& clock_;
    const shell::CurrentUser& user_;
};

// "该审批环节已经答复过了，请刷新后再处理！"
QString adjustmentAnsweredText();
// "经授权，由" + name + "代为审批"
QString delegationNote(const QString& userName);

} // namespace approvals::budget
