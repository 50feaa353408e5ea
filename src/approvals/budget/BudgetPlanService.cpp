/*
 * Lists the plans waiting at the user's department and post, records the answers to them and
 * compares two plans. Agree and Disagree both go through answer, which locks the plan's row, lets
 * IsParallelRoute choose between two procedures and calls decide once the route is finished. The
 * writing methods open a transaction and commit it explicitly, so leaving by an exception before
 * the commit keeps the old data. Opinions on a step-by-step route are stored through planData_,
 * which works on the same database object.
 */
#include "approvals/budget/BudgetPlanService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

// Stored in 审核状态. cmdlYSSP::SetChecked and SetUnChecked write the same two texts as literals, so a
// change here has to be made there too.
const QString approvedState = u"审核通过"_s;
const QString rejectedState = u"审核未通过"_s;

// The sixteen columns of a plan line that a comparison keeps, in the order of
// the result table.
const QString comparedColumns = u"计划编号, 科目代码, 年度预算总额, 一月, 二月, 三月, 四月, 五月, 六月,"
                                " 七月, 八月, 九月, 十月, 十一月, 十二月, 备注"_s;

// Accepts blanks around the number, so " 3 " gives 3. An empty or non-numeric text means the
// window had no step to answer and is reported like a step that is already answered.
QVariant stepOf(const QString& step)
{
    bool ok = false;
    const int n = step.trimmed().toInt(&ok);
    if (!ok)
        throw platform::RuleError(stepAnsweredText());
    return n;
}

} // namespace

QString planNoOfItem(const QString& itemText)
{
    // "P1(x)" gives "P1", and a text without a bracket comes back whole. The first bracket counts,
    // so this undoes PendingPlan::itemText only for plan numbers that contain none.
    const qsizetype bracket = itemText.indexOf(u'(');
    return bracket < 0 ? itemText : itemText.left(bracket);
}

// The user is kept by reference and must outlive the service; department and post are read from it
// at each call, not fixed here.
BudgetPlanService::BudgetPlanService(platform::Db& db, platform::Clock& clock, const shell::CurrentUser& user)
    : db_(db), clock_(clock), user_(user), planData_(db, clock)
{
}

QList<PendingPlan> BudgetPlanService::ListPendingPlans()
{
    // The join yields one element per pending row, so a plan with two pending rows at this post is
    // listed twice. Sorting by B.ID puts the rows that were created first at the top.
    QList<PendingPlan> plans;
    for (const platform::Row& r :
         db_.query(u"SELECT A.计划编号, A.审核状态 FROM 预算计划 A INNER JOIN 预算计划审批 B ON A.计划编号 = B.计划编码"
                   " WHERE B.部门代号 = ? AND B.岗位代号 = ? AND B.审核日期 IS NULL ORDER BY B.ID"_s,
                   {user_.CurrentDeptCode, user_.CurrentPostCode}))
        plans << PendingPlan{r.text(u"计划编号"_s), r.text(u"审核状态"_s)};
    return plans;
}

bool BudgetPlanService::IsParallelRoute(const QString& planNo)
{
    // Because of the inner join, a missing plan and a plan whose scheme is missing both end as "no
    // row" and raise the same error.
    const auto row = db_.first(u"SELECT 预算体系索引.平行审批, 预算计划.计划编号 FROM 预算体系索引"
                               " INNER JOIN 预算计划 ON 预算体系索引.体系编号 = 预算计划.预算体系编号"
                               " WHERE 预算计划.计划编号 = ?"_s,
                               {planNo});
    if (!row)
        throw platform::AppError(platform::errnum::generic, u"未找到预算计划的预算体系：%1"_s.arg(planNo));
    // An empty flag must not pass for "not parallel": answer would then look for a single step's
    // row instead of all the rows of the post.
    if (row->isNull(u"平行审批"_s))
        throw platform::AppError(94, u"无效使用 Null"_s);
    return row->flag(u"平行审批"_s);
}

QList<PlanApproval> BudgetPlanService::PlanApprovals(const QString& planNo)
{
    QList<PlanApproval> list;
    for (const platform::Row& r :
         db_.query(u"SELECT 计划编码, 环节序号, ID, 部门代号, 岗位代号, 审批记录, 是否通过, 审核日期"
                   " FROM 预算计划审批 WHERE 计划编码 = ? ORDER BY 环节序号, ID"_s,
                   {planNo})) {
        PlanApproval a;
        const bool answered = !r.isNull(u"审核日期"_s);
        // An answered row is looked up at its answer time, so a later change of holder does not
        // alter the name shown; a pending row shows today's holder. This costs one more query per
        // approval row.
        a.approver = FindName(answered ? r.dateTime(u"审核日期"_s) : clock_.now(), r.text(u"岗位代号"_s));
        a.opinion = r.text(u"审批记录"_s);
        // New rows are inserted with 是否通过 = 0, so the flag alone cannot tell a pending row from a
        // refused one; 审核日期 decides that first.
        a.result = answered ? (r.flag(u"是否通过"_s) ? u"是"_s : u"否"_s) : QString();
        a.step = r.text(u"环节序号"_s);
        a.post = r.text(u"岗位代号"_s);
        a.id = r.integer(u"ID"_s);
        list << a;
    }
    return list;
}

QString BudgetPlanService::FindName(const QDateTime& at, const QString& postCode)
{
    // The dialect supplies the row limit either behind SELECT or at the end of the statement,
    // which is why both top and limit are built in.
    const platform::Dialect& d = db_.dialect();
    // The values follow the order of the placeholders: the post, then the two of heldAtCondition.
    // The leaving date is compared with the day only, so somebody who leaves on the day of `at`
    // still counts as holder.
    const auto row = db_.first(u"SELECT "_s + d.top(1)
                                   + u"员工档案.姓名 FROM 岗位员工new"
                                     " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                                     " WHERE 岗位员工new.岗位代号 = ? AND "_s
                                   + heldAtCondition(u"岗位员工new"_s) + u" ORDER BY 岗位员工new.入岗日期 DESC"_s
                                   + d.limit(1),
                               {postCode, at, at.date()});
    return row ? row->text(u"姓名"_s) : QString();
}

void BudgetPlanService::Agree(const QString& planNo, const QString& opinion, const QString& step)
{
    answer(planNo, opinion, step, true);
}

void BudgetPlanService::Disagree(const QString& planNo, const QString& opinion, const QString& step)
{
    answer(planNo, opinion, step, false);
}

void BudgetPlanService::answer(const QString& planNo, const QString& opinion, const QString& step, bool agree)
{
    platform::Transaction tx(db_);
    // Approvers of one plan take turns from here on.
    if (!db_.first(u"SELECT 计划编号 FROM 预算计划"_s + db_.dialect().lockForUpdate() + u" WHERE 计划编号 = ?"_s,
                   {planNo}))
        throw platform::RuleError(stepAnsweredText());
    // Read after the lock, inside the same transaction as the writes that depend on it.
    const bool parallel = IsParallelRoute(planNo);
    const QDateTime now = clock_.now();
    if (parallel) {
        // No step is named here, so all pending rows of the user's department and post take the
        // same answer; `answered` may therefore be greater than 1.
        const int answered = db_.exec(u"UPDATE 预算计划审批 SET 审批记录 = ?, 是否通过 = ?, 审核日期 = ?"
                                      " WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ? AND 审核日期 IS NULL"_s,
                                      {opinion, agree ? 1 : 0, now, planNo, user_.CurrentDeptCode,
                                       user_.CurrentPostCode});
        if (answered < 1)
            throw platform::RuleError(stepAnsweredText());
        // Counted after the update above, so the user's own rows no longer weigh in. With three
        // approvers the count is 2, 1 and then 0, and only the last answer decides the plan.
        const qint64 pending = db_.scalar(u"SELECT COUNT(*) FROM 预算计划审批 WHERE 审核日期 IS NULL AND 计划编码 = ?"_s,
                                          {planNo})
                                   .toLongLong();
        if (pending == 0) {
            // A refusal just given already settles the outcome, so 1 stands in for the count.
            // Otherwise earlier refusals are counted: if one of three approvers refused and the
            // last one agrees, refusals is 1 and the plan is rejected.
            const qint64 refusals =
                agree ? db_.scalar(u"SELECT COUNT(*) FROM 预算计划审批 WHERE 是否通过 = 0 AND 计划编码 = ?"_s, {planNo})
                            .toLongLong()
                      : 1;
            decide(planNo, refusals == 0, now);
        }
        tx.commit();
        return;
    }
    const QVariant stepValue = stepOf(step);
    // 审核日期 IS NULL in the condition makes a second answer to the same step change no row. Any
    // count other than 1 throws before the commit, so nothing is kept.
    if (db_.exec(u"UPDATE 预算计划审批 SET 是否通过 = ?, 审批记录 = ?, 审核日期 = ?, updatedate = ?, czydh = ?"
                 " WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ? AND 环节序号 = ? AND 审核日期 IS NULL"_s,
                 {agree ? 1 : 0, opinion, now, now, user_.CurrentUserCode, planNo, user_.CurrentDeptCode,
                  user_.CurrentPostCode, stepValue})
        != 1)
        throw platform::RuleError(stepAnsweredText());
    // One refusal ends a step-by-step route: the plan is rejected and no further step is
    // delivered.
    if (!agree) {
        decide(planNo, false, now);
        tx.commit();
        return;
    }
    const platform::Dialect& d = db_.dialect();
    // Looks for the smallest number above the answered one, so gaps do no harm: with steps 1, 3
    // and 7, agreeing to 3 delivers 7.
    const auto next = db_.first(u"SELECT "_s + d.top(1)
                                    + u"预算审核路径设置.环节序号, 预算审核路径设置.部门编号, 预算审核路径设置.岗位编号"
                                      " FROM 预算计划 INNER JOIN 预算体系索引 ON 预算计划.预算体系编号 = 预算体系索引.体系编号"
                                      " INNER JOIN 预算审核路径设置 ON 预算体系索引.ID = 预算审核路径设置.体系ID"
                                      " WHERE 预算计划.计划编号 = ? AND 预算审核路径设置.环节序号 > ?"
                                      " ORDER BY 预算审核路径设置.环节序号"_s
                                    + d.limit(1),
                                {planNo, stepValue});
    if (!next) {
        decide(planNo, true, now);
    } else {
        // The plan's 审批环节序号 moves together with the new approval row, since CheckPassed and
        // SetChecked read the progress from the plan and not from the rows.
        db_.exec(u"UPDATE 预算计划 SET 审批环节序号 = ?, updatedate = ?, czydh = ? WHERE 计划编号 = ?"_s,
                 {next->value(u"环节序号"_s), now, user_.CurrentUserCode, planNo});
        // 审核日期 is left out and stays empty, which makes the row appear in ListPendingPlans for the
        // next post. The 0 is only a starting value, not a refusal.
        db_.exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过, updatedate, czydh)"
                 " VALUES (?, ?, ?, ?, 0, ?, ?)"_s,
                 {planNo, next->value(u"环节序号"_s), next->value(u"部门编号"_s), next->value(u"岗位编号"_s), now,
                  user_.CurrentUserCode});
    }
    tx.commit();
}

void BudgetPlanService::decide(const QString& planNo, bool approved, const QDateTime& now)
{
    // Opens no transaction of its own: answer calls it inside its transaction, so the plan's state
    // and the last approval row are committed together and carry the same time.
    db_.exec(u"UPDATE 预算计划 SET 审核状态 = ?, 审核通过 = ?, 审核完成日期 = ?, updatedate = ?, czydh = ?"
             " WHERE 计划编号 = ?"_s,
             {approved ? approvedState : rejectedState, approved ? 1 : 0, now, now, user_.CurrentUserCode, planNo});
}

QString BudgetPlanService::SaveOpinion(const QString& planNo, const QString& opinion, const QString& step)
{
    platform::Transaction tx(db_);
    if (!IsParallelRoute(planNo)) {
        // A missing row comes back as a message and the commit then has nothing to store; a step
        // answered meanwhile makes UpdateYSSP throw past the commit.
        const QString answer = planData_.UpdateYSSP(planNo, user_.CurrentDeptCode, user_.CurrentPostCode,
                                                    platform::rt::trimBlanks(opinion), step);
        tx.commit();
        return answer;
    }
    if (db_.exec(u"UPDATE 预算计划审批 SET 审批记录 = ?"
                 " WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ? AND 审核日期 IS NULL"_s,
                 {opinion, planNo, user_.CurrentDeptCode, user_.CurrentPostCode})
        < 1)
        return opinionRowMissingText();
    tx.commit();
    return {};
}

QList<BudgetPlanLine> BudgetPlanService::ComparePlans(const QString& selectedPlanNo, const QString& otherPlanNo)
{
    platform::Transaction tx(db_);
    // The result table has no column saying who asked for the comparison, so the old lines must go
    // before the new ones are inserted.
    db_.exec(u"DELETE FROM 预算比较结果表"_s);
    // With accounts 1 and 2 in one plan and 2 and 3 in the other, only the two lines of account 2
    // are kept. The values are bound crosswise: each half names the plan whose lines it takes,
    // then the plan that must carry the account as well.
    db_.exec(u"INSERT INTO 预算比较结果表 ("_s + comparedColumns + u") SELECT "_s + comparedColumns
                 + u" FROM 预算详细 a WHERE (a.计划编号 = ? AND EXISTS (SELECT 1 FROM 预算详细 b"
                   " WHERE b.计划编号 = ? AND b.科目代码 = a.科目代码))"
                   " OR (a.计划编号 = ? AND EXISTS (SELECT 1 FROM 预算详细 b"
                   " WHERE b.计划编号 = ? AND b.科目代码 = a.科目代码))"_s,
             {otherPlanNo, selectedPlanNo, selectedPlanNo, otherPlanNo});
    // Every column of the result, so that DISTINCT keeps the lines it kept.
    QList<BudgetPlanLine> lines;
    // Sorting by account and then by plan puts the two lines to be compared next to each other. A
    // line whose account is not in 财务科目 drops out through the inner join.
    for (const platform::Row& r :
         db_.query(u"SELECT DISTINCT a.计划编号, a.科目代码, a.年度预算总额, "_s + planMonthColumns(u"a"_s)
                   + u", a.备注, b.科目名称, d.预算控制 FROM 预算比较结果表 a"
                     " INNER JOIN 财务科目 b ON a.科目代码 = b.科目代号"
                     " INNER JOIN 预算计划 c ON a.计划编号 = c.计划编号"
                     " INNER JOIN 预算体系索引 d ON c.预算体系编号 = d.体系编号"
                     " ORDER BY a.科目代码, a.计划编号"_s))
        lines << planLineOf(r);
    tx.commit();
    return lines;
}

} // namespace approvals::budget
