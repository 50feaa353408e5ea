/*
 * Runs the approval of minor works projects: it lists the steps a user may answer, records answers
 * and moves each project on to its next step or its end. A step is a row of 零星工程审批表 and waits as
 * long as its 审批日期 is null. Answers go through agree or disagree into answer, which locks the
 * project, checks the step again, records the answer and settles the outcome in one transaction.
 * The same check guards new attachments, while saveOpinion tests only the step and the post. What
 * a user may touch follows from servedPosts, read afresh at each change.
 */
#include "approvals/minorworks/MinorWorksService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/desktop/StoredFile.h"
#include "platform/db/Transaction.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace approvals::minorworks {

namespace {

// A value that does not read as a date is shown as its stored text instead of being lost.
QString dateText(const platform::Row& row, const QString& column)
{
    const QDateTime d = row.dateTime(column);
    return d.isValid() ? platform::rt::format(d, platform::rt::forms::generalDate) : row.text(column);
}

// Maps a joined step and project row. Department and post are filled only for a pending step; an
// answered item leaves them at their defaults.
WorksItem itemOf(const platform::Row& r, bool pending)
{
    WorksItem i;
    i.id = r.integer(u"ID"_s);
    i.number = r.text(u"编号"_s);
    i.order = int(r.integer(u"序"_s));
    i.deciding = r.flag(u"决策"_s);
    if (pending) {
        i.dept = r.text(u"部门"_s);
        i.post = r.text(u"岗位"_s);
    }
    i.opinion = r.text(u"审批意见"_s);
    i.name = r.text(u"工程名称"_s);
    i.address = r.text(u"工程地址"_s);
    i.category = r.text(u"工程类别"_s);
    i.estateCode = r.text(u"对应管理处"_s);
    i.period = r.text(u"工程期限"_s);
    i.description = r.text(u"工程介绍"_s);
    i.committee = r.text(u"业委会要求"_s);
    i.applicant = r.text(u"申报人"_s);
    i.appliedOn = dateText(r, u"申报日期"_s);
    i.urgent = r.text(u"急修项目"_s);
    // Both joined tables have a 审批日期, so the project's own date arrives under this alias. The
    // plain name means the step's date.
    i.finishedAt = r.dateTime(u"审批完成日期"_s);
    i.approved = r.flag(u"审批通过"_s);
    return i;
}

} // namespace

// The first category with the name decides. An unknown name gives false, so its projects are
// handled step by step.
bool isParallel(const QList<Category>& categories, const QString& category)
{
    for (const Category& c : categories)
        if (c.name == category)
            return c.parallel;
    return false;
}

// The note goes on a line of its own: "同意" becomes "同意", a line break, then "由…经授权代为审批" with the
// user's name in the gap.
QString delegationNote(const QString& text, const QString& userName)
{
    return text + u"\r\n由"_s + userName + u"经授权代为审批"_s;
}

MinorWorksService::MinorWorksService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

// The user's own posts come first, then those delegated to them at the current time. Delegations
// are looked up from the own posts, so a user without a post gets an empty list and no second
// query.
QStringList MinorWorksService::servedPosts()
{
    QStringList posts;
    for (const platform::Row& r : db_.query(u"SELECT 岗位代号 FROM 岗位信息New WHERE 工号 = ?"_s,
                                            {user_.CurrentUserCode}))
        posts << r.text(u"岗位代号"_s);
    if (posts.isEmpty())
        return posts;
    return posts + shell::delegatedPostsAt(db_, clock_.now(), delegationType, posts);
}

QList<Estate> MinorWorksService::estates()
{
    QList<Estate> list;
    for (const platform::Row& r : db_.query(u"SELECT GYD_DH, GYD_Name, 商用物业 FROM 设置管理处 ORDER BY GYD_DH"_s))
        list.append({r.text(u"GYD_Name"_s), r.text(u"GYD_DH"_s), int(r.integer(u"商用物业"_s))});
    return list;
}

QList<Category> MinorWorksService::categories()
{
    QList<Category> list;
    for (const platform::Row& r : db_.query(u"SELECT 类别, 平行 FROM 零星工程项目类别"_s))
        list.append({r.text(u"类别"_s), r.flag(u"平行"_s)});
    return list;
}

// Finds steps at the given posts, whoever answered them, and steps answered under the user's staff
// number even at posts not in the list. The inner join leaves out a step whose project row does
// not exist.
WorksLists MinorWorksService::lists(const QStringList& posts)
{
    QString where;
    QVariantList values;
    // With no posts the IN list would be empty, which is not valid SQL, so that part is dropped.
    // Values are bound by position: the posts first, the staff number last.
    if (!posts.isEmpty()) {
        where = u" WHERE 零星工程审批表.岗位 IN ("_s + platform::boundMarks(posts.size()) + u") OR 零星工程审批表.审批人工号 = ?"_s;
        for (const QString& p : posts)
            values << p;
    } else {
        where = u" WHERE 零星工程审批表.审批人工号 = ?"_s;
    }
    values << user_.CurrentUserCode;
    const platform::Rows rows = db_.query(
        u"SELECT 零星工程审批表.ID, 零星工程审批表.编号, 零星工程审批表.序, 零星工程审批表.部门, 零星工程审批表.岗位, "
        "零星工程审批表.审批人, 零星工程审批表.审批人工号, 零星工程审批表.审批日期, 零星工程审批表.同意, "
        "零星工程审批表.审批意见, 零星工程审批表.决策, 零星工程立项记录.工程名称, 零星工程立项记录.工程地址, "
        "零星工程立项记录.工程类别, 对应管理处, 对应部门, 工程期限, 工程介绍, 业委会要求, 提交审批日期, "
        "零星工程立项记录.审批日期 AS 审批完成日期, 零星工程立项记录.审批通过, 零星工程立项记录.结算日期, "
        "零星工程立项记录.急修项目, 申报人, 开工日期, 申报日期, 确认单生成日期, 确认日期, 开工单生成日期, 预算金额, 结算金额"
        " FROM 零星工程审批表 INNER JOIN 零星工程立项记录 ON 零星工程审批表.编号 = 零星工程立项记录.立项编号"_s
            + where + u" ORDER BY 零星工程审批表.审批日期 DESC"_s,
        values);
    WorksLists lists;
    for (const platform::Row& r : rows) {
        // A null 审批日期 is the sole test for pending; the query's order carries over into both
        // lists.
        if (r.isNull(u"审批日期"_s))
            lists.pending.append(itemOf(r, true));
        else
            lists.answered.append(itemOf(r, false));
    }
    return lists;
}

// The left join keeps steps at a post without a matching staff record. Department and post are
// inner joins, so a step lacking either is not listed.
QList<HistoryRow> MinorWorksService::history(const QString& number)
{
    QList<HistoryRow> list;
    const platform::Rows rows = db_.query(
        u"SELECT 零星工程审批表.序, 零星工程审批表.审批人, 零星工程审批表.审批日期, 零星工程审批表.同意, "
        "零星工程审批表.审批意见, 职能部门名称, 岗位名称, 姓名"
        " FROM 零星工程审批表 INNER JOIN 职能部门New ON 零星工程审批表.部门 = 职能部门New.职能部门编号"
        " INNER JOIN 岗位信息New ON 零星工程审批表.岗位 = 岗位信息New.岗位代号"
        " LEFT JOIN 员工档案 ON 岗位信息New.工号 = 员工档案.工号"
        " WHERE 零星工程审批表.编号 = ? ORDER BY 零星工程审批表.序, 零星工程审批表.ID"_s,
        {number});
    for (const platform::Row& r : rows) {
        HistoryRow h;
        // An answered step shows the name recorded with it, even if the post has since changed
        // hands; without one, the post's present holder is named.
        const QString name = !r.text(u"审批人"_s).isEmpty() ? r.text(u"审批人"_s) : r.text(u"姓名"_s);
        h.approver = r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s) + u' ' + name;
        h.answered = !r.isNull(u"审批日期"_s);
        h.answeredAt = r.dateTime(u"审批日期"_s);
        h.agreed = r.flag(u"同意"_s);
        h.opinion = r.text(u"审批意见"_s);
        list.append(h);
    }
    return list;
}

// Tells whether the user answers as the post's holder or on someone's behalf. For the holder, or a
// post that is not found, the Approver comes back untouched; otherwise it carries the holder's
// code, name and a caption.
Approver MinorWorksService::approverAt(const QString& post)
{
    Approver a;
    const auto r = db_.first(
        u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 员工档案.姓名, 岗位信息new.工号"
        " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位代号 = ?"_s,
        {post});
    if (!r)
        return a;
    const QString holderCode = r->text(u"工号"_s).trimmed();
    // Trimming keeps padding in stored codes from making the holder look like a deputy. A vacant
    // post has no code and never matches, so an answer there counts as on behalf, with an empty
    // holder.
    if (!holderCode.isEmpty() && holderCode == user_.CurrentUserCode.trimmed())
        return a;
    a.onBehalf = true;
    a.holderCode = holderCode;
    a.holderName = r->text(u"姓名"_s);
    a.caption = u"你现在的审批身份："_s + r->text(u"职能部门名称"_s) + u' ' + r->text(u"岗位名称"_s) + u' '
        + (a.holderName.isEmpty() ? u" "_s : a.holderName);
    return a;
}

// An empty box stands for the stock consent text; on behalf of another holder the delegation note
// is added to whichever text is used.
QString MinorWorksService::agreeOpinion(const QString& box, const Approver& approver) const
{
    if (!approver.onBehalf)
        return box.isEmpty() ? texts::agreedOpinion : box;
    return delegationNote(box.isEmpty() ? texts::agreedOpinion : box, user_.CurrentUserName);
}

QString MinorWorksService::disagreeOpinion(const QString& box, const Approver& approver) const
{
    if (box.trimmed().isEmpty())
        throw platform::RuleError(texts::opinionRequired);
    return approver.onBehalf ? delegationNote(box, user_.CurrentUserName) : box;
}

Answer MinorWorksService::agree(const WorksItem& item, bool parallel, const QString& box)
{
    return answer(item, parallel, true, box);
}

Answer MinorWorksService::disagree(const WorksItem& item, bool parallel, const QString& box)
{
    // Checked here so that a blank opinion is refused before a transaction is opened or the
    // project locked.
    if (box.trimmed().isEmpty())
        throw platform::RuleError(texts::opinionRequired);
    return answer(item, parallel, false, box);
}

// Appends the served posts to values and returns the matching condition. The caller must place
// that text after its other marks, because the values are bound in that order. Without a post
// nothing may be answered, hence the exception.
QString MinorWorksService::atServedPost(QVariantList& values)
{
    const QStringList posts = servedPosts();
    if (posts.isEmpty())
        throw platform::RuleError(texts::stepGone);
    for (const QString& p : posts)
        values << p;
    return u" AND 岗位 IN ("_s + platform::boundMarks(posts.size()) + u")"_s;
}

// Needs an open transaction, since the lock on the project row lasts only until that ends. Throws
// when the step has been answered, belongs to another project or is at a post the user no longer
// serves.
MinorWorksService::WaitingStep MinorWorksService::waitingStep(const WorksItem& item)
{
    // The project row first: answers to one project take turns.
    db_.query(u"SELECT 立项编号 FROM 零星工程立项记录"_s + db_.dialect().lockForUpdate() + u" WHERE 立项编号 = ?"_s,
              {item.number});
    WaitingStep w;
    // The step's ID comes first, then the project number, then the posts. A statement that reuses
    // condition must therefore have ID = ? as its last mark before it, as the queries here and in
    // answer do.
    w.values = {item.id, item.number};
    w.condition = u" AND 编号 = ?"_s + atServedPost(w.values);
    const auto row = db_.first(u"SELECT 编号, 序, 岗位, 决策 FROM 零星工程审批表 WHERE ID = ? AND 审批日期 IS NULL"_s
                                   + w.condition,
                               w.values);
    if (!row)
        throw platform::RuleError(texts::stepGone);
    w.row = *row;
    return w;
}

// Any exception leaves before commit(), so a recorded answer and the project's progress are stored
// together or not at all. A disagreement at a step without 决策 is recorded, but moves the project
// on just as consent does.
Answer MinorWorksService::answer(const WorksItem& item, bool parallel, bool agreed, const QString& box)
{
    platform::Transaction tx(db_);
    const WaitingStep waiting = waitingStep(item);
    const platform::Row& step = waiting.row;

    // Who answers is settled here, once: the name, the staff number and the
    // note on behalf of the holder all come from the post as it is now.
    const Approver approver = approverAt(step.text(u"岗位"_s));
    Answer done;
    done.onBehalf = approver.onBehalf;
    done.opinion = agreed ? agreeOpinion(box, approver) : disagreeOpinion(box, approver);
    const QString name = approver.onBehalf ? approver.holderName : user_.CurrentUserName;
    const QString code = approver.onBehalf ? approver.holderCode : user_.CurrentUserCode;
    const QDateTime now = clock_.now();
    // Repeats the waiting condition in the update itself; anything other than one changed row
    // means the step is gone. The five new values come first, followed by those from waitingStep.
    if (db_.exec(u"UPDATE 零星工程审批表 SET 审批人 = ?, 审批人工号 = ?, 审批日期 = ?, 同意 = ?, 审批意见 = ?"
                 " WHERE ID = ? AND 审批日期 IS NULL"_s
                     + waiting.condition,
                 QVariantList{name, code, now, agreed ? 1 : 0, done.opinion} + waiting.values)
        != 1)
        throw platform::RuleError(texts::stepGone);

    Outcome outcome = Outcome::Answered;
    if (!agreed && step.flag(u"决策"_s)) {
        finishProject(item.number, false);
        // Removes the steps still waiting. The one just answered already has its 审批日期 and so stays
        // in the history, which is why the update has to come first.
        db_.exec(u"DELETE FROM 零星工程审批表 WHERE 编号 = ? AND 审批日期 IS NULL"_s, {item.number});
        outcome = Outcome::Rejected;
    } else if (parallel) {
        // The present answer is already stored and no longer counted. The project lock matters
        // here: two last approvers answering together could otherwise each see the other's step as
        // open, and neither would finish the project.
        const qint64 left = db_.scalar(u"SELECT COUNT(*) FROM 零星工程审批表 WHERE 编号 = ? AND 审批日期 IS NULL"_s,
                                       {item.number})
                                .toLongLong();
        if (left == 0) {
            finishProject(item.number, true);
            outcome = Outcome::Approved;
        }
    } else {
        const int order = int(step.integer(u"序"_s));
        // Takes the nearest higher 序, so gaps do no harm: after step 2 on a path of 1, 2 and 5
        // comes 5, and after 5 nothing is found and the project is approved. top and limit are the
        // two dialects' ways to ask for one row.
        const auto next = db_.first(u"SELECT "_s + db_.dialect().top(1)
                                        + u"序, 部门, 岗位, 决策 FROM 零星工程审批路径 WHERE 编号 = ? AND 序 > ? ORDER BY 序"_s
                                        + db_.dialect().limit(1),
                                    {item.number, order});
        if (!next || next->integer(u"序"_s) < 1) {
            finishProject(item.number, true);
            outcome = Outcome::Approved;
        } else {
            // 审批日期 is left out of the new row, since its absence is what makes the step wait.
            db_.exec(u"INSERT INTO 零星工程审批表 (编号, 序, 部门, 岗位, 决策) VALUES (?, ?, ?, ?, ?)"_s,
                     {item.number, next->integer(u"序"_s), next->text(u"部门"_s), next->text(u"岗位"_s),
                      next->flag(u"决策"_s) ? 1 : 0});
            outcome = Outcome::NextStep;
        }
    }
    tx.commit();
    done.outcome = outcome;
    return done;
}

// Changes only a project without an end date, so the first decision stands. It runs within the
// transaction of answer.
void MinorWorksService::finishProject(const QString& number, bool approved)
{
    db_.exec(u"UPDATE 零星工程立项记录 SET 审批日期 = ?, 审批通过 = ? WHERE 立项编号 = ? AND 审批日期 IS NULL"_s,
             {clock_.now(), approved ? 1 : 0, number});
}

// Stores a draft without answering: 审批日期 is not touched, so the step keeps waiting. An empty text
// is stored as null.
void MinorWorksService::saveOpinion(qint64 rowId, const QString& opinion)
{
    platform::Transaction tx(db_);
    QVariantList values{opinion.isEmpty() ? QVariant() : QVariant(opinion), rowId};
    const QString posts = atServedPost(values);
    if (db_.exec(u"UPDATE 零星工程审批表 SET 审批意见 = ? WHERE ID = ? AND 审批日期 IS NULL"_s + posts, values) != 1)
        throw platform::RuleError(texts::stepGone);
    tx.commit();
}

// Lists the attachments without their bytes, which attachmentContent fetches one at a time. A null
// 序 becomes an empty string rather than a number.
QList<Attachment> MinorWorksService::attachments(const QString& number)
{
    QList<Attachment> list;
    for (const platform::Row& r : db_.query(
             u"SELECT ID, 编号, 性质, 附件名称, 序 FROM 零星工程附件 WHERE 编号 = ? ORDER BY 序, ID"_s, {number}))
        list.append({r.integer(u"ID"_s), r.text(u"附件名称"_s), r.text(u"性质"_s),
                     r.isNull(u"序"_s) ? QString() : r.text(u"序"_s)});
    return list;
}

Attachment MinorWorksService::addAttachment(const WorksItem& item, const QString& path)
{
    // The file is read before the transaction starts, so a slow disk does not hold the project's
    // lock. A file that cannot be opened or has no content gives an empty Attachment instead of an
    // exception.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    Attachment a;
    a.name = platform::storedFileBaseName(path);
    a.nature = u"审批"_s;
    a.order = QString::number(item.order);
    platform::Transaction tx(db_);
    waitingStep(item);   // the step stays waiting until the file is stored
    a.id = db_.insert(u"INSERT INTO 零星工程附件 (编号, 性质, 附件名称, 序, 附件内容) VALUES (?, ?, ?, ?, ?)"_s,
                      {item.number, a.nature, a.name, item.order, bytes}, u"ID"_s);
    tx.commit();
    return a;
}

AttachmentContent MinorWorksService::attachmentContent(qint64 id)
{
    const auto r = db_.first(u"SELECT 附件名称, 附件内容 FROM 零星工程附件 WHERE ID = ?"_s, {id});
    // A deleted attachment and one stored without content end in the same message.
    if (!r || r->bytes(u"附件内容"_s).isEmpty())
        throw platform::RuleError(texts::attachmentEmpty);
    return {r->text(u"附件名称"_s), r->bytes(u"附件内容"_s)};
}

} // namespace approvals::minorworks
