#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace claims {

// The twelve month names, which are also the month columns of 预算详细 and
// the values of 预算调整详细.月份; 1-based month -> name, "" outside 1..12.
QString budgetMonthName(int month);
// 1..12 for a month name, 0 for anything else ("全年" included).
int budgetMonthOf(const QString& name);

// The budget balance of one subject of a department's budget plan, from
// January to a month: the plan's months, the approved adjustments of those
// months, the department's claims under way or approved and its income
// vouchers of the period, combined by the line's 数据来源.
class BudgetBalanceService {
public:
    explicit BudgetBalanceService(platform::Db& db) : db_(db) {}

    // Nullopt when the plan has no line for the subject. `month` is 1..12.
    std::optional<platform::Money> balance(const QString& planNo, const QString& subject, int year, int month,
                                           const QString& deptCode);
    // The balance as the window shows it: "#0.00", "0" without a plan line.
    QString balanceText(const QString& planNo, const QString& subject, int year, int month, const QString& deptCode);

    // The approved plan of the department and year that has a line for the subject; "" when none.
    QString planFor(const QString& deptCode, int year, const QString& subject);

    struct Check {
        bool ok = false;
        QString balance;   // the text of the balance box
    };
    // Whether `amount` fits in the subject's balance for the month of `date`.
    Check check(const QString& deptCode, const QString& subject, platform::Money amount, const QDate& date);

private:
    platform::Db& db_;
};

} // namespace claims
