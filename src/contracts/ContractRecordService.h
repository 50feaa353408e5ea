#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Db;
class Row;
}

namespace contracts {

// The record of one contract as the record view shows it.
struct ContractRecord {
    QString number;
    QString name;
    QString type;            // 合同类型 (the type's code)
    QString category;        // 合同类型.合同类别
    QString department;      // 对应部门
    QDate signed_;           // 合同签订日期
    QDate effective;         // 合同生效日期
    QString term;            // 合同期限 as text
    QString unit;            // 字
    QDate ends;              // 合同终止日期
    QDate suspended;         // 合同中止日期
    QString state;           // 合同状态
    bool qualified = false;  // 是否是合格供方
    QString supplierCode;    // 合格供方代码
    QString otherParty;
    QString otherBank;
    QString otherAccount;
    QString ownSigner;
    QString otherSigner;
    QString amountText;      // 合同金额 as "#.00", "0.00" when empty
    QString clauses;
};

// One line of the plan tab: a plan row, once per payment made against it.
struct RecordPlanLine {
    QString date;
    QString amount;
    QString done;            // paid or received: the amount less the balance
    QString balance;
    QString account;         // 科目代号 of the payment or receipt
    QString id;
    bool dueAndOpen = false;
};

struct RecordPlan {
    bool receipts = false;
    QList<RecordPlanLine> lines;
    platform::Money planned;   // each plan row counted once
    platform::Money open;
    QString totalsText() const;
};

// A control node of the performance plan, every value as text.
struct ControlNode {
    QString id;
    QString stage;
    QString requirement;
    QString deadline;
    QString completion;
    QString checker;
    QString checkDate;
};

// A row of 合同履行计划表 as the lists show it.
ControlNode controlNodeOf(const platform::Row& r);

// The read-only contract record: the contract, the type and supplier lists,
// its receipt or payment plan with what is done and open, and its control nodes.
class ContractRecordService {
public:
    explicit ContractRecordService(platform::Db& db) : db_(db) {}

    QStringList contractTypes() const;                             // "编号 名称"
    QStringList suppliers(const QString& departmentCode) const;    // "编号 名称", in force
    std::optional<ContractRecord> record(const QString& number) const;
    // The plan of a "付款合同" or "收款合同"; none for any other category.
    std::optional<RecordPlan> plan(const QString& number, const QString& category, const QDate& today) const;
    QList<ControlNode> nodes(const QString& number) const;

private:
    platform::Db& db_;
};

} // namespace contracts
