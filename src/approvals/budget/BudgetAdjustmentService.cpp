#include "approvals/budget/BudgetAdjustmentService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "shell/Connection.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

const QString adjustmentDelegation = u"预算调整审批"_s;

} // namespace

QString adjustmentAnsweredText()
{
    return u"该审批环节已经答复过了，请刷新后再处理！"_s;
}

QString delegationNote(const QString& userName)
{
    return u"经授权，由"_s + userName + u"代为审批"_s;
}

BudgetAdjustmentService::BudgetAdjustmentService(platform::Db& db, platform::Clock& clock,
                                                 const shell::CurrentUser& user)
    : db_(db), clock_(clock), user_(user)
{
}

QStringList BudgetAdjustmentService::ServedPosts()
{
    if (user_.CurrentPostCode.isEmpty())
        return {};
    QStringList posts{user_.CurrentPostCode};
    for (const QString& p : shell::delegatedPostsAt(db_, clock_.now(), adjustmentDelegation, {user_.CurrentPostCode}))
        if (!posts.contains(p))
            posts << p;
    return posts;
}

QList<PendingAdjustment> BudgetAdjustmentService::ListPendingAdjustments(const QStringList& servedPosts)
{
    QList<PendingAdjustment> list;
    if (servedPosts.isEmpty())
        return list;
    QVariantList values;
    for (const QString& p : servedPosts)
        values << p;
    for (const platform::Row& r :
         db_.query(u"SELECT 预算调整审批单.ID, 预算调整审批单.调整单编号, 预算调整审批单.状态, 预算调整审批.部门代号,"
                   " 预算调整审批.岗位代号, 预算调整审批.ID AS SPID, 预算调整审批.审批环节序号, 预算调整审批单.审批路径编号"
                   " FROM 预算调整审批单 INNER JOIN 预算调整审批 ON 预算调整审批单.ID = 预算调整审批.预算调整ID"
                   " WHERE 预算调整审批.岗位代号 IN ("_s
                       + platform::boundMarks(values.size()) + u") AND 预算调整审批.审核日期 IS NULL ORDER BY 预算调整审批.ID"_s,
                   values)) {
        PendingAdjustment a;
        a.ID = r.integer(u"ID"_s);
        a.调整单编号 = r.text(u"调整单编号"_s);
        a.状态 = r.text(u"状态"_s);
        a.部门代号 = r.text(u"部门代号"_s);
        a.岗位代号 = r.text(u"岗位代号"_s);
        a.SPID = r.integer(u"SPID"_s);
        a.审批环节序号 = int(r.integer(u"审批环节序号"_s));
        a.审批路径编号 = r.text(u"审批路径编号"_s);
        list << a;
    }
    return list;
}

void BudgetAdjustmentService::Agree(const PendingAdjustment& row, const QString& opinion)
{
    answer(row, opinion, true);
}

void BudgetAdjustmentService::Disagree(const PendingAdjustment& row, const QString& opinion)
{
    answer(row, opinion, false);
}

void BudgetAdjustmentService::answer(const PendingAdjustment& row, const QString& opinion, bool agree)
{
    platform::Transaction tx(db_);
    const QStringList served = ServedPosts();
    if (served.isEmpty())
        throw platform::RuleError(adjustmentAnsweredText());
    const QDateTime now = clock_.now();
    // The row waits at the login post or is answered for a delegating post.
    QVariantList values{opinion, agree ? 1 : 0, now, user_.CurrentUserCode, now, user_.CurrentUserName};
    QString sql = u"UPDATE 预算调整审批 SET 审批记录 = ?, 是否通过 = ?, 审核日期 = ?, CzyDH = ?, updatedate = ?, 审批人 = ?"_s;
    const bool delegated = row.岗位代号 != user_.CurrentPostCode;
    if (delegated) {
        sql += u", 备注 = ?"_s;
        values << delegationNote(user_.CurrentUserName);
    }
    sql += u" WHERE ID = ? AND 审核日期 IS NULL AND 岗位代号 = ? AND 岗位代号 IN ("_s + platform::boundMarks(served.size())
           + u')';
    values << row.SPID << row.岗位代号;
    for (const QString& p : served)
        values << p;
    if (db_.exec(sql, values) != 1)
        throw platform::RuleError(adjustmentAnsweredText());
    if (!agree) {
        decide(row.ID, false, now);
        tx.commit();
        return;
    }
    const platform::Dialect& d = db_.dialect();
    const auto next = db_.first(u"SELECT "_s + d.top(1)
                                    + u"审批序号, 部门编号, 岗位编号 FROM 预算调整审批路径"
                                      " WHERE 审批序号 > ? AND 审批路径编号 = ? ORDER BY 审批序号, 部门编号, 岗位编号"_s
                                    + d.limit(1),
                                {row.审批环节序号, row.审批路径编号});
    if (!next) {
        decide(row.ID, true, now);
    } else {
        db_.exec(u"INSERT INTO 预算调整审批 (审批路径编号, 预算调整ID, 审批环节序号, 部门代号, 岗位代号, 是否通过, CzyDH, updatedate)"
                 " VALUES (?, ?, ?, ?, ?, 0, ?, ?)"_s,
                 {row.审批路径编号, row.ID, next->value(u"审批序号"_s), next->value(u"部门编号"_s),
                  next->value(u"岗位编号"_s), user_.CurrentUserCode, now});
    }
    tx.commit();
}

void BudgetAdjustmentService::decide(qint64 requestId, bool approved, const QDateTime& now)
{
    db_.exec(u"UPDATE 预算调整审批单 SET 是否通过 = ?, 状态 = ?, 审批日期 = ?, CzyDH = ?, updatedate = ? WHERE ID = ?"_s,
             {approved ? 1 : 0, approved ? u"已批准"_s : u"未批准"_s, now.date(), user_.CurrentUserCode, now,
              requestId});
}

bool BudgetAdjustmentService::SaveOpinion(const PendingAdjustment& row, const QString& opinion)
{
    platform::Transaction tx(db_);
    const QStringList served = ServedPosts();
    if (served.isEmpty())
        return false;
    QVariantList values{opinion, row.SPID};
    for (const QString& p : served)
        values << p;
    if (db_.exec(u"UPDATE 预算调整审批 SET 审批记录 = ? WHERE ID = ? AND 审核日期 IS NULL AND 岗位代号 IN ("_s
                     + platform::boundMarks(served.size()) + u')',
                 values)
        != 1)
        return false;
    tx.commit();
    return true;
}

std::optional<AdjustmentRequest> BudgetAdjustmentService::requestWhere(const QString& condition, const QVariant& key)
{
    const auto r = db_.first(u"SELECT ID, 调整单编号, 预算计划编号, 部门代号, 类型, 事由, 拟调整科目代号, 拟调整月份, 制单人,"
                             " 提交审批日期, 追加支出金额, 追加收入金额, 年度利润, 年度利润变动额, 备注, 状态"
                             " FROM 预算调整审批单 WHERE "_s
                                 + condition + u" = ?"_s,
                             {key});
    if (!r)
        return std::nullopt;
    AdjustmentRequest a;
    a.ID = r->integer(u"ID"_s);
    a.调整单编号 = r->text(u"调整单编号"_s);
    a.预算计划编号 = r->text(u"预算计划编号"_s);
    a.部门代号 = r->text(u"部门代号"_s);
    a.类型 = r->text(u"类型"_s);
    a.事由 = r->text(u"事由"_s);
    a.拟调整科目代号 = r->text(u"拟调整科目代号"_s);
    a.拟调整月份 = r->text(u"拟调整月份"_s);
    a.制单人 = r->text(u"制单人"_s);
    a.提交审批日期 = r->dateTime(u"提交审批日期"_s);
    a.追加支出金额 = r->value(u"追加支出金额"_s);
    a.追加收入金额 = r->value(u"追加收入金额"_s);
    a.年度利润 = r->value(u"年度利润"_s);
    a.年度利润变动额 = r->value(u"年度利润变动额"_s);
    a.备注 = r->text(u"备注"_s);
    a.状态 = r->text(u"状态"_s);
    return a;
}

std::optional<AdjustmentRequest> BudgetAdjustmentService::Request(qint64 requestId)
{
    return requestWhere(u"ID"_s, requestId);
}

std::optional<AdjustmentRequest> BudgetAdjustmentService::RequestByNumber(const QString& number)
{
    return requestWhere(u"调整单编号"_s, number);
}

QList<AdjustmentLine> BudgetAdjustmentService::Lines(const QString& number)
{
    QList<AdjustmentLine> lines;
    for (const platform::Row& r :
         db_.query(u"SELECT id, 调整单编号, 科目代码, 科目名称, 月份, 原预算金额, 累计预算余额, 拟调整预算额,"
                   " 支出增减额, 收入增减额, 支出项 FROM 预算调整详细 WHERE 调整单编号 = ? ORDER BY id"_s,
                   {number})) {
        AdjustmentLine l;
        l.id = r.integer(u"id"_s);
        l.调整单编号 = r.text(u"调整单编号"_s);
        l.科目代码 = r.text(u"科目代码"_s);
        l.科目名称 = r.text(u"科目名称"_s);
        l.月份 = r.text(u"月份"_s);
        l.原预算金额 = r.value(u"原预算金额"_s);
        l.累计预算余额 = r.value(u"累计预算余额"_s);
        l.拟调整预算额 = r.value(u"拟调整预算额"_s);
        l.支出增减额 = r.value(u"支出增减额"_s);
        l.收入增减额 = r.value(u"收入增减额"_s);
        l.支出项 = r.integer(u"支出项"_s) != 0;
        lines << l;
    }
    return lines;
}

QList<AdjustmentApproval> BudgetAdjustmentService::approvals(const QString& sql, qint64 requestId)
{
    QList<AdjustmentApproval> list;
    for (const platform::Row& r : db_.query(sql, {requestId})) {
        AdjustmentApproval a;
        a.ID = r.integer(u"ID"_s);
        a.审批环节序号 = int(r.integer(u"审批环节序号"_s));
        a.部门代号 = r.text(u"部门代号"_s);
        a.岗位代号 = r.text(u"岗位代号"_s);
        a.审批记录 = r.text(u"审批记录"_s);
        a.是否通过 = r.flag(u"是否通过"_s);
        a.审核日期 = r.dateTime(u"审核日期"_s);
        if (r.has(u"姓名"_s))
            a.姓名 = r.text(u"姓名"_s);
        list << a;
    }
    return list;
}

QList<AdjustmentApproval> BudgetAdjustmentService::Approvals(qint64 requestId)
{
    return approvals(u"SELECT 预算调整审批.ID, 预算调整审批.审批环节序号, 预算调整审批.部门代号, 预算调整审批.岗位代号,"
                     " 预算调整审批.审批记录, 预算调整审批.是否通过, 预算调整审批.审核日期, 员工档案.姓名"
                     " FROM 预算调整审批 INNER JOIN 岗位信息new ON 预算调整审批.岗位代号 = 岗位信息new.岗位代号"
                     " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                     " WHERE 预算调整审批.预算调整ID = ? ORDER BY 预算调整审批.审批环节序号, 预算调整审批.ID"_s,
                     requestId);
}

QList<AdjustmentApproval> BudgetAdjustmentService::ApprovalRows(qint64 requestId)
{
    return approvals(u"SELECT ID, 审批环节序号, 部门代号, 岗位代号, 审批记录, 是否通过, 审核日期 FROM 预算调整审批"
                     " WHERE 预算调整ID = ? ORDER BY 审批环节序号, ID"_s,
                     requestId);
}

QList<DecidedAdjustment> BudgetAdjustmentService::DecidedRequests()
{
    QList<DecidedAdjustment> list;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 调整单编号, 状态 FROM 预算调整审批单 WHERE 状态 IN (?, ?) AND 提交审批日期 IS NOT NULL"
                   " AND 是否通过 IN (0, 1) ORDER BY ID"_s,
                   {u"已批准"_s, u"未批准"_s}))
        list << DecidedAdjustment{r.integer(u"ID"_s), r.text(u"调整单编号"_s), r.text(u"状态"_s)};
    return list;
}

QString BudgetAdjustmentService::PostHolderName(const QString& deptCode, const QString& postCode)
{
    const platform::Dialect& d = db_.dialect();
    const auto r = db_.first(u"SELECT "_s + d.top(1)
                                 + u"员工档案.姓名 FROM 岗位员工new"
                             " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                             " INNER JOIN 岗位信息new ON 岗位信息new.岗位代号 = 岗位员工new.岗位代号"
                             " WHERE 员工档案.离职日期 IS NULL AND 岗位员工new.岗位代号 = ? AND 岗位信息new.职能部门代号 = ?"
                             " ORDER BY 岗位员工new.入岗日期 DESC"_s
                                 + d.limit(1),
                             {postCode, deptCode});
    return r ? r->text(u"姓名"_s) : QString();
}

QString BudgetAdjustmentService::LastStepDeptName(qint64 requestId)
{
    const platform::Dialect& d = db_.dialect();
    const auto last = db_.first(u"SELECT "_s + d.top(1)
                                    + u"部门代号 FROM 预算调整审批 WHERE 预算调整ID = ? ORDER BY 审批环节序号 DESC, ID DESC"_s
                                    + d.limit(1),
                                {requestId});
    return last ? DeptName(last->text(u"部门代号"_s)) : QString();
}

QString BudgetAdjustmentService::EmployeeName(const QString& userCode)
{
    return db_.scalar(u"SELECT 姓名 FROM 员工档案 WHERE 工号 = ?"_s, {userCode}).toString();
}

QString BudgetAdjustmentService::AccountName(const QString& accountCode)
{
    return db_.scalar(u"SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = ?"_s, {accountCode}).toString();
}

QString BudgetAdjustmentService::DeptName(const QString& deptCode)
{
    return db_.scalar(u"SELECT 职能部门名称 FROM 职能部门new WHERE 职能部门编号 = ?"_s, {deptCode}).toString();
}

} // namespace approvals::budget
