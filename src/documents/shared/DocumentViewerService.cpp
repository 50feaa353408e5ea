/*
 * Reads and updates what the document viewer works with: the document and its body, attachments
 * and their revision copies, pictures, delivery rows and the opinion settings. Rows in DocumentRow
 * form are selected under the desk's column names, so that DeskService::rowFrom() can fill them.
 * Before a listed row is opened, openDeskRow() checks that it still stands as listed. When it
 * writes the read mark, and likewise in storeRevision(), the conditions are part of the UPDATE and
 * the count of changed rows decides, so a change made elsewhere in between is noticed.
 */
#include "documents/shared/DocumentViewerService.h"

#include "documents/shared/BodyMarkup.h"
#include "documents/shared/DeskService.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "common/BlobTransfer.h"
#include "shell/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The columns of a document row as the desk lists name them, so that
// DeskService::rowFrom reads them alike.
const QString viewerRowColumns =
    u"d.UniqueID, d.编号, d.关联文件ID, d.文件类型, d.文件标题, d.部门, d.岗位, d.拟稿人, d.拟稿日期,"
    " d.发送日期 AS 发件时间, d.到期日期, d.流转类型, d.是否通知, d.是否公告, d.模板类型, d.紧急程度,"
    " d.印章名称, d.审批文件, d.允许修改, b.职能部门名称 AS 发件部门, e.姓名 AS 发件人, p.岗位名称 AS 发件岗位,"
    " CASE WHEN EXISTS (SELECT 1 FROM XZ文件附件 a WHERE a.行政文件ID = d.UniqueID) THEN 1 ELSE 0 END AS 有附件"_s;
// Left joins, unlike the desk's inner ones to post and department: a document still opens when its
// department, post or drafter has no record.
const QString viewerRowJoins = u" LEFT JOIN 职能部门new b ON d.部门 = b.职能部门编号"
                               " LEFT JOIN 岗位信息new p ON d.岗位 = p.岗位代号"
                               " LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号"_s;
// Both step column sets begin with a comma, to follow viewerRowColumns, and must name the same
// columns, since rowFrom() asks for all of them either way.
const QString viewerStepColumns = u", f.是否查阅, f.送达时间, f.回复日期, f.附加顺序, f.顺序, f.是否主送,"
                                  " f.盖章环节, f.UniqueID AS 流转情况ID, f.回复内容, f.统一回复"_s;
// The same columns for a document read without a delivery row.
const QString viewerNoStepColumns = u", NULL AS 是否查阅, NULL AS 送达时间, NULL AS 回复日期, NULL AS 附加顺序,"
                                    " NULL AS 顺序, NULL AS 是否主送, NULL AS 盖章环节, NULL AS 流转情况ID,"
                                    " NULL AS 回复内容, NULL AS 统一回复"_s;

// Adds the three flags rowFrom() does not read; a query used with this must select 是否结束, 撤销 and
// 是否同意 besides the shared columns.
DocumentRow viewerRowFrom(const platform::Row& r)
{
    DocumentRow row = DeskService::rowFrom(r);
    row.Finished = r.flag(u"是否结束"_s) ? 1 : 0;
    row.Withdrawn = r.flag(u"撤销"_s) ? 1 : 0;
    row.Agreed = r.flag(u"是否同意"_s) ? 1 : 0;
    return row;
}

} // namespace

DocumentViewerService::DocumentViewerService(platform::Db& db, const shell::CurrentUser& user)
    : db_(db), user_(user)
{
}

std::optional<ViewerDocument> DocumentViewerService::document(qint64 id, bool workingCopy)
{
    const auto r = db_.first(
        u"SELECT d.UniqueID, d.文件标题, d.编号, d.发送日期, d.拟稿人, d.紧急程度, d.流转类型, d.模板类型,"
        " d.印章名称, d.关联文件ID, d.是否通知, d.是否公告, d.审批文件, d.是否结束, d.撤销,"
        " d.文件内容, d.文件修改内容, b.职能部门名称, e.姓名"
        " FROM XZ文件记录 d LEFT JOIN 职能部门new b ON d.部门 = b.职能部门编号"
        " LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号 WHERE d.UniqueID = ?"_s,
        {id});
    if (!r)
        return std::nullopt;
    ViewerDocument d;
    d.id = r->integer(u"UniqueID"_s);
    d.title = r->text(u"文件标题"_s);
    d.number = r->text(u"编号"_s);
    d.sentTime = r->dateTime(u"发送日期"_s);
    d.drafterCode = r->text(u"拟稿人"_s);
    d.urgency = r->text(u"紧急程度"_s);
    d.flowType = r->text(u"流转类型"_s);
    d.templateKind = r->text(u"模板类型"_s);
    // Keeps a Null kind apart from an empty one, which the text alone does not show.
    d.kindStored = !r->isNull(u"模板类型"_s);
    d.sealName = r->text(u"印章名称"_s);
    d.relatedId = r->integer(u"关联文件ID"_s);
    d.isNotice = r->flag(u"是否通知"_s);
    d.isAnnouncement = r->flag(u"是否公告"_s);
    d.isApprovalDocument = r->flag(u"审批文件"_s);
    d.finished = r->flag(u"是否结束"_s);
    d.withdrawn = r->flag(u"撤销"_s);
    d.departmentName = r->text(u"职能部门名称"_s);
    d.drafterName = r->text(u"姓名"_s);
    // An RTF body is always the distributed one; the working copy is HTML's.
    d.body = workingCopy && !d.isRichText() ? r->text(u"文件修改内容"_s) : r->text(u"文件内容"_s);
    return d;
}

bool DocumentViewerService::hasDeliveryRows(qint64 id)
{
    return db_.first(u"SELECT UniqueID FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {id}).has_value();
}

QList<ViewerAttachment> DocumentViewerService::attachments(qint64 documentId, bool sourcesOnly)
{
    QString sql = u"SELECT UniqueID, 附件标题, 扩展名, 原附件ID, 修订附件ID FROM XZ文件附件 WHERE 行政文件ID = ?"_s;
    // A revision copy carries its source's id in 原附件ID, so this condition leaves the copies out.
    if (sourcesOnly)
        sql += u" AND 原附件ID IS NULL"_s;
    sql += u" ORDER BY UniqueID"_s;
    QList<ViewerAttachment> list;
    for (const platform::Row& r : db_.query(sql, {documentId}))
        list.append({r.integer(u"UniqueID"_s), r.text(u"附件标题"_s), r.text(u"扩展名"_s), r.integer(u"原附件ID"_s),
                     r.integer(u"修订附件ID"_s)});
    return list;
}

std::optional<StoredAttachment> DocumentViewerService::storedAttachment(qint64 attachmentId)
{
    const auto r = db_.first(u"SELECT UniqueID, 附件标题, 扩展名, 附件内容 FROM XZ文件附件 WHERE UniqueID = ?"_s,
                             {attachmentId});
    if (!r)
        return std::nullopt;
    return StoredAttachment{r->integer(u"UniqueID"_s), r->text(u"附件标题"_s), r->text(u"扩展名"_s),
                            !r->isNull(u"附件内容"_s), r->bytes(u"附件内容"_s)};
}

// Two readers asking at once get the one copy: the source names its copy
// only while it names none, in the same transaction as the insert.
qint64 DocumentViewerService::revisionCopy(qint64 sourceId)
{
    platform::Transaction tx(db_);
    // A no-op write takes the source row's lock on either engine first: of
    // two stations asking at once, the second waits and finds the first's copy.
    if (db_.exec(u"UPDATE XZ文件附件 SET 修订附件ID = 修订附件ID WHERE UniqueID = ? AND 原附件ID IS NULL"_s, {sourceId}) != 1)
        throw platform::RuleError(u"附件已不存在"_s);
    // Read after the lock is taken, so 修订附件ID is the value left by a station that went first.
    const auto source = db_.first(u"SELECT UniqueID, 行政文件ID, 附件标题, 扩展名, 附件内容, 修订附件ID"
                                  " FROM XZ文件附件 WHERE UniqueID = ? AND 原附件ID IS NULL"_s,
                                  {sourceId});
    if (!source)
        throw platform::RuleError(u"附件已不存在"_s);
    // A named copy may have been deleted since. Then the lookup finds nothing, and the code goes
    // on to make a new copy and points the source to it.
    if (const qint64 existing = source->integer(u"修订附件ID"_s); existing != 0) {
        if (db_.first(u"SELECT UniqueID FROM XZ文件附件 WHERE UniqueID = ?"_s, {existing})) {
            tx.commit();
            return existing;
        }
    }
    // The copy starts with the source's content and a prefixed title, so 报告 becomes 修订_报告, and its
    // 原附件ID names the source. That column is what attachments() and storeRevision() tell copies
    // by.
    const qint64 copy = db_.insert(
        u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 原附件ID, 编辑人, CzyDH, updatedate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE())"_s,
        {source->integer(u"行政文件ID"_s), u"修订_"_s + source->text(u"附件标题"_s), source->text(u"扩展名"_s),
         source->value(u"附件内容"_s), sourceId, user_.CurrentUserCode, user_.CurrentUserCode},
        u"UniqueID"_s);
    if (db_.exec(u"UPDATE XZ文件附件 SET 修订附件ID = ? WHERE UniqueID = ?"_s, {copy, sourceId}) != 1)
        throw platform::RuleError(u"附件已不存在"_s);
    tx.commit();
    return copy;
}

void DocumentViewerService::storeRevision(qint64 copyId, const QByteArray& content, const QByteArray& read)
{
    // The condition on 原附件ID confines the write to revision copies: given a source's id, the
    // update changes nothing and the source keeps its content.
    const QString copy = u" WHERE UniqueID = ? AND 原附件ID IS NOT NULL"_s;
    // The content the caller read goes into a further condition, so a save based on a stale
    // reading changes no row.
    const platform::AsRead asRead = platform::AsRead()(u"附件内容"_s, read);
    if (db_.exec(u"UPDATE XZ文件附件 SET 附件内容 = ?, 编辑人 = ?, updatedate = GETDATE()"_s + copy + asRead.sql(),
                 QVariantList{content, user_.CurrentUserCode, copyId} + asRead.values())
        != 1) {
        // No changed row has two causes: if the copy still exists, its content is no longer what
        // was read; otherwise the id names no revision copy.
        if (db_.first(u"SELECT UniqueID FROM XZ文件附件"_s + copy, {copyId}))
            platform::throwChangedByAnotherStation();
        throw platform::RuleError(u"修订附件已不存在"_s);
    }
}

WrittenPictures DocumentViewerService::writePictures(qint64 documentId, const QString& pageFolder)
{
    QDir().mkpath(QDir(pageFolder).filePath(u"fileimg"_s));
    WrittenPictures result;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s, {documentId})) {
        const QString name = r.text(u"ImageName"_s);
        // A name for which picturePath() gives no path is reported in refused, and the remaining
        // pictures are still written.
        const std::optional<QString> path = picturePath(pageFolder, name);
        if (!path) {
            result.refused << name;
            continue;
        }
        const QByteArray bytes = r.bytes(u"Image"_s);
        // A picture without bytes appears in neither list.
        if (bytes.isEmpty())
            continue;
        // The path may lead into a folder below the page folder, which must exist before the file
        // is written.
        QDir().mkpath(QFileInfo(*path).absolutePath());
        common::BytesToFile(bytes, *path);
        result.written << name;
    }
    return result;
}

OpenCheck DocumentViewerService::openDeskRow(const DocumentRow& row, bool writeReadMark, const QStringList& posts)
{
    if (posts.isEmpty())
        return OpenCheck::Changed;
    // The row must still be as the list showed it: answered or unanswered as before, at one of the
    // given posts, and its document not withdrawn. A row listed as unanswered but answered since
    // then fails on 回复日期 IS NULL. A Null 撤销 counts as not withdrawn.
    const QString stillAsListed =
        u" WHERE UniqueID = ? AND 回复日期 IS "_s + (row.ReplyDate.isValid() ? u"NOT NULL"_s : u"NULL"_s)
        + u" AND 岗位 IN ("_s + platform::boundMarks(posts.size())
        + u") AND EXISTS (SELECT 1 FROM XZ文件记录 d WHERE d.UniqueID = XZ文件流转情况.文件ID"
          " AND COALESCE(d.撤销, 0) = 0)"_s;
    QVariantList values{row.StepId};
    for (const QString& p : posts)
        values << p;
    if (writeReadMark) {
        // Check and read mark are one statement, so no change can slip in between them. The SET
        // marks come first: with two posts the values are name, code, step, post, post.
        const int changed = db_.exec(u"UPDATE XZ文件流转情况 SET 是否查阅 = 1, 查阅人 = ?, 查阅人工号 = ?"_s + stillAsListed,
                                     QVariantList{user_.CurrentUserName, user_.CurrentUserCode} + values);
        return changed == 1 ? OpenCheck::Current : OpenCheck::Changed;
    }
    return db_.first(u"SELECT UniqueID FROM XZ文件流转情况"_s + stillAsListed, values) ? OpenCheck::Current
                                                                                      : OpenCheck::Changed;
}

std::optional<DocumentRow> DocumentViewerService::deliveryRow(qint64 stepId)
{
    const auto r = db_.first(u"SELECT "_s + viewerRowColumns + viewerStepColumns
                                 + u", d.是否结束, d.撤销, d.是否同意 FROM XZ文件记录 d"
                                   " INNER JOIN XZ文件流转情况 f ON d.UniqueID = f.文件ID"_s
                                 + viewerRowJoins + u" WHERE f.UniqueID = ?"_s,
                             {stepId});
    return r ? std::optional(viewerRowFrom(*r)) : std::nullopt;
}

std::optional<DocumentRow> DocumentViewerService::documentRow(qint64 documentId)
{
    // The step columns are Null here, so the members of the delivery row come out empty and only
    // the document's own are filled.
    const auto r = db_.first(u"SELECT "_s + viewerRowColumns + viewerNoStepColumns + u", d.是否结束, d.撤销, d.是否同意 FROM XZ文件记录 d"_s
                                 + viewerRowJoins + u" WHERE d.UniqueID = ?"_s,
                             {documentId});
    return r ? std::optional(viewerRowFrom(*r)) : std::nullopt;
}

std::optional<DocumentRow> DocumentViewerService::answeredRow(qint64 stepId, const QStringList& posts,
                                                              const QString& answerer)
{
    if (posts.isEmpty())
        return std::nullopt;
    QVariantList values{stepId};
    for (const QString& p : posts)
        values << p;
    QString whose = u"f.岗位 IN ("_s + platform::boundMarks(posts.size()) + u")"_s;
    if (!answerer.isEmpty()) {
        // Also finds a step outside the given posts when its 查阅人 is the answerer. The parentheses
        // hold the OR together; without them a row could pass on only part of the conditions. The
        // extra mark follows the post marks, and so does its value.
        whose = u"("_s + whose + u" OR f.查阅人 = ?)"_s;
        values << answerer;
    }
    const auto r = db_.first(u"SELECT "_s + viewerRowColumns + viewerStepColumns
                                 + u", d.是否结束, d.撤销, d.是否同意 FROM XZ文件记录 d"
                                   " INNER JOIN XZ文件流转情况 f ON d.UniqueID = f.文件ID"_s
                                 + viewerRowJoins + u" WHERE f.UniqueID = ? AND "_s + whose
                                 + u" AND f.回复日期 IS NOT NULL"_s,
                             values);
    return r ? std::optional(viewerRowFrom(*r)) : std::nullopt;
}

void DocumentViewerService::stampLookedAt(qint64 documentId)
{
    // The Null test keeps the first date: later calls change no row, which is not an error.
    db_.exec(u"UPDATE XZ文件记录 SET 查阅日期 = GETDATE() WHERE UniqueID = ? AND 查阅日期 IS NULL"_s, {documentId});
}

void DocumentViewerService::stampReviewedBack(qint64 stepId, const QStringList& posts)
{
    if (posts.isEmpty())
        return;
    QVariantList values{stepId};
    for (const QString& p : posts)
        values << p;
    // Unlike stampLookedAt(), each call overwrites the earlier date. A step at a post outside the
    // list is left alone.
    db_.exec(u"UPDATE XZ文件流转情况 SET 回看日期 = GETDATE() WHERE UniqueID = ? AND 岗位 IN ("_s
                 + platform::boundMarks(posts.size()) + u")"_s,
             values);
}

QString DocumentViewerService::opinionTemplate()
{
    const auto r = db_.first(u"SELECT Value FROM SystemSetup WHERE Code = ?"_s, {u"行政回复意见模板"_s});
    return r ? r->text(u"Value"_s) : QString();
}

bool DocumentViewerService::opinionSignatures()
{
    const auto r = db_.first(u"SELECT Value FROM SystemSetup WHERE Code = ?"_s, {u"行政回复意见无签名"_s});
    // Signatures are on by default: a missing, Null or other value leaves them on, and only 1,
    // with blanks around it allowed, turns them off.
    return !r || r->isNull(u"Value"_s) || r->text(u"Value"_s).trimmed() != u"1"_s;
}

OpinionParticulars DocumentViewerService::opinionParticulars(qint64 documentId)
{
    const auto r = db_.first(u"SELECT d.编号, d.文件标题, d.发送日期, d.结束日期, d.是否同意, d.是否通知, d.是否公告,"
                             " d.审批文件, b.职能部门名称, e.姓名 FROM XZ文件记录 d"
                             " LEFT JOIN 职能部门new b ON d.部门 = b.职能部门编号"
                             " LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号 WHERE d.UniqueID = ?"_s,
                             {documentId});
    OpinionParticulars p;
    // An unknown id gives the particulars as constructed rather than an error.
    if (!r)
        return p;
    const auto stamp = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::generalDate); };
    // Null stays apart from false, so opinionResult() can tell a flag with no value from one set
    // to no.
    const auto flag = [&](const QString& c) { return r->isNull(c) ? std::optional<bool>() : std::optional(r->flag(c)); };
    p.文件标题 = r->text(u"文件标题"_s);
    p.文件编号 = r->text(u"编号"_s);
    p.部门 = r->text(u"职能部门名称"_s);
    p.提交日期 = stamp(r->dateTime(u"发送日期"_s));
    p.发文人 = r->text(u"姓名"_s);
    p.结束时间 = stamp(r->dateTime(u"结束日期"_s));
    OpinionOutcome outcome;
    // Whether the document has ended goes by 结束日期 alone; the query does not read 是否结束.
    outcome.ended = r->dateTime(u"结束日期"_s).isValid();
    outcome.审批文件 = flag(u"审批文件"_s);
    outcome.是否通知 = flag(u"是否通知"_s);
    outcome.是否公告 = flag(u"是否公告"_s);
    outcome.是否同意 = flag(u"是否同意"_s);
    p.结果 = opinionResult(outcome);
    return p;
}

} // namespace documents
