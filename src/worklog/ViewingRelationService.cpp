/*
 * Keeps the table that says which posts' logs a viewer may read. A viewer is identified by post
 * code and staff number together. relations gives the readable list, while savedEntries gives the
 * raw rows, which the caller hands back to save as the listed rows so that it can tell whether the
 * table has changed in between.
 */
#include "worklog/ViewingRelationService.h"

#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace worklog {

ViewingRelationService::ViewingRelationService(platform::Db& db) : db_(db) {}

// The LEFT JOIN still returns a row for a post without a staff record, with a Null number; that
// case and an unknown post code both come back as empty text.
QString ViewingRelationService::holderOf(const QString& postCode)
{
    const auto r = db_.first(u"SELECT 员工档案.工号 FROM 岗位信息new LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号 "
                             u"WHERE 岗位信息new.岗位代号 = ?"_s,
                             {postCode});
    return r ? r->text(u"工号"_s) : QString();
}

// The inner joins drop a saved row whose post, department or holder is no longer on record. The
// result can thus be shorter than savedEntries and does not suit save's listed argument. No order
// is requested from the database.
QList<ViewedPost> ViewingRelationService::relations(const QString& viewerPost, const QString& viewerCode)
{
    QList<ViewedPost> out;
    const auto rows = db_.query(
        u"SELECT A.职能部门编号, A.职能部门名称, B.岗位代号, B.岗位名称, D.姓名 FROM 职能部门new A "
        u"INNER JOIN 岗位信息new B ON A.职能部门编号 = B.职能部门代号 "
        u"INNER JOIN 工作日志查看关系 C ON C.被查看人岗位代号 = B.岗位代号 INNER JOIN 员工档案 D ON C.被查看人工号 = D.工号 "
        u"WHERE C.查看人岗位代号 = ? AND C.查看人工号 = ?"_s,
        {viewerPost, viewerCode});
    for (const auto& r : rows)
        out.append({r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s), r.text(u"岗位代号"_s), r.text(u"岗位名称"_s),
                    r.text(u"姓名"_s)});
    return out;
}

// The LEFT JOIN keeps rows whose post has ended, with an empty department code. The two raw values
// at the end of an entry keep Null apart from empty text, which save needs to find the same rows
// again.
QList<ViewedEntry> ViewingRelationService::savedEntries(const QString& viewerPost, const QString& viewerCode)
{
    QList<ViewedEntry> out;
    const auto rows = db_.query(
        u"SELECT C.被查看人岗位代号, C.被查看人工号, B.职能部门代号 FROM 工作日志查看关系 C "
        u"LEFT JOIN 岗位信息new B ON C.被查看人岗位代号 = B.岗位代号 "
        u"WHERE C.查看人岗位代号 = ? AND C.查看人工号 = ? ORDER BY C.被查看人岗位代号"_s,
        {viewerPost, viewerCode});
    for (const auto& r : rows)
        out.append({r.text(u"被查看人岗位代号"_s), r.text(u"被查看人工号"_s), r.text(u"职能部门代号"_s),
                    r.value(u"被查看人岗位代号"_s), r.value(u"被查看人工号"_s)});
    return out;
}

void ViewingRelationService::save(const QString& viewerPost, const QString& viewerCode, const QList<ViewedEntry>& viewed,
                                  const QList<ViewedEntry>& listed)
{
    // Without a viewer's post nothing is written and nothing is thrown.
    if (viewerPost.isEmpty())
        return;
    platform::Transaction tx(db_);
    // The rows listed go while they are as listed (a row listed twice goes
    // twice); a row another station saved meanwhile refuses the save.
    QList<std::pair<QVariant, QVariant>> rows;
    // times[i] counts how often rows[i] was listed. The rows A, B, A become the pairs A, B with
    // the counts 2, 1, so one DELETE for A has to remove exactly two rows.
    QList<int> times;
    for (const ViewedEntry& e : listed) {
        const std::pair row{e.storedPost, e.storedHolder};
        if (const qsizetype i = rows.indexOf(row); i >= 0) {
            ++times[i];
        } else {
            rows << row;
            times << 1;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const platform::AsRead asRead =
            platform::AsRead()(u"被查看人岗位代号"_s, rows[i].first)(u"被查看人工号"_s, rows[i].second);
        platform::requireAsRead(db_.exec(u"DELETE FROM 工作日志查看关系 WHERE 查看人岗位代号 = ? AND 查看人工号 = ?"_s
                                             + asRead.sql(),
                                         QVariantList{viewerPost, viewerCode} + asRead.values()),
                                times[i]);
    }
    // The listed rows are gone by now, so whatever this still deletes was not in the caller's
    // list. Throwing before the commit also undoes the deletions above.
    if (db_.exec(u"DELETE FROM 工作日志查看关系 WHERE 查看人岗位代号 = ? AND 查看人工号 = ?"_s, {viewerPost, viewerCode}) != 0)
        platform::throwChangedByAnotherStation();
    for (const ViewedEntry& e : viewed)
        db_.exec(u"INSERT INTO 工作日志查看关系 (查看人岗位代号, 查看人工号, 被查看人岗位代号, 被查看人工号) VALUES (?, ?, ?, ?)"_s,
                 {viewerPost, viewerCode, e.postCode, e.holderCode.isNull() ? u""_s : e.holderCode});
    // Old rows and new ones change together: no failure on the way can leave the viewer with half
    // a set.
    tx.commit();
}

} // namespace worklog
