/*
 * Handles the summaries that one post writes for a sheet's lines: it lists the sheets waiting for
 * submission or already submitted, reads their lines, saves the texts and submits the sheet. items
 * returns each text with its raw value, which save takes back to skip unchanged lines and to
 * detect changes made elsewhere. Once submit has stamped 考评小结提交日期, the sheet moves from pending to
 * submitted and save refuses it. save and submit each use one transaction and take the reason for
 * a refusal from refusal.
 */
#include "evaluation/entry/SummaryService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::entry {

namespace texts {
QString summaryMissing() { return u"还有项目的小结没有输入，请输入"_s; }
QString summaryNotYours() { return u"该考评表的小结不由您的岗位填写。"_s; }
QString summaryAlreadySubmitted() { return u"该考评表的小结已经提交，不能再修改。"_s; }
} // namespace texts

SummaryService::SummaryService(shell::Session& session) : s_(session) {}

// Reopens the database before a piece of work, but not inside a running transaction, which belongs
// to the connection it began on. The callers therefore call it before they open their own
// transaction.
void SummaryService::renew()
{
    if (!s_.db().inTransaction())
        s_.db().reopen();
}

QList<SummarySheet> SummaryService::pending() { return sheets(false); }
QList<SummarySheet> SummaryService::submitted() { return sheets(true); }

QList<SummarySheet> SummaryService::sheets(bool submitted)
{
    renew();
    // The inner SELECT DISTINCT keeps sheets with at least one line marked 有小结 and gives each
    // once; joined directly, a sheet with three such lines would be listed three times. Only the
    // login post is matched, not the user's other posts.
    const QString sql =
        u"SELECT 考评表索引.考评表ID, 考评表索引.考评表名称, 考评体系标识.体系名称, 考评表索引.考评起始日期, "
        "考评表索引.考评终止日期, 考评表索引.考评小结岗位, 考评表索引.考评小结提交日期, 考评表索引.考评表编号, "
        "考评表索引.考评对象 "
        "FROM 考评表索引 INNER JOIN 考评体系标识 ON 考评表索引.标识ID = 考评体系标识.标识ID "
        "INNER JOIN (SELECT DISTINCT 考评表索引ID FROM 考评表 WHERE 有小结 = 1) F "
        "ON 考评表索引.考评表ID = F.考评表索引ID "
        "WHERE 考评表索引.考评小结岗位 = ? AND "_s
        + (submitted ? u"考评表索引.考评小结提交日期 IS NOT NULL"_s : u"考评表索引.考评小结提交日期 IS NULL"_s);
    QList<SummarySheet> list;
    for (const platform::Row& r : s_.db().query(sql, {s_.user.CurrentPostCode})) {
        SummarySheet s;
        s.sheetId = r.integer(u"考评表ID"_s);
        s.考评表编号 = r.text(u"考评表编号"_s);
        s.体系名称 = r.text(u"体系名称"_s);
        s.考评表名称 = r.text(u"考评表名称"_s);
        s.考评起始日期 = r.date(u"考评起始日期"_s);
        s.考评终止日期 = r.date(u"考评终止日期"_s);
        s.考评对象 = r.text(u"考评对象"_s);
        s.考评小结提交日期 = r.dateTime(u"考评小结提交日期"_s);
        list << s;
    }
    return list;
}

QList<SummaryItem> SummaryService::items(qint64 sheetId)
{
    renew();
    QList<SummaryItem> list;
    // The summary is read both as text for showing and as its raw value, since the text alone may
    // not tell Null from empty.
    for (const platform::Row& r : s_.db().query(
             u"SELECT ID, 项目名称, 小结 FROM 考评表 WHERE 有小结 = 1 AND 考评表索引ID = ?"_s, {sheetId}))
        list << SummaryItem{r.integer(u"ID"_s), r.text(u"项目名称"_s), r.text(u"小结"_s), r.value(u"小结"_s)};
    return list;
}

// Blank text becomes Null, which is what submit counts as missing. Other text is kept as typed,
// outer blanks included.
QVariant SummaryService::stored(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

void SummaryService::save(qint64 sheetId, const QList<SummaryText>& texts)
{
    renew();
    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    // Refuses before the first write, even when no summary has changed.
    if (const std::optional<QString> why = refusal(sheetId))
        throw platform::RuleError(*why);
    for (const SummaryText& t : texts) {
        const QVariant value = stored(t.text);
        // A summary left as listed is not written: one saved meanwhile at
        // another station stays.
        if (platform::sameAsRead(t.read, value))
            continue;
        // The sheet must still be this post's and unsubmitted, and the line
        // as listed, when each line is written.
        const platform::AsRead asRead = platform::AsRead()(u"小结"_s, t.read);
        // The inner SELECT repeats the test for post and submission within the statement itself,
        // so a submission made after the check above still stops the write.
        if (db.exec(u"UPDATE 考评表 SET 小结 = ? WHERE ID = ? AND 考评表索引ID IN (SELECT 考评表ID FROM 考评表索引"
                    " WHERE 考评表ID = ? AND 考评小结岗位 = ? AND 考评小结提交日期 IS NULL)"_s + asRead.sql(),
                    QVariantList{value, t.lineId, sheetId, s_.user.CurrentPostCode} + asRead.values())
            != 1) {
            // Looks for a refusal first, so that a sheet submitted meanwhile gets its own message;
            // only when the sheet is still open to this post is the line reported as changed.
            // Either way the lines written earlier in the loop are not committed.
            if (const std::optional<QString> why = refusal(sheetId))
                throw platform::RuleError(*why);
            platform::throwChangedByAnotherStation();
        }
    }
    tx.commit();
}

void SummaryService::submit(qint64 sheetId)
{
    renew();
    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    // One line without a summary is enough to stop the submission.
    const int missing = db.scalar(u"SELECT COUNT(*) FROM 考评表 WHERE 有小结 = 1 AND 考评表索引ID = ? AND 小结 IS NULL"_s,
                                  {sheetId})
                            .toInt();
    if (missing > 0)
        throw platform::RuleError(texts::summaryMissing());
    QDateTime now = s_.clock().now();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The condition on the empty date lets a sheet be stamped only once: a second submit matches
    // no row and gets its message from refusal. The fallback text covers the case where refusal
    // finds no reason.
    if (db.exec(u"UPDATE 考评表索引 SET 考评小结提交日期 = ? WHERE 考评表ID = ? AND 考评小结岗位 = ?"
                " AND 考评小结提交日期 IS NULL"_s,
                {now, sheetId, s_.user.CurrentPostCode})
        != 1)
        throw platform::RuleError(refusal(sheetId).value_or(texts::summaryAlreadySubmitted()));
    tx.commit();
}

// Returns no value when the post may still write. A sheet that does not exist counts as not
// belonging to the post, and that test comes before the one for submission, so another post is not
// told that the sheet was submitted.
std::optional<QString> SummaryService::refusal(qint64 sheetId)
{
    const auto sheet = s_.db().first(u"SELECT 考评小结岗位, 考评小结提交日期 FROM 考评表索引 WHERE 考评表ID = ?"_s,
                                     {sheetId});
    if (!sheet || sheet->text(u"考评小结岗位"_s) != s_.user.CurrentPostCode)
        return texts::summaryNotYours();
    if (!sheet->isNull(u"考评小结提交日期"_s))
        return texts::summaryAlreadySubmitted();
    return std::nullopt;
}

} // namespace evaluation::entry
