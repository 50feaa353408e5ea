#include "contracts/CountersignService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/core/Money.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

// Answers are stamped to the second, as the server's DATETIME keeps them.
QDateTime answerMoment(const platform::Clock& clock)
{
    const QDateTime now = clock.now();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

} // namespace

bool ContractSheet::receipts() const
{
    return category == countersignTexts::receiptContract;
}

CountersignService::CountersignService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock) : db_(db), user_(user), clock_(clock) {}

QList<PendingContract> CountersignService::pending() const
{
    const platform::Rows rows = db_.query(
        u"SELECT 合同信息.合同名称, 职能部门new.职能部门名称, 职能部门new.职能部门编号, 合同信息.合同编号,"
        " 合同流转信息表.决策权"
        " FROM 合同流转信息表 INNER JOIN 合同信息 ON 合同流转信息表.合同编号 = 合同信息.合同编号"
        " INNER JOIN 职能部门new ON 合同信息.对应部门 = 职能部门new.职能部门编号"
        " WHERE 合同流转信息表.岗位编号 = ? AND 合同流转信息表.部门编号 = ? AND 合同流转信息表.日期 IS NULL"
        " ORDER BY 职能部门new.职能部门编号, 合同信息.合同编号"_s,
        {user_.CurrentPostCode, user_.CurrentDeptCode});
    QList<PendingContract> result;
    for (const platform::Row& r : rows)
        result.append({r.text(u"合同编号"_s), r.text(u"合同名称"_s), r.text(u"职能部门编号"_s),
                       r.text(u"职能部门名称"_s), r.flag(u"决策权"_s)});
    return result;
}

std::optional<ContractSheet> CountersignService::sheet(const QString& number) const
{
    const std::optional<platform::Row> r = db_.first(
        u"SELECT 合同信息.id, 合同信息.合同编号, 合同信息.合同名称, 合同信息.对方单位, 合同信息.是否是合格供方,"
        " 合同信息.合同金额, 合同信息.合同起始日期, 合同信息.合同终止日期, 合同信息.主要条款, 合同信息.对方签约人,"
        " 合同信息.签约人, 合同类型.合同类型 AS 合同类型名称, 合同类型.合同类别"
        " FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号"
        " WHERE 合同信息.合同编号 = ?"_s,
        {number});
    if (!r)
        return std::nullopt;
    ContractSheet s;
    s.id = r->integer(u"id"_s);
    s.number = r->text(u"合同编号"_s);
    s.name = r->text(u"合同名称"_s);
    s.otherParty = r->text(u"对方单位"_s);
    s.qualifiedSupplier = r->flag(u"是否是合格供方"_s);
    s.typeName = r->text(u"合同类型名称"_s);
    s.category = r->text(u"合同类别"_s);
    s.amountText = platform::Money::fromValue(r->value(u"合同金额"_s)).toText();
    s.start = r->date(u"合同起始日期"_s);
    s.end = r->date(u"合同终止日期"_s);
    s.clauses = r->text(u"主要条款"_s);
    s.otherSigner = r->text(u"对方签约人"_s);
    s.ownSigner = r->text(u"签约人"_s);
    return s;
}

QList<ApprovalStep> CountersignService::approvals(const QString& number) const
{
    const platform::Rows rows = db_.query(
        u"SELECT 合同流转信息表.部门编号, 合同流转信息表.岗位编号, 合同流转信息表.审批人, 合同流转信息表.日期,"
        " 合同流转信息表.意见, 合同流转信息表.同意, 职能部门new.职能部门名称, 员工档案.姓名, 岗位信息new.岗位名称"
        " FROM 合同流转信息表"
        " INNER JOIN 职能部门new ON 合同流转信息表.部门编号 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位信息new ON 合同流转信息表.岗位编号 = 岗位信息new.岗位代号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 合同流转信息表.合同编号 = ? ORDER BY 合同流转信息表.环节序号"_s,
        {number});
    QList<ApprovalStep> result;
    for (const platform::Row& r : rows) {
        ApprovalStep s;
        s.deptCode = r.text(u"部门编号"_s);
        s.postCode = r.text(u"岗位编号"_s);
        s.place = r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s);
        s.approver = r.isNull(u"审批人"_s) ? r.text(u"姓名"_s) : r.text(u"审批人"_s);
        s.dateText = r.isNull(u"日期"_s) ? QString() : platform::rt::format(r.dateTime(u"日期"_s));
        s.opinion = r.text(u"意见"_s);
        if (!r.isNull(u"日期"_s) && !r.isNull(u"同意"_s))
            s.decision = r.flag(u"同意"_s) ? countersignTexts::agreed : countersignTexts::disagreed;
        result.append(s);
    }
    return result;
}

QList<RecordAttachment> CountersignService::attachments(qint64 contractId) const
{
    const platform::Rows rows = db_.query(
        u"SELECT ID, 合同ID, 名称, 附件, 类别 FROM 合同信息附件 WHERE 合同ID = ?"_s, {contractId});
    QList<RecordAttachment> result;
    for (const platform::Row& r : rows)
        result.append({r.integer(u"ID"_s), r.text(u"名称"_s), r.bytes(u"附件"_s), r.text(u"类别"_s) == u"图片"_s});
    return result;
}

DecisionOutcome CountersignService::decide(const QString& number, Decision decision, const QString& opinion)
{
    const shell::CurrentUser& u = user_;
    const bool agree = decision == Decision::Agree;
    QString text = platform::rt::trimBlanks(opinion);
    if (text.isEmpty())
        text = agree ? countersignTexts::agreed : countersignTexts::disagreed;
    const QDateTime at = answerMoment(clock_);

    platform::Transaction tx(db_);
    // The contract row first: two answers to one contract take turns.
    db_.query(u"SELECT id FROM 合同信息"_s + db_.dialect().lockForUpdate() + u" WHERE 合同编号 = ?"_s, {number});
    const std::optional<platform::Row> step = db_.first(
        u"SELECT 环节序号, 决策权 FROM 合同流转信息表 WHERE 合同编号 = ? AND 部门编号 = ? AND 岗位编号 = ?"
        " AND 日期 IS NULL"_s,
        {number, u.CurrentDeptCode, u.CurrentPostCode});
    if (!step || db_.exec(u"UPDATE 合同流转信息表 SET 意见 = ?, 日期 = ?, 同意 = ?, 审批人 = ?"
                          " WHERE 合同编号 = ? AND 部门编号 = ? AND 岗位编号 = ? AND 日期 IS NULL"_s,
                          {text, at, agree ? 1 : 0, u.CurrentUserName, number, u.CurrentDeptCode,
                           u.CurrentPostCode}) != 1)
        throw platform::RuleError(countersignTexts::stepNotWaiting);
    const qint64 answeredStep = step->integer(u"环节序号"_s);
    const bool veto = step->flag(u"决策权"_s);

    const platform::Rows mode = db_.query(u"SELECT "_s + db_.dialect().top(1) +
                                          u" 单级流转 FROM 合同实际流转路径设置 WHERE 合同编号 = ?"_s +
                                          db_.dialect().limit(1),
                                          {number});
    DecisionOutcome outcome = DecisionOutcome::Answered;
    if (mode.isEmpty()) {
        // A contract without a route: the answer is all there is.
    } else if (mode.first().flag(u"单级流转"_s)) {
        // Every step was open at once: the last answer decides, and a veto
        // step that disagreed rejects.
        const qint64 open = db_.scalar(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 合同编号 = ? AND 日期 IS NULL"_s,
                                       {number}).toLongLong();
        if (open == 0) {
            const qint64 vetoes = db_.scalar(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 合同编号 = ? AND 同意 = 0"
                                             " AND 决策权 = 1"_s,
                                             {number}).toLongLong();
            finish(number, vetoes == 0, at);
            outcome = vetoes == 0 ? DecisionOutcome::Passed : DecisionOutcome::Rejected;
        }
    } else if (!agree && veto) {
        finish(number, false, at);
        outcome = DecisionOutcome::Rejected;
    } else {
        // One step at a time: the route's next step after the one answered.
        // The steps reached so far count too: a first row written without a
        // step number (the column's default 0) stands for step 1, not before it.
        const qint64 reached = db_.scalar(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 合同编号 = ?"_s, {number})
                                   .toLongLong();
        const platform::Rows next = db_.query(
            u"SELECT "_s + db_.dialect().top(1) +
                u" 环节序号, 部门编号, 岗位编号, 是否有决策权 AS 决策权 FROM 合同实际流转路径设置"
                " WHERE 环节序号 > ? AND 合同编号 = ? ORDER BY 环节序号"_s +
                db_.dialect().limit(1),
            {std::max(answeredStep, reached), number});
        if (next.isEmpty()) {
            // The last step answered without a veto ends countersigning as passed.
            finish(number, true, at);
            outcome = DecisionOutcome::Passed;
        } else {
            const platform::Row& n = next.first();
            db_.exec(u"INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权) VALUES (?, ?, ?, ?, ?)"_s,
                     {number, n.integer(u"环节序号"_s), n.text(u"部门编号"_s), n.text(u"岗位编号"_s),
                      n.flag(u"决策权"_s) ? 1 : 0});
            outcome = DecisionOutcome::NextStep;
        }
    }
    tx.commit();
    return outcome;
}

void CountersignService::finish(const QString& number, bool passed, const QDateTime& at)
{
    db_.exec(u"UPDATE 合同信息 SET 流转通过 = ?, 流转结束日期 = ? WHERE 合同编号 = ?"_s, {passed ? 1 : 0, at, number});
}

void CountersignService::saveOpinion(const QString& number, const QString& opinion)
{
    const shell::CurrentUser& u = user_;
    platform::Transaction tx(db_);
    if (db_.exec(u"UPDATE 合同流转信息表 SET 意见 = ? WHERE 合同编号 = ? AND 部门编号 = ? AND 岗位编号 = ?"
                 " AND 日期 IS NULL"_s,
                 {platform::rt::trimBlanks(opinion), number, u.CurrentDeptCode, u.CurrentPostCode}) != 1)
        throw platform::RuleError(countersignTexts::stepNotWaiting);
    tx.commit();
}

} // namespace contracts
