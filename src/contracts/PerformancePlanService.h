#pragma once

#include "contracts/ContractRecordService.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace contracts {

// The control nodes of a contract's performance plan (合同履行计划表) and
// their completion checks.
class PerformancePlanService {
public:
    explicit PerformancePlanService(platform::Db& db) : db_(db) {}

    QList<ControlNode> nodes(const QString& number) const;
    // A new node; answers its ID. The requirement is Null when empty.
    qint64 add(const QString& number, const QString& stage, const QString& requirement, const QDate& deadline);
    // The node as the list showed it takes what the user changed of its stage,
    // requirement and deadline, or goes; one another station changed since
    // refuses (platform::changedByAnotherStation()), one gone refuses the
    // change (performanceTexts::nodeGone) and leaves nothing to delete.
    void change(const ControlNode& listed, const QString& stage, const QString& requirement, const QDate& deadline);
    void remove(const ControlNode& listed);
    // The node's check as the list showed it takes what the user changed.
    void saveCheck(const ControlNode& listed, const QString& completion, const QString& checker,
                   const QDate& checkedOn);

private:
    // The node under the row lock, none when it is gone: of two stations
    // writing one node, the second waits for the first and finds its change.
    std::optional<ControlNode> lockedNode(const ControlNode& listed);

    platform::Db& db_;
};

namespace performanceTexts {
inline const QString stageNeeded = QStringLiteral("请输入阶段！");
inline const QString deadlineNeeded = QStringLiteral("请输入时间节点");
inline const QString completionNeeded = QStringLiteral("请输入检查检查情况");
inline const QString checkerNeeded = QStringLiteral("请输入检查人");
inline const QString nodeGone = QStringLiteral("此节点已不存在，请重新打开。");
}

} // namespace contracts
