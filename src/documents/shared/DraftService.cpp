/*
 * Feeds the drafting box from the database and moves HTML pages and pictures between it and the
 * HTMLTemplate folder. A window tag is parsed into a mode and an id, storedDraft loads the row for
 * an id, and restoreBody turns its filled text back into placeholders using restoreValues. On the
 * way out, writeTemplate and writeDraftPage both end in writePage, which replaces the file on
 * disk. On the way back, saveBodyPictures reads the pictures named by a body from that same
 * folder, and falls back on bytes already stored in the database. The class keeps just two
 * references, to the database and to the paths, so both must outlive it.
 */
#include "documents/shared/DraftService.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/desktop/StoredFile.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace documents {

DocumentNameRecord customNameRecord()
{
    DocumentNameRecord r;
    r.文头 = u"(自)"_s;
    r.是否部门简称 = true;
    r.是否含年 = true;
    r.是否含月 = true;
    // The same width documentNames falls back to when a rule gives none above zero.
    r.流水号位数 = 6;
    r.文件编号 = customNameText;
    return r;
}

// "草稿|15" gives Draft with id 15. Blanks around the id are trimmed, but the word must match
// exactly. An unknown word is not refused: the mode stays Other and the word is kept in the
// result. Parts after a second "|" are ignored.
DraftOpenTag parseDraftOpenTag(const QString& tag)
{
    const QStringList parts = tag.split(u'|');
    bool ok = false;
    // With fewer than two parts toLongLong is not called and ok stays false, so a missing "|" and
    // a bad number end in the same error.
    const qint64 id = parts.size() >= 2 ? parts.at(1).trimmed().toLongLong(&ok) : 0;
    if (!ok)
        throw platform::RuleError(texts::draftTagInvalid.arg(tag));
    DraftOpenTag t;
    t.word = parts.at(0);
    t.id = id;
    if (t.word == u"草稿"_s)
        t.mode = OpenMode::Draft;
    else if (t.word == u"关联起草"_s)
        t.mode = OpenMode::Linked;
    else if (t.word == u"重新拟稿"_s)
        t.mode = OpenMode::Redraft;
    else if (t.word == u"转发文件"_s)
        t.mode = OpenMode::Forward;
    return t;
}

QString draftOpenTag(OpenMode mode, qint64 id)
{
    // Indexed by the value of OpenMode, so the words must stay in the order of the enum and match
    // those parseDraftOpenTag compares. Other has an empty word: id 15 gives "|15", which parses
    // back to Other.
    static const QString words[] = {u"草稿"_s, u"关联起草"_s, u"重新拟稿"_s, u"转发文件"_s, QString()};
    return words[int(mode)] + u'|' + QString::number(id);
}

// Runs one query for the types and one more for each type's names. The department decides which
// names that are not common (公用) are included.
DocumentNameTree DraftService::documentNames(const QString& 部门编号) const
{
    DocumentNameTree tree;
    const platform::Rows types = db_.query(u"SELECT id, 类型编号, 类型名称 FROM XZ文件类型 WHERE 终止日期 IS NULL"_s);
    for (const platform::Row& t : types) {
        DocumentTypeNode type;
        // The suffix keeps type and name keys apart where their ids are equal: type 3 is "3 K" and
        // name 3 is "3 CK".
        type.key = QString::number(t.integer(u"id"_s)) + u" K"_s;
        type.text = t.text(u"类型名称"_s);
        type.tag = t.text(u"类型编号"_s);
        // The outer join keeps names that have no numbering rule in the result, with a Null 规则编号,
        // so that they can be reported in skipped. An inner join would drop them silently.
        const platform::Rows names = db_.query(
            u"SELECT XZ文件名称.ID, XZ文件名称.文件编号, XZ文件名称.文件名称, XZ文件名称.流程类型, "
            "XZ文件名称.是否公告, XZ文件名称.是否通知, XZ文件名称.印章名称, XZ文件名称.审批文件, "
            "编码规则.编号 AS 规则编号, 编码规则.文头, 编码规则.是否部门简称, 编码规则.是否含年, "
            "编码规则.是否含月, 编码规则.流水号位数 "
            "FROM XZ文件名称 LEFT OUTER JOIN 编码规则 ON XZ文件名称.文件编号 = 编码规则.编号 "
            "WHERE XZ文件名称.文件类型 = ? AND (XZ文件名称.公用 = 1 OR XZ文件名称.文件编号 IN "
            "(SELECT 文件编号 FROM 文件使用部门设置 WHERE 部门 = ?)) ORDER BY XZ文件名称.ID"_s,
            {type.tag, 部门编号});
        for (const platform::Row& n : names) {
            DocumentNameNode name;
            name.id = n.integer(u"ID"_s);
            name.key = QString::number(name.id) + u" CK"_s;
            name.text = n.text(u"文件名称"_s) + u'(' + n.text(u"流程类型"_s) + u')';
            name.tag = n.text(u"文件编号"_s);
            // A name without a numbering rule cannot be numbered when it is
            // saved: it is left out, and the rest of the tree still comes.
            if (n.isNull(u"规则编号"_s)) {
                tree.skipped << name.text;
                continue;
            }
            DocumentNameRecord& r = name.record;
            r.是否公告 = n.flag(u"是否公告"_s);
            r.是否通知 = n.flag(u"是否通知"_s);
            r.印章名称 = n.text(u"印章名称"_s);
            r.文头 = n.text(u"文头"_s);
            r.是否部门简称 = n.flag(u"是否部门简称"_s);
            r.是否含年 = n.flag(u"是否含年"_s);
            r.是否含月 = n.flag(u"是否含月"_s);
            r.流水号位数 = int(n.integer(u"流水号位数"_s));
            // A width of zero or below would leave no digits for the serial number, so it becomes
            // 6.
            if (r.流水号位数 <= 0)
                r.流水号位数 = 6;
            r.审批文件 = n.flag(u"审批文件"_s);
            // An empty 文件编号 in the record would mark a type, so the custom text takes its place
            // there. The node's tag keeps the empty value.
            r.文件编号 = name.tag.isEmpty() ? customTypeText : name.tag;
            r.流程类型 = n.text(u"流程类型"_s);
            type.names << name;
        }
        // A type is added even when none of its names are offered.
        tree.types << type;
    }
    // Only a row holding exactly "否" withdraws the custom entry; without a row it is offered.
    const auto setting = db_.first(u"SELECT Value FROM SystemSetup WHERE Code = ?"_s, {customNameText});
    tree.customOffered = !(setting && setting->text(u"Value"_s) == u"否"_s);
    return tree;
}

QStringList DraftService::urgencyLevels() const
{
    QStringList levels;
    for (const platform::Row& r : db_.query(u"SELECT 紧急程度 FROM XZ紧急程度 ORDER BY 序"_s))
        levels << r.text(u"紧急程度"_s);
    return levels;
}

// The joins start from the user's post rows, so there is one entry for each current post: two
// posts in one department list that department twice.
QList<DraftDepartment> DraftService::departments(const QString& 工号) const
{
    QList<DraftDepartment> list;
    const platform::Rows rows = db_.query(
        u"SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, 职能部门new.简称 FROM 岗位员工new "
        "INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号 "
        "INNER JOIN 职能部门new ON 职能部门new.职能部门编号 = 岗位信息new.职能部门代号 "
        "WHERE 岗位员工new.离岗日期 IS NULL AND 岗位员工new.员工代号 = ?"_s,
        {工号});
    for (const platform::Row& r : rows)
        list << DraftDepartment{r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s), r.text(u"简称"_s)};
    return list;
}

// Uses the same joins as departments, narrowed to one 职能部门编号, so a department found there has at
// least one post here while the data stays unchanged.
QList<DraftPost> DraftService::posts(const QString& 工号, const QString& 部门编号) const
{
    QList<DraftPost> list;
    const platform::Rows rows = db_.query(
        u"SELECT 岗位员工new.岗位代号, 岗位信息new.岗位名称 FROM 岗位员工new "
        "INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号 "
        "INNER JOIN 职能部门new ON 职能部门new.职能部门编号 = 岗位信息new.职能部门代号 "
        "WHERE 岗位员工new.离岗日期 IS NULL AND 岗位员工new.员工代号 = ? AND 职能部门new.职能部门编号 = ?"_s,
        {工号, 部门编号});
    for (const platform::Row& r : rows)
        list << DraftPost{r.text(u"岗位代号"_s), r.text(u"岗位名称"_s)};
    return list;
}

QList<Seal> DraftService::seals() const
{
    QList<Seal> list;
    for (const platform::Row& r : db_.query(u"SELECT ID, 名称 FROM XZ印章设置 WHERE 作废日期 IS NULL ORDER BY 名称"_s))
        list << Seal{r.integer(u"ID"_s), r.text(u"名称"_s)};
    return list;
}

QString DraftService::englishName(const QString& 工号) const
{
    const auto row = db_.first(u"SELECT 英文名 FROM 员工档案 WHERE 工号 = ?"_s, {工号});
    return row ? row->text(u"英文名"_s) : QString();
}

// When a name has several templates, the one with the lowest ID is taken.
std::optional<BodyTemplate> DraftService::bodyTemplate(qint64 nameId) const
{
    const auto r = db_.first(u"SELECT ID, 模板标题, 模板文件类型, 模板内容 FROM XZ文件模板 "
                             "WHERE 行政文件ID = ? ORDER BY ID"_s,
                             {nameId});
    if (!r)
        return std::nullopt;
    return BodyTemplate{r->integer(u"ID"_s), r->text(u"模板标题"_s), r->text(u"模板文件类型"_s),
                        r->text(u"模板内容"_s)};
}

QList<TemplatePicture> DraftService::templatePictures(qint64 templateId) const
{
    QList<TemplatePicture> list;
    for (const platform::Row& r : db_.query(u"SELECT ImageName, Image FROM XZ文件模板图片 WHERE TemplatID = ? ORDER BY ID"_s,
                                            {templateId}))
        list << TemplatePicture{r.text(u"ImageName"_s), r.bytes(u"Image"_s)};
    return list;
}

namespace {

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed open, short
// write or failed commit leaves an existing file as it was. The result of mkpath is not looked at,
// because a folder that could not be made shows up as a failed open.
void draftWriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::AppError(platform::errnum::pathFileAccess, u"路径/文件访问错误: "_s + path);
}

} // namespace

// The name is joined to the folder without a check here, so callers must pass one already made or
// found plain. It may contain subfolders, as a template title can, and draftWriteFile creates
// them.
QString DraftService::writePage(const QString& name, const QString& html) const
{
    const QString path = paths_.folder(u"HTMLTemplate"_s) + u'/' + name;
    // Pages are written in UTF-8 with a byte order mark, which the body view reads first.
    draftWriteFile(path, QByteArray("\xEF\xBB\xBF") + (html + u"\r\n"_s).toUtf8());
    return path;
}

QString DraftService::writeDraftPage(const QString& number, const QString& html) const
{
    // The number is the database's: the page stays a plain file of the
    // folder, named as an attachment would be.
    return writePage(platform::safeFileName(u"草稿"_s + number, u"Html"_s), html);
}

WrittenTemplate DraftService::writeTemplate(const BodyTemplate& t) const
{
    WrittenTemplate out;
    const QString folder = paths_.folder(u"HTMLTemplate"_s);
    QDir().mkpath(folder + u"/fileimg"_s);
    for (const TemplatePicture& p : templatePictures(t.id)) {
        const auto path = picturePath(folder, p.imageName);
        if (!path) {
            out.refused << p.imageName;
            continue;
        }
        // A picture below this size is not listed in refused either, and a file already on disk
        // under its name stays.
        if (p.image.size() >= 8)
            draftWriteFile(*path, p.image);
    }
    QString name;
    // The id goes in front of the last part of the path, so the page stays in the folder its title
    // names. With id 12, "sub\memo.html" becomes "sub/T12_memo.html". Without a slash lastIndexOf
    // gives -1, left(0) is empty and mid(0) is the whole title, so "memo.html" becomes
    // "T12_memo.html".
    if (isPlainPictureName(t.模板标题)) {
        QString title = t.模板标题;
        title.replace(u'\\', u'/');
        const int slash = title.lastIndexOf(u'/');
        name = title.left(slash + 1) + u"T"_s + QString::number(t.id) + u'_' + title.mid(slash + 1);
    } else {
        out.refused << t.模板标题;
        name = u"T"_s + QString::number(t.id) + u".html"_s;
    }
    out.pageFile = writePage(name, t.模板内容);
    return out;
}

std::optional<StoredDraft> DraftService::storedDraft(qint64 UniqueID) const
{
    const auto r = db_.first(
        u"SELECT 编号, 文件类型, 文件标题, 文件内容, 流转类型, 模板类型, 紧急程度, 审批文件, 文件修改内容, "
        "允许修改, 印章名称, 部门, 岗位, 拟稿人, 拟稿日期, 到期日期, 发送日期, UniqueID, 收件岗位, 关联文件ID "
        "FROM XZ文件记录 WHERE UniqueID = ?"_s,
        {UniqueID});
    if (!r)
        return std::nullopt;
    StoredDraft d;
    d.UniqueID = r->integer(u"UniqueID"_s);
    d.编号 = r->text(u"编号"_s);
    d.文件类型 = r->text(u"文件类型"_s);
    d.文件标题 = r->text(u"文件标题"_s);
    d.文件内容 = r->text(u"文件内容"_s);
    d.文件修改内容 = r->text(u"文件修改内容"_s);
    // Null is recorded separately from the text: a 文件修改内容 that is empty but not Null still counts
    // as present, and htmlBody() then returns it instead of 文件内容.
    d.has修改内容 = !r->isNull(u"文件修改内容"_s);
    d.流转类型 = r->text(u"流转类型"_s);
    d.模板类型 = r->text(u"模板类型"_s);
    d.紧急程度 = r->text(u"紧急程度"_s);
    d.审批文件 = r->flag(u"审批文件"_s);
    d.允许修改 = r->flag(u"允许修改"_s);
    d.印章名称 = r->text(u"印章名称"_s);
    d.部门 = r->text(u"部门"_s);
    d.岗位 = r->text(u"岗位"_s);
    d.拟稿人 = r->text(u"拟稿人"_s);
    d.拟稿日期 = r->date(u"拟稿日期"_s);
    d.到期日期 = r->date(u"到期日期"_s);
    d.发送日期 = r->dateTime(u"发送日期"_s);
    d.收件岗位 = r->text(u"收件岗位"_s);
    // Left unset on Null, so that no related document stays distinct from an id of 0.
    if (!r->isNull(u"关联文件ID"_s))
        d.关联文件ID = r->integer(u"关联文件ID"_s);
    return d;
}

QList<DraftAttachment> DraftService::attachments(qint64 UniqueID) const
{
    QList<DraftAttachment> list;
    // DATALENGTH has the server return the size in bytes, so the attachments' contents are not
    // fetched just to list them.
    const platform::Rows rows = db_.query(
        u"SELECT UniqueID, 附件标题, 扩展名, DATALENGTH(附件内容) AS 大小 FROM XZ文件附件 "
        "WHERE 行政文件ID = ? ORDER BY UniqueID"_s,
        {UniqueID});
    for (const platform::Row& r : rows)
        list << DraftAttachment{r.integer(u"UniqueID"_s), r.text(u"附件标题"_s), r.text(u"扩展名"_s), r.integer(u"大小"_s)};
    return list;
}

// Each lookup that finds no row and each invalid date leaves its values at their defaults instead
// of failing, so a partly filled result is normal.
BodyRestoreValues DraftService::restoreValues(const StoredDraft& d) const
{
    BodyRestoreValues v;
    v.标题 = d.文件标题;
    // The drafter of the stored document, not the user drafting again.
    if (const auto who = db_.first(u"SELECT 姓名, 英文名 FROM 员工档案 WHERE 工号 = ?"_s, {d.拟稿人})) {
        v.拟稿人 = who->text(u"姓名"_s);
        v.拟稿人Eng = who->text(u"英文名"_s);
    }
    // The drafting date is given in two spellings, while the send and due dates have one each.
    if (d.拟稿日期.isValid())
        v.拟稿日期 = QStringList{platform::rt::format(d.拟稿日期, platform::rt::forms::shortDate),
                                 platform::rt::format(d.拟稿日期, platform::rt::forms::dashDate)};
    if (d.发送日期.isValid())
        v.发送日期 = platform::rt::format(d.发送日期, platform::rt::forms::dashDateTime);
    if (const auto post = db_.first(
            u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称 FROM 岗位信息new INNER JOIN 职能部门new "
            "ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号 WHERE 岗位信息new.岗位代号 = ?"_s,
            {d.岗位})) {
        v.拟稿部门 = post->text(u"职能部门名称"_s);
        v.拟稿岗位 = post->text(u"岗位名称"_s);
    }
    if (d.到期日期.isValid())
        v.到期日期 = platform::rt::format(d.到期日期, platform::rt::forms::shortDate);
    v.紧急程度 = d.紧急程度;
    // Counted at the time of the call, and set even when there are no attachments, as "0".
    v.附件数量 = QString::number(
        db_.scalar(u"SELECT COUNT(*) FROM XZ文件附件 WHERE 行政文件ID = ?"_s, {d.UniqueID}).toLongLong());
    // The recipient is looked up by the send date, so an unsent document leaves the four 审批 values
    // unset.
    if (!d.收件岗位.isEmpty() && d.发送日期.isValid()) {
        // The term in a post includes its first day and excludes its leaving date. If one holder
        // leaves and the next starts on 1 June, a document sent on 1 June at 09:00 finds the new
        // holder, because the old one's 离岗日期 is not later than the send time. If several people
        // held the post, the lowest 员工代号 is taken.
        const auto r = db_.first(
            u"SELECT 员工档案.姓名, 员工档案.英文名, 岗位信息new.岗位名称, 职能部门new.职能部门名称 "
            "FROM 岗位员工new INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号 "
            "INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号 "
            "INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号 "
            "WHERE 岗位员工new.岗位代号 = ? AND 岗位员工new.入岗日期 <= ? "
            "AND (岗位员工new.离岗日期 IS NULL OR 岗位员工new.离岗日期 > ?) ORDER BY 岗位员工new.员工代号"_s,
            {d.收件岗位, d.发送日期, d.发送日期});
        if (r) {
            v.审批部门 = r->text(u"职能部门名称"_s);
            v.审批岗位 = r->text(u"岗位名称"_s);
            v.审批人 = r->text(u"姓名"_s);
            v.审批人Eng = r->text(u"英文名"_s);
        }
    }
    return v;
}

QString DraftService::restoreBody(const StoredDraft& d) const
{
    // The number is handled first, and restorePlaceholders then works on the text that comes out
    // of it.
    return restorePlaceholders(numberToPlaceholder(d.htmlBody(), d.编号), restoreValues(d));
}

// The order of the list is the order of preference. An id of 0 stands for no document and is
// skipped, and rows with Null or empty bytes are passed over, so a later row or document can still
// supply the picture.
std::optional<QByteArray> DraftService::storedPicture(const QString& name, const QList<qint64>& documents) const
{
    for (const qint64 id : documents) {
        if (id == 0)
            continue;
        for (const platform::Row& r : db_.query(u"SELECT Image FROM XZ文件记录图片 WHERE FileID = ? AND ImageName = ?"
                                                 " ORDER BY ID"_s,
                                                 {id, name}))
            if (!r.isNull(u"Image"_s) && !r.bytes(u"Image"_s).isEmpty())
                return r.bytes(u"Image"_s);
    }
    return std::nullopt;
}

DraftService::PictureSave DraftService::saveBodyPictures(qint64 fileId, const QString& body, qint64 draftedFrom)
{
    PictureSave out;
    const BodyPictures pictures = bodyPictures(body);
    out.refused = pictures.refused;
    const QString folder = paths_.folder(u"HTMLTemplate"_s);
    // Opened before the stored bytes are read, so those reads, the delete and the inserts belong
    // to one transaction.
    platform::Transaction tx(db_);
    // Each picture's bytes: its file's, or, when the file is gone, the bytes
    // stored before, read before the rows are replaced.
    QList<std::pair<QString, QVariant>> rows;
    for (const QString& name : pictures.names) {
        const auto path = picturePath(folder, name);
        if (!path) {
            out.refused << name;
            continue;
        }
        QFile f(*path);
        QVariant bytes;
        // Opening the file is what decides: an empty file that opens is stored as it is, without
        // trying the stored bytes. When neither source has the picture, bytes stays an invalid
        // QVariant, which is bound as Null.
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        else if (const auto stored = storedPicture(name, {fileId, draftedFrom}))
            bytes = *stored;
        else
            out.missing << name;
        rows.append({name, bytes});
    }
    // Must come after the loop above, since storedPicture may read the very rows deleted here.
    db_.exec(u"DELETE FROM XZ文件记录图片 WHERE FileID = ?"_s, {fileId});
    for (const auto& [name, bytes] : rows) {
        db_.exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, ?, ?)"_s, {fileId, name, bytes});
        // Rows without bytes count too. If bodyPictures returns four names, of which picturePath
        // refuses one and another has no bytes anywhere, three rows are stored, with one of them
        // also in missing.
        ++out.stored;
    }
    tx.commit();
    return out;
}

// The two ids must differ: the delete runs first, so with equal ids it would remove the rows meant
// to be copied. The server copies the images itself, without passing them through the client.
int DraftService::copyForwardedPictures(qint64 fileId, qint64 forwardedId)
{
    platform::Transaction tx(db_);
    db_.exec(u"DELETE FROM XZ文件记录图片 WHERE FileID = ?"_s, {fileId});
    const int n = db_.exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) "
                           "SELECT ?, ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s,
                           {fileId, forwardedId});
    tx.commit();
    return n;
}

} // namespace documents
