/*
 * Builds and runs the queries behind the document folders (drafts, sent box, reviewed, review
 * back), the scoped search and the search panel's type tree. Each folder puts together SQL text
 * and bound values, and FolderRowReader turns the result into DocumentRow entries, whatever
 * columns the statement selected. Panel input passes through criteriaFromPanel first, and
 * criteriaOf then decides which criteria a scope applies. Values are bound by position, so any
 * change to a statement's marks must be matched in the order its values are appended.
 */
#include "documents/folders/FolderListService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The document's own columns, as every folder reads them. The type's name
// is looked up per document, so a name code kept twice cannot double a row.
const QString folderDocumentColumns =
    u"d.UniqueID, d.编号, d.关联文件ID, d.文件类型, d.文件标题, d.部门, d.岗位, d.收件岗位, d.拟稿人, d.拟稿日期,"
    " d.发送日期, d.到期日期, d.流转类型, d.是否通知, d.是否公告, d.模板类型, d.紧急程度, d.印章名称, d.审批文件,"
    " d.允许修改, d.是否同意, d.是否结束, d.结束日期, d.撤销, d.撤销日期,"
    " COALESCE((SELECT MIN(n.文件名称) FROM XZ文件名称 n WHERE n.文件编号 = d.文件类型), d.文件类型) AS 文件名称"_s;

// Documents drafted at one of the posts or by the user.
QString folderOwnerCondition(int postCount)
{
    // With no posts the IN list would have no marks and the SQL would be invalid, so only the
    // drafter test remains.
    if (postCount == 0)
        return u"d.拟稿人 = ?"_s;
    return u"(d.岗位 IN ("_s + platform::boundMarks(postCount) + u") OR d.拟稿人 = ?)"_s;
}

// Supplies the values for folderOwnerCondition, posts first and the user code last. Two posts give
// three values, no posts give one. Both functions must be given the same posts.
QVariantList folderOwnerValues(const QStringList& posts, const QString& userCode)
{
    QVariantList values;
    for (const QString& p : posts)
        values.append(p);
    values.append(userCode);
    return values;
}

// The holder of the step a document waits at, as shown.
const QString folderStepHolder =
    u"CASE WHEN wf.UniqueID IS NULL THEN NULL ELSE COALESCE(we.姓名, '岗位无人') END"_s;

// The expressions use table aliases that only certain statements join: b and the outer f belong to
// the reviewed and review back lists, wb, wp and we to the sent box. A sort column must therefore
// suit the statement it is used with.
QString folderSortExpression(FolderSortColumn column)
{
    switch (column) {
    case FolderSortColumn::TypeCode: return u"d.文件类型"_s;
    case FolderSortColumn::Agreed: return u"d.是否同意"_s;
    case FolderSortColumn::Number: return u"d.编号"_s;
    case FolderSortColumn::Title: return u"d.文件标题"_s;
    case FolderSortColumn::Urgency: return u"d.紧急程度"_s;
    case FolderSortColumn::SentTime: return u"d.发送日期"_s;
    case FolderSortColumn::EndTime: return u"d.结束日期"_s;
    case FolderSortColumn::SenderDepartment: return u"b.职能部门名称"_s;
    case FolderSortColumn::StepDepartment: return u"wb.职能部门名称"_s;
    case FolderSortColumn::StepPost: return u"wp.岗位名称"_s;
    case FolderSortColumn::StepHolder: return folderStepHolder;
    case FolderSortColumn::ReviewBackRequest: return u"f.要求回看日期"_s;
    }
    // Serves a value that has no case above.
    return u"d.发送日期"_s;
}

// The tie-break comes last so that rows with equal sort values keep a fixed order between reads.
// Sorting by title descending with d.UniqueID as tie-break gives "ORDER BY d.文件标题 DESC,
// d.UniqueID". `byDefault` carries its own direction.
QString folderOrder(const std::optional<FolderSort>& sort, const QString& byDefault, const QString& tieBreak)
{
    if (!sort)
        return u" ORDER BY "_s + byDefault + u", "_s + tieBreak;
    return u" ORDER BY "_s + folderSortExpression(sort->column) + (sort->descending ? u" DESC"_s : u" ASC"_s)
        + u", "_s + tieBreak;
}

// The columns a folder row is read from, found once per result by name
// and then read by position.
enum FolderColumn {
    // The order must match folderColumnNames entry by entry, since the enumerator is the index
    // into that table. fcColumnCount sizes both arrays and must stay last.
    fcId, fcTitle, fcNumber, fcTemplate, fcDepartment, fcPost, fcDrafter, fcDraftDate, fcSent, fcUrgency, fcSeal,
    fcNotice, fcAnnouncement, fcApproval, fcAgreed, fcFinished, fcEnd, fcDue, fcName, fcEnglish, fcPostName,
    fcDepartmentName, fcFlow, fcEditable, fcSealStep, fcAdded, fcDelivered, fcMain, fcRead, fcType, fcTypeName,
    fcStepId, fcOrder, fcReply, fcAttachments, fcRelated, fcReviewBack, fcReplyDate, fcCommonReply, fcWithdrawn,
    fcWithdrawnDate, fcRecipients, fcStepDepartment, fcStepPost, fcStepHolder, fcColumnCount
};
constexpr const char16_t* folderColumnNames[fcColumnCount] = {
    u"UniqueID", u"文件标题", u"编号", u"模板类型", u"部门", u"岗位", u"拟稿人", u"拟稿日期", u"发送日期", u"紧急程度",
    u"印章名称", u"是否通知", u"是否公告", u"审批文件", u"是否同意", u"是否结束", u"结束日期", u"到期日期", u"姓名",
    u"英文名", u"岗位名称", u"职能部门名称", u"流转类型", u"允许修改", u"盖章环节", u"附加顺序", u"送达时间",
    u"是否主送", u"是否查阅", u"文件类型", u"文件名称", u"流转情况ID", u"顺序", u"回复内容", u"FJSL", u"关联文件ID",
    u"要求回看日期", u"回复日期", u"统一回复", u"撤销", u"撤销日期", u"收件岗位", u"待审部门", u"待审岗位", u"待审人"};

// Positions are taken from the first row and reused for the rest, so a reader belongs to one
// result and must not be used with another statement's rows. A result without rows cannot supply
// one, which is why the callers test for that first.
class FolderRowReader {
public:
    explicit FolderRowReader(const platform::Row& first)
    {
        for (int c = 0; c < fcColumnCount; ++c)
            at_[c] = first.indexOf(QString::fromUtf16(folderColumnNames[c]));
    }
    DocumentRow read(const platform::Row& r) const
    {
        DocumentRow row;
        row.DocumentId = number(r, fcId);
        row.Title = text(r, fcTitle);
        row.Number = text(r, fcNumber);
        row.TemplateKind = text(r, fcTemplate);
        row.Department = text(r, fcDepartment);
        row.Post = text(r, fcPost);
        row.Drafter = text(r, fcDrafter);
        row.DraftDate = time(r, fcDraftDate);
        row.SentTime = time(r, fcSent);
        row.Urgency = text(r, fcUrgency);
        row.SealName = text(r, fcSeal);
        row.IsNotice = flag(r, fcNotice);
        row.IsAnnouncement = flag(r, fcAnnouncement);
        row.IsApprovalDocument = flag(r, fcApproval);
        row.Agreed = flag(r, fcAgreed);
        row.Finished = flag(r, fcFinished);
        row.EndDate = time(r, fcEnd);
        row.DueDate = time(r, fcDue);
        row.SenderName = text(r, fcName);
        row.EnglishName = text(r, fcEnglish);
        row.SenderPost = text(r, fcPostName);
        row.SenderDepartment = text(r, fcDepartmentName);
        row.FlowType = text(r, fcFlow);
        row.EditAllowed = flag(r, fcEditable);
        row.IsSealStep = flag(r, fcSealStep);
        row.AddedOrder = int(number(r, fcAdded));
        row.DeliveredTime = time(r, fcDelivered);
        row.IsMainRecipient = flag(r, fcMain);
        row.IsRead = flag(r, fcRead);
        row.DocumentType = text(r, fcType);
        row.TypeName = text(r, fcTypeName);
        row.StepId = number(r, fcStepId);
        row.StepOrder = number(r, fcOrder);
        row.ReplyText = text(r, fcReply);
        row.AttachmentCount = int(number(r, fcAttachments));
        // The sent box, reviewed and review back statements do not select FJSL, so both attachment
        // fields are 0 there and mean "not counted".
        row.HasAttachments = row.AttachmentCount > 0 ? 1 : 0;
        row.RelatedDocumentId = number(r, fcRelated);
        row.ReviewBackRequestDate = time(r, fcReviewBack);
        row.ReplyDate = time(r, fcReplyDate);
        row.CommonReply = flag(r, fcCommonReply);
        row.Withdrawn = flag(r, fcWithdrawn);
        row.WithdrawnDate = time(r, fcWithdrawnDate);
        row.RecipientPosts = text(r, fcRecipients);
        row.StepDepartmentName = text(r, fcStepDepartment);
        row.StepPostName = text(r, fcStepPost);
        row.StepHolderName = text(r, fcStepHolder);
        return row;
    }

private:
    // A negative position stands for a column the statement did not select. It reads as null, so
    // text becomes empty, times invalid, and numbers and flags 0. This lets one reader serve
    // statements with different columns.
    QVariant value(const platform::Row& r, FolderColumn c) const { return at_[c] < 0 ? QVariant() : r.value(at_[c]); }
    QString text(const platform::Row& r, FolderColumn c) const
    {
        const QVariant v = value(r, c);
        if (v.isNull())
            return {};
        // QVariant's own conversion would give the ISO form with a T between date and time, so
        // date-times are formatted here.
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        return v.toString();
    }
    QDateTime time(const platform::Row& r, FolderColumn c) const
    {
        const QVariant v = value(r, c);
        return v.isNull() ? QDateTime() : platform::toDateTime(v);
    }
    // Null converts to 0, so a step id of 0 means there is no delivery row or the column was not
    // selected.
    qint64 number(const platform::Row& r, FolderColumn c) const { return value(r, c).toLongLong(); }
    // Flags count as set when not 0; Null is not set.
    int flag(const platform::Row& r, FolderColumn c) const { return number(r, c) != 0 ? 1 : 0; }

    int at_[fcColumnCount];
};

const QString folderAttachmentCount =
    u"(SELECT COUNT(*) FROM XZ文件附件 a WHERE a.行政文件ID = d.UniqueID) AS FJSL"_s;

} // namespace

QString scopeWord(SearchScope scope)
{
    switch (scope) {
    case SearchScope::Desk: return u"桌面"_s;
    case SearchScope::SentBox: return u"发件箱"_s;
    case SearchScope::Cabinet: return u"文件柜"_s;
    // Drafts leaves the switch so that the final return serves it as well as a value with no case.
    case SearchScope::Drafts: break;
    }
    return u"草稿箱"_s;
}

// The braces fill ScopeCriteria by position, so its field order matters here. searchStatement
// silently drops a criterion whose flag is false. Title, type and number have no flag and apply in
// every scope.
ScopeCriteria criteriaOf(SearchScope scope)
{
    switch (scope) {
    case SearchScope::Desk: return {true, true, true, false};
    case SearchScope::SentBox: return {false, false, true, true};
    case SearchScope::Cabinet: return {true, true, true, true};
    case SearchScope::Drafts: break;
    }
    return {false, false, false, false};
}

// Takes the part before the first blank as the code: "05 Contracts" gives 05, and "05" is kept
// whole. Trimming comes first, as a leading blank would otherwise yield an empty code.
QString codeOfPick(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

// Only ticked conditions are copied, and the others stay unset, which searchStatement reads as no
// restriction. The first ticked condition left empty ends the call with its message, so the order
// of the blocks decides which message the user sees.
SearchCriteria criteriaFromPanel(const SearchPanelInput& in)
{
    SearchCriteria c;
    const auto need = [](const QString& text, const char16_t* message) {
        if (text.isEmpty())
            throw platform::RuleError(QString::fromUtf16(message));
    };
    if (in.byTitle) {
        need(in.title, u"请输入标题");
        c.title = in.title;
    }
    if (in.byDepartment) {
        need(in.department, u"请选择发件部门");
        c.departmentCode = codeOfPick(in.department);
    }
    if (in.bySender) {
        need(in.sender, u"请输入发件人姓名");
        c.senderName = in.sender;
    }
    if (in.byDates)
        c.sentBetween = std::pair{in.from, in.to};
    if (in.byType) {
        need(in.type, u"请选择文件类型");
        c.typeCode = codeOfPick(in.type);
        c.typeIsGroup = in.typeIsGroup;
    }
    if (in.byNumber) {
        need(in.number, u"请输入文件编号（可以是编号部分）");
        c.number = in.number;
    }
    // The flow state has no tick of its own and is passed on each time. Scopes that do not take it
    // ignore it.
    c.flow = in.flow;
    return c;
}

// The order of the tests decides the text. A withdrawn document shows its withdrawal even while
// unfinished, and a notice or announcement is never reported as an approval, even if the approval
// flag is set too.
QString folderStateText(const DocumentRow& row)
{
    if (row.Withdrawn)
        return u"文件撤销"_s;
    if (!row.Finished)
        return u"流转中"_s;
    if (row.IsNotice || row.IsAnnouncement)
        return u"完成流转"_s;
    if (row.IsApprovalDocument)
        return u"审批结束 "_s + (row.Agreed ? u"审批同意"_s : u"审批不同意"_s);
    return u"审阅结束"_s;
}

// Shared by the drafts, reviewed, review back and search lists. The sent box reads its result
// itself because it needs one more column and splits the rows.
QList<DocumentRow> FolderListService::read(const Statement& statement)
{
    QList<DocumentRow> rows;
    const platform::Rows found = db_.query(statement.sql, statement.values);
    if (found.isEmpty())
        return rows;
    const FolderRowReader reader(found.first());
    rows.reserve(found.size());
    for (const platform::Row& r : found)
        rows.append(reader.read(r));
    return rows;
}

QList<DocumentRow> FolderListService::drafts(const QStringList& posts, const QString& userCode)
{
    // The left join keeps a draft whose drafter has no staff record, with empty name fields. The
    // test on 发送日期 is the exact opposite of the sent box's, so a document is in one of the two
    // lists and not in both.
    const QString sql = u"SELECT "_s + folderDocumentColumns + u", e.姓名, e.英文名, "_s + folderAttachmentCount
        + u" FROM XZ文件记录 d LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号 WHERE "_s
        + folderOwnerCondition(int(posts.size())) + u" AND d.发送日期 IS NULL ORDER BY d.拟稿日期, d.UniqueID"_s;
    return read({sql, folderOwnerValues(posts, userCode)});
}

// The step a document in circulation waits at is its first pending main
// delivery row at a department and post that exist, found per document
// through the delivery rows' index within the one statement.
FolderListService::Statement FolderListService::sentBoxStatement(const QStringList& posts, const QString& userCode,
                                                                 const std::optional<FolderSort>& sort)
{
    // The test for unfinished stands in the join and not in WHERE, so finished documents stay in
    // the list with empty step columns. With delivery row 41 answered and 42 and 43 pending, MIN
    // picks 42. Rows with a 附加顺序 other than 0 are passed over. 查阅日期 is selected for sentBox()
    // alone.
    const QString sql = u"SELECT "_s + folderDocumentColumns
        + u", wb.职能部门名称 AS 待审部门, wp.岗位名称 AS 待审岗位, "_s + folderStepHolder
        + u" AS 待审人, d.查阅日期"
          " FROM XZ文件记录 d"
          " LEFT JOIN XZ文件流转情况 wf ON COALESCE(d.是否结束, 0) = 0 AND wf.UniqueID = ("
          "SELECT MIN(f.UniqueID) FROM XZ文件流转情况 f"
          " INNER JOIN 职能部门new fb ON f.部门 = fb.职能部门编号"
          " INNER JOIN 岗位信息new fp ON f.岗位 = fp.岗位代号"
          " WHERE f.文件ID = d.UniqueID AND f.回复日期 IS NULL AND COALESCE(f.附加顺序, 0) = 0)"
          " LEFT JOIN 职能部门new wb ON wf.部门 = wb.职能部门编号"
          " LEFT JOIN 岗位信息new wp ON wf.岗位 = wp.岗位代号"
          " LEFT JOIN 员工档案 we ON wp.工号 = we.工号"
          " WHERE "_s
        + folderOwnerCondition(int(posts.size())) + u" AND d.发送日期 IS NOT NULL"_s
        + folderOrder(sort, u"d.发送日期 DESC, d.编号"_s, u"d.UniqueID"_s);
    // The owner condition holds the statement's only marks, so its values are complete.
    return {sql, folderOwnerValues(posts, userCode)};
}

SentBox FolderListService::sentBox(const QStringList& posts, const QString& userCode,
                                   const std::optional<FolderSort>& sort)
{
    SentBox box;
    // The department, post and staff joins repeat a document if one of those codes is kept twice.
    // The first row in sort order is kept and later ones are skipped.
    QSet<qint64> seen;
    const Statement statement = sentBoxStatement(posts, userCode, sort);
    const platform::Rows found = db_.query(statement.sql, statement.values);
    if (found.isEmpty())
        return box;
    const FolderRowReader reader(found.first());
    // This column has no FolderColumn entry, so its position is looked up separately.
    const int seenColumn = found.first().indexOf(u"查阅日期"_s);
    for (const platform::Row& r : found) {
        DocumentRow row = reader.read(r);
        if (seen.contains(row.DocumentId))
            continue;
        seen.insert(row.DocumentId);
        // Done before the row is copied, so each list gets the same template kind.
        if (row.TemplateKind.isEmpty())
            row.TemplateKind = u"RTF"_s;
        // A finished document whose 查阅日期 is set appears in `all` only.
        if (row.Finished) {
            if (r.value(seenColumn).isNull())
                box.finished.append(row);
        } else {
            box.inCirculation.append(row);
        }
        // Must come last, because the row is moved from and the lists above need it intact.
        box.all.append(std::move(row));
    }
    return box;
}

QList<DocumentRow> FolderListService::reviewed(const QStringList& posts, const ReviewRange& range,
                                               const std::optional<FolderSort>& sort)
{
    // An empty IN list is not valid SQL, and without posts there are no answers to show.
    if (posts.isEmpty())
        return {};
    const QString marks = platform::boundMarks(posts.size());
    QVariantList values;
    for (const QString& p : posts)
        values.append(p);
    // Finds the highest answered 顺序 per document at these posts. Where they answered at steps 2
    // and 5, only step 5 is listed.
    QString latest = u"SELECT 文件ID, MAX(顺序) AS 顺序 FROM XZ文件流转情况 WHERE 回复日期 IS NOT NULL AND 岗位 IN ("_s
        + marks + u")"_s;
    if (!range.all) {
        latest += u" AND 回复日期 >= ?"_s;
        // Counts whole days back from today with no upper limit: on the 15th, 7 days start at
        // midnight of the 8th.
        values.append(clock_.today().addDays(-range.days).startOfDay());
    }
    latest += u" GROUP BY 文件ID"_s;
    // The posts are bound a second time for the IN list in `answered`, whose mark follows those of
    // `latest`. The order is posts, the date if there is a limit, then posts again.
    for (const QString& p : posts)
        values.append(p);
    // One entry per answer as the list shows it, carrying the delivery row it
    // stands for, so that what is done from it acts on that row.
    const QString answered =
        u"SELECT f.文件ID, f.顺序, f.回复日期, f.统一回复, f.要求回看日期, f.附加顺序, MAX(f.UniqueID) AS 流转情况ID"
        " FROM XZ文件流转情况 f INNER JOIN ("_s
        + latest + u") m ON f.文件ID = m.文件ID AND f.顺序 = m.顺序 WHERE f.回复日期 IS NOT NULL AND f.岗位 IN ("_s
        + marks + u") GROUP BY f.文件ID, f.顺序, f.回复日期, f.统一回复, f.要求回看日期, f.附加顺序"_s;
    // DISTINCT folds rows that the department join repeats unchanged. Databases commonly accept
    // only selected expressions in ORDER BY with it, so a new sort column has to be selected here
    // as well.
    const QString sql = u"SELECT DISTINCT "_s + folderDocumentColumns
        + u", f.顺序, f.回复日期, f.统一回复, f.要求回看日期, f.附加顺序, f.流转情况ID, b.职能部门名称"
          " FROM XZ文件记录 d INNER JOIN ("_s
        + answered
        + u") f ON d.UniqueID = f.文件ID"
          " LEFT JOIN 职能部门new b ON d.部门 = b.职能部门编号"_s
        + folderOrder(sort, u"f.回复日期 DESC"_s, u"d.UniqueID"_s);
    return read({sql, values});
}

QList<DocumentRow> FolderListService::reviewBack(const QStringList& posts, const std::optional<FolderSort>& sort)
{
    if (posts.isEmpty())
        return {};
    QVariantList values;
    for (const QString& p : posts)
        values.append(p);
    // There is one entry per delivery row still waiting to be looked at again, so a document can
    // appear more than once. The tie-break is therefore the delivery row's id and not the
    // document's.
    const QString sql = u"SELECT "_s + folderDocumentColumns
        + u", f.UniqueID AS 流转情况ID, f.回复日期, f.统一回复, f.要求回看日期, b.职能部门名称"
          " FROM XZ文件记录 d INNER JOIN XZ文件流转情况 f ON d.UniqueID = f.文件ID"
          " LEFT JOIN 职能部门new b ON d.部门 = b.职能部门编号"
          " WHERE f.岗位 IN ("_s
        + platform::boundMarks(posts.size())
        + u") AND f.要求回看日期 IS NOT NULL AND f.回看日期 IS NULL"_s
        + folderOrder(sort, u"f.要求回看日期"_s, u"f.UniqueID"_s);
    // This list keeps no withdrawal: a withdrawn document shows the state
    // its end left, and a finished one still offers 转(下)发 and 关联起草.
    QList<DocumentRow> rows = read({sql, values});
    for (DocumentRow& row : rows) {
        // folderStateText tests this flag first, so clearing it lets the finished state show.
        row.Withdrawn = 0;
        row.WithdrawnDate = {};
    }
    return rows;
}

FolderListService::Statement FolderListService::searchStatement(SearchScope scope, const SearchCriteria& criteria,
                                                                const QStringList& posts, const QString& userCode)
{
    const ScopeCriteria takes = criteriaOf(scope);
    QStringList conditions;
    QVariantList values;
    // Desk and cabinet find documents through delivery rows, the sent box and drafts through
    // ownership. Each condition below is appended together with its values, which keeps marks and
    // values in step.
    const bool deliveryScope = scope == SearchScope::Desk || scope == SearchScope::Cabinet;
    QString sql;
    if (deliveryScope) {
        // A document comes once per matching delivery row. The inner joins leave out documents
        // whose post or department code has no match, while a missing drafter only leaves the name
        // empty.
        sql = u"SELECT "_s + folderDocumentColumns
            + u", LZ.送达时间, LZ.附加顺序, LZ.顺序, LZ.是否主送, LZ.盖章环节, LZ.回复内容, LZ.UniqueID AS 流转情况ID,"
              " p.岗位名称, b.职能部门名称, e.姓名, "_s
            + folderAttachmentCount
            + u" FROM XZ文件记录 d"
              " INNER JOIN 岗位信息new p ON d.岗位 = p.岗位代号"
              " INNER JOIN 职能部门new b ON d.部门 = b.职能部门编号"
              " INNER JOIN XZ文件流转情况 LZ ON d.UniqueID = LZ.文件ID"
              " LEFT JOIN 员工档案 e ON d.拟稿人 = e.工号"_s;
        // The user's delivery rows: those at the desk's posts, and those he
        // answered himself at a post he no longer holds or acts for.
        conditions.append(u"(LZ.岗位 IN ("_s + platform::boundMarks(posts.size()) + u") OR LZ.查阅人 = ?)"_s);
        for (const QString& p : posts)
            values.append(p);
        values.append(userCode);
        // The answer date separates the two scopes: the desk holds deliveries still to be
        // answered, the cabinet those already answered.
        conditions.append(scope == SearchScope::Desk ? u"LZ.回复日期 IS NULL"_s : u"LZ.回复日期 IS NOT NULL"_s);
    } else {
        sql = u"SELECT "_s + folderDocumentColumns + u", "_s + folderAttachmentCount + u" FROM XZ文件记录 d"_s;
        conditions.append(folderOwnerCondition(int(posts.size())));
        values += folderOwnerValues(posts, userCode);
        conditions.append(scope == SearchScope::SentBox ? u"d.发送日期 IS NOT NULL"_s : u"d.发送日期 IS NULL"_s);
    }
    if (criteria.title) {
        // The doubled backslash reaches the database as a single one, the escape character for the
        // pattern.
        conditions.append(u"d.文件标题 LIKE ? ESCAPE '\\'"_s);
        values.append(platform::containsPattern(*criteria.title));
    }
    if (criteria.departmentCode && takes.department) {
        conditions.append(u"d.部门 = ?"_s);
        values.append(*criteria.departmentCode);
    }
    if (criteria.senderName && takes.senderName) {
        // A subquery is used because a join could repeat a document when staff records match more
        // than once.
        conditions.append(u"d.拟稿人 IN (SELECT s.工号 FROM 员工档案 s WHERE s.姓名 LIKE ? ESCAPE '\\')"_s);
        values.append(platform::containsPattern(*criteria.senderName));
    }
    if (criteria.sentBetween && takes.sentBetween) {
        conditions.append(u"d.发送日期 >= ? AND d.发送日期 < ?"_s);
        values.append(criteria.sentBetween->first.startOfDay());
        // The last day is included by stopping before the start of the next one: 1 to 31 March
        // becomes from 1 March to before 1 April.
        values.append(criteria.sentBetween->second.addDays(1).startOfDay());
    }
    if (criteria.typeCode) {
        // Documents store name codes, so a group is resolved to the names under it. Both forms
        // have one mark, so the value is appended once after the branch.
        if (criteria.typeIsGroup) {
            conditions.append(u"d.文件类型 IN (SELECT t.文件编号 FROM XZ文件名称 t WHERE t.文件类型 = ?)"_s);
        } else {
            conditions.append(u"d.文件类型 = ?"_s);
        }
        values.append(*criteria.typeCode);
    }
    if (criteria.number) {
        conditions.append(u"d.编号 LIKE ? ESCAPE '\\'"_s);
        values.append(platform::containsPattern(*criteria.number));
    }
    // A null 是否结束 counts as not ended. A flow value other than these two adds no condition.
    if (takes.flow && criteria.flow == FlowStateFilter::Ended)
        conditions.append(u"COALESCE(d.是否结束, 0) <> 0"_s);
    else if (takes.flow && criteria.flow == FlowStateFilter::NotEnded)
        conditions.append(u"COALESCE(d.是否结束, 0) = 0"_s);
    // Each scope has already added two conditions, so WHERE is never left empty.
    sql += u" WHERE "_s + conditions.join(u" AND "_s);
    switch (scope) {
    case SearchScope::Desk:
    // Deliveries of the same document tie on department and send time, so the delivery row's id
    // settles their order.
    case SearchScope::Cabinet: sql += u" ORDER BY d.部门, d.发送日期 DESC, LZ.UniqueID"_s; break;
    case SearchScope::SentBox: sql += u" ORDER BY d.发送日期 DESC, d.UniqueID"_s; break;
    case SearchScope::Drafts: sql += u" ORDER BY d.UniqueID"_s; break;
    }
    return {sql, values};
}

QList<DocumentRow> FolderListService::search(SearchScope scope, const SearchCriteria& criteria,
                                             const QStringList& posts, const QString& userCode)
{
    // The delivery scopes would have an IN list without marks here. The sent box and drafts go on,
    // as their owner condition can do with the user code alone.
    if (posts.isEmpty() && (scope == SearchScope::Desk || scope == SearchScope::Cabinet))
        return {};
    return read(searchStatement(scope, criteria, posts, userCode));
}

SearchTypeTree FolderListService::searchTypeTree()
{
    SearchTypeTree tree;
    for (const platform::Row& r : db_.query(u"SELECT id, 类型编号, 类型名称 FROM XZ文件类型 ORDER BY id"_s))
        tree.types.append({r.integer(u"id"_s), r.text(u"类型编号"_s), r.text(u"类型名称"_s), {}});
    // Names are read without a test for withdrawal, unlike in the cabinet's tree, so documents
    // under withdrawn names can still be searched by type.
    for (SearchTypeNode& type : tree.types)
        for (const platform::Row& r : db_.query(u"SELECT ID, 文件编号, 文件名称, 流程类型 FROM XZ文件名称"
                                                " WHERE 文件类型 = ? ORDER BY ID"_s,
                                                {type.code}))
            type.names.append(
                {r.integer(u"ID"_s), r.text(u"文件编号"_s), r.text(u"文件名称"_s), r.text(u"流程类型"_s)});
    const auto setting = db_.first(u"SELECT Value FROM SystemSetup WHERE Code = ?"_s, {u"自定义文件"_s});
    // Custom documents are on unless the setting says 否. A missing setting or another value leaves
    // them on.
    tree.custom = !(setting && setting->text(u"Value"_s) == u"否"_s);
    return tree;
}

} // namespace documents
