/*
 * Turns the delivery rows waiting at a set of posts into the desk lists with one parameterised
 * SELECT. The caller gets post codes from myPosts() and hands them to desk(), notices() or
 * announcements(); these go through read(), which builds the text with statement(), binds values()
 * to it and maps the results with rowFrom(). The order of values() must match the marks in
 * statement(). desk() then shares the rows out by deskListOf(). The service keeps only references
 * to the database and the clock, so both must outlive it.
 */
#include "documents/shared/DeskService.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "shell/Connection.h"

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The sortable columns: the grids' headings and the expression each stands for.
struct DeskHeading {
    const char16_t* heading;
    DeskSortColumn column;
};
constexpr DeskHeading deskHeadings[] = {
    {u"编号", DeskSortColumn::Number},
    {u"文件标题", DeskSortColumn::Title},
    {u"通知标题", DeskSortColumn::Title},
    {u"公告标题", DeskSortColumn::Title},
    {u"紧急程度", DeskSortColumn::Urgency},
    {u"发件时间", DeskSortColumn::SentTime},
    {u"发出时间", DeskSortColumn::SentTime},
    {u"发布时间", DeskSortColumn::SentTime},
    {u"发件部门", DeskSortColumn::SenderDepartment},
    {u"发出部门", DeskSortColumn::SenderDepartment},
    {u"发布部门", DeskSortColumn::SenderDepartment},
    {u"发件岗位", DeskSortColumn::SenderPost},
    {u"发出岗位", DeskSortColumn::SenderPost},
    {u"发布岗位", DeskSortColumn::SenderPost},
    {u"发件人", DeskSortColumn::SenderName},
    {u"发出人", DeskSortColumn::SenderName},
    {u"发布人", DeskSortColumn::SenderName},
    {u"送达时间", DeskSortColumn::DeliveredTime},
    {u"有效日期", DeskSortColumn::DueDate},
};

// The aliases d, b, p, e and f are those of statement(), so renaming one there breaks sorting
// here. The result comes from a fixed set, which keeps heading text out of the SQL.
QString deskSortExpression(DeskSortColumn column)
{
    switch (column) {
    case DeskSortColumn::Number: return u"d.编号"_s;
    case DeskSortColumn::Title: return u"d.文件标题"_s;
    case DeskSortColumn::Urgency: return u"d.紧急程度"_s;
    case DeskSortColumn::SentTime: return u"d.发送日期"_s;
    case DeskSortColumn::SenderDepartment: return u"b.职能部门名称"_s;
    case DeskSortColumn::SenderPost: return u"p.岗位名称"_s;
    case DeskSortColumn::SenderName: return u"e.姓名"_s;
    case DeskSortColumn::DeliveredTime: return u"f.送达时间"_s;
    case DeskSortColumn::DueDate: return u"d.到期日期"_s;
    }
    return u"f.送达时间"_s;
}

// Brings any nonzero stored value to 1, so that a flag kept as -1 and one kept as 1 compare alike
// in DocumentRow.
int deskFlag(const platform::Row& r, const QString& column)
{
    return r.integer(column) != 0 ? 1 : 0;
}

} // namespace

std::optional<DeskSortColumn> sortColumnForHeading(const QString& heading)
{
    for (const DeskHeading& h : deskHeadings)
        if (heading == QStringView(h.heading))
            return h.column;
    return std::nullopt;
}

DeskList deskListOf(const DocumentRow& row)
{
    // The order of the tests decides for rows with several flags: one marked both 是否通知 and 是否公告 is
    // a notice, in line with the Announcements scope of statement(), which leaves notices out.
    if (row.IsNotice)
        return DeskList::Notices;
    if (row.IsAnnouncement)
        return DeskList::Announcements;
    if (row.IsApprovalDocument)
        return DeskList::Approvals;
    return DeskList::Circulations;
}

DeskService::DeskService(platform::Db& db, platform::Clock& clock)
    : db_(db), clock_(clock)
{
}

QStringList DeskService::myPosts(const QString& userCode)
{
    const QStringList own = ownPosts(userCode);
    // Delegations are looked up from the own posts, so a user with none gets none by delegation
    // either. A post found in both halves is bound twice, which an IN list tolerates.
    return own + delegatedPosts(own);
}

QStringList DeskService::ownPosts(const QString& userCode)
{
    QStringList posts;
    for (const platform::Row& r : db_.query(u"SELECT 岗位代号 FROM 岗位信息new WHERE 工号 = ?"_s, {userCode}))
        posts.append(r.text(u"岗位代号"_s));
    return posts;
}

QStringList DeskService::delegatedPosts(const QStringList& ownPosts)
{
    if (ownPosts.isEmpty())
        return {};
    // Delegation is asked for as of the start of today, not the present moment.
    return shell::delegatedPostsAt(db_, clock_.today().startOfDay(), u"Quenlor"_s, ownPosts);
}

// The statement of the desk lists. The attachment flag is looked up per
// document rather than counted over the whole table: through the index on
// the attachments' document, or, where a database lacks it, in a set of the
// attached documents built once for the statement (never a scan per row).
QString DeskService::statement(Scope scope, int postCount, const std::optional<DeskSort>& sort)
{
    // The joins to 岗位信息new and 职能部门new are inner: a document whose post or department has no
    // record there is not listed. The drafter's is a left join, so a missing employee only leaves
    // the name empty. Both main tables have a UniqueID; the delivery row's goes out as 流转情况ID to
    // keep the two apart.
    QString sql = u"SELECT d.UniqueID, d.编号, d.关联文件ID, d.文件类型, d.文件标题, d.部门, d.岗位,"
                  " d.拟稿人, d.拟稿日期, d.发送日期 AS 发件时间, d.到期日期, d.流转类型, d.是否通知, d.是否公告,"
                  " d.模板类型, d.紧急程度, d.印章名称, d.审批文件, d.允许修改,"
                  " f.是否查阅, f.送达时间, f.回复日期, f.附加顺序, f.顺序, f.是否主送, f.盖章环节,"
                  " f.UniqueID AS 流转情况ID, f.回复内容, f.统一回复,"
                  " p.岗位名称 AS 发件岗位, b.职能部门名称 AS 发件部门, e.姓名 AS 发件人,"
                  " CASE WHEN d.UniqueID IN (SELECT a.行政文件ID FROM XZ文件附件 a)"
                  " THEN 1 ELSE 0 END AS 有附件"
                  " FROM XZ文件记录 d INNER JOIN XZ文件流转情况 f ON d.UniqueID = f.文件ID"
                  " INNER JOIN 岗位信息new p ON d.岗位 = p.岗位代号"
                  " INNER JOIN 职能部门new b ON d.部门 = b.职能部门编号"
                  " LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号"
                  " WHERE f.岗位 IN ("_s
        + platform::boundMarks(postCount) + u")"_s;
    // A row that still waits always counts; an answered one only for a
    // notice or announcement that has not expired, and never a seal step.
    const QString live = u"(d.到期日期 IS NULL OR d.到期日期 >= ?) AND COALESCE(f.盖章环节, 0) = 0"_s;
    // Each scope uses the live condition exactly once, so one date mark follows the post marks
    // whatever the scope. The parentheses around each OR keep it from lifting the post condition.
    // A document due today is still live, one due yesterday is not.
    switch (scope) {
    case Scope::Desk:
        sql += u" AND (f.回复日期 IS NULL OR ((d.是否通知 <> 0 OR d.是否公告 <> 0) AND "_s + live + u"))"_s;
        break;
    case Scope::Notices:
        sql += u" AND d.是否通知 <> 0 AND (f.回复日期 IS NULL OR ("_s + live + u"))"_s;
        break;
    case Scope::Announcements:
        // COALESCE counts a Null 是否通知 as no notice; a bare comparison with Null would drop the
        // announcement.
        sql += u" AND d.是否公告 <> 0 AND COALESCE(d.是否通知, 0) = 0 AND (f.回复日期 IS NULL OR ("_s + live
            + u"))"_s;
        break;
    }
    // The delivery id breaks ties, so rows with equal sort values keep the same order from one
    // refresh to the next.
    if (sort)
        sql += u" ORDER BY "_s + deskSortExpression(sort->column) + (sort->descending ? u" DESC"_s : u" ASC"_s)
            + u", f.UniqueID"_s;
    else
        sql += u" ORDER BY f.送达时间, f.UniqueID"_s;
    return sql;
}

QVariantList DeskService::values(const QStringList& posts) const
{
    QVariantList values;
    for (const QString& post : posts)
        values.append(post);
    // The date goes last because its mark follows the IN list: two posts give three values, post,
    // post, date.
    values.append(clock_.today());
    return values;
}

DocumentRow DeskService::rowFrom(const platform::Row& r)
{
    // Columns are fetched by the names statement() gives them, and DocumentViewerService selects
    // the same names to reuse this function; a column read here must be selected in both places.
    DocumentRow row;
    row.Title = r.text(u"文件标题"_s);
    row.Number = r.text(u"编号"_s);
    row.TemplateKind = r.text(u"模板类型"_s);
    row.Department = r.text(u"部门"_s);
    row.Post = r.text(u"岗位"_s);
    row.Drafter = r.text(u"拟稿人"_s);
    row.DraftDate = r.dateTime(u"拟稿日期"_s);
    row.SentTime = r.dateTime(u"发件时间"_s);
    row.Urgency = r.text(u"紧急程度"_s);
    row.SealName = r.text(u"印章名称"_s);
    row.IsNotice = deskFlag(r, u"是否通知"_s);
    row.IsAnnouncement = deskFlag(r, u"是否公告"_s);
    row.IsApprovalDocument = deskFlag(r, u"审批文件"_s);
    row.DueDate = r.dateTime(u"到期日期"_s);
    row.SenderName = r.text(u"发件人"_s);
    row.SenderPost = r.text(u"发件岗位"_s);
    row.SenderDepartment = r.text(u"发件部门"_s);
    row.FlowType = r.text(u"流转类型"_s);
    row.EditAllowed = deskFlag(r, u"允许修改"_s);
    row.IsSealStep = deskFlag(r, u"盖章环节"_s);
    row.AddedOrder = int(r.integer(u"附加顺序"_s));
    row.DeliveredTime = r.dateTime(u"送达时间"_s);
    row.IsMainRecipient = deskFlag(r, u"是否主送"_s);
    row.IsRead = deskFlag(r, u"是否查阅"_s);
    row.DocumentType = r.text(u"文件类型"_s);
    row.StepId = r.integer(u"流转情况ID"_s);
    row.StepOrder = r.integer(u"顺序"_s);
    row.ReplyText = r.text(u"回复内容"_s);
    row.HasAttachments = deskFlag(r, u"有附件"_s);
    row.RelatedDocumentId = r.integer(u"关联文件ID"_s);
    row.DocumentId = r.integer(u"UniqueID"_s);
    row.ReplyDate = r.dateTime(u"回复日期"_s);
    row.CommonReply = deskFlag(r, u"统一回复"_s);
    return row;
}

QList<DocumentRow> DeskService::read(Scope scope, const QStringList& posts, const std::optional<DeskSort>& sort)
{
    QList<DocumentRow> rows;
    if (posts.isEmpty())
        return rows;   // no post, nothing waits
    const platform::Rows found = db_.query(statement(scope, int(posts.size()), sort), values(posts));
    rows.reserve(found.size());
    for (const platform::Row& r : found)
        rows.append(rowFrom(r));
    return rows;
}

DeskLists DeskService::desk(const QStringList& posts, const std::optional<DeskSort>& sort)
{
    DeskLists lists;
    // deskListOf() reads the flags before the row is moved out. Rows are appended in the order
    // read, so each list keeps the statement's sort.
    for (DocumentRow& row : read(Scope::Desk, posts, sort)) {
        switch (deskListOf(row)) {
        case DeskList::Notices: lists.notices.append(std::move(row)); break;
        case DeskList::Announcements: lists.announcements.append(std::move(row)); break;
        case DeskList::Approvals: lists.approvals.append(std::move(row)); break;
        case DeskList::Circulations: lists.circulations.append(std::move(row)); break;
        }
    }
    return lists;
}

QList<DocumentRow> DeskService::notices(const QStringList& posts)
{
    return read(Scope::Notices, posts, std::nullopt);
}

QList<DocumentRow> DeskService::announcements(const QStringList& posts)
{
    return read(Scope::Announcements, posts, std::nullopt);
}

QList<UrgencyLevel> DeskService::urgencyLevels()
{
    QList<UrgencyLevel> levels;
    for (const platform::Row& r : db_.query(u"SELECT 紧急程度, 时限 FROM XZ紧急程度 ORDER BY 序"_s))
        levels.append({r.text(u"紧急程度"_s), r.number(u"时限"_s)});
    return levels;
}

} // namespace documents
