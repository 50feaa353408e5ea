#pragma once

#include "platform/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace contracts {

// One instalment of a receipt or payment plan, as the plan grid holds it.
struct PlanRow {
    QString id;              // empty for a row not yet saved
    QString date;
    QString amount;
    QString balance;         // 余额
    QString condition;
    std::optional<platform::Money> listedBalance;   // 余额 as it was listed, for a saved row; nullopt when Null
    QString amountInBox;     // the listed amount as the edit box shows it ("#.00")
    // For a saved row handed back for saving: the amount and 余额 texts it was
    // listed with. A cell that still holds its listed text holds the stored
    // figure, which is read as stored.
    QString listedAmount;
    QString listedBalanceText;
};

// One instalment as saving writes it: the grid's texts read once. An empty
// cell is Null.
struct PlanEntry {
    QString id;              // empty for a row not yet saved
    std::optional<QDate> date;
    std::optional<platform::Money> amount;
    std::optional<platform::Money> balance;
    QString condition;
    std::optional<platform::Money> listedBalance;
};

// Reads the grid's rows for saving, row by row (date, amount, 余额), at the
// window's edge: a date or amount that is none is refused with RuleError
// naming its row (`amountName` names the amount column), as is an amount
// with more than two decimals; an amount past the range raises the overflow
// error. A saved row's figure that still holds its listed text is the stored
// one and is read as stored, whatever its decimals or size.
QList<PlanEntry> readPlanRows(const QList<PlanRow>& rows, const QString& amountName);

// A control node of the contract's performance plan, for the generators.
struct PlanNode {
    QString stage;
    QDate deadline;
};

// The receipt plan (合同收款计划表) or the payment plan (合同付款计划表) of
// one contract. Writes are made by a holder of "合同会签", in one
// transaction each.
class PlanService {
public:
    PlanService(platform::Db& db, const shell::CurrentUser& user, bool receipts);

    bool receipts() const { return receipts_; }
    QList<PlanRow> list(const QString& number) const;
    QList<PlanNode> nodes(const QString& number) const;

    const QString& amountColumn() const { return amountColumn_; }

    // Writes every row; new rows get their ID. A saved row's 余额 keeps
    // what changed in the table since it was listed (a payment posted
    // meanwhile) and adds the user's own change.
    void save(const QString& number, QList<PlanEntry>& rows);
    // Deletes one saved row; a payment row with payments made cannot go.
    void deleteRow(qint64 id);
    // Deletes every row of the contract, unless a payment row has payments.
    void clear(const QString& number);

private:
    void checkMayWrite() const;
    void deleteWhere(const QString& column, const QVariant& value);
    platform::Db& db_;
    const shell::CurrentUser& user_;
    bool receipts_;
    QString table_, dateColumn_, amountColumn_, conditionColumn_;
};

namespace planTexts {
inline const QString saved = QStringLiteral("计划保存完成");
inline const QString notAllowed = QStringLiteral("您没有修改合同收付款计划的权限！");
inline const QString hasPayments = QStringLiteral("该付款计划已有付款记录，不能删除！");
inline const QString badDate = QStringLiteral("第%1行的日期“%2”不是有效的日期，计划未保存。");
inline const QString badAmount = QStringLiteral("第%1行的%2“%3”不是有效的金额，计划未保存。");
inline const QString rowGone = QStringLiteral("第%1行的计划已不存在，计划未保存，请重新打开。");
inline const QString countersignItem = QStringLiteral("合同会签");
}

} // namespace contracts
