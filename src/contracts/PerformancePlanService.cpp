#include "contracts/PerformancePlanService.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace contracts {

QList<ControlNode> PerformancePlanService::nodes(const QString& number) const
{
    return ContractRecordService(db_).nodes(number);
}

qint64 PerformancePlanService::add(const QString& number, const QString& stage, const QString& requirement,
                                   const QDate& deadline)
{
    return db_.insert(u"INSERT INTO 合同履行计划表 (合同编号, 阶段, 要求, 时间节点) VALUES (?, ?, ?, ?)"_s,
                      {number, stage, requirement.isEmpty() ? QVariant() : QVariant(requirement), deadline}, u"ID"_s);
}

void PerformancePlanService::change(qint64 id, const QString& stage, const QString& requirement, const QDate& deadline)
{
    if (db_.exec(u"UPDATE 合同履行计划表 SET 阶段 = ?, 要求 = ?, 时间节点 = ? WHERE ID = ?"_s,
                 {stage, requirement.isEmpty() ? QVariant() : QVariant(requirement), deadline, id}) != 1)
        throw platform::RuleError(performanceTexts::nodeGone);
}

void PerformancePlanService::remove(qint64 id)
{
    db_.exec(u"DELETE FROM 合同履行计划表 WHERE ID = ?"_s, {id});
}

void PerformancePlanService::saveCheck(qint64 id, const QString& completion, const QString& checker,
                                       const QDate& checkedOn)
{
    if (db_.exec(u"UPDATE 合同履行计划表 SET 完成情况 = ?, 检查人 = ?, 检查日期 = ? WHERE ID = ?"_s,
                 {completion, checker, checkedOn, id}) != 1)
        throw platform::RuleError(performanceTexts::nodeGone);
}

} // namespace contracts
