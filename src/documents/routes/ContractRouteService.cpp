/*
 * Reads and edits a contract's route, and on a single-level route the countersign rows that belong
 * to it. Each editing method opens a transaction, checks its rules, writes, and commits as its
 * last act, so a refusal is thrown before any write. Removing and moving also take the contract's
 * row lock first, then read the mode, the routed count and the route, since those answers must not
 * change before the write. The mode is not stored on its own: it is read from the route's first
 * row.
 */
#include "documents/routes/ContractRouteService.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int typeMismatch = 13;

// The route as listed: steps whose department or post is unknown are left out.
const QString routeSql =
    u"SELECT 合同实际流转路径设置.ID, 合同实际流转路径设置.合同编号, 合同实际流转路径设置.环节序号,"
    " 合同实际流转路径设置.部门编号, 职能部门new.职能部门名称, 合同实际流转路径设置.岗位编号,"
    " 岗位信息new.岗位名称, 合同实际流转路径设置.是否有决策权, 合同实际流转路径设置.单级流转"
    " FROM 合同实际流转路径设置"
    " INNER JOIN 职能部门new ON 合同实际流转路径设置.部门编号 = 职能部门new.职能部门编号"
    " INNER JOIN 岗位信息new ON 合同实际流转路径设置.岗位编号 = 岗位信息new.岗位代号"
    " WHERE 合同实际流转路径设置.合同编号 = ?"
    " ORDER BY 合同实际流转路径设置.环节序号, 合同实际流转路径设置.ID"_s;

// The step's listed place, from 0; -1 when it is not listed.
qsizetype indexOfStep(const QList<ContractRouteStep>& steps, qint64 id)
{
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].ID == id)
            return i;
    return -1;
}

// Takes the contract's row lock in the caller's transaction: the one the
// countersigning takes before it delivers the next step, so no step is
// routed between what the caller reads under it and its write.
void lockContract(platform::Db& db, const QString& contract)
{
    // The lock lasts only as long as the surrounding transaction, so the caller must have opened
    // one. The dialect's lock text stands between the table name and WHERE.
    db.query(u"SELECT id FROM 合同信息"_s + db.dialect().lockForUpdate() + u" WHERE 合同编号 = ?"_s, {contract});
}

} // namespace

ContractRouteOpenTags ContractRouteOpenTags::fromTags(const QString& windowTag, const QString& routedCountTag)
{
    // " 3 " gives 3, while an empty text, "2.5" or a number too large for an int leaves isNumber
    // false. The window tag is passed on untrimmed.
    bool isNumber = false;
    const int routed = routedCountTag.trimmed().toInt(&isNumber);
    if (!isNumber)
        throw platform::AppError(typeMismatch, u"类型不匹配"_s);
    return {windowTag, routed};
}

QString codeOf(const QString& pickedText)
{
    // Trimming comes first, so a blank found later has at least one character before it: " 0102
    // Name" gives "0102", but "0102 " has no blank left and throws.
    const QString text = pickedText.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        throw platform::AppError(platform::errnum::generic, u"无效的过程调用或参数"_s);
    return text.left(blank);
}

QList<ContractRouteStep> ContractRouteService::route(const QString& contract) const
{
    QList<ContractRouteStep> steps;
    for (const auto& r : db_.query(routeSql, {contract}))
        steps.append({r.integer(u"ID"_s), r.text(u"合同编号"_s), int(r.integer(u"环节序号"_s)),
                      r.text(u"部门编号"_s), r.text(u"职能部门名称"_s), r.text(u"岗位编号"_s),
                      r.text(u"岗位名称"_s), r.flag(u"是否有决策权"_s), r.flag(u"单级流转"_s)});
    return steps;
}

std::optional<bool> ContractRouteService::singleLevel(const QString& contract) const
{
    // The row with the lowest number decides for the whole route. It is read without the joins, so
    // a step route() leaves out still counts here. The row limit is asked for at both ends of the
    // statement because dialects place it differently.
    const auto row = db_.first(u"SELECT "_s + db_.dialect().top(1)
                                   + u"单级流转 FROM 合同实际流转路径设置 WHERE 合同编号 = ?"
                                     " ORDER BY 环节序号, ID"_s
                                   + db_.dialect().limit(1),
                               {contract});
    if (!row)
        return std::nullopt;
    return row->flag(u"单级流转"_s);
}

int ContractRouteService::routedSteps(const QString& contract, int handed) const
{
    // On a single-level route the countersign rows are written as the steps are added, so their
    // number says nothing about progress.
    if (singleLevel(contract).value_or(false))
        return handed;
    // With 2 handed over and 3 rows stored the answer is 3: the window's count can lag behind the
    // table, and the larger one protects more steps.
    return std::max(handed, db_.scalar(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 合同编号 = ?"_s, {contract}).toInt());
}

qint64 ContractRouteService::addStep(const QString& contract, const NewContractRouteStep& step)
{
    // Blank picks are refused here, before codeOf(), so the user gets the matching message and not
    // its general error.
    if (step.部门.trimmed().isEmpty())
        throw platform::RuleError(texts::chooseDepartment);
    if (step.岗位.trimmed().isEmpty())
        throw platform::RuleError(texts::chooseRoutePost);
    const QString dept = codeOf(step.部门);
    const QString post = codeOf(step.岗位);

    platform::Transaction tx(db_);
    // The duplicate check goes by post alone, whatever the department; the next check ties the
    // post to the department and requires that it has no end date.
    if (db_.scalar(u"SELECT COUNT(*) FROM 合同实际流转路径设置 WHERE 合同编号 = ? AND 岗位编号 = ?"_s,
                   {contract, post}).toInt() > 0)
        throw platform::RuleError(texts::postAlreadyOnRoute);
    if (!db_.first(u"SELECT 岗位代号 FROM 岗位信息new WHERE 岗位代号 = ? AND 职能部门代号 = ?"
                   " AND 终止日期 IS NULL"_s,
                   {post, dept}))
        throw platform::RuleError(texts::postNotInDepartment);

    // Read before the insert, so the new row takes the mode of the rows already there; a contract
    // without rows starts multi-level.
    const bool single = singleLevel(contract).value_or(false);
    // With three listed steps the new one gets 4; steps of a single-level route all carry 0.
    const int stepNumber = single ? 0 : int(route(contract).size()) + 1;
    const int veto = step.是否有决策权 ? 1 : 0;
    const qint64 id = db_.insert(
        u"INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转)"
        " VALUES (?, ?, ?, ?, ?, ?)"_s,
        {contract, stepNumber, dept, post, veto, single ? 1 : 0}, u"ID"_s);
    if (single)   // a single-level step is delivered at once
        db_.exec(u"INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权)"
                 " VALUES (?, 0, ?, ?, ?)"_s,
                 {contract, dept, post, veto});
    tx.commit();
    return id;
}

void ContractRouteService::removeStep(const QString& contract, qint64 id, int routedCount)
{
    platform::Transaction tx(db_);
    lockContract(db_, contract);
    // The mode must be read before the delete: once the last row is gone, singleLevel() has
    // nothing to read and the route would pass for multi-level, leaving the pending countersign
    // row behind.
    const bool single = singleLevel(contract).value_or(false);
    const int routed = routedSteps(contract, routedCount);
    // The contract is part of the condition, so an ID from another contract's route counts as
    // gone. The post is kept for the cleanup after the delete.
    const auto row = db_.first(u"SELECT 环节序号, 岗位编号 FROM 合同实际流转路径设置 WHERE ID = ? AND 合同编号 = ?"_s,
                               {id, contract});
    if (!row)
        throw platform::RuleError(texts::routeStepGone);
    const int stepNumber = int(row->integer(u"环节序号"_s));
    if (!single) {
        const qsizetype at = indexOfStep(route(contract), id);
        // `at` counts from 0: with 2 routed, places 0 and 1 are refused and place 2 may go.
        if (at >= 0 && at < routed)
            throw platform::RuleError(texts::routedCannotDelete);
    }
    db_.exec(u"DELETE FROM 合同实际流转路径设置 WHERE ID = ? AND 合同编号 = ?"_s, {id, contract});
    if (single)   // answered rows stay: they are the post's opinion
        db_.exec(u"DELETE FROM 合同流转信息表 WHERE 合同编号 = ? AND 岗位编号 = ? AND 日期 IS NULL"_s,
                 {contract, row->text(u"岗位编号"_s)});
    else
        db_.exec(u"UPDATE 合同实际流转路径设置 SET 环节序号 = 环节序号 - 1 WHERE 合同编号 = ? AND 环节序号 > ?"_s,
                 {contract, stepNumber});
    tx.commit();
}

int ContractRouteService::moveStep(const QString& contract, qint64 id, RouteMove direction, int routedCount)
{
    platform::Transaction tx(db_);
    lockContract(db_, contract);
    // Mode, routed count and list are all read under the lock, so the position worked out below
    // still holds when the numbers are swapped.
    const bool single = singleLevel(contract).value_or(false);
    const int routed = routedSteps(contract, routedCount);
    const auto steps = route(contract);
    const qsizetype at = indexOfStep(steps, id);
    if (at < 0)
        throw platform::RuleError(texts::routeStepGone);
    const int r = int(at) + 1;   // listed position, from 1
    if (single)
        return r;
    if (r <= routed)
        throw platform::RuleError(texts::routedCannotMove);
    // From here two values matter: r is the place in the list, s the stored number. They agree as
    // long as the numbers run from 1 without gaps.
    const int s = steps[r - 1].环节序号;
    const int n = int(steps.size());
    // Each statement holds its step to the number it is expected to have,
    // so a neighbour that is not exactly one apart keeps its number.
    const QString renumber = u"UPDATE 合同实际流转路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"_s;
    int target = 0;
    if (direction == RouteMove::Up) {
        // The first place after the routed steps is the upper limit: with 2 routed, step 3 stays
        // and 3 is returned, with nothing written.
        if (routed + 1 >= s)
            return routed + 1;
        // Step 4 becomes 3, then the former 3 becomes 4. Between the two statements both carry the
        // same number, so the ID in the condition is what tells them apart.
        db_.exec(renumber, {s - 1, id, s});
        if (r > 1)
            db_.exec(renumber, {s, steps[r - 2].ID, s - 1});
        target = r - 1;
    } else {
        if (s >= n)
            return s;
        db_.exec(renumber, {s + 1, id, s});
        // As r counts from 1, steps[r] is the following step, just as steps[r - 2] above is the
        // preceding one.
        if (r < n)
            db_.exec(renumber, {s, steps[r].ID, s + 1});
        target = r + 1;
    }
    tx.commit();
    return target;
}

} // namespace documents
