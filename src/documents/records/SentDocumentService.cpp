/*
 * Reads what a view of a sent document needs and writes the body's pictures to disk. document,
 * route and attachments are independent queries by document id, while attachment takes the id of
 * an attachment row. sentRouteText does no database work: it turns the rows that route returns, in
 * their order, into display text, a state word and the list of answers. writePictures is the one
 * method that touches the file system, and it reports the files it created so that the caller can
 * remove them.
 */
#include "documents/records/SentDocumentService.h"

#include "documents/shared/BodyMarkup.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace documents {

// A code outside 1 to 3 gives a null string, not an error.
QString Str紧急程度(int code)
{
    switch (code) {
    case 1: return u"紧急"_s;
    case 2: return u"较紧急"_s;
    case 3: return u"一般"_s;
    default: return {};
    }
}

// Walks the steps once. Steps A-B(C) and D-E(F) give "→A-B(C)", "→D-E(F)", "结束" on three lines
// when parallel; step by step, each name is followed by a "↓" line and "结束" closes the list. With
// no steps, kind and state stay empty and the path is just "结束".
SentRouteText sentRouteText(const QList<SentRouteStep>& steps, bool parallel)
{
    SentRouteText out;
    out.centred = !parallel;
    if (!steps.isEmpty()) {
        out.kind = parallel ? u"单级流转"_s : u"多级流转"_s;
        out.state = parallel ? u"处理结束"_s : u"流转结束"_s;
    }
    for (const SentRouteStep& s : steps) {
        const QString who = s.部门名称 + u'-' + s.岗位名称 + u'(' + s.姓名 + u')';
        out.path += parallel ? u"→"_s + who + u"\r\n"_s : who + u"\r\n↓\r\n"_s;
        // The entry keeps the name in brackets after the post; the window cuts the text at the
        // first bracket to get a caption.
        if (s.回复日期.isValid())
            out.answers.append({s.部门名称 + u'-' + s.岗位名称 + u"  ("_s + s.姓名 + u")  \t"_s
                                    + platform::rt::format(s.回复日期, platform::rt::forms::chineseDate),
                                s.回复内容, s.UniqueID});
        // The state starts as finished and one open step is enough to change it, since nothing
        // sets it back. Step by step, a missing reply date counts as open; in a parallel route
        // only the read flag does.
        if (!parallel && !s.回复日期.isValid())
            out.state = u"流转中"_s;
        if (parallel && !s.已查阅)
            out.state = u"尚未全部查阅或回复"_s;
    }
    out.path += u"结束"_s;
    return out;
}

std::optional<SentDocument> SentDocumentService::document(qint64 id) const
{
    // These are inner joins, so a document whose name, type, drafter, department or post has no
    // matching row is not found at all. The route query below uses left joins and keeps such rows.
    const auto r = db_.first(
        u"SELECT XZ文件记录.编号, XZ文件记录.文件标题, XZ文件记录.模板类型, XZ文件记录.文件内容, XZ文件记录.拟稿日期,"
        " XZ文件记录.发送日期, XZ文件记录.紧急程度, XZ文件记录.到期日期, XZ文件记录.流转类型, XZ文件名称.文件名称,"
        " XZ文件类型.类型名称, 员工档案.姓名, 岗位信息new.岗位名称, 职能部门new.职能部门名称"
        " FROM XZ文件记录 INNER JOIN XZ文件名称 ON XZ文件记录.文件类型 = XZ文件名称.文件编号"
        " INNER JOIN XZ文件类型 ON XZ文件名称.文件类型 = XZ文件类型.类型编号"
        " INNER JOIN 员工档案 ON XZ文件记录.拟稿人 = 员工档案.工号"
        " INNER JOIN 职能部门new ON XZ文件记录.部门 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位信息new ON XZ文件记录.岗位 = 岗位信息new.岗位代号"
        " WHERE XZ文件记录.UniqueID = ?"_s,
        {id});
    if (!r)
        return std::nullopt;
    SentDocument d;
    // Line breaks inside the stored names would split the one-line heading.
    d.heading = r->text(u"类型名称"_s).remove(u"\r\n"_s) + u'-' + r->text(u"文件名称"_s).remove(u"\r\n"_s);
    d.编号 = r->text(u"编号"_s);
    d.紧急程度 = r->text(u"紧急程度"_s);
    d.文件标题 = r->text(u"文件标题"_s);
    d.模板类型 = r->text(u"模板类型"_s);
    d.文件内容 = r->text(u"文件内容"_s);
    d.拟稿人姓名 = r->text(u"姓名"_s);
    d.拟稿日期 = r->date(u"拟稿日期"_s);
    d.发送日期 = r->dateTime(u"发送日期"_s);
    d.部门名称 = r->text(u"职能部门名称"_s);
    d.岗位名称 = r->text(u"岗位名称"_s);
    d.到期日期 = r->date(u"到期日期"_s);
    d.流转类型 = r->text(u"流转类型"_s);
    return d;
}

QList<SentRouteStep> SentDocumentService::route(qint64 id) const
{
    // Every delivery row, once per current holder of its post; a vacant
    // post shows with no name.
    QList<SentRouteStep> out;
    // Sorting by order, then row, then start date keeps the holders of one post next to each
    // other, the longest-serving first.
    for (const platform::Row& r : db_.query(
             u"SELECT XZ文件流转情况.UniqueID, XZ文件流转情况.顺序, XZ文件流转情况.回复日期, XZ文件流转情况.回复内容,"
             " XZ文件流转情况.是否查阅, 职能部门new.职能部门名称, 岗位信息new.岗位名称, 员工档案.姓名"
             " FROM XZ文件流转情况 LEFT JOIN 职能部门new ON XZ文件流转情况.部门 = 职能部门new.职能部门编号"
             " LEFT JOIN 岗位信息new ON XZ文件流转情况.岗位 = 岗位信息new.岗位代号"
             " LEFT JOIN 岗位员工new ON XZ文件流转情况.岗位 = 岗位员工new.岗位代号 AND 岗位员工new.离岗日期 IS NULL"
             " LEFT JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
             " WHERE XZ文件流转情况.文件ID = ? ORDER BY XZ文件流转情况.顺序, XZ文件流转情况.UniqueID, 岗位员工new.入岗日期"_s,
             {id}))
        out.append({r.integer(u"UniqueID"_s), int(r.integer(u"顺序"_s)), r.text(u"职能部门名称"_s),
                    r.text(u"岗位名称"_s), r.text(u"姓名"_s), r.dateTime(u"回复日期"_s), r.text(u"回复内容"_s),
                    r.integer(u"是否查阅"_s) != 0});
    return out;
}

QList<SentAttachment> SentDocumentService::attachments(qint64 id) const
{
    QList<SentAttachment> out;
    for (const platform::Row& r : db_.query(
             u"SELECT UniqueID, 附件标题 FROM XZ文件附件 WHERE 行政文件ID = ? ORDER BY UniqueID"_s, {id}))
        out.append({r.integer(u"UniqueID"_s), r.text(u"附件标题"_s)});
    return out;
}

std::optional<SentDocumentService::StoredFile> SentDocumentService::attachment(qint64 UniqueID) const
{
    const auto r = db_.first(u"SELECT 附件标题, 扩展名, 附件内容 FROM XZ文件附件 WHERE UniqueID = ?"_s, {UniqueID});
    // A row without content is treated like a missing row, so a caller never receives an empty
    // file.
    if (!r || r->isNull(u"附件内容"_s) || r->bytes(u"附件内容"_s).isEmpty())
        return std::nullopt;
    return StoredFile{r->text(u"附件标题"_s) + u'.' + r->text(u"扩展名"_s), r->bytes(u"附件内容"_s)};
}

QStringList SentDocumentService::writePictures(qint64 id,
                                               const std::function<void(const platform::AppError&)>& cannotWrite) const
{
    QStringList created;
    const QString folder = paths_.folder(u"HTMLTemplate"_s);
    QDir().mkpath(folder + u"/fileimg"_s);
    for (const platform::Row& r :
         db_.query(u"SELECT ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s, {id})) {
        const auto path = picturePath(folder, r.text(u"ImageName"_s));
        const QByteArray image = r.bytes(u"Image"_s);
        if (!path || image.size() < 8)
            continue;
        // This must be asked before the commit below, which creates the file and would make the
        // answer true every time.
        const bool existed = QFileInfo::exists(*path);
        QDir().mkpath(QFileInfo(*path).absolutePath());
        QSaveFile f(*path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // or short write leaves an earlier picture intact.
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size() || !f.commit()) {
            cannotWrite(platform::AppError(platform::errnum::pathFileAccess, u"路径/文件访问错误: "_s + *path));
            continue;
        }
        // An overwritten file is left out of the list, because the caller deletes what is listed
        // and the file may belong to another view.
        if (!existed)
            created << *path;
    }
    return created;
}

} // namespace documents
