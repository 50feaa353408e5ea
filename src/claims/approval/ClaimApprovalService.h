#pragma once

#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Clock;
class Db;
class Row;
}

namespace shell {
struct CurrentUser;
}

namespace claims {

// User texts of the claim approval window.
namespace approvalTexts {
inline const QString delegationKind = QStringLiteral("报销单审批");
inline const QString defaultOpinion = QStringLiteral("同意");
inline const QString opinionRequired = QStringLiteral("审批意见不能为空！");
inline const QString stepNotPending =
    QStringLiteral("这一审批环节已不在等待您审批（已被处理，或委托已失效），未作任何修改。");
inline const QString claimNotInApproval = QStringLiteral("这张报销单已不在审批中，未作任何修改。");
inline const QString opinionRowMissing = QStringLiteral("数据保存失败，未找到对应数据！");
inline const QString claimHasNoLines = QStringLiteral("未找到这张报销单或它的明细。");
inline const QString enterDepartment = QStringLiteral("请输入职能部门名称");
inline const QString enterClaimant = QStringLiteral("请输入报销人姓名");
inline const QString enterNumber = QStringLiteral("请输入报销单编号");
inline const QString identityPrefix = QStringLiteral("你现在的审批身份：");
} // namespace approvalTexts

// A claim as the approval window's lists show it. Null columns read "".
struct ApprovalListClaim {
    qint64 claimId = 0;         // 报销单ID
    QString number;             // 报销单编号
    QString type;               // 报销类型
    QDateTime submittedAt;      // 报批日期
    QString payment;            // 付款方式
    QString summary;            // the smallest 摘要 of the claim's lines
    QString claimant;           // 报销人
    QString claimKind;          // 报销单类型
    QString deptName;           // 职能部门名称 of the claim's department
    platform::Money amount;     // the sum of the claim's lines
    QString storedAmount;       // that sum as the database gives it when it is past the range ("" otherwise)
    QString category;           // 报销费用类别
    QDate claimDate;            // 报销日期
};
// The figure a list shows for the claim's line total: "0.00", or the stored
// sum as it stands when it is past the range of an amount.
QString approvalListAmount(const ApprovalListClaim& claim);

// A step of the pending list: the claim waiting and the step row that waits
// at one of the approver's posts. An answer acts on this row only.
struct PendingStep : ApprovalListClaim {
    qint64 stepId = 0;          // 报销单审批.ID
    int stepNo = 0;             // 审批环节序号
    QString stepDept;           // the step row's 部门代号
    QString stepPost;           // the step row's 岗位代号
};

enum class ListOrder { ByDepartment, ByClaimDate };

// The conditions of the answered-claims query; an empty optional is an
// unticked condition. Texts are matched as typed, as parts of the column.
struct AnsweredFilter {
    std::optional<QString> department;   // in 职能部门名称
    std::optional<QString> claimant;     // in 报销人
    std::optional<QString> number;       // in 报销单编号
    std::optional<QDate> from;           // answer date from (inclusive) ...
    std::optional<QDate> to;             // ... to (inclusive, the whole day)
    ListOrder order = ListOrder::ByDepartment;
};

// One row of the answered-claims list: one answered step at the user's posts.
using AnsweredClaim = ApprovalListClaim;

// The header of a claim as the approval and inquiry sheets show it.
struct ClaimHeader {
    QString number, deptCode, deptName, type, category, payment, writer, claimant;
    QDate date;                 // 报销日期
    QDateTime submittedAt;      // 报批日期
};

// One line of a claim as the approval sheets show it. Null amounts read 0.
struct ClaimSheetLine {
    qint64 id = 0;
    QString summary;            // 摘要
    QString subject;            // 科目代号
    QString subjectName;        // 科目名称
    platform::Money amount;     // 金额
    platform::Money tax;        // 税额
    platform::Money budget;           // 预算
    platform::Money budgetUsed;       // 预算余额
    platform::Money budgetCumulative; // 累计余额
    platform::Money budgetRemaining;  // 剩余预算余额
};

// A claim with its lines, as the approval window's sheets show it.
struct ClaimSheet : ClaimHeader {
    qint64 claimId = 0;
    QString claimKind;
    bool oneReport = false;     // 一事一报
    // The one-report columns; money columns Null read as 0.
    QString contractNo, contractName, partyA, partyB, issuer, reason, invoiceNo, relatedSignoffs, relatedContracts;
    platform::Money contractTotal, contractPaid, requested, contractCumulative, contractRemaining;
    platform::Money budget, budgetUsed, budgetCumulative, budgetRemaining;
    QList<ClaimSheetLine> lines;    // every line, in line order
    platform::Money amountTotal;
    platform::Money taxTotal;
};

// One step of a claim's history, pending or answered.
struct ClaimHistoryStep {
    QString deptName;           // of the step's department
    QString approver;           // 审批人 as recorded (empty while pending)
    QString holderName;         // the current holder of the step's post ("" when vacant)
    QDateTime answeredAt;       // invalid while pending
    QString opinion;
    bool agreed = false;
    std::optional<int> stepNo;
    // The history's 审批人 column: the recorded approver, else the holder.
    QString shownApprover() const { return approver.isEmpty() ? holderName : approver; }
};

// The department, post and holder of a post, for the identity line.
struct PostIdentity {
    QString deptName;
    QString postName;
    QString holderName;         // "" when the post has no holder
};

// What an answer did.
struct ApprovalOutcome {
    bool finalApproval = false;      // the last step: the claim is approved
    int nextStepNo = 0;              // otherwise the step now pending
    QStringList allocationClaims;    // numbers of the claims a final "分摊" approval created
};

// The header columns of a claim row joined to its department (职能部门名称).
ClaimHeader readClaimHeader(const platform::Row& row);

// Every step of the claim, in route order, with the posts' current holders.
// A step whose post or department is no row of the organisation is left out.
// Throws DbError.
QList<ClaimHistoryStep> claimHistory(platform::Db& db, qint64 claimId);

// The read-only hand-over of a claim line to the attachment window, with the
// allocation frame when the claim itself is of type "分摊". Throws DbError.
ClaimAttachmentHandOver readOnlyAttachmentHandOver(platform::Db& db, qint64 claimId, qint64 lineId);

// The approver's side of a claim's route: the steps waiting at the user's
// login post and at the posts that delegated their claim approvals to it,
// the claim with its history, and the answers. Each answer is one
// Transaction guarded by the step row itself; the posts are taken again,
// at the moment of the answer, from the delegations valid then.
class ClaimApprovalService {
public:
    ClaimApprovalService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock);

    // The login post last, the posts that delegated to it (valid now) first.
    QStringList approverPosts() const;

    QList<PendingStep> pending(ListOrder order) const;
    // Refuses (RuleError) a ticked condition whose text is blank.
    QList<AnsweredClaim> answered(const AnsweredFilter& filter) const;

    // Throws RuleError when the claim has no listed line.
    ClaimSheet sheet(qint64 claimId) const;
    QList<ClaimHistoryStep> history(qint64 claimId) const { return claimHistory(db_, claimId); }
    // The opinion the login department and post keep at the claim's highest
    // step, "" when that step is not theirs.
    QString ownOpinion(qint64 claimId) const;

    // The department, post and holder of a post; nothing when no such post.
    std::optional<PostIdentity> postIdentity(const QString& postCode) const;
    // "你现在的审批身份：" + department, post and holder, or "" when the
    // post is the login post, is held by the user, or does not exist.
    QString identityLine(const QString& postCode) const;

    // The opinion stored with an answer: the trimmed text, with the
    // delegation note on a new line when the step's post is another holder's.
    QString opinionText(const PendingStep& step, const QString& typed) const;

    // Approves the step: the next step of the claim's own route becomes
    // pending, or (last step) the claim is approved and, for a "分摊" claim,
    // its allocation finalised, all in one Transaction. An empty opinion
    // stores "同意". RuleError when the step no longer waits at the user's
    // posts or the claim is no longer in approval; nothing is written then.
    ApprovalOutcome approve(const PendingStep& step, const QString& typedOpinion);
    // Rejects the claim at the step and reverses what the claim reserved,
    // in one Transaction. RuleError for an empty opinion and as approve().
    void reject(const PendingStep& step, const QString& typedOpinion);
    // Stores the opinion on the claim's highest step while it waits at the
    // login department and post; the step stays pending. RuleError when
    // the opinion is empty or there is no such pending step.
    void saveOpinion(qint64 claimId, const QString& typedOpinion);

private:
    // The guarded answer of the step (still pending, at one of the user's
    // posts now, its claim in approval and not voided); throws
    // stepNotPending unless exactly that row was answered.
    void answerStep(const PendingStep& step, bool agreed, const QString& opinion, const QDateTime& now);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    const platform::Clock& clock_;
};

} // namespace claims
