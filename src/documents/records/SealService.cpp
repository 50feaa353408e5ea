/*
 * Carries out a seal keeper's answer on a document that waits for its seal. stampRefusal is the
 * read-only question asked beforehand and answer does the writing; both take the body from
 * bodyToStamp and look the seal up by the same name and order, so the check examines what the
 * stamping would use. answer runs in one transaction: it makes sure a seal row still waits, closes
 * the open seal rows, then ends the document as refused, or stamps the body and either delivers
 * the route or ends the document as agreed.
 */
#include "documents/records/SealService.h"

#include "documents/shared/BodyMarkup.h"
#include "documents/records/DeliveryRows.h"
#include "documents/shared/DocumentViewerService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "rtfhtml/RtfToHtml.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace documents {

SealService::SealService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock) : db_(db), user_(user), clock_(clock) {}

QString SealService::bodyToStamp(const platform::Row& document, const QString& shownBody)
{
    const QString stored = document.text(u"文件内容"_s);
    // Rich text is converted from the stored column and shownBody is ignored, so the result is
    // HTML whatever the viewer holds. answer relies on this when it changes 模板类型 to HTML.
    if (document.text(u"模板类型"_s) == u"RTF"_s)
        return rtfhtml::RtfToHtml(stored);
    return shownBody.isEmpty() ? stored : shownBody;
}

std::optional<QString> SealService::stampRefusal(qint64 documentId, const QString& shownBody)
{
    const auto doc = db_.first(u"SELECT 模板类型, 文件内容, 印章名称 FROM XZ文件记录 WHERE UniqueID = ?"_s, {documentId});
    // A missing document is no refusal here; answer reports it with its own message.
    if (!doc)
        return std::nullopt;
    // If several seals share the name, the lowest ID wins, here as in answer.
    const auto seal = db_.first(u"SELECT 编号 FROM XZ印章设置 WHERE 名称 = ? ORDER BY ID"_s, {doc->text(u"印章名称"_s)});
    if (!seal)
        return std::nullopt;
    return sealStampRefusal(bodyToStamp(*doc, shownBody), seal->text(u"编号"_s).trimmed());
}

void SealService::answer(const SealAnswer& a)
{
    // A throw below leaves before the commit, so the seal rows, the document and the picture
    // change together or not at all.
    platform::Transaction tx(db_);
    const auto doc = db_.first(u"SELECT 模板类型, 文件内容, 印章名称, 是否通知, 是否公告, 流转类型"
                               " FROM XZ文件记录 WHERE UniqueID = ?"_s,
                               {a.documentId});
    if (!doc)
        throw platform::RuleError(texts::documentGone);
    const QString me = user_.CurrentUserCode;
    // Every seal row of the document is answered, once one of them waits at
    // the keeper's posts.
    QVariantList keeper{a.documentId};
    // The document id comes first, then the posts, matching the order of the marks: two posts P1
    // and P2 bind id, P1, P2.
    for (const QString& p : a.posts)
        keeper << p;
    // The empty list is tested first, because it would otherwise produce an IN with nothing
    // between its brackets.
    if (a.posts.isEmpty()
        || !db_.first(u"SELECT UniqueID FROM XZ文件流转情况 WHERE 盖章环节 = 1 AND 文件ID = ? AND 回复日期 IS NULL"
                      " AND 岗位 IN ("_s + platform::boundMarks(a.posts.size()) + u")"_s,
                      keeper))
        throw platform::RuleError(texts::sealStepAnswered);

    if (!a.agree) {
        // The update repeats the open-row condition and counts what it changed, so an answer given
        // since the check above shows up as zero rows.
        if (db_.exec(u"UPDATE XZ文件流转情况 SET 是否同意 = 0, 回复内容 = ?, 拒绝盖章 = 1, 拒绝原因 = ?,"
                     " 回复日期 = GETDATE(), 查阅人 = ?, 查阅人工号 = ?"
                     " WHERE 盖章环节 = 1 AND 文件ID = ? AND 回复日期 IS NULL"_s,
                     {a.reply, a.reply, me, me, a.documentId})
            == 0)
            throw platform::RuleError(texts::sealStepAnswered);
        db_.exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = GETDATE(), 拒绝盖章 = 1, 是否同意 = 0, 盖章人 = ?"
                 " WHERE UniqueID = ?"_s,
                 {me, a.documentId});
        tx.commit();
        return;
    }

    if (db_.exec(u"UPDATE XZ文件流转情况 SET 回复内容 = ?, 拒绝盖章 = 0, 回复日期 = GETDATE(), 是否同意 = 1"
                 " WHERE 盖章环节 = 1 AND 文件ID = ? AND 回复日期 IS NULL"_s,
                 {a.reply, a.documentId})
        == 0)
        throw platform::RuleError(texts::sealStepAnswered);

    const bool richText = doc->text(u"模板类型"_s) == u"RTF"_s;
    QString body = bodyToStamp(*doc, a.shownBody);
    // Withdrawn seals are found too: the step was set up while it was in use.
    // The picture is named by the seal's number and its bytes are its 文件.
    const auto seal = db_.first(u"SELECT 编号, 名称, 文件 FROM XZ印章设置 WHERE 名称 = ? ORDER BY ID"_s,
                                {doc->text(u"印章名称"_s)});
    // Without a matching seal the body is still written back below, only without a stamp or a
    // picture row.
    if (seal) {
        const SealStamp stamp = stampSeal(body, seal->text(u"编号"_s).trimmed());
        body = stamp.body;
        if (!stamp.imageName.isEmpty())
            db_.exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, ?, ?)"_s,
                     {a.documentId, stamp.imageName, seal->value(u"文件"_s)});
    }
    const bool goesOn = doc->flag(u"是否通知"_s) || doc->flag(u"是否公告"_s);
    QString update = u"UPDATE XZ文件记录 SET 盖章日期 = GETDATE(), 盖章人 = ?, 文件内容 = ?, 模板类型 = ?"_s;
    if (!goesOn)
        update += u", 是否结束 = 1, 结束日期 = GETDATE(), 拒绝盖章 = 0, 是否同意 = 1"_s;
    // A converted body must be stored together with the type HTML, or readers would take the
    // markup for RTF; other types are written back as read.
    db_.exec(update + u" WHERE UniqueID = ?"_s,
             {me, body, richText ? u"HTML"_s : doc->value(u"模板类型"_s), a.documentId});

    if (goesOn) {
        DeliveryRows rows(db_, clock_.now());
        int delivered = 0;
        if (doc->text(u"流转类型"_s) == u"单级"_s) {
            // Every planned step at once, each with its own order.
            delivered = db_.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 送达时间)"
                                 " SELECT 文件ID, 部门, 岗位, 顺序, 是否主送, 0, ? FROM XZ文件流转路径"
                                 " WHERE 文件ID = ? AND 顺序 >= 0"_s,
                                 {rows.now(), a.documentId});
        } else {
            // Step by step: every planned row of the first step.
            delivered = rows.deliverNextStep(a.documentId, -1).value_or(0);
        }
        // A notice with no planned step to deliver would stay open with nobody to answer it, so it
        // is ended here.
        if (delivered == 0)
            rows.end(a.documentId, std::nullopt);
    }
    tx.commit();
}

} // namespace documents
