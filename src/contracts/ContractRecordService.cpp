#include "contracts/ContractRecordService.h"

#include "contracts/CountersignService.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"

#include <QSet>

using namespace Qt::StringLiterals;
using platform::Money;

namespace contracts {

namespace {

QString dateCell(const platform::Row& r, const QString& column)
{
    return r.isNull(column) ? QString() : platform::rt::format(r.date(column), platform::rt::forms::shortDate);
}

} // namespace

QString RecordPlan::totalsText() const
{
    return u"合同总金额："_s + planned.toText() + (receipts ? u"   应收余额："_s : u"   应付余额："_s) + open.toText();
}

QStringList ContractRecordService::contractTypes() const
{
    QStringList out;
    for (const platform::Row& r : db_.query(u"SELECT 合同类型编号, 合同类型 FROM 合同类型"_s))
        out.append(r.text(u"合同类型编号"_s) + u' ' + r.text(u"合同类型"_s));
    return out;
}

QStringList ContractRecordService::suppliers(const QString& departmentCode) const
{
    QStringList out;
    for (const platform::Row& r : db_.query(
             u"SELECT 供方信息.供应商编号, 供方信息.供应商名称 FROM 供方信息"
             " INNER JOIN 供方对应部门 ON 供方信息.供应商编号 = 供方对应部门.供应商编号"
             " WHERE 供方对应部门.职能部门编号 = ? AND 供方信息.结束日期 IS NULL"_s,
             {departmentCode}))
        out.append(r.text(u"供应商编号"_s) + u' ' + r.text(u"供应商名称"_s));
    return out;
}

std::optional<ContractRecord> ContractRecordService::record(const QString& number) const
{
    const std::optional<platform::Row> r = db_.first(
        u"SELECT 合同信息.合同编号, 合同信息.合同名称, 合同信息.合同类型, 合同信息.对应部门, 合同信息.合同签订日期,"
        " 合同信息.合同生效日期, 合同信息.合同期限, 合同信息.字, 合同信息.合同终止日期, 合同信息.合同中止日期,"
        " 合同信息.合同状态, 合同信息.是否是合格供方, 合同信息.合格供方代码, 合同信息.对方单位, 合同信息.对方开户行,"
        " 合同信息.对方帐号, 合同信息.签约人, 合同信息.对方签约人, 合同信息.合同金额, 合同信息.主要条款,"
        " 合同类型.合同类别"
        " FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号"
        " WHERE 合同信息.合同编号 = ?"_s,
        {number});
    if (!r)
        return std::nullopt;
    ContractRecord c;
    c.number = r->text(u"合同编号"_s);
    c.name = r->text(u"合同名称"_s);
    c.type = r->text(u"合同类型"_s);
    c.category = r->text(u"合同类别"_s);
    c.department = r->text(u"对应部门"_s);
    c.signed_ = r->date(u"合同签订日期"_s);
    c.effective = r->date(u"合同生效日期"_s);
    c.term = r->isNull(u"合同期限"_s) ? QString() : platform::rt::format(r->value(u"合同期限"_s));
    c.unit = r->text(u"字"_s);
    c.ends = r->date(u"合同终止日期"_s);
    c.suspended = r->date(u"合同中止日期"_s);
    c.state = r->text(u"合同状态"_s);
    c.qualified = r->flag(u"是否是合格供方"_s);
    c.supplierCode = r->text(u"合格供方代码"_s);
    c.otherParty = r->text(u"对方单位"_s);
    c.otherBank = r->text(u"对方开户行"_s);
    c.otherAccount = r->text(u"对方帐号"_s);
    c.ownSigner = r->text(u"签约人"_s);
    c.otherSigner = r->text(u"对方签约人"_s);
    c.amountText = r->isNull(u"合同金额"_s) ? u"0.00"_s : platform::rt::format(r->value(u"合同金额"_s), u"#.00"_s);
    c.clauses = r->text(u"主要条款"_s);
    return c;
}

std::optional<RecordPlan> ContractRecordService::plan(const QString& number, const QString& category,
                                                      const QDate& today) const
{
    RecordPlan p;
    platform::Rows rows;
    if (category == countersignTexts::paymentContract) {
        rows = db_.query(u"SELECT 合同付款计划表.ID, 合同付款计划表.付款日期 AS 日期, 合同付款计划表.付款金额 AS 金额,"
                         " 合同付款计划表.余额, 合同付款记录.科目代号"
                         " FROM 合同付款计划表 LEFT JOIN 合同付款记录 ON 合同付款计划表.ID = 合同付款记录.合同付款计划ID"
                         " AND (合同付款记录.作废 IS NULL OR 合同付款记录.作废 <> 1)"
                         " WHERE 合同付款计划表.合同编号 = ? ORDER BY 合同付款计划表.付款日期"_s,
                         {number});
    } else if (category == countersignTexts::receiptContract) {
        p.receipts = true;
        rows = db_.query(u"SELECT 合同收款计划表.ID, 合同收款计划表.收款日期 AS 日期, 合同收款计划表.收款金额 AS 金额,"
                         " 合同收款计划表.余额, 合同收款记录.科目代号"
                         " FROM 合同收款计划表 LEFT JOIN 合同收款记录 ON 合同收款计划表.ID = 合同收款记录.合同收款计划ID"
                         " WHERE 合同收款计划表.合同编号 = ? ORDER BY 合同收款计划表.收款日期"_s,
                         {number});
    } else {
        return std::nullopt;
    }
    QSet<qint64> counted;
    for (const platform::Row& r : rows) {
        const Money amount = Money::fromValue(r.value(u"金额"_s));
        const Money balance = Money::fromValue(r.value(u"余额"_s));
        const QDate date = r.date(u"日期"_s);
        RecordPlanLine line;
        line.date = dateCell(r, u"日期"_s);
        line.amount = amount.toText();
        line.done = (amount - balance).toText();
        line.balance = balance.toText();
        line.account = r.text(u"科目代号"_s);
        line.id = r.text(u"ID"_s);
        line.dueAndOpen = !balance.isZero() && date.isValid() && date <= today;
        p.lines.append(line);
        // A row listed once per payment still counts once.
        if (!counted.contains(r.integer(u"ID"_s))) {
            counted.insert(r.integer(u"ID"_s));
            p.planned += amount;
            p.open += balance;
        }
    }
    return p;
}

ControlNode controlNodeOf(const platform::Row& r)
{
    return {r.text(u"ID"_s), r.text(u"阶段"_s), r.text(u"要求"_s), dateCell(r, u"时间节点"_s),
            r.text(u"完成情况"_s), r.text(u"检查人"_s), dateCell(r, u"检查日期"_s)};
}

QList<ControlNode> ContractRecordService::nodes(const QString& number) const
{
    QList<ControlNode> out;
    for (const platform::Row& r : db_.query(u"SELECT ID, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期"
                                            " FROM 合同履行计划表 WHERE 合同编号 = ?"_s,
                                            {number}))
        out.append(controlNodeOf(r));
    return out;
}

} // namespace contracts
