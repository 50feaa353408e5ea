#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace claims {

// One payment a claim made on a purchase-order line.
struct PurchasePayment {
    QString orderNo;        // KC采购单.采购单编号
    QString itemCode;       // 物品编号
    QString itemName;       // 名称
    QString unit;           // 单位
    std::optional<platform::Money> unitPrice;   // 采购单价
    QString quantity;       // 采购数量
    std::optional<platform::Money> lineAmount;  // the line's 金额
    std::optional<platform::Money> planned;     // 计划金额
    std::optional<platform::Money> paid;        // the payment's 金额
    QDate paidOn;           // 付款日期
    QString invoiceNo;      // 发票编号
    QString supplier;       // 供应商
    qint64 lineId = 0;      // KC采购单清单.ID
};

// One planned payment of a line with one of its payments (or none).
struct PlanRow {
    qint64 planId = 0;
    QDate plannedOn;                 // 计划日期
    platform::Money planned;         // 计划金额, Null as 0
    platform::Money planPaid;        // 已付金额, Null as 0
    QDate paidOn;                    // the payment's 付款日期; invalid without one
    std::optional<platform::Money> paid;   // the payment's 金额
    QString claimNo;                 // the paying claim's 报销单编号
    QString result;                  // 处理结果
    platform::Money balance() const { return planned - planPaid; }
    // The claim number, followed by a blank and the result when there is one.
    QString claimText() const;
};

// The open balance of a plan: each planned payment's balance once.
platform::Money planBalanceTotal(const QList<PlanRow>& rows);

// Reads what a material-purchase claim paid; the purchase tables belong to
// the stock programs and are only read here.
class PurchaseDetailService {
public:
    explicit PurchaseDetailService(platform::Db& db) : db_(db) {}

    // The claim's payments in purchase-order order.
    QList<PurchasePayment> payments(qint64 claimId);
    // The plan of a purchase-order line, in plan order, each plan's payments
    // in the order they were made.
    QList<PlanRow> plan(qint64 lineId);

private:
    platform::Db& db_;
};

} // namespace claims
