#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Clock;
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace contracts {

// A contract waiting at the user's department and post.
struct PendingContract {
    QString number;          // 合同编号
    QString name;            // 合同名称
    QString deptCode;        // the contract's own department, 职能部门编号
    QString deptName;        // 职能部门名称
    bool veto = false;       // the waiting step holds the veto
};

// The contract sheet of the countersigning window.
struct ContractSheet {
    qint64 id = 0;
    QString number;
    QString name;
    QString otherParty;      // 对方单位
    bool qualifiedSupplier = false;
    QString typeName;        // 合同类型.合同类型
    QString category;        // 合同类型.合同类别
    QString amountText;      // 合同金额 as "0.00"
    QDate start;             // 合同起始日期
    QDate end;               // 合同终止日期
    QString clauses;         // 主要条款
    QString otherSigner;     // 对方签约人
    QString ownSigner;       // 签约人
    bool receipts() const;   // a receipt contract: its plan is a receipt plan
};

// One step row of a contract's approval list.
struct ApprovalStep {
    QString deptCode;
    QString postCode;
    QString place;           // department name, a blank, post name
    QString approver;        // who answered, else the post's holder
    QString dateText;
    QString opinion;
    QString decision;        // "同意", "不同意" or empty while open
};

// An attachment of a contract's record (合同信息附件).
struct RecordAttachment {
    qint64 id = 0;
    QString name;
    QByteArray content;
    bool picture = false;    // 类别 "图片"
};

enum class Decision { Agree, Disagree };

// What a decision did to the contract.
enum class DecisionOutcome {
    Answered,     // the step is answered; nothing more to do (no route, or steps still open)
    NextStep,     // the next step of the route now waits
    Passed,       // countersigning ended: 流转通过 1
    Rejected,     // countersigning ended: 流转通过 0
};

// Contract countersigning: the contracts waiting at the user's post, the
// contract sheet with its approval list and attachments, and the answers,
// which move the contract along its route. The user acts for the
// department and post of the current-user record.
class CountersignService {
public:
    CountersignService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    QList<PendingContract> pending() const;
    // The contract with its type; none when the contract or its type is missing.
    std::optional<ContractSheet> sheet(const QString& number) const;
    QList<ApprovalStep> approvals(const QString& number) const;
    QList<RecordAttachment> attachments(qint64 contractId) const;

    // Answers the step waiting at the user's post, in one transaction.
    // Throws RuleError when no step of the contract waits there any more.
    DecisionOutcome decide(const QString& number, Decision decision, const QString& opinion);
    // Keeps an opinion on the waiting step without answering it.
    void saveOpinion(const QString& number, const QString& opinion);

private:
    void finish(const QString& number, bool passed, const QDateTime& at);
    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace countersignTexts {
inline const QString opinionSaved = QStringLiteral("意见保存操作完成！");
inline const QString stepNotWaiting = QStringLiteral("此合同已不在您的岗位等待会签（可能已由他人审批），列表将刷新。");
inline const QString agreed = QStringLiteral("同意");
inline const QString disagreed = QStringLiteral("不同意");
inline const QString paymentContract = QStringLiteral("付款合同");
inline const QString receiptContract = QStringLiteral("收款合同");
}

} // namespace contracts
