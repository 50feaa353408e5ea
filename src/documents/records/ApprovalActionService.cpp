/*
 * Records a user's answer to a document and moves the document's flow on. Approving, refusing and
 * finishing a review all go through act to decide, which locks the document, finds the user's
 * delivery row, runs the checks, writes the answer and then delivers the next step or calls
 * endFlow. Commits are explicit: a return without one gives up what that transaction wrote, and
 * the paths that must keep something commit before returning. DeliveryRows does most of the SQL,
 * on the same connection and so inside the same transaction.
 */
#include "documents/records/ApprovalActionService.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

QString texts::sealMissingQuestion(const QString& sealName)
{
    return u"文件要加盖的"_s + sealName + u"印章未找到，可能已经被终止使用了或印章名称被修改了，请核对。"_s
        + u"\n\n\n\n\n"_s
        + QStringList{u"您是否决定忽略盖章审批环节？"_s, u"【提醒】"_s,
                      u"如果你选择[是]将忽略原先设定的盖章审批环节，文件流转结束"_s,
                      u"如果你选择[否]将要等待系统管理员把相应印章设置好，然后您才能完成这个文件的审批"_s}
              .join(u'\n');
}

ActionResult ApprovalActionService::approve(const AnswerRequest& r)
{
    return act(Kind::Approve, r);
}

ActionResult ApprovalActionService::refuse(const AnswerRequest& r)
{
    return act(Kind::Refuse, r);
}

ActionResult ApprovalActionService::finishReview(const AnswerRequest& r)
{
    return act(Kind::Review, r);
}

bool ApprovalActionService::saveDraft(DeliveryRows& rows, qint64 documentId, qint64 stepId, const QString& text)
{
    // An empty text is stored as the empty text, never as Null.
    QVariantList v{text.isNull() ? QStringLiteral("") : text, documentId};
    // The date test limits the draft to rows not yet answered, and 回复日期 is left alone, so the row
    // stays pending.
    QString sql = u"UPDATE XZ文件流转情况 SET 回复内容 = ? WHERE 文件ID = ? AND 回复日期 IS NULL"_s;
    // Without a step ID the draft goes into every pending row the user's posts hold on this
    // document. The values must be appended in the order in which the question marks are added.
    if (stepId != 0) {
        sql += u" AND UniqueID = ?"_s;
        v << stepId;
    }
    sql += u" AND 岗位 IN ("_s + DeliveryRows::marks(int(posts_.size())) + u")"_s;
    v << DeliveryRows::values(posts_);
    Q_UNUSED(rows);
    return db_.exec(sql, v) > 0;
}

bool ApprovalActionService::saveOpinion(qint64 documentId, qint64 stepId, const QString& text,
                                        const std::optional<BodyEdit>& body)
{
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    const bool saved = saveDraft(rows, documentId, stepId, text);
    // The body is saved only when a pending row took the text. If saveBody throws, the commit is
    // not reached and the draft goes with it.
    if (saved && body)
        rows.saveBody(documentId, *body);
    tx.commit();
    return saved;
}

bool ApprovalActionService::anyAnswered(qint64 documentId)
{
    // Drafts do not count, since saving one leaves 回复日期 null.
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s, {documentId})
               .toInt()
        > 0;
}

QList<qint64> ApprovalActionService::ownAuxiliarySteps(qint64 documentId)
{
    QVariantList v{documentId};
    v << DeliveryRows::values(posts_);
    QList<qint64> steps;
    // Answered and pending auxiliary rows both count, and DISTINCT lists a step once even when
    // several of the user's posts hold rows there.
    for (const platform::Row& row :
         db_.query(u"SELECT DISTINCT 顺序 FROM XZ文件流转情况 WHERE 文件ID = ? AND 附加顺序 > 0 AND 岗位 IN ("_s
                       + DeliveryRows::marks(int(posts_.size())) + u")"_s,
                   v))
        steps << row.integer(u"顺序"_s);
    return steps;
}

ActionResult ApprovalActionService::act(Kind kind, const AnswerRequest& r)
{
    const ActionResult result = decide(kind, r);
    // The missing seal stops the answer, not the review-back request made
    // before it: that one stays, as with every other refusal.
    const bool sealStop = result.outcome == ActionOutcome::SealMissing || result.outcome == ActionOutcome::SealDeclined;
    // decide returned without committing, so its review-back request was undone along with the
    // answer, and it is written again here in a transaction of its own. When a transaction is
    // still open at this point, this second write is skipped.
    if (sealStop && result.reviewBackAsked && !db_.inTransaction()) {
        platform::Transaction tx(db_);
        DeliveryRows(db_, clock_.now()).requestReviewBack(r.documentId);
        tx.commit();
    }
    return result;
}

ActionResult ApprovalActionService::decide(Kind kind, const AnswerRequest& r)
{
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    ActionResult result;

    const auto doc = rows.lockDocument(r.documentId);
    // A document that no longer exists is treated like a withdrawn one. The deletion is committed
    // so that the user's stale pending rows are gone although the answer was not taken.
    if (!doc || doc->withdrawn || doc->ended) {
        rows.deletePending(r.documentId, posts_);
        tx.commit();
        const bool withdrawn = !doc || doc->withdrawn;
        result.outcome = withdrawn ? ActionOutcome::Withdrawn : ActionOutcome::Ended;
        // An approver is told the document was withdrawn whether it was taken
        // back or its flow has ended; a reader is told it has ended.
        result.message = withdrawn || kind != Kind::Review ? texts::withdrawnMeanwhile : texts::endedMeanwhile;
        return result;
    }
    const auto own = r.stepId != 0 ? rows.row(r.stepId) : rows.pendingRowAt(r.documentId, posts_);
    // A row fetched by its ID may belong to another document, be answered already or sit at a post
    // the user does not hold, so all of this is checked before anything is written.
    if (!own || own->documentId != r.documentId || !own->pending || !DeliveryRows::holds(posts_, own->post)) {
        result.outcome = ActionOutcome::AlreadyAnswered;
        result.message = texts::answeredMeanwhile;
        return result;
    }
    // The request is offered only on a main recipient's main step.
    const bool reviewBack = r.requestReviewBack && own->mainRecipient && own->addedOrder <= 0 && !own->sealStep;
    // This must come before rows.answer: the request marks answered rows only, and the user's own
    // row, still pending here, is thereby left out.
    if (reviewBack)
        rows.requestReviewBack(r.documentId);
    result.reviewBackAsked = reviewBack;

    // Refusals keep the review-back request, and some the typed text as a draft.
    auto refused = [&](ActionOutcome outcome, const QString& message, bool keepDraft) {
        if (keepDraft)
            saveDraft(rows, r.documentId, own->id, r.text);
        tx.commit();
        result.outcome = outcome;
        result.message = message;
        return result;
    };
    // Approving and refusing always count as a required answer; finishing a review does so only
    // for a main recipient. Other reviewers may leave the text empty.
    const bool mustAnswer = kind != Kind::Review || own->mainRecipient;
    if (kind == Kind::Refuse && r.text.isEmpty())
        return refused(ActionOutcome::EmptyReply, texts::replyRequired, false);
    // Looks only at auxiliary reviewers this user added at the same step. The later review check
    // counts those of the document's highest step, whoever added them.
    if (mustAnswer && rows.pendingOwnAuxiliaries(r.documentId, own->order, userCode_) > 0)
        return refused(ActionOutcome::WaitingForReviewers, texts::ownReviewersPending, true);
    if (kind == Kind::Review && mustAnswer) {
        if (r.text.isEmpty())
            return refused(ActionOutcome::EmptyReply, texts::replyRequired, false);
        if (own->addedOrder <= 0 && rows.pendingAuxiliariesAtLastStep(r.documentId) > 0)
            return refused(ActionOutcome::WaitingForReviewers, texts::reviewersPending, true);
    }

    if (own->sealStep) {
        if (!sealAnswer_) {
            result.outcome = ActionOutcome::SealStepElsewhere;
            result.message = texts::sealStepElsewhere;
            return result;
        }
        SealAnswer seal;
        seal.documentId = r.documentId;
        seal.agree = kind != Kind::Refuse;
        seal.reply = r.text;
        seal.posts = posts_;
        // The callback does the whole answer for a seal step, so the flow logic below is skipped.
        // It runs before the commit, so an exception from it leaves this transaction uncommitted.
        sealAnswer_(seal);
        tx.commit();
        return result;
    }

    QString text = r.text;
    // Stays unset for a review, in which case rows.answer does not touch 是否同意.
    std::optional<bool> agreed;
    switch (kind) {
    case Kind::Approve:
        // An approval of nothing but spaces is stored as 同意, while any other text is stored as
        // typed.
        if (text.trimmed().isEmpty())
            text = u"同意"_s;
        agreed = true;
        break;
    case Kind::Refuse:
        agreed = false;
        break;
    case Kind::Review:
        if (!own->mainRecipient && text.trimmed().isEmpty())
            text = u"已审阅"_s;
        break;
    }
    // Answers every pending row the user's posts hold on the document, not just the opened one.
    // Zero rows means there was nothing left to answer, and the return drops the transaction.
    if (rows.answer(r.documentId, posts_, text, userCode_, agreed) == 0) {
        result.outcome = ActionOutcome::AlreadyAnswered;
        result.message = texts::answeredMeanwhile;
        return result;
    }

    // An auxiliary reviewer's answer never moves the flow.
    if (own->addedOrder <= 0) {
        // A refusal on a main step ends the flow at once. Without a post list, deletePending
        // clears the pending rows of all posts, so nobody is left to answer.
        if (kind == Kind::Refuse) {
            rows.end(r.documentId, false);
            rows.deletePending(r.documentId);
            result.ended = true;
        } else if (doc->singleLevel) {
            // Counted after this answer, inside the transaction: of two last
            // answers exactly one sees nothing pending.
            if (rows.pendingCount(r.documentId) == 0 && !endFlow(rows, *doc, kind, r, result))
                return result;
        } else if (rows.pendingMainAt(r.documentId, own->order) > 0) {
            // Another post of the same step has still to answer: it moves the flow.
        } else if (const auto delivered = rows.deliverNextStep(r.documentId, own->order)) {
            // The optional is empty only when the route has no later step. A delivery of 0 rows
            // still counts as a next step and does not end the flow.
            result.delivered = *delivered;
        } else if (!endFlow(rows, *doc, kind, r, result)) {
            return result;
        }
    }
    if (r.body)
        result.bodySaved = rows.saveBody(r.documentId, *r.body);
    tx.commit();
    return result;
}

// Either adds the seal step, writes the end marks, or returns false with the outcome filled in.
// The caller must not commit after false.
bool ApprovalActionService::endFlow(DeliveryRows& rows, const FlowDocument& doc, Kind kind, const AnswerRequest& r,
                                    ActionResult& result)
{
    // A notice or announcement had its seal step before its route: it ends here.
    const bool sealAtEnd = !doc.noticeOrAnnouncement() && !doc.sealName.isEmpty();
    if (sealAtEnd) {
        // When the seal has a keeper the flow stays open: a seal step is added, result.ended
        // remains false and no end marks are written yet.
        if (const auto keeper = rows.sealKeeper(doc.sealName)) {
            rows.addSealStep(doc.id, *keeper);
            result.sealStepAdded = true;
            return true;
        }
        // Three states matter here: unset returns the question to the user, false means waiting,
        // and true falls through to end the document without a seal.
        if (!r.endWithoutSeal) {
            result.outcome = ActionOutcome::SealMissing;
            result.message = texts::sealMissingQuestion(doc.sealName);
            return false;
        }
        if (!*r.endWithoutSeal) {
            result.outcome = ActionOutcome::SealDeclined;
            result.message = texts::sealWait;
            return false;
        }
    }
    // Refusals are ended in decide and do not get here. A review that closes a single-level
    // approval without a seal takes its verdict from the stored answers; other reviews leave the
    // document's 是否同意 untouched.
    if (kind == Kind::Approve)
        rows.end(doc.id, true);
    else if (doc.approval && doc.singleLevel && !sealAtEnd)
        rows.end(doc.id, rows.singleLevelAgreed(doc.id));
    else
        rows.end(doc.id, std::nullopt);
    result.ended = true;
    return true;
}

} // namespace documents
