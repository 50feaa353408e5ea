/*
 * Checks, numbers, saves and sends document drafts together with their attachments and planned
 * route. The check functions touch no database and report what the user has to settle first; save
 * and send then both go through saveInTransaction, which numbers or locks the record, updates it,
 * then stores pictures, attachments and route in that order. The service keeps no draft between
 * calls: a caller hands back the values it last read, they become conditions of the writes, and
 * the result carries the values as now stored for the next save. A refusal is thrown, so the open
 * transaction is left without its commit and the steps already done go with it. Sending adds the
 * sent mark and the first deliveries, made through DeliveryRows, to that same transaction.
 */
#include "documents/records/DocumentRecordService.h"

#include "documents/records/DeliveryRows.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/DuplicateKey.h"
#include "platform/db/Transaction.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace documents {

namespace {


// Takes the text before the first space, so "01 Office" gives "01"; a text without a space comes
// back whole.
QString recordSaveCode(const QString& codeAndName)
{
    return codeAndName.section(u' ', 0, 0);
}

// Binds Null for an empty text, so that an optional column has one way of being unset instead of
// both Null and "".
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A record still a draft: never sent.
const QString documentRecordIsDraft = u"COALESCE(是否发送, 0) = 0 AND 发送日期 IS NULL"_s;

} // namespace

// The order here is a contract: listedRoute reads values in it, and writeRoute builds its values
// and compares them by index. A column added or moved here must move in writeRoute's INSERT and
// value list too.
const QStringList& listedRouteColumns()
{
    static const QStringList columns{u"部门"_s, u"岗位"_s, u"顺序"_s, u"是否主送"_s, u"显示收件人"_s, u"部门主管审批"_s};
    return columns;
}

// These columns are both what listedRecord reads and what a later save compares before
// overwriting, matched by index. A column the UPDATE in saveInTransaction writes but this list
// lacks would be overwritten without a check.
const QStringList& listedRecordColumns()
{
    static const QStringList columns{u"文件标题"_s, u"文件内容"_s, u"模板类型"_s, u"部门"_s,   u"岗位"_s,
                                     u"紧急程度"_s, u"到期日期"_s, u"印章名称"_s, u"流转类型"_s, u"允许修改"_s,
                                     u"收件岗位"_s};
    return columns;
}

// Derives the state of a grid row from its two keys first and its texts second. Both keys set
// means stored, key alone means a working copy of a stored row, and a row without key is told
// apart by its name cell.
AttachmentRowKind attachmentRowKind(const DraftAttachmentRow& row)
{
    const bool fromTemplate = !row.templateCell.isEmpty();
    if (row.key != 0 && row.storedKey != 0)
        return fromTemplate ? AttachmentRowKind::StoredTemplate : AttachmentRowKind::Stored;
    if (row.key != 0)
        return AttachmentRowKind::WorkingCopy;
    // Must come before the template test below: a template still to be fetched has a caption in
    // the name cell, not a path that could be opened.
    if (row.nameCell.contains(templateToFetchMark))
        return AttachmentRowKind::TemplateToFetch;
    return fromTemplate ? AttachmentRowKind::FetchedTemplate : AttachmentRowKind::NewFile;
}

// Maps the row's kind to what storeAttachments does with it. New files and fetched templates break
// out of the switch to Store, since both name a local file to read.
AttachmentSaveAction attachmentSaveAction(const DraftAttachmentRow& row)
{
    switch (attachmentRowKind(row)) {
    case AttachmentRowKind::Stored:
    case AttachmentRowKind::StoredTemplate: return AttachmentSaveAction::Keep;
    case AttachmentRowKind::WorkingCopy: return AttachmentSaveAction::Replace;
    case AttachmentRowKind::TemplateToFetch: return AttachmentSaveAction::Refuse;
    case AttachmentRowKind::NewFile:
    case AttachmentRowKind::FetchedTemplate: break;
    }
    return AttachmentSaveAction::Store;
}

// Builds the caption around templateToFetchMark because attachmentRowKind and checkDraft find such
// rows by that mark alone. Title "Form" with type "doc" gives the mark followed by "Form.doc文件".
QString templateToFetchCaption(const QString& 模板标题, const QString& 模板文件类型)
{
    return templateToFetchMark + 模板标题 + u'.' + 模板文件类型 + u"文件"_s;
}

// Accepts both kinds of slash and splits at the last dot: "C:/in/plan.v2.pdf" gives "plan.v2" and
// "pdf".
AttachmentName splitAttachmentName(const QString& path)
{
    QString name = path;
    name.replace(u'/', u'\\');
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name.
    name = name.mid(name.lastIndexOf(u'\\') + 1);
    const int dot = name.lastIndexOf(u'.');
    // A name without a dot yields an empty first part and the whole name as the second.
    if (dot < 0)
        return {QString(), name};
    return {name.left(dot), name.mid(dot + 1)};
}

// Joins the parts the naming rule switches on and closes with a dash. Head "AB", short name "C",
// year and month on, in May 2024, gives "ABC202405-"; serials therefore start again whenever a
// part of the prefix changes.
QString numberPrefix(const DocumentNameRecord& rule, const QString& deptShortName, const QDate& serverDate)
{
    QString prefix = rule.文头;
    if (rule.是否部门简称)
        prefix += deptShortName;
    if (rule.是否含年)
        prefix += serverDate.toString(u"yyyy"_s);
    if (rule.是否含月)
        prefix += serverDate.toString(u"MM"_s);
    return prefix + u'-';
}

// Pads to the rule's width, or to 6 when the rule gives none: 42 with 4 digits is "0042", with 0
// digits "000042". A serial longer than the width is not cut, so 12345 with 4 digits stays
// "12345".
QString serialText(qint64 serial, int digits)
{
    return QString::number(serial).rightJustified(digits > 0 ? digits : 6, u'0');
}

DocumentRecordService::DocumentRecordService(platform::Db& db, const platform::AppPaths& paths,
                                             platform::Clock& clock, QString userCode)
    : db_(db), paths_(paths), clock_(clock), user_(std::move(userCode))
{
}

// Returns the first failure in a fixed order, so the user settles one thing at a time; none means
// the draft may be saved. Dates arrive as typed text and are tested with isDate before toDate
// converts them.
std::optional<DraftCheckFailure> DocumentRecordService::checkDraft(const DraftCheckInput& in, const QDate& today)
{
    using F = DraftCheckFailure;
    if (!in.nameChosen)
        return F{texts::chooseNameType, false};
    if (in.nameIsType)
        return F{texts::chooseNameNotType};
    if (in.文件标题.trimmed().isEmpty())
        return F{texts::fillTitle, true, F::Focus::Title};
    if (in.newRichBody && in.plainBody.trimmed().isEmpty())
        return F{texts::fillBody, true, F::Focus::Body};
    // A blank draft date passes; the save writes the clock's today as 拟稿日期 regardless of this
    // text.
    if (!in.拟稿日期.trimmed().isEmpty() && !platform::rt::isDate(in.拟稿日期))
        return F{texts::draftDateInvalid};
    if (!in.到期日期.trimmed().isEmpty()) {
        if (!platform::rt::isDate(in.到期日期))
            return F{texts::dueDateInvalid};
        // The comparison is strict, so a document due today is accepted and one due yesterday is
        // refused.
        if (platform::rt::toDate(in.到期日期).date() < today)
            return F{texts::dueDatePast};
    } else if (in.name.是否通知 || in.name.是否公告) {
        // Reached with a blank due date, which is allowed except for a notice or an announcement.
        return F{texts::dueDateNeeded};
    }
    if (in.部门.isEmpty())
        return F{texts::chooseDept};
    if (in.岗位.isEmpty())
        return F{texts::choosePost};
    if (in.紧急程度.isEmpty())
        return F{texts::chooseUrgency};
    // The caption of the row itself serves as the message. saveInTransaction refuses such rows
    // again, for callers that did not run this check.
    for (const DraftAttachmentRow& row : in.attachments)
        if (row.nameCell.contains(templateToFetchMark))
            return F{row.nameCell, false};
    return std::nullopt;
}

// Looks at the first step alone, and only when it is marked as the department head's approval. An
// empty result means no objection, as for an empty route.
QString DocumentRecordService::checkRouteHead(const QList<DraftRouteStep>& steps, const QString& deptCode)
{
    if (steps.isEmpty() || steps.first().部门主管审批 != 1)
        return {};
    const DraftRouteStep& head = steps.first();
    if (head.岗位 == placeholderPost)
        return texts::headPostOpen;
    // The draft's department arrives as code and name, the step holds the bare code, hence the cut
    // before comparing.
    if (recordSaveCode(deptCode) != head.部门)
        return texts::headOfOtherDept;
    return {};
}

// Collects zero to two questions: one when the chosen seal differs from the one the naming rule
// sets, one when a notice or announcement carries a seal and so goes to the seal's keeper first,
// as send does.
QStringList DocumentRecordService::sealQuestions(const QString& chosen, const DocumentNameRecord& name)
{
    QStringList out;
    if (chosen != name.印章名称)
        out << (name.印章名称.isEmpty() ? u"你选择加盖%1印章？"_s.arg(chosen)
                                        : u"你选择加盖%1这个印章？(设置为%2印章)"_s.arg(chosen, name.印章名称));
    if (!chosen.isEmpty() && (name.是否通知 || name.是否公告))
        out << u"通知或公告如需加盖%1印章，发送后将先由印章管理人进行审核，同意后才发送到其他人处？\r\n是否继续保存？"_s.arg(
            chosen);
    return out;
}

// Runs the save in its own transaction and repeats it when the number collides. The counter
// reaches 4 on the fifth try, whose failure is passed on.
DraftSaveResult DocumentRecordService::save(const DraftSaveInput& in)
{
    for (int attempt = 0;; ++attempt) {
        try {
            platform::Transaction tx(db_);
            DraftSaveResult result = saveInTransaction(in);
            tx.commit();
            return result;
        } catch (const platform::DbError& e) {
            // Only a number taken meanwhile by another station is worth
            // another try, and only when this save owns the transaction.
            if (attempt >= 4 || db_.inTransaction() || !in.existingNumber.isEmpty() || !platform::isDuplicateKey(e))
                throw;
        }
    }
}

// Inserts a row with just the number and its parts, and leaves the other fields to the UPDATE that
// follows in the same transaction. The number goes back through the reference, the key as the
// result.
qint64 DocumentRecordService::addNumberedRow(const DraftSaveInput& in, QString& number)
{
    // The date comes from the database server rather than the station's clock, so stations with
    // different clocks still build the same prefix.
    const QDate day = platform::toDateTime(db_.scalar(u"SELECT GETDATE() AS 系统时间"_s)).date();
    const QString prefix = numberPrefix(in.name, in.deptShortName, day);
    // The highest serial of the prefix, read under the engine's lock so that
    // a second station waits for this transaction.
    qint64 serial = db_.scalar(u"SELECT MAX(流水号) FROM XZ文件记录"_s + db_.dialect().lockForUpdate()
                                   + u" WHERE 编号 LIKE ? ESCAPE '\\'"_s,
                               {platform::likeLiteral(prefix) + u'%'})
                        .toLongLong()
                    + 1;
    // Steps over numbers already present although the highest 流水号 did not show them. With 41 as
    // the highest the first candidate is 42; if that number exists, 43 is tried. Without a row of
    // the prefix MAX is Null, read as 0, and the serial starts at 1.
    while (db_.first(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?"_s,
                     {prefix + serialText(serial, in.name.流水号位数)}))
        ++serial;
    number = prefix + serialText(serial, in.name.流水号位数);
    return db_.insert(u"INSERT INTO XZ文件记录 (编号, 文头, 年, 月, 日, 流水号, 文件类型, 审批文件, 是否通知, 是否公告,"
                      " 关联文件ID, 是否发送, 是否结束) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
                      {number, in.name.文头, day.year(), day.month(), day.day(), serial,
                       in.name.文件编号.isEmpty() ? u"自定义"_s : in.name.文件编号, in.审批文件 ? 1 : 0,
                       in.name.是否通知 ? 1 : 0, in.name.是否公告 ? 1 : 0,
                       in.关联文件ID ? QVariant(*in.关联文件ID) : QVariant()},
                      u"UniqueID"_s);
}

// Expects the caller's transaction, since it neither opens nor commits one; save and send both
// supply it.
DraftSaveResult DocumentRecordService::saveInTransaction(const DraftSaveInput& in)
{
    DraftSaveResult result;
    // Tested before the first write, so a template not yet fetched costs neither a number nor a
    // lock.
    for (const DraftAttachmentRow& row : in.attachments)
        if (attachmentSaveAction(row) == AttachmentSaveAction::Refuse)
            throw platform::RuleError(row.nameCell);
    const QDateTime now = clock_.now();
    if (in.existingNumber.isEmpty()) {
        result.UniqueID = addNumberedRow(in, result.编号);
        result.numbered = true;
    } else {
        // Reads the draft state as a column instead of a condition, so an unknown number and a
        // document already sent get different messages. The lock holds the row until the
        // transaction ends.
        const auto row = db_.first(u"SELECT UniqueID, CASE WHEN "_s + documentRecordIsDraft + u" THEN 1 ELSE 0 END AS draft"
                                       " FROM XZ文件记录"_s + db_.dialect().lockForUpdate() + u" WHERE 编号 = ?"_s,
                                   {in.existingNumber});
        if (!row)
            throw platform::RuleError(texts::saveUnknown);
        if (row->integer(u"draft"_s) != 1)
            throw platform::RuleError(texts::alreadySent);
        result.UniqueID = row->integer(u"UniqueID"_s);
        result.编号 = in.existingNumber;
        // What the box read of the row is not known: nothing is written over.
        if (!in.listedRecord)
            platform::throwChangedByAnotherStation();
    }
    // A later save writes the row only while it holds what the box read.
    platform::AsRead asRead(db_.dialect());
    // A row just inserted has nothing to compare. value(i) gives an invalid QVariant when the list
    // is short, where an index would run past its end.
    if (!result.numbered)
        for (qsizetype i = 0; i < listedRecordColumns().size(); ++i)
            asRead(listedRecordColumns()[i], in.listedRecord->values.value(i));
    // The body is made here because it may depend on the number, known only now. The callback gets
    // the number on a first save and an empty text on later ones.
    const QString body = in.body ? in.body(result.numbered ? result.编号 : QString()) : QString();
    // asRead adds its conditions at the end of the WHERE, so its values have to follow UniqueID in
    // the bound list. The draft condition is repeated so that a sent document cannot match.
    const int updated = db_.exec(
        u"UPDATE XZ文件记录 SET 文件标题 = ?, 文件内容 = ?, 模板类型 = ?, 部门 = ?, 岗位 = ?, 是否回复 = 0, 是否发送 = 0,"
        " 是否作废 = 0, 是否结束 = 0, 拟稿人 = ?, 拟稿日期 = ?, 紧急程度 = ?, 到期日期 = ?, 印章名称 = ?, 流转类型 = ?,"
        " 允许修改 = ?, 收件岗位 = ?, CzyDH = ?, updatedate = ? WHERE UniqueID = ? AND "_s
            + documentRecordIsDraft + asRead.sql(),
        QVariantList{in.文件标题.trimmed(), body, in.html ? u"HTML"_s : u"RTF"_s, in.部门, in.岗位, user_,
                     clock_.today(), in.紧急程度, in.到期日期.isValid() ? QVariant(in.到期日期) : QVariant(),
                     textOrNull(in.印章名称), in.parallel ? u"单级"_s : u"多级"_s, in.允许修改 ? 1 : 0,
                     textOrNull(in.收件岗位), user_, now, result.UniqueID}
            + asRead.values());
    if (updated != 1) {
        // The row is locked as a draft above: a later save's row changed.
        if (!result.numbered)
            platform::throwChangedByAnotherStation();
        throw platform::RuleError(texts::saveUnknown);
    }
    // Read back from the table, not copied from the input, so the next save compares with what the
    // database really holds after its own conversions.
    result.record = listedRecord(result.UniqueID).value_or(ListedRecord());
    // Pictures are handled for HTML bodies alone, and after the UPDATE, since they are stored
    // under the document's key.
    if (in.html) {
        DraftService pictures(db_, paths_);
        if (in.pictures == DraftSaveInput::Pictures::FromBody) {
            const DraftService::PictureSave saved = pictures.saveBodyPictures(result.UniqueID, body, in.redraftedId);
            result.refusedPictures = saved.refused;
            result.missingPictures = saved.missing;
        } else if (in.pictures == DraftSaveInput::Pictures::FromForwarded && in.forwardedId != 0)
            pictures.copyForwardedPictures(result.UniqueID, in.forwardedId);
    }
    // Has to run before storeAttachments: rows inserted there get new keys that the grid does not
    // list, and would be taken for another station's.
    if (!result.numbered)
        requireListedAttachments(result.UniqueID, in.attachments);
    result.attachmentKeys = storeAttachments(result.UniqueID, in.attachments, now);
    result.route = writeRoute(result.UniqueID, in, result.numbered);
    return result;
}

// A re-save stores the grid's attachments over the rows it lists: a row the
// grid lists must still be there, and a row it does not list (one another
// station stored meanwhile) refuses the save instead of being replaced.
void DocumentRecordService::requireListedAttachments(qint64 id, const QList<DraftAttachmentRow>& rows)
{
    // The document key comes first so that one list serves both statements, which is why the count
    // is one less than its size.
    QVariantList listed{id};
    for (const DraftAttachmentRow& row : rows)
        if (row.key != 0)
            listed << row.key;
    const int count = int(listed.size()) - 1;
    if (count > 0
        && db_.scalar(u"SELECT COUNT(*) FROM XZ文件附件"_s + db_.dialect().lockForUpdate()
                          + u" WHERE 行政文件ID = ? AND UniqueID IN ("_s + platform::boundMarks(count) + u")"_s,
                      listed)
                   .toInt()
               != count)
        platform::throwChangedByAnotherStation();
    QString sql = u"DELETE FROM XZ文件附件 WHERE 行政文件ID = ?"_s;
    if (count > 0)
        sql += u" AND UniqueID NOT IN ("_s + platform::boundMarks(count) + u")"_s;
    // The DELETE works as a probe: a hit throws, and the rollback brings the row back. With keys 7
    // and 9 listed and 12 also stored, the count of 2 matches, then 12 is hit and the save is
    // refused. With nothing listed, a single stored row is enough to refuse.
    if (db_.exec(sql, listed) != 0)
        platform::throwChangedByAnotherStation();
}

// Returns one key per grid row in the grid's order, so the caller can match them by position. A
// kept row returns its own key, a replaced one gets a new key.
QList<qint64> DocumentRecordService::storeAttachments(qint64 id, const QList<DraftAttachmentRow>& rows,
                                                      const QDateTime& now)
{
    QList<qint64> keys;
    for (const DraftAttachmentRow& row : rows) {
        const AttachmentSaveAction action = attachmentSaveAction(row);
        if (action == AttachmentSaveAction::Keep) {
            keys << row.key;
            continue;
        }
        // Checks through requireAsRead that the old row was there to delete. It goes before the
        // file is read; an unreadable file throws and the rollback restores it.
        if (action == AttachmentSaveAction::Replace)
            platform::requireAsRead(db_.exec(u"DELETE FROM XZ文件附件 WHERE UniqueID = ? AND 行政文件ID = ?"_s, {row.key, id}));
        QFile file(row.nameCell);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::RuleError(texts::attachmentUnreadable.arg(row.nameCell));
        const QByteArray content = file.readAll();
        const AttachmentName name = splitAttachmentName(row.nameCell);
        keys << db_.insert(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 附件内容, 扩展名, 模板附件, 编辑人, CzyDH,"
                           " updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {id, name.附件标题, content, name.扩展名, row.templateCell.isEmpty() ? 0 : 1, user_, user_,
                            now},
                           u"UniqueID"_s);
    }
    return keys;
}

// The planned route is written anew. On a later save the rows the box
// listed go while they are as listed, and a row it never listed refuses
// the save.
QList<ListedRouteRow> DocumentRecordService::writeRoute(qint64 id, const DraftSaveInput& in, bool firstSave)
{
    if (!firstSave)
        for (const ListedRouteRow& row : in.listedRoute) {
            platform::AsRead asRead(db_.dialect());
            for (qsizetype i = 0; i < listedRouteColumns().size(); ++i)
                asRead(listedRouteColumns()[i], row.values.value(i));
            platform::requireAsRead(db_.exec(u"DELETE FROM XZ文件流转路径 WHERE UniqueID = ? AND 文件ID = ?"_s + asRead.sql(),
                                             QVariantList{row.id, id} + asRead.values()));
        }
    // After the listed rows are gone, whatever is left was planned elsewhere, and on a later save
    // one such row refuses it. A first save skips the test.
    if (db_.exec(u"DELETE FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {id}) != 0 && !firstSave)
        platform::throwChangedByAnotherStation();
    QList<ListedRouteRow> written;
    for (const DraftRouteStep& step : in.steps) {
        // A parallel route gets 顺序 0 throughout, whatever the steps say. The values follow
        // listedRouteColumns, since the next save compares them by position.
        const QVariantList values{step.部门, step.岗位, in.parallel ? 0 : step.顺序.toInt(), step.是否主送,
                                  step.显示收件人, step.部门主管审批};
        written << ListedRouteRow{
            db_.insert(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 显示收件人, 部门主管审批)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                       QVariantList{id} + values, u"UniqueID"_s),
            values};
    }
    return written;
}

// Ordering by key gives the rows in the order writeRoute inserted them.
QList<ListedRouteRow> DocumentRecordService::listedRoute(qint64 documentId) const
{
    QList<ListedRouteRow> rows;
    for (const platform::Row& r : db_.query(u"SELECT UniqueID, "_s + listedRouteColumns().join(u", "_s)
                                                + u" FROM XZ文件流转路径 WHERE 文件ID = ? ORDER BY UniqueID"_s,
                                            {documentId})) {
        ListedRouteRow row{r.integer(u"UniqueID"_s), {}};
        for (const QString& c : listedRouteColumns())
            row.values << r.value(c);
        rows << row;
    }
    return rows;
}

// None means the document does not exist; a Null column still takes its place in the values, so
// the positions hold.
std::optional<ListedRecord> DocumentRecordService::listedRecord(qint64 documentId) const
{
    const auto r = db_.first(u"SELECT "_s + listedRecordColumns().join(u", "_s) + u" FROM XZ文件记录 WHERE UniqueID = ?"_s,
                             {documentId});
    if (!r)
        return std::nullopt;
    ListedRecord record;
    for (const QString& c : listedRecordColumns())
        record.values << r->value(c);
    return record;
}

// Saves and sends in one transaction, so a failure on the way leaves neither a sent mark without
// deliveries nor the reverse. An empty route is refused before anything is written.
DraftSendResult DocumentRecordService::send(const DraftSendInput& in)
{
    if (in.save.steps.isEmpty())
        throw platform::RuleError(texts::noRecipients);
    platform::Transaction tx(db_);
    DraftSendResult result;
    result.saved = saveInTransaction(in.save);
    const qint64 id = result.saved.UniqueID;
    const QDateTime now = clock_.now();
    DeliveryRows rows(db_, now);
    // A sealed notice or announcement goes to the keeper alone first; other documents start on
    // their planned route even when they name a seal.
    const bool sealFirst = !in.save.印章名称.isEmpty() && (in.save.name.是否通知 || in.save.name.是否公告);
    std::optional<SealKeeper> keeper;
    if (sealFirst) {
        // Looked up before the sent mark is written, because without a keeper the document has to
        // remain a draft.
        keeper = rows.sealKeeper(in.save.印章名称);
        if (!keeper) {
            // The draft stays saved; nothing is delivered.
            tx.commit();
            result.outcome = SendOutcome::SealNotFound;
            return result;
        }
    }
    // Takes the body as the save stored it, so both final columns derive from the same text. For a
    // body that is not HTML, or without the callback, the two receive it unchanged.
    const QString saved = db_.scalar(u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}).toString();
    const auto [changed, frozen] =
        in.save.html && in.finalBodies ? in.finalBodies(saved) : std::pair<QString, QString>{saved, saved};
    // Writing 是否发送 and 发送日期 ends the draft state, so later saves and attachment deletions are
    // refused. Should the row not match, the throw also undoes the save made above.
    if (db_.exec(u"UPDATE XZ文件记录 SET 是否发送 = 1, 发送日期 = ?, 文件修改内容 = ?, 文件内容 = ?"
                 " WHERE UniqueID = ? AND "_s
                     + documentRecordIsDraft,
                 {now, changed, frozen, id})
        != 1)
        throw platform::RuleError(texts::alreadySent);
    if (keeper) {
        rows.addSealStep(id, *keeper);
        result.deliveries = 1;
    } else {
        // parallel is passed twice: once to deliver the planned rows together, once to give them
        // 顺序 0. Otherwise the first step alone is delivered, with its own order.
        result.deliveries = rows.deliverFirstStep(id, in.save.parallel, in.save.parallel, user_);
    }
    tx.commit();
    return result;
}

QList<DocumentRecordService::AttachmentTemplate> DocumentRecordService::attachmentTemplates(const QString& 文件编号) const
{
    QList<AttachmentTemplate> out;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 模板标题, 模板文件类型 FROM XZ文件附件模板 WHERE 文件编号 = ?"_s, {文件编号}))
        out.append({r.integer(u"ID"_s), r.text(u"模板标题"_s), r.text(u"模板文件类型"_s)});
    return out;
}

// None covers both a missing template and one whose content is Null.
std::optional<QByteArray> DocumentRecordService::templateContent(qint64 id) const
{
    const auto r = db_.first(u"SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = ?"_s, {id});
    if (!r || r->isNull(u"模板内容"_s))
        return std::nullopt;
    return r->bytes(u"模板内容"_s);
}

std::optional<QByteArray> DocumentRecordService::attachmentContent(qint64 UniqueID) const
{
    const auto r = db_.first(u"SELECT 附件内容 FROM XZ文件附件 WHERE UniqueID = ?"_s, {UniqueID});
    if (!r || r->isNull(u"附件内容"_s))
        return std::nullopt;
    return r->bytes(u"附件内容"_s);
}

// Without withContent the file bytes are not fetched, which keeps a plain listing light. An empty
// content therefore means either not asked for or Null in the table.
QList<DocumentRecordService::StoredAttachment> DocumentRecordService::storedAttachments(qint64 documentId,
                                                                                       bool withContent) const
{
    QList<StoredAttachment> out;
    const QString sql = withContent
                            ? u"SELECT UniqueID, 附件标题, 扩展名, 模板附件, 附件内容 FROM XZ文件附件 WHERE 行政文件ID = ?"
                              " ORDER BY UniqueID"_s
                            : u"SELECT UniqueID, 附件标题, 扩展名, 模板附件 FROM XZ文件附件 WHERE 行政文件ID = ?"
                              " ORDER BY UniqueID"_s;
    for (const platform::Row& r : db_.query(sql, {documentId})) {
        StoredAttachment a{r.integer(u"UniqueID"_s), r.text(u"附件标题"_s), r.text(u"扩展名"_s),
                           r.flag(u"模板附件"_s), std::nullopt};
        if (withContent && !r.isNull(u"附件内容"_s))
            a.content = r.bytes(u"附件内容"_s);
        out << a;
    }
    return out;
}

// One transaction covers the whole list, so a refusal at the third key also brings back the first
// two.
void DocumentRecordService::deleteAttachments(qint64 documentId, const QList<qint64>& keys)
{
    platform::Transaction tx(db_);
    // An attachment goes only while its document is a draft; one gone
    // already is as the user wanted it, one of a document sent meanwhile
    // stays and the user hears why.
    for (qint64 key : keys)
        if (db_.exec(u"DELETE FROM XZ文件附件 WHERE UniqueID = ? AND 行政文件ID = ? AND 行政文件ID IN"
                     " (SELECT UniqueID FROM XZ文件记录 WHERE "_s
                         + documentRecordIsDraft + u')',
                     {key, documentId})
                == 0
            && db_.scalar(u"SELECT COUNT(*) FROM XZ文件记录 WHERE UniqueID = ? AND "_s + documentRecordIsDraft,
                          {documentId})
                       .toInt()
                   == 0)
            throw platform::RuleError(texts::attachmentsNotDraft);
    tx.commit();
}

} // namespace documents
