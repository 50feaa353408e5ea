/*
 * Reads name rules, routes and posts from the database and turns the rows into the structs the
 * route editor works with; nothing here writes or keeps state between calls. Steps and posts are
 * tied to the department and post tables by inner joins and to the staff table by a left join, so
 * a missing department or post drops the row, while a post without a holder stays. Single lookups
 * give nullopt when no row matches.
 */
#include "documents/routes/RouteService.h"

#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// Texts kept by other programs may carry line breaks; the route shows none.
QString oneLine(const QString& text)
{
    // Takes out only the pair CR LF and puts nothing in its place, so A, CR LF, B becomes AB.
    QString t = text;
    return t.remove(u"\r\n"_s);
}

} // namespace

std::optional<DocumentNameRules> RouteService::rules(const QString& 文件编号) const
{
    const auto row = db_.first(u"SELECT 修改路径, 流程类型, 部门主管审批, 审批文件 FROM XZ文件名称 WHERE 文件编号 = ?"_s,
                               {文件编号});
    if (!row)
        return std::nullopt;
    DocumentNameRules r;
    r.修改路径 = row->flag(u"修改路径"_s);
    r.流程类型 = row->text(u"流程类型"_s);
    r.部门主管审批 = row->flag(u"部门主管审批"_s);
    r.审批文件 = row->flag(u"审批文件"_s);
    return r;
}

// Codes and names go through oneLine here, but not in 获取流转路径. 英文名 is not selected and keeps its
// default from DraftRouteStep, as do 顺序, 部门主管审批 and 显示收件人.
QList<DraftRouteStep> RouteService::defaultRoute(const QString& 文件编号) const
{
    const platform::Rows rows = db_.query(
        u"SELECT d.部门编号, d.岗位编号, d.需要回复, 职能部门new.职能部门名称, 岗位信息new.岗位名称, 员工档案.姓名"
        " FROM XZ文件默认流转路径设置 d"
        " INNER JOIN 职能部门new ON d.部门编号 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位信息new ON d.岗位编号 = 岗位信息new.岗位代号"
        " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE d.文件编号 = ?"
        " ORDER BY d.环节序号"_s,
        {文件编号});
    QList<DraftRouteStep> steps;
    for (const platform::Row& row : rows) {
        DraftRouteStep s;
        s.部门 = oneLine(row.text(u"部门编号"_s));
        s.职能部门名称 = oneLine(row.text(u"职能部门名称"_s));
        s.岗位 = oneLine(row.text(u"岗位编号"_s));
        s.岗位名称 = oneLine(row.text(u"岗位名称"_s));
        s.姓名 = oneLine(row.text(u"姓名"_s));
        s.是否主送 = row.flag(u"需要回复"_s) ? 1 : 0;
        steps.append(s);
    }
    return steps;
}

// The ORDER BY decides which of several head posts first() gives; without it the choice would be
// left to the database. A vacant head post is still found, through the left join.
std::optional<PostPick> RouteService::部门主管(const QString& 部门编号) const
{
    const auto row = db_.first(
        u"SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名, 员工档案.英文名, 职能部门new.职能部门名称"
        " FROM 岗位信息new"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位信息new.职能部门代号 = ? AND 岗位信息new.部门主管 = 1 AND 岗位信息new.终止日期 IS NULL"
        " ORDER BY 岗位信息new.岗位代号"_s,
        {部门编号});
    if (!row)
        return std::nullopt;
    return PostPick{部门编号, row->text(u"职能部门名称"_s), row->text(u"岗位代号"_s),
                    row->text(u"岗位名称"_s), row->text(u"姓名"_s), row->text(u"英文名"_s)};
}

// Steps may share a 顺序 value; UniqueID then settles their order, so two steps numbered 2 come back
// in the same order at each read.
QList<DraftRouteStep> RouteService::获取流转路径(qint64 文件ID) const
{
    const platform::Rows rows = db_.query(
        u"SELECT p.部门, p.岗位, p.顺序, p.是否主送, p.显示收件人, p.部门主管审批,"
        " 职能部门new.职能部门名称, 岗位信息new.岗位名称, 员工档案.姓名, 员工档案.英文名"
        " FROM XZ文件流转路径 p"
        " INNER JOIN 职能部门new ON p.部门 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位信息new ON p.岗位 = 岗位信息new.岗位代号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE p.文件ID = ?"
        " ORDER BY p.顺序, p.UniqueID"_s,
        {文件ID});
    QList<DraftRouteStep> steps;
    for (const platform::Row& row : rows) {
        DraftRouteStep s;
        s.顺序 = row.text(u"顺序"_s);
        s.部门 = row.text(u"部门"_s);
        s.职能部门名称 = row.text(u"职能部门名称"_s);
        s.岗位 = row.text(u"岗位"_s);
        s.岗位名称 = row.text(u"岗位名称"_s);
        s.姓名 = row.text(u"姓名"_s);
        s.英文名 = row.text(u"英文名"_s);
        s.是否主送 = row.flag(u"是否主送"_s) ? 1 : 0;
        s.部门主管审批 = row.flag(u"部门主管审批"_s) ? 1 : 0;
        s.显示收件人 = row.flag(u"显示收件人"_s) ? 1 : 0;
        steps.append(s);
    }
    return steps;
}

// Does not test 终止日期, unlike 部门主管, so a post that has since ended can still be shown as recipient.
std::optional<RecipientPost> RouteService::获取收件岗位(const QString& 岗位代号) const
{
    const auto row = db_.first(
        u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 员工档案.姓名, 员工档案.英文名"
        " FROM 岗位信息new"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位信息new.岗位代号 = ?"_s,
        {岗位代号});
    if (!row)
        return std::nullopt;
    return RecipientPost{row->text(u"职能部门名称"_s), 岗位代号, row->text(u"岗位名称"_s), row->text(u"姓名"_s),
                         row->text(u"英文名"_s)};
}

} // namespace documents
