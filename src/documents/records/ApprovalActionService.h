#pragma once

#include "documents/records/DeliveryRows.h"
#include "documents/records/SealService.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace documents {

// How an answering action ended.
enum class ActionOutcome {
    Done,                  // answered and committed
    Withdrawn,             // the drafter took the document back: the user's pending rows removed
    Ended,                 // the flow ended meanwhile: the user's pending rows removed
    AlreadyAnswered,       // the row was answered meanwhile; nothing written
    WaitingForReviewers,   // auxiliary reviewers are pending; the text kept as a draft
    EmptyReply,            // a reply is required
    SealMissing,           // the seal is not in use: ask, then call again with a decision
    SealDeclined,          // the user chose to wait for the seal settings; nothing written
    SealStepElsewhere,     // the opened row is a seal step: answered by the seal keeper's action
};

struct ActionResult {
    ActionOutcome outcome = ActionOutcome::Done;
    QString message;          // what the user is told; empty for a plain success
    bool ended = false;       // the document's end marks were written
    int delivered = 0;        // delivery rows of the next step written
    bool sealStepAdded = false;
    bool bodySaved = false;
    bool reviewBackAsked = false;   // the answer's row may ask the earlier steps to look again
    bool ok() const { return outcome == ActionOutcome::Done; }
    // The desk must be refreshed (the document left the user's list).
    bool refreshes() const
    {
        return outcome == ActionOutcome::Done || outcome == ActionOutcome::Withdrawn
            || outcome == ActionOutcome::Ended || outcome == ActionOutcome::AlreadyAnswered;
    }
};

// What the user answers on the document open in the processing view.
struct AnswerRequest {
    qint64 documentId = 0;
    qint64 stepId = 0;               // the opened delivery row; 0: the user's pending row of the document
    bool openedAsAuxiliary = false;  // the opened row is an auxiliary reviewer's
    QString text;                    // the opinion or reply as typed
    bool requestReviewBack = false;  // "要求回看审阅情况"
    // What to do when the seal the document must carry is not in use: none
    // asks (SealMissing); true ends the flow without a seal step; false waits.
    std::optional<bool> endWithoutSeal;
    std::optional<BodyEdit> body;    // the body save that follows a successful answer
};

// Approving, refusing, finishing a review and saving an opinion. Each
// action is one transaction: the checks that decide it are read inside it,
// after the document's row lock, and a failure anywhere leaves nothing
// written (DbError is thrown). Refusals (WaitingForReviewers, EmptyReply)
// keep the review-back request and the draft opinion they name.
class ApprovalActionService {
public:
    ApprovalActionService(platform::Db& db, platform::Clock& clock, QString userCode, QStringList posts)
        : db_(db), clock_(clock), userCode_(std::move(userCode)), posts_(std::move(posts))
    {
    }

    // Who answers a seal step (SealService::answer, with the body the viewer
    // shows), run inside the action's transaction; without one such a row is
    // refused (SealStepElsewhere).
    void setSealAnswer(std::function<void(const SealAnswer&)> answer) { sealAnswer_ = std::move(answer); }

    ActionResult approve(const AnswerRequest& r);     // 审批同意
    ActionResult refuse(const AnswerRequest& r);      // 审批不同意
    ActionResult finishReview(const AnswerRequest& r);  // 审阅结束处理
    // 保存意见: the text into the user's pending row, still pending. Returns
    // false when the row is no longer pending at one of the user's posts.
    // The body save that follows goes into the same transaction.
    bool saveOpinion(qint64 documentId, qint64 stepId, const QString& text,
                     const std::optional<BodyEdit>& body = std::nullopt);

    // 查询是否已经审批: some delivery row of the document is answered.
    bool anyAnswered(qint64 documentId);
    // 获取本人辅审主流程: the steps at which one of the user's posts holds an auxiliary row.
    QList<qint64> ownAuxiliarySteps(qint64 documentId);

private:
    enum class Kind { Approve, Refuse, Review };
    ActionResult act(Kind kind, const AnswerRequest& r);
    ActionResult decide(Kind kind, const AnswerRequest& r);
    // The end of the flow with or without the seal step; false when the user
    // must decide about a missing seal (result filled).
    bool endFlow(DeliveryRows& rows, const FlowDocument& doc, Kind kind, const AnswerRequest& r,
                 ActionResult& result);
    bool saveDraft(DeliveryRows& rows, qint64 documentId, qint64 stepId, const QString& text);

    platform::Db& db_;
    platform::Clock& clock_;
    QString userCode_;
    QStringList posts_;
    std::function<void(const SealAnswer&)> sealAnswer_;
};

namespace texts {
inline const QString withdrawnMeanwhile = QStringLiteral("对不起，拟稿人已经撤回这个文件，无需再审批这个文件。");
inline const QString endedMeanwhile = QStringLiteral("这个文件的流转已经结束，无需再审批这个文件。");
inline const QString answeredMeanwhile = QStringLiteral("这个文件已经由他人处理，办公桌将刷新。");
inline const QString ownReviewersPending = QStringLiteral("您所添加的审阅人还没有全部回复，您暂时还不能做审批处理！");
inline const QString reviewersPending = QStringLiteral("您所添加的审阅人还没有回复，您暂时还不能做审阅结束处理！");
inline const QString replyRequired = QStringLiteral("回复内容不能为空");
inline const QString sealWait = QStringLiteral("对不起由于系统设置原因，你暂时无法完成审批");
inline const QString sealStepElsewhere = QStringLiteral("盖章环节请在盖章处理中回复。");
// The question about a seal that is not in use (Yes: end without it).
QString sealMissingQuestion(const QString& sealName);
}

} // namespace documents
