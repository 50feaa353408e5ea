#include "common/ClaimSettlement.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::AppError;

namespace common {

namespace {

// The runtime's "invalid use of Null": a Null value where a text is needed.
constexpr int invalidUseOfNull = 94;

const QString sheetApproved = u"审核通过"_s;
const QString sheetRejected = u"审核未通过"_s;
const QString cashPayment = u"现金"_s;
const QString generatedRemark = u"费用分摊"_s;
const QString lineSuffix = u"(费用分摊)"_s;

// Dates are stored to the second, as the texts the rows always carried.
QDateTime toSecond(const QDateTime& t)
{
    if (!t.isValid())
        return t;
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}

QVariant secondOrNull(const QDateTime& t)
{
    return t.isValid() ? QVariant(toSecond(t)) : QVariant();
}

QVariant dayOrNull(const QDateTime& t)
{
    return t.isValid() ? QVariant(t.date()) : QVariant();
}

// A reversal read its records, then marked them; fewer marked than read means
// another station reversed some of them in between, and this one must not
// count them again.
void requireAllMarked(int marked, qsizetype read)
{
    if (marked != read)
        throw AppError(platform::errnum::generic, u"付款记录已被其他用户处理，本次操作已撤消，请刷新后重试。"_s);
}

} // namespace

// ---------------------------------------------------------------- claim numbers

qint64 largestClaimSerial(platform::Db& db)
{
    return db.scalar(u"SELECT MAX(流水号) AS 流水号 FROM 报销单表"_s + db.dialect().lockForUpdate())
        .toLongLong();
}

QString composeClaimNumber(const QString& year, const QString& deptCode, qint64 serial)
{
    return year + u"-"_s + deptCode + u"-"_s + QString::number(serial).rightJustified(6, u'0');
}

qint64 firstFreeClaimSerial(platform::Db& db, const QString& year, const QString& deptCode, qint64 serial)
{
    while (db.first(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"_s,
                    {composeClaimNumber(year, deptCode, serial)}))
        ++serial;
    return serial;
}

// ---------------------------------------------------------------- ClaimSettlement

ClaimSettlement::ClaimSettlement(platform::Db& db, QString userCode, const platform::Clock& clock)
    : db_(db), userCode_(std::move(userCode)), clock_(clock)
{
}

QString ClaimSettlement::deptCategory(const QString& deptCode)
{
    const auto row = db_.first(u"SELECT 职能部门类别代号 FROM 职能部门new WHERE 职能部门编号 = ?"_s, {deptCode});
    if (!row)
        return {};
    if (row->isNull(u"职能部门类别代号"_s))
        throw AppError(invalidUseOfNull, u"无效使用 Null"_s);
    return row->text(u"职能部门类别代号"_s);
}

QStringList ClaimSettlement::finaliseAllocation(qint64 claimId, bool approved)
{
    platform::Transaction tx(db_);
    const QDateTime now = toSecond(clock_.now());
    // A sheet is decided once: an approved sheet has its claims, and neither a
    // retried approval (after a lost connection, or from a second station)
    // nor a late rejection may act on it again. The guard is in the statement
    // that marks the sheet, inside this transaction.
    const QString notApprovedYet = u" WHERE 报销单ID = ? AND COALESCE(状态, '') <> ?"_s;
    if (!approved) {
        db_.exec(u"UPDATE 分摊单表 SET 是否通过 = 0, 通过日期 = ?, 状态 = ?"_s + notApprovedYet,
                 {now, sheetRejected, claimId, sheetApproved});
        tx.commit();
        return {};
    }

    // The shares in the order the sheet's save wrote them.
    const platform::Rows shares = db_.query(
        u"SELECT 分摊单明细表.ID AS 分摊单明细ID, 分摊单明细表.部门编号, 分摊单明细表.分摊金额,"
        " 分摊单表.分摊费用类别, 分摊单表.分摊类型, 分摊单表.分摊日期, 分摊单表.提交日期, 分摊单表.付款方式,"
        " 分摊单表.发卡银行, 分摊单表.银行卡种类, 分摊单表.银行卡号,"
        " 分摊单表.对方单位名称, 分摊单表.对方帐号, 分摊单表.对方银行, 分摊单表.制单人, 分摊单表.报销人,"
        " 分摊单表.项目, 分摊单表.对应科目, 分摊单表.附件类型, 分摊单表.品名, 分摊单表.规格型号, 分摊单表.签报号,"
        " 分摊单表.数量, 分摊单表.单价, 分摊单表.票据数量, 分摊单表.票据编号, 分摊单表.出票单位"
        " FROM 分摊单表 INNER JOIN 分摊单明细表 ON 分摊单表.分摊单编号 = 分摊单明细表.分摊单编号"
        " WHERE 分摊单表.报销单ID = ?"
        " ORDER BY 分摊单明细表.ID"_s,
        {claimId});
    if (shares.isEmpty()) {
        tx.commit();   // nothing written; an outer transaction goes on
        return {};
    }
    if (db_.exec(u"UPDATE 分摊单表 SET 是否通过 = 1, 通过日期 = ?, 状态 = ?"_s + notApprovedYet,
                 {now, sheetApproved, claimId, sheetApproved})
        == 0) {
        tx.commit();   // approved before: its claims exist already
        return {};
    }

    // One serial for the sheet: its claims differ by department only, unless
    // a number is taken already, which moves this share and the later ones on.
    const QString year = platform::rt::format(now, platform::rt::forms::yearKey);
    qint64 serial = largestClaimSerial(db_) + 1;
    QStringList numbers;
    for (const platform::Row& s : shares) {
        const QString dept = s.text(u"部门编号"_s);
        serial = firstFreeClaimSerial(db_, year, dept, serial);
        const QString number = composeClaimNumber(year, dept, serial);
        const bool cash = s.text(u"付款方式"_s) == cashPayment;
        auto cashOnly = [&](const QString& column) { return cash ? s.value(column) : QVariant(); };
        auto bankOnly = [&](const QString& column) { return cash ? QVariant() : s.value(column); };

        const qint64 claim = db_.insert(
            u"INSERT INTO 报销单表 (报销单编号, 部门类别编号, 部门代号, 流水号, 报销费用类别, 报销类型, 报销日期,"
            " 付款方式, 发卡银行, 银行卡种类, 银行卡号, 对方单位名称, 对方帐号, 对方银行, 报批日期,"
            " 审批通过, 审批日期, 制单人, 报销人, 备注, 报销单类型, CzyDH, updatedate)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"_s,
            {number, deptCategory(dept), dept, serial, s.value(u"分摊费用类别"_s), s.value(u"分摊类型"_s),
             dayOrNull(s.dateTime(u"分摊日期"_s)), s.value(u"付款方式"_s),
             cashOnly(u"发卡银行"_s), cashOnly(u"银行卡种类"_s), cashOnly(u"银行卡号"_s),
             bankOnly(u"对方单位名称"_s), bankOnly(u"对方帐号"_s), bankOnly(u"对方银行"_s),
             secondOrNull(s.dateTime(u"提交日期"_s)), now, s.value(u"制单人"_s), s.value(u"报销人"_s),
             generatedRemark, claimtypes::allocationGenerated, userCode_, now},
            u"报销单ID"_s);

        const qint64 line = db_.insert(
            u"INSERT INTO 报销单明细 (报销单ID, 摘要, 科目代号, 金额, CzyDH, updatedate)"
            " VALUES (?, ?, ?, ?, ?, ?)"_s,
            {claim, s.text(u"项目"_s) + lineSuffix, s.value(u"对应科目"_s), s.value(u"分摊金额"_s), userCode_, now},
            u"ID"_s);

        // Every department's document row repeats the sheet's quantity and
        // unit price; only its amount is the department's share.
        db_.exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 项目, 品名, 签报号, 数量, 单价, 票据编号, 出票单位,"
                 " 型号, 金额, 附件数量, CzyDH, updatedate)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {line, s.value(u"附件类型"_s), s.value(u"项目"_s), s.value(u"品名"_s), s.value(u"签报号"_s),
                  s.value(u"数量"_s), s.value(u"单价"_s), s.value(u"票据编号"_s), s.value(u"出票单位"_s),
                  s.value(u"规格型号"_s), s.value(u"分摊金额"_s), s.value(u"票据数量"_s), userCode_, now});

        db_.exec(u"UPDATE 分摊单明细表 SET 报销单编号 = ? WHERE ID = ?"_s, {number, s.value(u"分摊单明细ID"_s)});
        numbers.append(number);
    }
    tx.commit();
    return numbers;
}

int ClaimSettlement::voidContractPayments(const QString& voucherNumber)
{
    if (voucherNumber.trimmed().isEmpty())
        return 0;   // an empty number would match every record without a claim
    platform::Transaction tx(db_);
    const platform::Rows records = db_.query(
        u"SELECT 付款金额, 合同付款计划ID FROM 合同付款记录"_s + db_.dialect().lockForUpdate()
            + u" WHERE 凭证编号 = ? AND COALESCE(作废, 0) <> 1 ORDER BY ID"_s,
        {voucherNumber});
    for (const platform::Row& r : records) {
        if (r.isNull(u"付款金额"_s) || r.isNull(u"合同付款计划ID"_s))
            throw AppError(invalidUseOfNull, u"合同付款记录缺少付款金额或付款计划，不能作废：凭证编号 "_s + voucherNumber);
        // Two records of one plan row give it back two amounts, one at a time.
        db_.exec(u"UPDATE 合同付款计划表 SET 余额 = 余额 + ? WHERE ID = ?"_s,
                 {r.value(u"付款金额"_s), r.value(u"合同付款计划ID"_s)});
    }
    const int voided = db_.exec(u"UPDATE 合同付款记录 SET 作废 = 1 WHERE 凭证编号 = ? AND COALESCE(作废, 0) <> 1"_s,
                                {voucherNumber});
    requireAllMarked(voided, records.size());
    tx.commit();
    return voided;
}

int ClaimSettlement::resetRefundByVoucher(const QString& refundVoucherNumber)
{
    if (refundVoucherNumber.trimmed().isEmpty())
        return 0;   // an empty number would match bills that were never refunded
    platform::Transaction tx(db_);
    // The reset clears the number it selects by, so a second run finds nothing.
    const int reset = db_.exec(
        u"UPDATE WYZJ SET ZJ_Jzrq = NULL, ZJ_Tzrq = NULL, 退款凭证编号 = NULL, ZJ_Tkrq = NULL, updatedate = ?"
        " WHERE 退款凭证编号 = ?"_s,
        {clock_.today(), refundVoucherNumber});
    tx.commit();
    return reset;
}

int ClaimSettlement::reversePurchasePayments(qint64 claimId, const QString& resultText)
{
    // A record that carries a reversal's result has been taken off its plan.
    QVariantList reversedTexts{purchaseresults::voided, purchaseresults::rejected};
    if (!resultText.isEmpty() && !reversedTexts.contains(resultText))
        reversedTexts.append(resultText);
    const QString notReversed = u" AND COALESCE(处理结果, '') NOT IN ("_s + platform::boundMarks(reversedTexts.size()) + u")"_s;

    platform::Transaction tx(db_);
    const platform::Rows records = db_.query(
        u"SELECT 计划ID, 金额 FROM KC采购付款记录"_s + db_.dialect().lockForUpdate() + u" WHERE 报销单ID = ?"_s
            + notReversed,
        QVariantList{claimId} + reversedTexts);
    for (const platform::Row& r : records) {
        if (r.isNull(u"计划ID"_s) || r.isNull(u"金额"_s))
            throw AppError(invalidUseOfNull, u"采购付款记录缺少金额或付款计划，不能冲回：报销单ID "_s
                                                 + QString::number(claimId));
        db_.exec(u"UPDATE KC采购付款计划 SET 已付金额 = 已付金额 - ? WHERE ID = ?"_s,
                 {r.value(u"金额"_s), r.value(u"计划ID"_s)});
    }
    const int reversed = db_.exec(u"UPDATE KC采购付款记录 SET 处理结果 = ? WHERE 报销单ID = ?"_s + notReversed,
                                  QVariantList{resultText, claimId} + reversedTexts);
    requireAllMarked(reversed, records.size());
    tx.commit();
    return reversed;
}

// ---------------------------------------------------------------- entry points

namespace {
ClaimSettlement settlementOf(shell::Session& session)
{
    return ClaimSettlement(session.db(), session.user.CurrentUserCode, session.clock());
}
} // namespace

void FinaliseAllocation(shell::Session& session, qint64 claimId, bool approved)
{
    platform::ErrorReport(session.messages(), nullptr, platform::ErrorForm::Description).run([&] {
        settlementOf(session).finaliseAllocation(claimId, approved);
    });
}

void VoidContractPayments(shell::Session& session, const QString& voucherNumber)
{
    settlementOf(session).voidContractPayments(voucherNumber);
}

void ResetRefundByVoucher(shell::Session& session, const QString& refundVoucherNumber)
{
    settlementOf(session).resetRefundByVoucher(refundVoucherNumber);
}

bool ReversePurchasePayments(shell::Session& session, qint64 claimId, const QString& resultText)
{
    settlementOf(session).reversePurchasePayments(claimId, resultText);
    return true;
}

} // namespace common
