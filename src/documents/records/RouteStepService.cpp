/*
 * Shows the steps of a document with the opinions given at them, and lets a user add or delete
 * steps while the document is in flow. Delivered steps are rows of XZ文件流转情况 and planned ones rows
 * of XZ文件流转路径; stepList() joins both into one list, and deleteStep() uses a line's key and planned
 * mark to find the row again. addSteps() and deleteStep() work in a transaction under the
 * document's lock, and a refusal returns before the commit. Auxiliary steps have 附加顺序 above 0,
 * main steps Null or 0, and visibility, numbering and deletion all depend on that difference.
 */
#include "documents/records/RouteStepService.h"

#include "documents/records/DeliveryRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

QString texts::positionRange(bool fromPath, qint64 lowest, qint64 highest)
{
    return (fromPath ? u"插入环节起始序号只能在("_s : u"添加环节序号只能在("_s) + QString::number(lowest) + u" 到 "_s
        + QString::number(highest) + u" 之间数字)"_s;
}

QString texts::addStepQuestion(bool mainRecipient)
{
    return u"您添加的环节"_s + (mainRecipient ? u"是 [需要] 审批或回复的环节？"_s : u"是 [不需要] 审批或回复的环节？"_s);
}

QString texts::deleteStepQuestion(const QString& post, const QString& kind)
{
    return u"您确认要删除 "_s + post + u" 这个"_s + kind + u"环节?"_s;
}

QString texts::notYourStep(const QString& creator)
{
    return creator + u"这个审阅环节不是你所添加的环节，不能删除"_s;
}

// Proposes a position from the first column of the list on show. Outside multi-level flow it is
// "0"; an empty list gives "1" with no second value.
ProposedPosition proposePosition(const QString& flowType, const QStringList& firstColumn)
{
    if (flowType != u"多级"_s)
        return {u"0"_s, u"0"_s};
    if (firstColumn.isEmpty())
        return {u"1"_s, std::nullopt};
    // The last line's leading number, 0 when it has none.
    const QString last = firstColumn.last().trimmed();
    // Only the leading digits count, so a last line "3-1" gives 3 and the proposal "4". Without
    // digits the number is 0 and the proposal "1".
    qsizetype digits = 0;
    while (digits < last.size() && last.at(digits).isDigit())
        ++digits;
    const QString n = QString::number(last.left(digits).toLongLong() + 1);
    return {n, n};
}

// Shared by stepList() and opinions(), which append their own ORDER BY and bind the document ID.
// The inner joins drop a row whose department or post no longer exists; the left joins keep rows
// without a reader or a post holder. The reader (e) is found through the row itself, the holder
// (h) through the post as it is filled now.
static const QString stepRowsSelect =
    u"SELECT f.UniqueID, f.部门, f.岗位, f.顺序, f.附加顺序, f.回复日期, f.回复内容, f.是否主送, f.盖章环节,"
    " f.拒绝盖章, f.公开, f.统一回复, f.备注, f.CzyDH, f.查阅人, f.查阅人工号, d.职能部门名称, p.岗位名称, e.姓名 AS 查阅人姓名,"
    " h.姓名 AS 持有人姓名, p.工号 AS 持有人工号 FROM XZ文件流转情况 f INNER JOIN 职能部门new d ON f.部门 = d.职能部门编号"
    " LEFT OUTER JOIN 员工档案 e ON f.查阅人 = e.工号 INNER JOIN 岗位信息new p ON f.岗位 = p.岗位代号"
    " LEFT OUTER JOIN 员工档案 h ON p.工号 = h.工号 WHERE f.文件ID = ?"_s;

QList<qint64> RouteStepService::auxiliaryStepsOf(const platform::Rows& rows) const
{
    // 获取本人辅审主流程: the steps where one of the user's posts is an auxiliary reviewer.
    QList<qint64> steps;
    for (const platform::Row& r : rows)
        if (r.integer(u"附加顺序"_s) > 0 && posts_.contains(r.text(u"岗位"_s)) && !steps.contains(r.integer(u"顺序"_s)))
            steps << r.integer(u"顺序"_s);
    return steps;
}

StepList RouteStepService::stepList(qint64 documentId)
{
    StepList list;
    const QString flow =
        db_.scalar(u"SELECT 流转类型 FROM XZ文件记录 WHERE UniqueID = ?"_s, {documentId}).toString();
    // Within a step the higher 附加顺序 comes first, so 3-2 is listed before 3-1.
    const platform::Rows delivered =
        db_.query(stepRowsSelect + u" ORDER BY f.顺序, f.附加顺序 DESC, f.UniqueID"_s, {documentId});
    const QList<qint64> ownAuxiliarySteps = auxiliaryStepsOf(delivered);
    bool anyListed = false;
    for (const platform::Row& r : delivered) {
        const bool auxiliary = r.integer(u"附加顺序"_s) > 0;   // a main row holds Null or 0
        const qint64 order = r.integer(u"顺序"_s);
        // A main row is listed for everyone. An auxiliary row needs to be public, added by this
        // user, or a common-reply row in a step where the user is an auxiliary reviewer too.
        // Unlike in opinions(), being addressed to one of the user's posts is not enough.
        const bool listed = !auxiliary || r.flag(u"公开"_s)
            || (r.flag(u"统一回复"_s) && ownAuxiliarySteps.contains(order)) || r.text(u"CzyDH"_s) == userCode_;
        if (!listed)
            continue;
        StepLine line;
        const int added = int(r.integer(u"附加顺序"_s));
        line.order = order;
        // The second auxiliary row of step 3 reads "3-2", its main row "3".
        line.number = added != 0 ? QString::number(order) + u'-' + QString::number(added) : QString::number(order);
        line.department = r.text(u"职能部门名称"_s);
        line.post = r.text(u"岗位名称"_s) + u'(' + r.text(u"持有人姓名"_s) + u')';
        line.answered = !r.isNull(u"回复日期"_s);
        // Three cases: the reply time once answered, a waiting text for a pending auxiliary row,
        // and nothing for a pending main row.
        line.replyDate = line.answered ? platform::rt::format(r.dateTime(u"回复日期"_s)) : added > 0 ? u"等待回复"_s : QString();
        line.kind = added > 0 ? (r.flag(u"统一回复"_s) ? u"内审环节"_s : u"辅助审阅环节"_s) : u"主审阅环节"_s;
        line.creator = r.text(u"CzyDH"_s);
        line.key = r.integer(u"UniqueID"_s);
        line.own = posts_.contains(r.text(u"岗位"_s));
        // The last own row that is auxiliary or pending decides, so the sort order matters: an own
        // auxiliary row switches editing off, and a pending own main row after it switches it on
        // again. An answered main row changes nothing.
        if (line.own) {
            if (added > 0) {
                list.offersEditing = false;
            } else if (!line.answered) {
                list.offersEditing = true;
                list.ownStep = order;
            }
        }
        list.lastStep = order;
        anyListed = true;
        list.lines << line;
    }
    // The planned steps after the last listed one; with none listed, the whole route.
    QString plannedSql = u"SELECT r.UniqueID, r.部门, r.岗位, r.顺序, r.CzyDH, d.职能部门名称, p.岗位名称, e.姓名"
                         " FROM XZ文件流转路径 r INNER JOIN 职能部门new d ON r.部门 = d.职能部门编号"
                         " INNER JOIN 岗位信息new p ON r.岗位 = p.岗位代号 LEFT OUTER JOIN 员工档案 e ON p.工号 = e.工号"
                         " WHERE r.文件ID = ?"_s;
    QVariantList v{documentId};
    if (anyListed) {
        // Steps up to the last listed one are shown from their delivered rows, so their planned
        // rows are left out. With step 3 delivered last, the plan adds 4 and later.
        plannedSql += u" AND r.顺序 > ?"_s;
        v << list.lastStep;
    }
    for (const platform::Row& r : db_.query(plannedSql + u" ORDER BY r.顺序, r.UniqueID"_s, v)) {
        StepLine line;
        line.order = r.integer(u"顺序"_s);
        line.number = QString::number(line.order);
        line.department = r.text(u"部门"_s) + u' ' + r.text(u"职能部门名称"_s);
        line.post = r.text(u"岗位"_s) + u' ' + r.text(u"岗位名称"_s) + u'(' + r.text(u"姓名"_s) + u')';
        line.replyDate = u"还未流转"_s;
        line.kind = u"主审阅环节"_s;
        line.creator = r.text(u"CzyDH"_s);
        line.key = r.integer(u"UniqueID"_s);
        // The key is a UniqueID of the route table here, not of the delivery table; this mark
        // tells deleteStep() which table to use.
        line.planned = true;
        list.lastStep = line.order;
        list.lines << line;
    }
    // In multi-level flow the proposal is one past the last line, "6" after a planned step 5. In
    // other flows the position is fixed at "0" and locked.
    if (flow == u"多级"_s) {
        list.position = QString::number(list.lastStep + 1);
    } else {
        list.position = u"0"_s;
        list.positionLocked = true;
    }
    return list;
}

// Builds one line per visible row, answered or not. The view decides the order, whether a seal
// keeper sees internal reviews, and whether lines are marked as the user's own.
QList<OpinionLine> RouteStepService::opinions(qint64 documentId, OpinionView view, bool fromSealStep)
{
    const QString order = view == OpinionView::Related ? u" ORDER BY f.顺序, f.UniqueID"_s
                                                       : u" ORDER BY f.顺序, f.附加顺序 DESC, f.UniqueID"_s;
    const platform::Rows rows = db_.query(stepRowsSelect + order, {documentId});
    const QList<qint64> ownAuxiliarySteps = auxiliaryStepsOf(rows);
    QList<OpinionLine> lines;
    for (const platform::Row& r : rows) {
        const QString post = r.text(u"岗位"_s);
        // A non-public auxiliary opinion is shown to its own posts, to whoever
        // added it and, for an internal review, to the step's other reviewers
        // and to the keeper who opened the document from its seal step.
        const bool sealKeeper = view == OpinionView::Processing && fromSealStep;
        const bool listed = r.integer(u"附加顺序"_s) <= 0 || r.flag(u"公开"_s)
            || (r.flag(u"统一回复"_s) && (sealKeeper || ownAuxiliarySteps.contains(r.integer(u"顺序"_s))))
            || posts_.contains(post) || r.text(u"CzyDH"_s) == userCode_ || post == postCode_;
        if (!listed)
            continue;
        OpinionLine line;
        // Lines are numbered as listed, not by 顺序, so a hidden row leaves no gap.
        line.number = QString::number(lines.size() + 1);
        const bool answered = !r.isNull(u"回复日期"_s);
        // Falls back from the reader's name to the name of the post's holder, then to a
        // placeholder word.
        const QString name = !r.isNull(u"查阅人姓名"_s) ? r.text(u"查阅人姓名"_s)
            : !r.isNull(u"持有人姓名"_s)                 ? r.text(u"持有人姓名"_s)
                                                         : u"空"_s;
        line.reviewer = (answered ? platform::rt::format(r.dateTime(u"回复日期"_s)) + u"\r\n"_s : QString())
            + r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s) + u' ' + name;
        const QString remark = r.isNull(u"备注"_s) ? QString() : r.text(u"备注"_s) + u"\r\n"_s;
        const QString waiting = r.flag(u"是否主送"_s) ? u"尚未回复"_s : u"待阅处"_s;
        // An ordinary step shows the remark and reply once answered, and the waiting text also
        // when the reply is Null. A seal step has its own three texts: not sealed yet, refused
        // with the reply in front, and sealed.
        if (!r.flag(u"盖章环节"_s))
            line.opinion = !answered ? waiting : remark + (r.isNull(u"回复内容"_s) ? waiting : r.text(u"回复内容"_s));
        else if (!answered)
            line.opinion = u"尚未盖章"_s;
        else if (r.flag(u"拒绝盖章"_s))
            line.opinion = remark + r.text(u"回复内容"_s) + u"拒绝盖章"_s;
        else
            line.opinion = u"已经盖章"_s;
        line.remark = r.text(u"备注"_s);
        line.replyDate = answered ? platform::rt::format(r.dateTime(u"回复日期"_s)) : QString();
        line.own = view == OpinionView::Processing && posts_.contains(post);
        // 查阅人 is preferred; 查阅人工号 stands in when it is empty.
        line.answererCode = r.text(u"查阅人"_s).isEmpty() ? r.text(u"查阅人工号"_s) : r.text(u"查阅人"_s);
        line.holderCode = r.text(u"持有人工号"_s);
        lines << line;
    }
    return lines;
}

bool RouteStepService::pathChangeFlag(const QString& 文件编号)
{
    const auto r = db_.first(u"SELECT 修改路径 FROM XZ文件名称 WHERE 文件编号 = ?"_s, {文件编号});
    // Null counts as set; only a stored 0 or a missing entry gives false.
    return r && (r->isNull(u"修改路径"_s) || r->integer(u"修改路径"_s) != 0);
}

QList<SavedPath> RouteStepService::savedPaths()
{
    QList<SavedPath> paths;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 路径名称 FROM XZ自定义流转路径设置 WHERE 工号 = ? ORDER BY ID"_s, {userCode_}))
        paths << SavedPath{r.integer(u"ID"_s), r.text(u"路径名称"_s)};
    return paths;
}

// The join on the owner means that another user's path ID gives an empty list, just like a path
// without steps.
QList<std::pair<QString, QString>> RouteStepService::pathSteps(qint64 pathId)
{
    QList<std::pair<QString, QString>> steps;
    for (const platform::Row& r :
         db_.query(u"SELECT d.部门编号, d.岗位编号 FROM XZ自定义流转路径详细 d INNER JOIN XZ自定义流转路径设置 s"
                   " ON s.ID = d.LJID WHERE d.LJID = ? AND s.工号 = ? ORDER BY d.序号, d.ID"_s,
                   {pathId, userCode_}))
        steps << std::pair{r.text(u"部门编号"_s), r.text(u"岗位编号"_s)};
    return steps;
}

// Adds the picked posts to the document from the user's own pending main step. Auxiliary reviewers
// and the steps of a single-level document are delivered at once; a main step of a multi-level
// document is only planned.
FlowChange RouteStepService::addSteps(const AddStepRequest& r)
{
    if (r.nothingPicked)
        return {false, r.fromPath ? texts::noPathPicked : texts::noPostPicked};
    if (r.steps.isEmpty())
        return {false, r.fromPath ? texts::emptyPath : texts::noPostPicked};
    // One pair without its department or post refuses the whole request before anything is
    // written.
    for (const auto& [department, post] : r.steps)
        if (department.isEmpty() || post.isEmpty())
            return {false, texts::noPostPicked};
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    const auto doc = rows.lockDocument(r.documentId);
    std::optional<DeliveryRow> own;
    if (doc && !doc->ended && !doc->withdrawn) {
        QVariantList v{r.documentId};
        v << DeliveryRows::values(posts_);
        // The user's step must be a pending main row that is no seal step; with several, the one
        // furthest along counts. An ended or withdrawn document is not searched, so it ends in the
        // same refusal as having no open step.
        if (const auto row = db_.first(u"SELECT UniqueID FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"
                                       " AND (附加顺序 IS NULL OR 附加顺序 = 0) AND 盖章环节 = 0 AND 岗位 IN ("_s
                                           + DeliveryRows::marks(int(posts_.size())) + u") ORDER BY 顺序 DESC"_s,
                                       v))
            own = rows.row(row->integer(u"UniqueID"_s));
    }
    if (!own)
        return {false, texts::noOpenStep};
    const qint64 n = r.steps.size();
    const QDateTime now = rows.now();
    // Without `added` the row is a main one and keeps 公开, 附加顺序 and 统一回复 Null; with it, all three
    // are filled.
    auto deliver = [&](const QString& department, const QString& post, qint64 order, std::optional<int> added,
                       bool main) {
        db_.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 送达时间, 公开, 附加顺序, 是否主送, 是否查阅,"
                 " 统一回复, CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"_s,
                 {r.documentId, department, post, order, now, added ? (r.isPublic ? 1 : 0) : QVariant(),
                  added ? QVariant(*added) : QVariant(), main ? 1 : 0, added ? (r.commonReply ? 1 : 0) : QVariant(),
                  userCode_, now});
    };
    auto plan = [&](const QString& department, const QString& post, qint64 order) {
        db_.exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, CzyDH, updatedate)"
                 " VALUES (?, ?, ?, ?, ?, 0, ?, ?)"_s,
                 {r.documentId, department, post, order, r.mainRecipient ? 1 : 0, userCode_, now});
    };
    // A copy recipient's own step only reads: what it adds is auxiliary.
    const bool auxiliary = r.auxiliary || !own->mainRecipient;
    if (auxiliary) {
        // Numbering goes on from the count returned for the step: with 2 at step 3, two new
        // reviewers become 3-3 and 3-4. In a single-level document they all get 顺序 0 and 附加顺序 1.
        const int already = doc->singleLevel ? 0 : rows.auxiliaryCount(r.documentId, own->order);
        for (qint64 k = 0; k < n; ++k)
            deliver(r.steps[k].first, r.steps[k].second, doc->singleLevel ? 0 : own->order,
                    doc->singleLevel ? 1 : int(already + k + 1), true);
    } else if (doc->singleLevel) {
        // Each post is written twice, as a delivered row and as a route row, so that the stored
        // route also shows it.
        for (const auto& [department, post] : r.steps) {
            deliver(department, post, 0, std::nullopt, r.mainRecipient);
            plan(department, post, 0);
        }
    } else {
        // A whole number after the user's step and at most one after the route's last step.
        const qint64 lowest = own->order + 1;
        // Both tables are needed, as the plan may reach beyond what is delivered. With the user at
        // step 2 and a route up to 5, positions 3 to 6 are allowed, and 6 appends. A table without
        // rows counts as 0.
        const qint64 highest =
            std::max(db_.scalar(u"SELECT MAX(顺序) FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {r.documentId}).toLongLong(),
                     db_.scalar(u"SELECT MAX(顺序) FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {r.documentId}).toLongLong())
            + 1;
        bool whole = false;
        // Empty text, letters and fractions such as "3.5" fail the conversion and are refused with
        // the allowed range.
        const qint64 p = r.position.trimmed().toLongLong(&whole);
        if (!whole || p < lowest || p > highest)
            return {false, texts::positionRange(r.fromPath, lowest, highest)};
        // Moves the planned steps from p on back to make room. It has to run before the inserts,
        // or the new rows would be moved as well. A single post put at 4 turns the old 4 and 5
        // into 5 and 6.
        db_.exec(u"UPDATE XZ文件流转路径 SET 顺序 = 顺序 + ? WHERE 文件ID = ? AND 顺序 >= ?"_s,
                 {r.fromPath ? n + 1 : 1, r.documentId, p});
        for (qint64 k = 0; k < n; ++k)
            plan(r.steps[k].first, r.steps[k].second, p + k);
    }
    tx.commit();
    return {true, {}};
}

FlowChange RouteStepService::deleteStep(qint64 documentId, const StepLine& line)
{
    // These two tests use the line as it was listed and save a transaction; the deletes below
    // repeat them against the stored row where it applies.
    if (line.creator != userCode_)
        return {false, texts::notYourStep(line.creator)};
    if (line.answered)
        return {false, texts::answeredStep};
    platform::Transaction tx(db_);
    DeliveryRows rows(db_, clock_.now());
    const auto doc = rows.lockDocument(documentId);
    if (!doc)
        return {false, texts::answeredStep};
    int deleted = 0;
    if (line.planned) {
        // A planned row only, and only while its step has not been delivered.
        deleted = db_.exec(u"DELETE FROM XZ文件流转路径 WHERE UniqueID = ? AND 文件ID = ? AND CzyDH = ?"
                           " AND NOT EXISTS (SELECT 1 FROM XZ文件流转情况 f WHERE f.文件ID = XZ文件流转路径.文件ID"
                           " AND f.顺序 = XZ文件流转路径.顺序 AND f.岗位 = XZ文件流转路径.岗位"
                           " AND (f.附加顺序 IS NULL OR f.附加顺序 = 0))"_s,
                           {line.key, documentId, userCode_});
    } else {
        // Read again under the lock, as the row may be gone; the document is compared so that a
        // key cannot reach another document's row.
        const auto row = rows.row(line.key);
        if (!row || row->documentId != documentId)
            return {false, texts::answeredStep};
        // In a multi-level document a delivered main step carries the flow and stays; its
        // auxiliary rows can go. A single-level document allows both.
        if (row->addedOrder <= 0 && !doc->singleLevel)
            return {false, texts::deliveredMainStep};
        deleted = db_.exec(u"DELETE FROM XZ文件流转情况 WHERE UniqueID = ? AND 文件ID = ? AND CzyDH = ?"
                           " AND 回复日期 IS NULL"_s,
                           {line.key, documentId, userCode_});
    }
    // A count of 0 means the row was answered, delivered or deleted since it was listed, so the
    // deletion is refused without a commit.
    if (deleted != 1)
        return {false, texts::answeredStep};
    tx.commit();
    return {true, {}};
}

} // namespace documents
