/*
 * Reads and writes the rows that carry a document through its flow. XZ文件流转路径 holds the planned
 * route, XZ文件流转情况 the steps actually delivered, and XZ文件记录 the document with its end marks. A
 * delivered row is pending while its 回复日期 is null, and most queries here build on that.
 * Transactions are left to the caller, who should call lockDocument first so that the counts read
 * afterwards hold until the commit. The methods that stamp a time all use now_, so rows written
 * through one object share the same moment.
 */
#include "documents/records/DeliveryRows.h"

#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

using namespace Qt::StringLiterals;

namespace documents {

QString DeliveryRows::marks(int n)
{
    // An empty list becomes IN (NULL), which is valid SQL and matches no row, whereas IN () would
    // be a syntax error on common engines.
    return n <= 0 ? u"NULL"_s : platform::boundMarks(n);
}

// Gives one value per mark, in list order. Callers must append these values at the same place in
// the sequence where marks put its question marks.
QVariantList DeliveryRows::values(const QStringList& texts)
{
    QVariantList v;
    for (const QString& t : texts)
        v << t;
    return v;
}

std::optional<FlowDocument> DeliveryRows::lockDocument(qint64 documentId)
{
    // A no-op write takes the row's lock on either engine, so two actions on
    // one document never decide on what the other has not yet written.
    db_.exec(u"UPDATE XZ文件记录 SET 是否结束 = 是否结束 WHERE UniqueID = ?"_s, {documentId});
    // Read after the locking write, so the flags are those left by whichever action held the lock
    // before.
    const auto r = db_.first(u"SELECT UniqueID, 撤销, 撤销日期, 是否结束, 结束日期, 流转类型, 是否通知, 是否公告, 审批文件,"
                             " 是否发送, 发送日期, 盖章日期, 印章名称, 模板类型, 拟稿人, 岗位 FROM XZ文件记录 WHERE UniqueID = ?"_s,
                             {documentId});
    if (!r)
        return std::nullopt;
    FlowDocument d;
    d.id = documentId;
    // Either the date or the flag is enough to count as withdrawn, and the same goes for ended and
    // sent below.
    d.withdrawn = !r->isNull(u"撤销日期"_s) || r->integer(u"撤销"_s) != 0;
    d.ended = !r->isNull(u"结束日期"_s) || r->integer(u"是否结束"_s) != 0;
    d.singleLevel = r->text(u"流转类型"_s) == u"单级"_s;
    d.notice = r->integer(u"是否通知"_s) != 0;
    d.announcement = r->integer(u"是否公告"_s) != 0;
    d.approval = r->integer(u"审批文件"_s) != 0;
    d.sent = r->integer(u"是否发送"_s) != 0 || !r->isNull(u"发送日期"_s);
    d.stamped = !r->isNull(u"盖章日期"_s);
    // Trimmed, so a seal name of only spaces counts as no seal when the flow ends.
    d.sealName = r->text(u"印章名称"_s).trimmed();
    d.templateKind = r->text(u"模板类型"_s);
    d.drafter = r->text(u"拟稿人"_s);
    d.post = r->text(u"岗位"_s);
    return d;
}

// Reads its fields by column name, so a field added here must be added to deliveryRowColumns as
// well.
static DeliveryRow deliveryRowFrom(const platform::Row& r)
{
    DeliveryRow d;
    d.id = r.integer(u"UniqueID"_s);
    d.documentId = r.integer(u"文件ID"_s);
    d.department = r.text(u"部门"_s);
    d.post = r.text(u"岗位"_s);
    d.order = r.integer(u"顺序"_s);
    d.addedOrder = int(r.integer(u"附加顺序"_s));
    d.mainRecipient = r.integer(u"是否主送"_s) != 0;
    d.sealStep = r.integer(u"盖章环节"_s) != 0;
    d.pending = r.isNull(u"回复日期"_s);
    d.creator = r.text(u"CzyDH"_s);
    return d;
}

// The trailing space matters, because callers append their WHERE directly.
static const QString deliveryRowColumns =
    u"SELECT UniqueID, 文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 盖章环节, 回复日期, CzyDH FROM XZ文件流转情况 "_s;

std::optional<DeliveryRow> DeliveryRows::row(qint64 rowId)
{
    const auto r = db_.first(deliveryRowColumns + u"WHERE UniqueID = ?"_s, {rowId});
    if (!r)
        return std::nullopt;
    return deliveryRowFrom(*r);
}

std::optional<DeliveryRow> DeliveryRows::pendingRowAt(qint64 documentId, const QStringList& posts)
{
    QVariantList v{documentId};
    v << values(posts);
    // The latest step wins, and within a step the lowest ID: with pending rows at steps 1 and 3
    // the one at 3 is returned. A seal step, stored with order -1, comes after the ordinary steps.
    const auto r = db_.first(deliveryRowColumns + u"WHERE 文件ID = ? AND 回复日期 IS NULL AND 岗位 IN ("_s
                                 + marks(int(posts.size())) + u") ORDER BY 顺序 DESC, UniqueID"_s,
                             v);
    if (!r)
        return std::nullopt;
    return deliveryRowFrom(*r);
}

int DeliveryRows::pendingCount(qint64 documentId)
{
    // Counts every kind of pending row, auxiliary reviewers and seal steps included, unlike
    // pendingMainAt.
    return db_.scalar(u"SELECT COUNT(UniqueID) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"_s, {documentId})
        .toInt();
}

int DeliveryRows::pendingMainAt(qint64 documentId, qint64 order)
{
    // A main row may have 附加顺序 null or 0, since deliverNextStep does not fill that column; testing
    // for 0 alone would miss those rows. The seal mark is tested the same way.
    return db_.scalar(u"SELECT COUNT(UniqueID) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 = ? AND 回复日期 IS NULL"
                      " AND (附加顺序 IS NULL OR 附加顺序 = 0) AND (盖章环节 IS NULL OR 盖章环节 = 0)"_s,
                      {documentId, order})
        .toInt();
}

int DeliveryRows::pendingOwnAuxiliaries(qint64 documentId, qint64 order, const QString& adder)
{
    // CzyDH on an auxiliary row is matched against the adder, so reviewers added by somebody else
    // do not hold this user up.
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 = ? AND 附加顺序 > 0"
                      " AND 回复日期 IS NULL AND CzyDH = ?"_s,
                      {documentId, order, adder})
        .toInt();
}

int DeliveryRows::pendingAuxiliariesAtLastStep(qint64 documentId)
{
    // The highest step is taken over all delivered rows, answered or not. With rows at steps 1 and
    // 2, an auxiliary still pending at step 1 is not counted. The document ID is bound twice, once
    // for each query.
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 附加顺序 > 0 AND 回复日期 IS NULL"
                      " AND 顺序 IN (SELECT MAX(顺序) FROM XZ文件流转情况 WHERE 文件ID = ?)"_s,
                      {documentId, documentId})
        .toInt();
}

int DeliveryRows::auxiliaryCount(qint64 documentId, qint64 order)
{
    // Counts answered auxiliaries as well as pending ones.
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 顺序 = ? AND 附加顺序 > 0"_s,
                      {documentId, order})
        .toInt();
}

void DeliveryRows::requestReviewBack(qint64 documentId)
{
    // Clearing 回看日期 makes the rows count as not yet looked at again, even if an earlier request
    // had been met. Pending rows are skipped.
    db_.exec(u"UPDATE XZ文件流转情况 SET 要求回看日期 = ?, 回看日期 = NULL WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s,
             {now_, documentId});
}

int DeliveryRows::answer(qint64 documentId, const QStringList& posts, const QString& text, const QString& userCode,
                         std::optional<bool> agreed)
{
    // The optional verdict adds its mark between the user code and the document ID, so its value
    // has to be appended before those of the WHERE clause.
    QVariantList v{text, now_, userCode};
    QString sql = u"UPDATE XZ文件流转情况 SET 回复内容 = ?, 回复日期 = ?, 是否查阅 = 1, 查阅人 = ?"_s;
    if (agreed) {
        sql += u", 是否同意 = ?"_s;
        v << (*agreed ? 1 : 0);
    }
    sql += u" WHERE 文件ID = ? AND 回复日期 IS NULL AND 岗位 IN ("_s + marks(int(posts.size())) + u")"_s;
    v << documentId << values(posts);
    // May be more than 1 when the user holds several posts with pending rows. Callers take 0 to
    // mean that someone else was faster.
    return db_.exec(sql, v);
}

int DeliveryRows::deletePending(qint64 documentId, const std::optional<QStringList>& posts)
{
    // No list and an empty list are opposites: without a list the pending rows of all posts are
    // deleted, while an empty list becomes IN (NULL) and deletes none.
    if (!posts)
        return db_.exec(u"DELETE FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"_s, {documentId});
    QVariantList v{documentId};
    v << values(*posts);
    return db_.exec(u"DELETE FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL AND 岗位 IN ("_s
                        + marks(int(posts->size())) + u")"_s,
                    v);
}

std::optional<int> DeliveryRows::deliverNextStep(qint64 documentId, qint64 after)
{
    // Steps need not be numbered without gaps: on a route 1, 2, 2, 5 the step after 2 is 5. MIN
    // over no rows gives null, which tells the caller that the route is finished. An auxiliary row
    // at the same post does not stop the main row from being delivered.
    const QVariant next = db_.scalar(u"SELECT MIN(顺序) FROM XZ文件流转路径 WHERE 文件ID = ? AND 顺序 > ?"_s,
                                     {documentId, after});
    if (next.isNull())
        return std::nullopt;
    // Every planned row of that step, each delivered once: a second answer of
    // the same step finds them delivered already.
    return db_.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 送达时间)"
                    " SELECT 文件ID, 部门, 岗位, 顺序, 是否主送, 0, ? FROM XZ文件流转路径 r"
                    " WHERE r.文件ID = ? AND r.顺序 = ? AND NOT EXISTS (SELECT 1 FROM XZ文件流转情况 f"
                    " WHERE f.文件ID = r.文件ID AND f.顺序 = r.顺序 AND f.岗位 = r.岗位"
                    " AND (f.附加顺序 IS NULL OR f.附加顺序 = 0))"_s,
                    {now_, documentId, next.toLongLong()});
}

int DeliveryRows::deliverPlanned(qint64 documentId, const QList<qint64>& plannedIds, bool orderZero,
                                 const QString& creator)
{
    int n = 0;
    for (qint64 id : plannedIds) {
        // The document ID in the WHERE clause keeps a planned ID of another document from being
        // delivered here; it inserts nothing and adds 0 to the count. Without a creator, both
        // CzyDH and updatedate stay null.
        n += db_.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 送达时间, CzyDH, updatedate)"
                      " SELECT 文件ID, 部门, 岗位, CASE WHEN ? = 1 THEN 0 ELSE 顺序 END, 是否主送, 0, ?, ?, ?"
                      " FROM XZ文件流转路径 WHERE UniqueID = ? AND 文件ID = ?"_s,
                      {orderZero ? 1 : 0, now_, creator.isEmpty() ? QVariant() : QVariant(creator),
                       creator.isEmpty() ? QVariant() : QVariant(now_), id, documentId});
    }
    return n;
}

int DeliveryRows::deliverFirstStep(qint64 documentId, bool allAtOnce, bool orderZero, const QString& creator)
{
    const platform::Rows route = db_.query(
        u"SELECT UniqueID, 顺序 FROM XZ文件流转路径 WHERE 文件ID = ? ORDER BY 顺序, UniqueID"_s, {documentId});
    // Without a route nothing is delivered, and route.first() below must not be reached on an
    // empty list.
    if (route.isEmpty())
        return 0;
    QList<qint64> first;
    // Relies on the query's sort order, which puts the lowest step first. For planned steps 1, 1,
    // 2 the two rows of step 1 are delivered, or all three when allAtOnce is set.
    const qint64 firstOrder = route.first().integer(u"顺序"_s);
    for (const platform::Row& step : route)
        if (allAtOnce || step.integer(u"顺序"_s) == firstOrder)
            first << step.integer(u"UniqueID"_s);
    return deliverPlanned(documentId, first, orderZero, creator);
}

std::optional<SealKeeper> DeliveryRows::sealKeeper(const QString& sealName)
{
    // The keeper is the post 岗位 of department 部门 of the seal's first row in use.
    const auto r = db_.first(u"SELECT ID, 部门, 岗位 FROM XZ印章设置 WHERE 名称 = ? AND 作废日期 IS NULL ORDER BY ID"_s,
                             {sealName});
    // A seal in use whose post is blank has nobody to answer for it, so it is reported like a
    // missing seal.
    if (!r || r->text(u"岗位"_s).trimmed().isEmpty())
        return std::nullopt;
    return SealKeeper{r->integer(u"ID"_s), r->text(u"部门"_s), r->text(u"岗位"_s)};
}

void DeliveryRows::addSealStep(qint64 documentId, const SealKeeper& keeper)
{
    // Order -1 keeps the row out of the highest-step search as long as ordinary steps are numbered
    // from 0 up, and 盖章环节 = 1 keeps it out of pendingMainAt. pendingCount still includes it.
    db_.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 盖章环节, 送达时间)"
             " VALUES (?, ?, ?, -1, 1, 0, 1, ?)"_s,
             {documentId, keeper.department, keeper.post, now_});
}

int DeliveryRows::deletePendingSealSteps(qint64 documentId)
{
    // Seal steps already answered stay as a record, and hasAnsweredSealStep finds them.
    return db_.exec(u"DELETE FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 1 AND 回复日期 IS NULL"_s, {documentId});
}

bool DeliveryRows::hasAnsweredSealStep(qint64 documentId)
{
    return db_.scalar(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 1 AND 回复日期 IS NOT NULL"_s,
                      {documentId})
               .toInt()
        > 0;
}

void DeliveryRows::end(qint64 documentId, std::optional<bool> agreed)
{
    // Without a verdict 是否同意 is not mentioned in the update and keeps the value it had.
    if (agreed)
        db_.exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = ?, 是否同意 = ? WHERE UniqueID = ?"_s,
                 {now_, *agreed ? 1 : 0, documentId});
    else
        db_.exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = ? WHERE UniqueID = ?"_s, {now_, documentId});
}

// True also when no main recipient has answered, because only stored refusals are counted.
bool DeliveryRows::singleLevelAgreed(qint64 documentId)
{
    // Answers as stored: a main row counts as refused only when it was
    // answered with 是否同意 = 0, never by a column's default.
    return db_.scalar(u"SELECT COUNT(UniqueID) FROM XZ文件流转情况 WHERE 文件ID = ? AND 是否主送 = 1"
                      " AND 回复日期 IS NOT NULL AND 是否同意 IS NOT NULL AND 是否同意 = 0"_s,
                      {documentId})
               .toInt()
        == 0;
}

bool DeliveryRows::saveBody(qint64 documentId, const BodyEdit& body)
{
    // An unchanged body succeeds without touching the database, even if the document can no longer
    // be edited.
    if (!body.changed())
        return true;
    // A document is open to an edit while it is modifiable, unstamped and of the same kind as the
    // body. The CASE turns a null 模板类型 into 0, so such a document matches a plain body. Both
    // statements below share this condition, which lets the second tell a closed document from a
    // competing edit.
    const QString open = u" AND 允许修改 <> 0 AND 盖章日期 IS NULL AND (CASE WHEN 模板类型 = ? THEN 1 ELSE 0 END) = ?"_s;
    const QVariantList openValues{u"HTML"_s, body.isHtml ? 1 : 0};
    // Adds the text the user started from to the condition, so the update misses when the column
    // has changed since. Which column is compared depends on the kind of body, though both are
    // written.
    const platform::AsRead asRead = platform::AsRead().text(body.isHtml ? u"文件修改内容"_s : u"文件内容"_s, body.read);
    if (db_.exec(u"UPDATE XZ文件记录 SET 文件修改内容 = ?, 文件内容 = ? WHERE UniqueID = ?"_s + open + asRead.sql(),
                 QVariantList{body.text, body.text, documentId} + openValues + asRead.values())
        == 1)
        return true;
    // Still open to an edit: another receiver's edit was stored meanwhile.
    if (db_.scalar(u"SELECT COUNT(*) FROM XZ文件记录 WHERE UniqueID = ?"_s + open, QVariantList{documentId} + openValues)
            .toLongLong()
        > 0)
        platform::throwChangedByAnotherStation();
    // The document is gone or no longer open to this kind of edit, for example because it was
    // stamped in the meantime. The caller gets false rather than an exception, so an answer in the
    // same transaction can still be committed.
    return false;
}

} // namespace documents
