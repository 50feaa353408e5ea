#pragma once

#include "contracts/ContractRecordService.h"

#include <QDate>
#include <QList>
#include <QString>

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
    void change(qint64 id, const QString& stage, const QString& requirement, const QDate& deadline);
    void remove(qint64 id);
    void saveCheck(qint64 id, const QString& completion, const QString& checker, const QDate& checkedOn);

private:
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
