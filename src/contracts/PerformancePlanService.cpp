/*
 * Reads, adds, edits and deletes the rows of 合同履行计划表. A write to an existing row follows one path:
 * open a transaction, read the row again under a lock, compare it with the copy the caller listed,
 * then write and commit. A difference is thrown as another station's change before anything is
 * written. Edits of the plan and edits of the check compare and write separate columns, so neither
 * refuses the other.
 */
#include "contracts/PerformancePlanService.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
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

// Call this inside an open transaction, because the row lock has to last until the write that
// follows is committed.
std::optional<ControlNode> PerformancePlanService::lockedNode(const ControlNode& listed)
{
    const auto r = db_.first(u"SELECT ID, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期 FROM 合同履行计划表"_s
                                 + db_.dialect().lockForUpdate() + u" WHERE ID = ?"_s,
                             {listed.id.toLongLong()});
    if (!r)
        return std::nullopt;
    return controlNodeOf(*r);
}

namespace {

// Leaves out the check columns, so a check saved meanwhile at another station stops neither an
// edit nor a deletion of the node.
bool sameNode(const ControlNode& a, const ControlNode& b)
{
    return a.stage == b.stage && a.requirement == b.requirement && a.deadline == b.deadline;
}

bool sameCheck(const ControlNode& a, const ControlNode& b)
{
    return a.completion == b.completion && a.checker == b.checker && a.checkDate == b.checkDate;
}

// A new date is compared with the listed one as short-date text, so a date the user left alone
// compares equal and is not written.
QString nodeDate(const QDate& d)
{
    return platform::rt::format(d, platform::rt::forms::shortDate);
}

// The columns of a node the user changed, with their new values, for one
// statement's SET (none when he changed nothing) and the node's key last.
struct PlanNodeChanges {
    QStringList set;
    QVariantList values;
    // Column and value are appended together, so placeholders and values keep the same order. If
    // only the requirement and deadline change, the SET text is "要求 = ?, 时间节点 = ?" and valuesFor
    // gives the requirement, the deadline and then the ID for the WHERE.
    void add(bool changed, const QString& column, const QVariant& value)
    {
        if (!changed)
            return;
        set << column + u" = ?"_s;
        values << value;
    }
    QString assignments() const { return set.join(u", "_s); }
    QVariantList valuesFor(const ControlNode& listed) const { return values + QVariantList{listed.id.toLongLong()}; }
};

} // namespace

void PerformancePlanService::change(const ControlNode& listed, const QString& stage, const QString& requirement,
                                    const QDate& deadline)
{
    platform::Transaction tx(db_);
    const auto stored = lockedNode(listed);
    if (!stored)
        throw platform::RuleError(performanceTexts::nodeGone);
    if (!sameNode(*stored, listed))
        platform::throwChangedByAnotherStation();
    // What the user changed, and no value the list shows as it is stored.
    PlanNodeChanges changes;
    // Comparing with the listed copy is enough here, since the check above has shown that the
    // stored row still equals it.
    changes.add(stage != listed.stage, u"阶段"_s, stage);
    changes.add(requirement != listed.requirement, u"要求"_s,
                requirement.isEmpty() ? QVariant() : QVariant(requirement));
    changes.add(nodeDate(deadline) != listed.deadline, u"时间节点"_s, deadline);
    // An UPDATE with an empty SET is not valid SQL, so an unchanged node goes straight to the
    // commit.
    if (!changes.set.isEmpty())
        platform::requireAsRead(db_.exec(u"UPDATE 合同履行计划表 SET "_s + changes.assignments() + u" WHERE ID = ?"_s,
                                         changes.valuesFor(listed)));
    tx.commit();
}

void PerformancePlanService::remove(const ControlNode& listed)
{
    platform::Transaction tx(db_);
    const auto stored = lockedNode(listed);
    if (!stored) {
        tx.commit();
        return;   // gone already, as the user wanted it
    }
    if (!sameNode(*stored, listed))
        platform::throwChangedByAnotherStation();
    platform::requireAsRead(db_.exec(u"DELETE FROM 合同履行计划表 WHERE ID = ?"_s, {listed.id.toLongLong()}));
    tx.commit();
}

void PerformancePlanService::saveCheck(const ControlNode& listed, const QString& completion, const QString& checker,
                                       const QDate& checkedOn)
{
    platform::Transaction tx(db_);
    const auto stored = lockedNode(listed);
    if (!stored)
        throw platform::RuleError(performanceTexts::nodeGone);
    // Only the check columns have to match; a stage or deadline edited elsewhere since the listing
    // does not block the check.
    if (!sameCheck(*stored, listed))
        platform::throwChangedByAnotherStation();
    PlanNodeChanges changes;
    changes.add(completion != listed.completion, u"完成情况"_s, completion);
    changes.add(checker != listed.checker, u"检查人"_s, checker);
    changes.add(nodeDate(checkedOn) != listed.checkDate, u"检查日期"_s, checkedOn);
    if (!changes.set.isEmpty())
        platform::requireAsRead(db_.exec(u"UPDATE 合同履行计划表 SET "_s + changes.assignments() + u" WHERE ID = ?"_s,
                                         changes.valuesFor(listed)));
    tx.commit();
}

} // namespace contracts
