/*
 * Fills the claim tables in the order their keys need: construction adds the account, claim()
 * returns a header ID for line() and step(), and line() returns the ID that documents() takes. The
 * calls share one database reference and a running claim number.
 */
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

// Writes claims of 工程部 for the voucher tests: a header, its lines on the
// test account 990001 "测试科目", their documents and answered steps.
class VoucherClaimRows {
public:
    // Adds account 990001 at once, so line()'s default account exists. Resetting the database
    // afterwards would remove it.
    explicit VoucherClaimRows(platform::Db& db) : db_(db)
    {
        db_.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('990001', '测试科目')"));
    }
    // Left-out arguments are invalid QVariants and are stored as NULL; department and date are
    // fixed in the SQL.
    qint64 claim(const QVariant& payment, const QVariant& card = {}, const QVariant& counterparty = {},
                 const QVariant& account = {}, const QVariant& bank = {}, const QVariant& voucherNo = {},
                 const QVariant& writer = QStringLiteral("刘洋"), const QVariant& claimant = QStringLiteral("吴刚"))
    {
        return db_.insert(QStringLiteral(
                              "INSERT INTO 报销单表 (报销单编号, 部门代号, 报销日期, 付款方式, 银行卡号, 对方单位名称, 对方帐号,"
                              " 对方银行, 凭证编号, 制单人, 报销人) VALUES (?, '0104', '2026-12-01', ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("T-%1").arg(++serial_), payment, card, counterparty, account, bank, voucherNo,
                           writer, claimant},
                          QStringLiteral("报销单ID"));
    }
    qint64 line(qint64 claim, const QString& summary, const QVariant& amount, const QVariant& tax,
                const QString& account = QStringLiteral("990001"))
    {
        return db_.insert(QStringLiteral("INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, 税额) VALUES (?, ?, ?, ?, ?)"),
                          {claim, account, summary, amount, tax}, QStringLiteral("ID"));
    }
    void documents(qint64 line, const QVariant& count)
    {
        db_.exec(QStringLiteral("INSERT INTO 报销附件 (报销单明细ID, 附件类型, 附件数量) VALUES (?, '发票', ?)"), {line, count});
    }
    // An answered step of 工程部's post GW011 (吴刚's since 2023).
    void step(qint64 claim, int order, const QVariant& date = QStringLiteral("2026-12-02"))
    {
        db_.exec(QStringLiteral("INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批人)"
                                " VALUES (?, '0104', 'GW011', ?, 1, ?, '某人')"),
                 {claim, order, date});
    }

private:
    // Not owned; the database must outlive this object.
    platform::Db& db_;
    // Incremented before use, so an instance's first claim is T-1.
    int serial_ = 0;
};
