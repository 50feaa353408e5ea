/*
 * Sends a desk draft along its route or deletes it, and supplies the values and the opening tag
 * that go with a draft. Sending runs in one transaction: check the draft, read its route, write
 * the first deliveries or the seal step, then mark the document sent. Each early return leaves
 * before the commit, so the order of checks decides which outcome the caller sees. The deletion
 * finds its draft through a shared SQL condition and value list, while sending makes the ownership
 * check in code.
 */
#include "documents/desk/DeskDraftService.h"

#include "documents/records/DeliveryRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

QString texts::sealNotFoundForSending(const QString& sealName)
{
    return u"你所要加盖的"_s + sealName + u"印章未找到，可能已经被终止使用了，暂不能发送，请修改印章设置"_s;
}

// OpenMode::Other leaves the heading empty; the tag is built for each mode.
DraftBoxHandOver draftBoxHandOver(OpenMode mode, qint64 documentId)
{
    QString heading;
    switch (mode) {
    case OpenMode::Linked: heading = u"关联文件起草"_s; break;
    case OpenMode::Redraft: heading = u"文件重新起草"_s; break;
    case OpenMode::Forward: heading = u"文件转(下)发"_s; break;
    case OpenMode::Draft: heading = u"文件起草"_s; break;
    case OpenMode::Other: break;
    }
    return {draftOpenTag(mode, documentId), heading};
}

BodyPlaceholderValues DeskDraftService::placeholderValues(const DraftService& drafts, qint64 documentId,
                                                         const QDateTime& now)
{
    auto d = drafts.storedDraft(documentId);
    if (!d)
        return {};
    // Set before restoreValues, so the send date handed back comes from now and not from the
    // stored draft.
    d->发送日期 = now;
    const BodyRestoreValues r = drafts.restoreValues(*d);
    // Filled by position: the order here must match the fields of BodyPlaceholderValues, since a
    // swap between fields of one type would still compile.
    return {r.标题,       r.拟稿人,   r.拟稿日期.value(0), r.发送日期, r.拟稿人Eng, r.拟稿部门, r.拟稿岗位,
            r.到期日期,   r.紧急程度, r.附件数量,          r.审批部门, r.审批岗位,  r.审批人,   r.审批人Eng};
}

// The outer parentheses keep the OR between drafter and posts from widening the rest of the WHERE
// clause. The placeholders come in the order drafter, then posts, which draftBoxValues() must
// follow.
QString DeskDraftService::inDraftBox() const
{
    return u" AND 发送日期 IS NULL AND (是否发送 IS NULL OR 是否发送 = 0) AND (拟稿人 = ? OR 岗位 IN ("_s
        + DeliveryRows::marks(int(posts_.size())) + u"))"_s;
}

QVariantList DeskDraftService::draftBoxValues() const
{
    QVariantList v{userCode_};
    v << DeliveryRows::values(posts_);
    return v;
}

DeskSendResult DeskDraftService::send(qint64 documentId, BodyPlaceholderValues values)
{
    platform::Transaction tx(db_);
    const QDateTime now = clock_.now();
    DeliveryRows rows(db_, now);
    DeskSendResult result;
    const auto doc = rows.lockDocument(documentId);
    // The same ownership rule as inDraftBox(): the user drafted it, or it belongs to one of his
    // posts. Change both together.
    const bool mine = doc && (doc->drafter == userCode_ || posts_.contains(doc->post));
    if (!doc || doc->sent || !mine) {
        result.outcome = DeskSendResult::Outcome::NotADraft;
        result.message = texts::draftGone;
        return result;
    }
    // The planned route as it is now, not as the list saw it.
    const platform::Rows route = db_.query(
        u"SELECT UniqueID, 顺序 FROM XZ文件流转路径 WHERE 文件ID = ? ORDER BY 顺序, UniqueID"_s, {documentId});
    if (route.isEmpty()) {
        result.outcome = DeskSendResult::Outcome::NoRoute;
        result.message = texts::draftWithoutRoute;
        return result;
    }
    if (doc->noticeOrAnnouncement() && !doc->sealName.isEmpty()) {
        const auto keeper = rows.sealKeeper(doc->sealName);
        if (!keeper) {
            result.outcome = DeskSendResult::Outcome::SealMissing;
            result.message = texts::sealNotFoundForSending(doc->sealName);
            return result;
        }
        // On this path nothing goes to the route yet, so delivered stays 0 and the message stays
        // empty at the end.
        rows.addSealStep(documentId, *keeper);
        result.sealStep = true;
    } else {
        // The desk's own send: each row with its planned step's 顺序, and no
        // creator or update date (the drafting box's send writes those).
        result.delivered = rows.deliverFirstStep(documentId, doc->singleLevel, false, {});
    }

    int marked = 0;
    if (doc->templateKind == u"HTML"_s) {
        // Replaces the caller's send date, so the date in the body and the one in the row come
        // from the same clock reading.
        values.发送日期 = platform::rt::format(now, platform::rt::forms::dashDateTime);
        const QString body = db_.scalar(u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {documentId}).toString();
        const QString filled = fillPlaceholders(body, values);
        // 文件修改内容 gets the filled body and 文件内容 its frozen form. Both start from the 文件内容 read just
        // above.
        marked = db_.exec(u"UPDATE XZ文件记录 SET 文件修改内容 = ?, 文件内容 = ?, 是否发送 = 1, 发送日期 = ?"
                          " WHERE UniqueID = ? AND 发送日期 IS NULL"_s,
                          {filled, freezeFields(filled), now, documentId});
    } else {
        marked = db_.exec(u"UPDATE XZ文件记录 SET 文件修改内容 = 文件内容, 是否发送 = 1, 发送日期 = ?"
                          " WHERE UniqueID = ? AND 发送日期 IS NULL"_s,
                          {now, documentId});
    }
    // The UPDATE asks again for an empty 发送日期. If it matches no row, the deliveries written above
    // are left uncommitted.
    if (marked != 1) {
        result.outcome = DeskSendResult::Outcome::NotADraft;
        result.message = texts::draftGone;
        return result;
    }
    tx.commit();
    if (!result.sealStep)
        result.message = texts::sent;
    return result;
}

bool DeskDraftService::deleteDraft(qint64 documentId)
{
    platform::Transaction tx(db_);
    QVariantList v{documentId};
    v << draftBoxValues();
    // The document id comes first in v because its placeholder precedes those of inDraftBox().
    // Attachments and route go only after exactly one draft row was deleted, so a refused deletion
    // does not touch them.
    if (db_.exec(u"DELETE FROM XZ文件记录 WHERE UniqueID = ?"_s + inDraftBox(), v) != 1)
        return false;
    db_.exec(u"DELETE FROM XZ文件附件 WHERE 行政文件ID = ?"_s, {documentId});
    db_.exec(u"DELETE FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {documentId});
    tx.commit();
    return true;
}

} // namespace documents
