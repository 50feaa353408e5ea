#include "claims/accounts/BudgetBalanceService.h"

#include "platform/db/Db.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

const QStringList& budgetMonthNames()
{
    static const QStringList names{u"一月"_s, u"二月"_s, u"三月"_s, u"四月"_s, u"五月"_s, u"六月"_s,
                                   u"七月"_s, u"八月"_s, u"九月"_s, u"十月"_s, u"十一月"_s, u"十二月"_s};
    return names;
}

} // namespace

QString budgetMonthName(int month)
{
    return month >= 1 && month <= 12 ? budgetMonthNames().at(month - 1) : QString();
}

int budgetMonthOf(const QString& name)
{
    return int(budgetMonthNames().indexOf(name)) + 1;
}

std::optional<Money> BudgetBalanceService::balance(const QString& planNo, const QString& subject, int year,
                                                   int month, const QString& deptCode)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    // The month columns come from the fixed list above, never from input. A
    // Null month counts as nothing planned for that month.
    QStringList planned;
    QVariantList monthNames;
    for (int m = 1; m <= month; ++m) {
        planned << u"COALESCE("_s + budgetMonthName(m) + u", 0)"_s;
        monthNames << budgetMonthName(m);
    }
    const auto line = db_.first(u"SELECT "_s + planned.join(u" + "_s)
                                    + u" AS 计划数, 数据来源 FROM 预算详细 WHERE 计划编号 = ? AND 科目代码 = ?"_s,
                                {planNo, subject});
    if (!line)
        return std::nullopt;

    QVariantList adjustValues{subject, planNo};
    adjustValues += monthNames;
    const Money adjusted = Money::fromValue(db_.scalar(
        u"SELECT SUM(d.拟调整预算额 - d.原预算金额) FROM 预算调整审批单 a"
        " INNER JOIN 预算调整详细 d ON a.ID = d.预算调整ID"
        " WHERE d.科目代码 = ? AND a.是否通过 = 1 AND a.预算计划编号 = ? AND d.月份 IN ("_s
            + platform::boundMarks(monthNames.size()) + u")"_s,
        adjustValues));

    const QDate from(year, 1, 1);
    const QDate until = QDate(year, month, 1).addMonths(1);   // exclusive
    // Claims submitted in the period, approved or still under way, not voided,
    // not refused by the cashier; not of the kinds outside the budget.
    const Money claimed = Money::fromValue(db_.scalar(
        u"SELECT SUM(d.金额) FROM 报销单明细 d INNER JOIN 报销单表 h ON d.报销单ID = h.报销单ID"
        " WHERE h.部门代号 = ? AND d.科目代号 = ? AND h.报批日期 >= ? AND h.报批日期 < ?"
        " AND ((h.审批通过 = 1 AND h.审批日期 IS NOT NULL) OR (h.审批通过 = 0 AND h.审批日期 IS NULL))"
        " AND h.作废日期 IS NULL AND h.报销类型 <> '其他' AND h.报销类型 <> '非预算'"
        " AND (h.报销单类型 IS NULL OR h.报销单类型 <> '分摊') AND h.出纳退回 = 0"_s,
        {deptCode, subject, from, until}));

    const auto income = db_.first(
        u"SELECT SUM(d.贷方金额) AS 收入数, SUM(d.借方金额) AS 支出数"
        " FROM 收入凭证 v INNER JOIN 收入凭证明细 d ON v.ID = d.凭证ID"
        " INNER JOIN 财务科目 k ON d.科目代号 = k.科目代号"
        " WHERE v.收款部门编号 = ? AND v.凭证日期 >= ? AND v.凭证日期 < ? AND d.科目代号 = ?"
        " AND v.交审日期 IS NOT NULL AND v.作废日期 IS NULL"
        " AND (v.审批日期 IS NULL OR v.审批同意 = 1)"_s,
        {deptCode, from, until, subject});
    const Money credit = income ? Money::fromValue(income->value(u"收入数"_s)) : Money();
    const Money debit = income ? Money::fromValue(income->value(u"支出数"_s)) : Money();

    const Money plan = Money::fromValue(line->value(u"计划数"_s)) + adjusted;
    const QString source = line->text(u"数据来源"_s);
    if (source == u"收入预算"_s)
        return plan + claimed - credit;
    if (source == u"支出预算"_s || source == u"代收代付"_s)
        return plan + credit - claimed - debit;
    return Money();
}

QString BudgetBalanceService::balanceText(const QString& planNo, const QString& subject, int year, int month,
                                          const QString& deptCode)
{
    const auto b = balance(planNo, subject, year, month, deptCode);
    return b ? b->toText() : u"0"_s;
}

QString BudgetBalanceService::planFor(const QString& deptCode, int year, const QString& subject)
{
    const auto row = db_.first(
        u"SELECT p.计划编号 FROM 预算计划 p INNER JOIN 预算详细 d ON p.计划编号 = d.计划编号"
        " WHERE p.部门代号 = ? AND p.年度 = ? AND d.科目代码 = ? AND p.审核通过 = 1"
        " AND p.审核完成日期 IS NOT NULL ORDER BY p.计划编号"_s,
        {deptCode, QString::number(year), subject});
    return row ? row->text(u"计划编号"_s) : QString();
}

BudgetBalanceService::Check BudgetBalanceService::check(const QString& deptCode, const QString& subject,
                                                        Money amount, const QDate& date)
{
    const QString plan = planFor(deptCode, date.year(), subject);
    Check c;
    c.balance = plan.isEmpty() ? u"0"_s : balanceText(plan, subject, date.year(), date.month(), deptCode);
    c.ok = amount <= Money::fromText(c.balance);
    return c;
}

} // namespace claims
