/*
 * Reads the payments a claim made on purchase-order lines and the payment plan of one such line,
 * and totals what the plan leaves open. Both queries copy joined rows into plain structs; a
 * payment's lineId is the key that plan() takes. planBalanceTotal then works on the rows of plan()
 * without the database and depends on the order that query gives them.
 */
#include "claims/attachments/PurchaseDetailService.h"

#include "claims/attachments/ClaimAttachmentService.h"
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

// Keeps a Null amount apart from a real zero, which Money::fromValue alone would not show.
std::optional<Money> purchaseMoneyOrNone(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return std::nullopt;
    return Money::fromValue(r.value(column));
}

} // namespace

QString PlanRow::claimText() const
{
    return result.isEmpty() ? claimNo : claimNo + u' ' + result;
}

Money planBalanceTotal(const QList<PlanRow>& rows)
{
    Money total;
    qint64 counted = 0;
    bool any = false;
    for (const PlanRow& r : rows) {
        // A plan with several payments comes as several rows carrying the same balance, so only
        // its first row counts: 1000 planned and 600 paid in two payments adds 400, not 800. This
        // compares neighbours only, so rows of one plan must stand together. The flag any lets a
        // first row with planId 0 count too.
        if (any && r.planId == counted)
            continue;
        total += r.balance();
        counted = r.planId;
        any = true;
    }
    return total;
}

QList<PurchasePayment> PurchaseDetailService::payments(qint64 claimId)
{
    QList<PurchasePayment> result;
    // The inner joins leave out a payment whose plan, order line or order is not found.
    const platform::Rows rows = db_.query(
        u"SELECT r.付款日期, r.金额, r.发票编号, l.物品编号, l.名称, o.采购单编号, l.单位, l.采购数量, l.采购单价,"
        " l.金额 AS 采购金额, p.计划金额, r.供应商, l.ID AS 清单ID"
        " FROM KC采购付款记录 r INNER JOIN KC采购付款计划 p ON r.计划ID = p.ID"
        " INNER JOIN KC采购单清单 l ON p.采购单清单ID = l.ID"
        " INNER JOIN KC采购单 o ON l.采购单ID = o.ID"
        " WHERE r.报销单ID = ? ORDER BY o.采购单编号"_s,
        {claimId});
    for (const platform::Row& r : rows) {
        PurchasePayment p;
        p.orderNo = r.text(u"采购单编号"_s);
        p.itemCode = r.text(u"物品编号"_s);
        p.itemName = r.text(u"名称"_s);
        p.unit = r.text(u"单位"_s);
        p.unitPrice = purchaseMoneyOrNone(r, u"采购单价"_s);
        p.quantity = r.isNull(u"采购数量"_s) ? QString() : plainNumberText(Money::fromValue(r.value(u"采购数量"_s)));
        p.lineAmount = purchaseMoneyOrNone(r, u"采购金额"_s);
        p.planned = purchaseMoneyOrNone(r, u"计划金额"_s);
        p.paid = purchaseMoneyOrNone(r, u"金额"_s);
        p.paidOn = r.date(u"付款日期"_s);
        p.invoiceNo = r.text(u"发票编号"_s);
        p.supplier = r.text(u"供应商"_s);
        p.lineId = r.integer(u"清单ID"_s);
        result.append(p);
    }
    return result;
}

QList<PlanRow> PurchaseDetailService::plan(qint64 lineId)
{
    QList<PlanRow> result;
    // The left joins keep a planned payment nobody has paid yet: it comes as one row with no paid
    // amount and no claim number.
    const platform::Rows rows = db_.query(
        u"SELECT p.ID AS 计划ID, p.计划日期, p.计划金额, p.已付金额, r.金额, r.付款日期, b.报销单编号, r.处理结果"
        " FROM KC采购付款计划 p LEFT JOIN KC采购付款记录 r ON p.ID = r.计划ID"
        " LEFT JOIN 报销单表 b ON r.报销单ID = b.报销单ID"
        " WHERE p.采购单清单ID = ? ORDER BY p.ID, r.付款日期"_s,
        {lineId});
    for (const platform::Row& r : rows) {
        PlanRow p;
        p.planId = r.integer(u"计划ID"_s);
        p.plannedOn = r.date(u"计划日期"_s);
        p.planned = Money::fromValue(r.value(u"计划金额"_s));
        p.planPaid = Money::fromValue(r.value(u"已付金额"_s));
        p.paidOn = r.date(u"付款日期"_s);
        p.paid = purchaseMoneyOrNone(r, u"金额"_s);
        p.claimNo = r.text(u"报销单编号"_s);
        p.result = r.text(u"处理结果"_s);
        result.append(p);
    }
    return result;
}

} // namespace claims
