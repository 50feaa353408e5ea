/*
 * Takes back an answer given on a document and withdraws a whole document from circulation,
 * working on the document record (XZ文件记录) and its delivery rows (XZ文件流转情况). recallOffered() and
 * withdrawalOffered() only read, to decide whether a button is shown. recall() and withdraw() open
 * a transaction, lock the document and check again before writing; a refusal returns before the
 * commit with a message. deskPlace() and recallKind() share the four kind words that lead a
 * recalled document back to its desk list.
 */
#include "documents/records/RecallService.h"

#include "documents/records/DeliveryRows.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

QString texts::withdrawQuestion(const QString& title)
{
    return u"确认要撤销《"_s + title + u"》这个文件？"_s;
}

QString texts::withdrawn(const QString& title)
{
    return u"《"_s + title + u"》这个文件已撤销"_s;
}

// An unknown kind word gives no place at all, while a known list that lacks the document still
// gives a place, but without an index.
std::optional<DeskPlace> deskPlace(const DeskState& desk, const QString& kind, qint64 documentId, int pageSize,
                                   qint64 stepId)
{
    static const std::pair<QString, DeskList> kinds[] = {{u"通知"_s, DeskList::Notices},
                                                         {u"公告"_s, DeskList::Announcements},
                                                         {u"审批"_s, DeskList::Approvals},
                                                         {u"查阅"_s, DeskList::Circulations}};
    for (const auto& [word, list] : kinds) {
        if (word != kind)
            continue;
        DeskPlace place{list, std::nullopt, 1};
        const QList<DocumentRow>& rows = desk.rows(list);
        qsizetype at = 0;
        // With stepId 0 the first row of the document matches; otherwise the row must carry both
        // the document and that delivery row's ID.
        while (at < rows.size()
               && (rows[at].DocumentId != documentId || (stepId != 0 && rows[at].StepId != stepId)))
            ++at;
        if (at < rows.size())
            place.index = int(at);
        // Pages count from 1: with 10 rows a page, index 9 is on page 1 and index 25 on page 3. A
        // page size of 0 or less is taken as 1, which avoids a division by zero.
        place.page = int(at) / std::max(1, pageSize) + 1;
        return place;
    }
    return std::nullopt;
}

// When several flags are set the first one wins, in the order notice, announcement, approval; with
// none set the document is a circulation. The words must stay equal to those in deskPlace()'s
// table.
QString recallKind(bool notice, bool announcement, bool approval)
{
    return notice ? u"通知"_s : announcement ? u"公告"_s : approval ? u"审批"_s : u"查阅"_s;
}

bool RecallService::canRecall(qint64 order, qint64 documentId, int addedOrder)
{
    // A main step looks for a pending row one step further on, an auxiliary one within its own
    // step: main step 3 checks 顺序 4, auxiliary 3-2 checks 顺序 3.
    const qint64 k = addedOrder != 0 ? order : order + 1;
    if (db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 = ? AND 回复日期 IS NULL"_s,
                   {documentId, k})
            .toInt()
        > 0)
        return true;
    if (addedOrder != 0 || order == 0)
        return false;
    // Nothing is pending in the next step, so a main answer can go back only if it stands at the
    // end. For step 3, a highest 顺序 of 3 passes, while 4 means the next step exists and is
    // answered.
    const QVariant last = db_.scalar(u"SELECT MAX(顺序) FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {documentId});
    return !last.isNull() && last.toLongLong() == order;
}

// The steps of a single-level document do not follow one another, so there is no next step to test
// and only the document's end closes the recall.
bool RecallService::offeredFor(const RecallEntry& e, bool singleLevel, bool ended)
{
    if (singleLevel)
        return !ended;
    return canRecall(e.order, e.documentId, e.addedOrder);
}

bool RecallService::recallOffered(const RecallEntry& e)
{
    const auto r = db_.first(u"SELECT 是否通知, 是否公告, 是否结束, 结束日期, 撤销, 撤销日期, 流转类型 FROM XZ文件记录"
                             " WHERE UniqueID = ?"_s,
                             {e.documentId});
    if (!r || r->integer(u"是否通知"_s) != 0 || r->integer(u"是否公告"_s) != 0 || r->integer(u"撤销"_s) != 0
        || !r->isNull(u"撤销日期"_s))
        return false;
    DeliveryRows rows(db_, clock_.now());
    if (rows.hasAnsweredSealStep(e.documentId))
        return false;
    const bool single = r->text(u"流转类型"_s) == u"单级"_s;
    if (!offeredFor(e, single, r->integer(u"是否结束"_s) != 0 || !r->isNull(u"结束日期"_s)))
        return false;
    // Only an answer given at a post the user acts for now can be taken back
    // (one given at a former post is listed, but the recall would refuse it).
    if (posts_.isEmpty())
        return false;
    // posts_ is not empty here, so the IN list has at least one placeholder. The post values must
    // be bound last, as the list closes each statement.
    const QString posts = DeliveryRows::marks(int(posts_.size()));
    const QVariantList postValues = DeliveryRows::values(posts_);
    if (e.stepId != 0)
        return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE UniqueID = ? AND 回复日期 IS NOT NULL AND 岗位 IN ("_s
                              + posts + u")"_s,
                          QVariantList{e.stepId} + postValues)
                   .toInt()
            > 0;
    // The entry counts as auxiliary only outside single-level documents. Otherwise 0 is compared,
    // and COALESCE lets it match main rows that hold Null as well as 0.
    const bool auxiliary = !single && e.addedOrder != 0;
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 = ? AND COALESCE(附加顺序, 0) = ?"
                      " AND 回复日期 IS NOT NULL AND 岗位 IN ("_s
                          + posts + u")"_s,
                      QVariantList{e.documentId, e.order, auxiliary ? e.addedOrder : 0} + postValues)
               .toInt()
        > 0;
}

// Clears the reply date of the user's answer, then removes the undelivered consequences: for main
// step 3 with step 4 pending, row 3 becomes pending again and row 4 is deleted. The conditions of
// the offer are tested again under the document's lock, because another station may have answered
// since the button was shown.
FlowChange RecallService::recall(const RecallEntry& e)
{
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    // Starts as the refusal, so each early return below carries the same message.
    FlowChange result{false, texts::recallTooLate};
    const auto doc = rows.lockDocument(e.documentId);
    if (!doc || doc->withdrawn || doc->noticeOrAnnouncement() || rows.hasAnsweredSealStep(e.documentId)
        || !offeredFor(e, doc->singleLevel, doc->ended))
        return result;
    const QString posts = DeliveryRows::marks(int(posts_.size()));
    const QVariantList postValues = DeliveryRows::values(posts_);
    const bool auxiliary = !doc->singleLevel && e.addedOrder != 0;
    // Later steps answered meanwhile keep their answers: the recall is refused.
    if (!auxiliary
        && db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 > ? AND 回复日期 IS NOT NULL"_s,
                      {e.documentId, e.order})
                .toInt()
            > 0)
        return result;
    // The values follow the placeholders of `step` one by one: document, 顺序, 附加顺序, then the posts.
    // Change both together.
    const QVariantList stepValues = QVariantList{e.documentId, e.order, auxiliary ? e.addedOrder : 0} + postValues;
    const QString step = u"文件ID = ? AND 顺序 = ? AND COALESCE(附加顺序, 0) = ? AND 回复日期 IS NOT NULL AND 岗位 IN ("_s
        + posts + u")"_s;
    if (e.stepId != 0) {
        // The entry opened stands for one answer: every row of the user's
        // posts at that step that the same statement answered (same time,
        // same reader), never a post's answer given apart.
        QVariantList ids;
        // The self-join finds the rows answered together with the opened one. If the user answered
        // for two posts in one go, both rows share time and reader and both come back; a third
        // post answered a minute later stays answered. The opened row's ID is bound before
        // stepValues.
        for (const platform::Row& r :
             db_.query(u"SELECT r.UniqueID FROM XZ文件流转情况 r INNER JOIN XZ文件流转情况 o ON o.文件ID = r.文件ID"
                       " AND o.顺序 = r.顺序 AND COALESCE(o.附加顺序, 0) = COALESCE(r.附加顺序, 0)"
                       " AND o.回复日期 = r.回复日期 AND COALESCE(o.查阅人, '') = COALESCE(r.查阅人, '')"
                       " WHERE o.UniqueID = ? AND r.文件ID = ? AND r.顺序 = ? AND COALESCE(r.附加顺序, 0) = ?"
                       " AND r.岗位 IN ("_s
                           + posts + u")"_s,
                       QVariantList{e.stepId} + stepValues))
            ids << r.integer(u"UniqueID"_s);
        // The update repeats the full step condition, so its count falls short if a row no longer
        // qualifies; a partial recall is then refused as a whole.
        if (ids.isEmpty()
            || db_.exec(u"UPDATE XZ文件流转情况 SET 回复日期 = NULL WHERE "_s + step + u" AND UniqueID IN ("_s
                            + DeliveryRows::marks(int(ids.size())) + u")"_s,
                        stepValues + ids)
                != ids.size())
            return result;
    } else if (db_.exec(u"UPDATE XZ文件流转情况 SET 回复日期 = NULL WHERE "_s + step, stepValues) == 0) {
        return result;
    }
    // From the reviewed list an auxiliary answer leaves the document record as it is.
    const bool reopen = !auxiliary || e.fromSearch;
    // Taking back a main answer makes the steps that followed it void. An auxiliary answer does
    // not move the flow on, so later rows stay.
    if (!auxiliary) {
        db_.exec(u"DELETE FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 > ? AND 回复日期 IS NULL"_s,
                 {e.documentId, e.order});
        rows.deletePendingSealSteps(e.documentId);
    }
    // Both end marks are cleared together, since either one alone counts as ended in the checks
    // here.
    if (reopen)
        db_.exec(u"UPDATE XZ文件记录 SET 结束日期 = NULL, 是否结束 = 0 WHERE UniqueID = ?"_s, {e.documentId});
    tx.commit();
    return FlowChange{true, {}};
}

// The value is stored as text and compared as a number, so "1", " 1 " and "1.0" restrict. A
// missing setting, another number or text that is no number leaves withdrawal unrestricted. With
// several rows of that name the lowest ID counts.
bool RecallService::withdrawalRestricted()
{
    const auto r = db_.first(u"SELECT 值 FROM 系统设置表 WHERE 名称 = ? ORDER BY ID"_s, {u"文件撤回"_s});
    if (!r)
        return false;
    bool number = false;
    const double value = r->text(u"值"_s).trimmed().toDouble(&number);
    return number && value == 1;
}

bool RecallService::withdrawalOffered(qint64 documentId, WithdrawSource source)
{
    const auto r = db_.first(u"SELECT 是否结束, 结束日期, 撤销, 撤销日期 FROM XZ文件记录 WHERE UniqueID = ?"_s,
                             {documentId});
    if (!r)
        return false;
    const bool ended = r->integer(u"是否结束"_s) != 0 || !r->isNull(u"结束日期"_s);
    const bool withdrawn = r->integer(u"撤销"_s) != 0 || !r->isNull(u"撤销日期"_s);
    // Each source has its own rule: the search results need a document neither ended nor
    // withdrawn, AllSent needs one not ended, and InFlight tests neither here. withdraw() refuses
    // both states in any case.
    if (source == WithdrawSource::Search)
        return !ended && !withdrawn;
    if (source == WithdrawSource::AllSent && ended)
        return false;
    // The answered rows are counted only when the setting restricts withdrawal.
    return !withdrawalRestricted()
        || db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s, {documentId})
               .toInt()
        == 0;
}

FlowChange RecallService::withdraw(qint64 documentId, WithdrawSource source)
{
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    FlowChange result{false, texts::withdrawTooLate};
    const auto doc = rows.lockDocument(documentId);
    // The user must be the drafter, or hold the post the document was drafted at.
    if (!doc || !doc->sent || doc->withdrawn || doc->ended
        || (doc->drafter != userCode_ && !posts_.contains(doc->post)))
        return result;
    // From the sent box the setting holds again at the click (an answer
    // given meanwhile at another station counts); the search results offer
    // the withdrawal whatever the setting and the answers.
    if (source != WithdrawSource::Search && withdrawalRestricted()
        && db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s, {documentId})
                .toInt()
            > 0)
        return result;
    // Withdrawing also ends the document, so checks that look only at the end marks treat it as
    // closed too.
    db_.exec(u"UPDATE XZ文件记录 SET 撤销 = 1, 撤销日期 = ?, 是否结束 = 1, 结束日期 = ? WHERE UniqueID = ?"_s,
             {rows.now(), rows.now(), documentId});
    rows.deletePending(documentId);
    tx.commit();
    return FlowChange{true, {}};
}

} // namespace documents
