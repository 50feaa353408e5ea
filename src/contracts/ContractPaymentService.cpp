/*
 * Reads what a contract payment needs and posts it as a claim. The queries supply the payment
 * plan, accounts, payee, handlers and pay card, and figures combines the approved budget with the
 * amount already used. Posting checks the input, then in one transaction adds new plan rows,
 * writes the claim with its lines and records a payment against each ticked instalment. The claim
 * number ties those records to the claim, and the conditional balance update decides at the end
 * whether the whole posting stands.
 */
#include "contracts/ContractPaymentService.h"

#include "claims/accounts/BudgetBalanceService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using platform::Money;

namespace contracts {

namespace {

const QString documentKind = u"合同"_s;

// Cuts the fraction of a second, so 10:15:30.678 becomes 10:15:30. The result is built as local
// time from the date and clock reading of the argument.
QDateTime toSecond(const QDateTime& t)
{
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}

// Text of nothing but blanks becomes an invalid QVariant, which is stored as Null instead of an
// empty string.
QVariant trimmedOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Keeps Null apart from an empty string. cashCardProblem depends on the difference: it refuses a
// Null bank or card number, while an empty one passes.
std::optional<QString> textOrNullopt(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return std::nullopt;
    return r.text(column);
}

} // namespace

// "1001 Name" gives "1001". Text without a blank counts whole as the code, and handlerName
// likewise returns it whole as the name.
QString handlerCode(const QString& handlerText)
{
    const qsizetype blank = handlerText.indexOf(u' ');
    return blank < 0 ? handlerText : handlerText.left(blank);
}

QString handlerName(const QString& handlerText)
{
    const qsizetype blank = handlerText.indexOf(u' ');
    // Cuts at the first blank alone, so "1001 First Last" keeps "First Last".
    return blank < 0 ? handlerText : handlerText.mid(blank + 1);
}

QStringList ContractPaymentService::categories()
{
    QStringList out;
    for (const platform::Row& r : db_.query(u"SELECT 类别 FROM 科目类别 ORDER BY 类别"_s))
        out << r.text(u"类别"_s);
    return out;
}

QList<PlanInstalment> ContractPaymentService::plan(const QString& contractNo)
{
    QList<PlanInstalment> out;
    // The payments are summed per instalment before the join, so an instalment paid in three parts
    // still comes back as one row. Void payments are left out of the sum, and the left join keeps
    // instalments that have no payment yet.
    const platform::Rows rows = db_.query(
        u"SELECT p.ID, p.合同编号, p.付款日期, p.付款金额, p.余额, r.已付金额 FROM 合同付款计划表 p"
        " LEFT JOIN (SELECT 合同付款计划ID, SUM(付款金额) AS 已付金额 FROM 合同付款记录 WHERE (作废 = 0)"
        " GROUP BY 合同付款计划ID) r ON r.合同付款计划ID = p.ID"
        " WHERE p.合同编号 = ? ORDER BY p.ID"_s,
        {contractNo});
    for (const platform::Row& r : rows) {
        PlanInstalment i;
        i.id = r.integer(u"ID"_s);
        i.dateValue = r.dateTime(u"付款日期"_s);
        i.date = r.isNull(u"付款日期"_s) ? QString() : platform::rt::format(QVariant(i.dateValue));
        i.amount = Money::fromValue(r.value(u"付款金额"_s));
        // A Null balance leaves the field as constructed, so it is not mistaken for a balance that
        // was read.
        if (!r.isNull(u"余额"_s))
            i.balance = Money::fromValue(r.value(u"余额"_s));
        i.paid = Money::fromValue(r.value(u"已付金额"_s));
        out << i;
    }
    return out;
}

std::optional<AccountAttributes> ContractPaymentService::account(const QString& code)
{
    const auto r = db_.first(u"SELECT 科目名称, 预算, 非预算, 冲成本, 向公司借款, 其他, 费用类别 FROM 财务科目 WHERE 科目代号 = ?"_s,
                             {code});
    if (!r)
        return std::nullopt;
    AccountAttributes a;
    a.name = r->text(u"科目名称"_s);
    a.category = r->text(u"费用类别"_s);
    // The order of this list decides when an account has several flags: with both 预算 and 冲成本 set
    // the class is 预算. With none set it stays as constructed.
    for (const QString& flag : {u"预算"_s, u"非预算"_s, u"冲成本"_s, u"向公司借款"_s, u"其他"_s}) {
        if (r->flag(flag)) {
            a.accountClass = flag;
            break;
        }
    }
    return a;
}

// Uses the same filter and plan order as budgetPlanFor, so both settle on the lowest approved plan
// number that holds the account. Change the two together. The flags tell whether 公式 and 数据代号 are
// filled in, not what they contain.
std::optional<BudgetLineFlags> ContractPaymentService::budgetLine(const QString& deptCode, int year,
                                                                  const QString& account)
{
    const auto r = db_.first(
        u"SELECT 预算详细.公式, 预算详细.数据代号 FROM 预算计划 INNER JOIN 预算详细 ON 预算计划.计划编号 = 预算详细.计划编号"
        " WHERE 预算计划.部门代号 = ? AND 预算计划.年度 = ? AND 预算详细.科目代码 = ?"
        " AND 预算计划.审核通过 = 1 AND 预算计划.审核完成日期 IS NOT NULL ORDER BY 预算计划.计划编号"_s,
        {deptCode, year, account});
    if (!r)
        return std::nullopt;
    return BudgetLineFlags{!r->isNull(u"公式"_s), !r->isNull(u"数据代号"_s)};
}

std::optional<PayeeBank> ContractPaymentService::payeeBank(const QString& payee)
{
    const auto r = db_.first(u"SELECT 开户银行, 银行帐号 FROM 银行帐号 WHERE 对方单位 = ?"_s, {payee});
    if (!r)
        return std::nullopt;
    return PayeeBank{r->text(u"开户银行"_s), r->text(u"银行帐号"_s)};
}

QList<Handler> ContractPaymentService::handlers(const QString& deptCode)
{
    QList<Handler> out;
    // One row per post, so a person with two posts in the department is listed twice. The inner
    // join drops posts whose staff number has no employee row.
    const platform::Rows rows = db_.query(
        u"SELECT 岗位信息new.工号, 员工档案.姓名 FROM 岗位信息new INNER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位信息new.职能部门代号 = ? ORDER BY 岗位信息new.岗位代号"_s,
        {deptCode});
    for (const platform::Row& r : rows)
        out << Handler{r.text(u"工号"_s), r.text(u"姓名"_s)};
    return out;
}

// No value means there is no such department, which differs from a department whose category text
// is empty.
std::optional<QString> ContractPaymentService::deptCategory(const QString& deptCode)
{
    const auto r = db_.first(u"SELECT 职能部门类别代号 FROM 职能部门new WHERE 职能部门编号 = ?"_s, {deptCode});
    if (!r)
        return std::nullopt;
    return r->text(u"职能部门类别代号"_s);
}

QList<PaymentRecord> ContractPaymentService::payments(const QString& contractNo)
{
    QList<PaymentRecord> out;
    // A payment record carries the plan row's ID, not the contract number, so the contract is
    // found through the plan table. Void records are listed too, whereas the paid sum in plan
    // leaves them out.
    const platform::Rows rows = db_.query(
        u"SELECT 合同付款记录.付款日期, 合同付款记录.付款金额, 合同付款记录.凭证编号, 合同付款记录.支付确认单编号"
        " FROM 合同付款记录 INNER JOIN 合同付款计划表 ON 合同付款记录.合同付款计划ID = 合同付款计划表.ID"
        " WHERE 合同付款计划表.合同编号 = ? ORDER BY 合同付款记录.付款日期"_s,
        {contractNo});
    for (const platform::Row& r : rows) {
        PaymentRecord p;
        p.date = r.isNull(u"付款日期"_s) ? QString() : platform::rt::format(QVariant(r.dateTime(u"付款日期"_s)));
        p.amount = Money::fromValue(r.value(u"付款金额"_s));
        p.voucher = r.text(u"凭证编号"_s);
        p.confirmation = r.text(u"支付确认单编号"_s);
        out << p;
    }
    return out;
}

std::optional<PayCard> ContractPaymentService::payCard(const QString& staffCode)
{
    const auto r = db_.first(u"SELECT 员工编号, 银行, 卡名, 卡号 FROM 银行卡设置 WHERE 员工编号 = ?"_s, {staffCode});
    if (!r)
        return std::nullopt;
    return PayCard{textOrNullopt(*r, u"银行"_s), textOrNullopt(*r, u"卡名"_s), textOrNullopt(*r, u"卡号"_s)};
}

// An empty answer means the card can be used. The checks run from the missing row to the bank and
// then the card number, and the first problem found is the one reported. The card name is not
// checked, so post has to cope with a Null there.
QString ContractPaymentService::cashCardProblem(const QString& handlerText)
{
    const auto card = payCard(handlerCode(handlerText));
    if (!card)
        return u"你选择现金付款，但经办人 "_s + handlerText + u" 的银行卡信息未设置，请核对!"_s;
    if (!card->bank)
        return handlerText + u"发卡银行未设置，请核对!"_s;
    if (!card->cardNo)
        return handlerText + u"银行卡号未设置，请核对!"_s;
    return {};
}

// ---------------------------------------------------------------- budget figures

QString ContractPaymentService::budgetPlanFor(const QString& deptCode, int year, const QString& account)
{
    // Approval takes both the passed flag and a completion date. With several matching plans the
    // lowest plan number wins, and with none the answer is an empty string.
    const auto r = db_.first(
        u"SELECT 预算计划.计划编号 FROM 预算计划 INNER JOIN 预算详细 ON 预算计划.计划编号 = 预算详细.计划编号"
        " WHERE 预算计划.部门代号 = ? AND 预算计划.年度 = ? AND 预算详细.科目代码 = ?"
        " AND 预算计划.审核通过 = 1 AND 预算计划.审核完成日期 IS NOT NULL ORDER BY 预算计划.计划编号"_s,
        {deptCode, year, account});
    return r ? r->text(u"计划编号"_s) : QString();
}

// Adds the planned months, the approved adjustments and the income. With 1000 planned for each of
// three months, an adjustment of 200 and income of 50, the budget through March is 3250.
Money ContractPaymentService::budgetToDate(const QString& planNo, int month, const QString& account,
                                           const QString& deptCode, int year)
{
    if (month < 1 || month > 12)
        return Money();
    // The month columns come from the fixed list of month names, never from
    // input. A plan line with an empty month up to this one has no planned
    // figure to date: its sum is Null and the plan part counts 0, while the
    // adjustments and the income still count.
    QStringList planned;
    QVariantList adjustValues{account, planNo};
    // For month 3 this yields three columns joined by plus signs and three more bound values.
    // adjustValues must keep account, plan, then months, because the adjustment query has its
    // marks in that order.
    for (int m = 1; m <= month; ++m) {
        planned << claims::budgetMonthName(m);
        adjustValues << claims::budgetMonthName(m);
    }
    const auto line = db_.first(u"SELECT "_s + planned.join(u" + "_s)
                                    + u" AS 计划数 FROM 预算详细 WHERE 计划编号 = ? AND 科目代码 = ?"_s,
                                {planNo, account});
    if (!line)
        return Money();   // without a plan line the budget is nothing, whatever else exists

    // Each adjustment counts as the difference between new and original amount: raising a month
    // from 1000 to 1200 adds 200.
    const Money adjusted = Money::fromValue(db_.scalar(
        u"SELECT SUM(预算调整详细.拟调整预算额 - 预算调整详细.原预算金额) FROM 预算调整审批单"
        " INNER JOIN 预算调整详细 ON 预算调整审批单.ID = 预算调整详细.预算调整ID"
        " WHERE 预算调整详细.科目代码 = ? AND 预算调整审批单.是否通过 = 1 AND 预算调整审批单.预算计划编号 = ?"
        " AND 预算调整详细.月份 IN ("_s
            + platform::boundMarks(month) + u")"_s,
        adjustValues));

    // Income of the department's vouchers from January through the month:
    // handed in, not void, and not refused; an expenditure account's income
    // lowers its budget.
    const QDate from(year, 1, 1);
    // The upper bound is the first day of the next month and is itself excluded, so vouchers with
    // a time on the last day still count. For December it falls on 1 January of the following
    // year.
    const QDate until = QDate(year, month, 1).addMonths(1);
    const Money income = Money::fromValue(db_.scalar(
        u"SELECT SUM(CASE WHEN 财务科目.支出项 = 1 THEN -收入凭证明细.贷方金额 ELSE 收入凭证明细.贷方金额 END)"
        " FROM 收入凭证 INNER JOIN 收入凭证明细 ON 收入凭证.ID = 收入凭证明细.凭证ID"
        " INNER JOIN 财务科目 ON 收入凭证明细.科目代号 = 财务科目.科目代号"
        " WHERE 收入凭证.收款部门编号 = ? AND 收入凭证.凭证日期 >= ? AND 收入凭证.凭证日期 < ?"
        " AND 收入凭证.交审日期 IS NOT NULL AND 收入凭证.作废日期 IS NULL"
        " AND (收入凭证.审批日期 IS NULL OR 收入凭证.审批同意 = 1) AND 收入凭证明细.科目代号 = ?"_s,
        {deptCode, from, until, account}));

    // Rounded once, after the three parts are added, so that their own fractions of a cent are not
    // rounded separately.
    return (Money::fromValue(line->value(u"计划数"_s)) + adjusted + income).roundedToCents();
}

// Sums claim lines, so a claim spread over several accounts adds just its share for this one. A
// claim whose 报销类型 is Null drops out, because comparing Null with <> is never true in SQL.
Money ContractPaymentService::usedBudget(const QString& account, const QString& deptCode)
{
    // Submitted claims approved or still under way, not void, within the
    // budget, not allocation claims, not returned by the cashier; of any year.
    // A claim entered in the claim window has no 报销单类型 (Null) and counts:
    // only the allocation claims are left out.
    return Money::fromValue(db_.scalar(
                                u"SELECT SUM(报销单明细.金额) FROM 报销单明细"
                                " INNER JOIN 报销单表 ON 报销单明细.报销单ID = 报销单表.报销单ID"
                                " WHERE 报销单表.报批日期 IS NOT NULL"
                                " AND ((报销单表.审批通过 = 1 AND 报销单表.审批日期 IS NOT NULL)"
                                " OR (报销单表.审批通过 = 0 AND 报销单表.审批日期 IS NULL))"
                                " AND 报销单表.作废日期 IS NULL"
                                " AND 报销单表.报销类型 <> '其他' AND 报销单表.报销类型 <> '非预算'"
                                " AND COALESCE(报销单表.报销单类型, '') <> '分摊'"
                                " AND 报销单表.出纳退回 = 0"
                                " AND 报销单明细.科目代号 = ? AND 报销单表.部门代号 = ?"_s,
                                {account, deptCode}))
        .roundedToCents();
}

BudgetFigures ContractPaymentService::figures(const QString& account, Money lineAmount, const QString& deptCode,
                                              const QDate& today)
{
    // The given day fixes both the plan year and the last month counted: 15 March takes January
    // through March of that year. The used amount has no such limit.
    const QString plan = budgetPlanFor(deptCode, today.year(), account);
    return combine(budgetToDate(plan, today.month(), account, deptCode, today.year()), usedBudget(account, deptCode),
                   lineAmount);
}

// Works on the given amounts alone, without reading the database. Budget 1000, used 300 and a line
// of 250 give cumulative 550 and remaining 450. A line of 800 gives 1100 and -100: overspending
// shows as a negative remainder and is not refused here.
BudgetFigures ContractPaymentService::combine(Money budget, Money used, Money lineAmount)
{
    BudgetFigures f;
    f.budget = budget;
    f.used = used;
    f.cumulative = (f.used + lineAmount).roundedToCents();
    f.remaining = (f.budget - f.cumulative).roundedToCents();
    return f;
}

// ---------------------------------------------------------------- posting

PostingResult ContractPaymentService::post(const ContractPayment& p, const QDateTime& moment,
                                           const std::function<void(const QString&)>& progress)
{
    // One moment, cut to the second, stamps the claim, its lines and its attachment alike.
    const QDateTime now = toSecond(moment);
    const Money amount = p.amount;
    // Index 0 pays to the payee's bank account and index 1 to the handler's card. Another index
    // would take the card columns too, with the empty texts that card starts with.
    const bool bank = p.methodIndex == 0;
    PostingResult result;

    // The plan never loses more than the claim pays, and no instalment gains
    // from a payment.
    Money booked;
    for (const PostedInstalment& i : p.instalments) {
        // The same test guards the loop that writes the records, so the total checked here is the
        // total recorded there. Keep both in step.
        if (!i.ticked || !i.amount)
            continue;
        if (*i.amount < Money())
            throw platform::RuleError(paymentTexts::notNegative);
        booked += *i.amount;
    }
    // Paying 1000 may be booked as 600 and 400, or as 600 alone, but 600 and 500 is refused.
    if (booked > amount)
        throw platform::RuleError(paymentTexts::moreThanPaid);
    // Lines without an account are ignored here because they are not written later either.
    for (const PostedDetail& d : p.details)
        if (!d.account.isEmpty() && d.amount < Money())
            throw platform::RuleError(paymentTexts::detailNotNegative);

    // Opened after the checks that need just the input, so a refusal there never starts a
    // transaction. From here on a throw leaves before the commit and nothing is kept.
    platform::Transaction tx(db_);

    // A cash payment goes onto the handler's card, read in the same
    // transaction as the claim that names it.
    PayCard card{QString(), QString(), QString()};
    if (p.methodIndex == 1) {
        const QString problem = cashCardProblem(p.handlerText);
        if (!problem.isEmpty())
            throw platform::RuleError(problem);
        // The dereference relies on cashCardProblem having found the row moments ago in this
        // transaction.
        card = *payCard(handlerCode(p.handlerText));
    }

    // Instalments added on screen become plan rows first.
    QList<qint64> planIds;
    // Instalments with plan ID 0 are added whether ticked or not. planIds gets one entry per
    // instalment, old or new, because the payment loop looks IDs up by the same index.
    for (const PostedInstalment& i : p.instalments) {
        qint64 id = i.planId;
        if (id == 0) {
            // The balance starts at the full planned amount and the payment loop lowers it: 500
            // planned and 200 paid now leaves 300.
            id = db_.insert(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES (?, ?, ?, ?)"_s,
                            {p.contractNo, p.paymentDate, i.planned.toValue(), i.planned.toValue()}, u"ID"_s);
            result.newPlanIds << id;
        }
        planIds << id;
    }

    // The claim number: the payment date's year, the handling department and
    // the first free serial after the largest, all read inside this
    // transaction so no other station takes the same serial meanwhile.
    const QString year = p.paymentDate.toString(u"yyyy"_s);
    const qint64 serial = common::firstFreeClaimSerial(db_, year, p.deptCode, common::largestClaimSerial(db_) + 1);
    result.claimNumber = common::composeClaimNumber(year, p.deptCode, serial);

    // Columns and values grow side by side. Each addition must put the same number of entries in
    // the same order into both, since the insert takes its marks from the column count and pairs
    // them by position.
    QStringList columns{u"报销单编号"_s, u"部门类别编号"_s, u"部门代号"_s, u"流水号"_s, u"一事一报"_s,
                        u"报销费用类别"_s, u"报销类型"_s, u"报销日期"_s, u"付款方式"_s};
    QVariantList values{result.claimNumber, p.deptCategory, p.deptCode, serial, p.oneClaimOneReport ? 1 : 0,
                        p.categoryText, p.kindText, p.paymentDate, p.methodText};
    if (bank) {
        columns << u"对方单位名称"_s << u"对方帐号"_s << u"对方银行"_s;
        values << p.payee << p.payeeAccount << p.payeeBank;
    } else {
        columns << u"发卡银行"_s << u"银行卡种类"_s << u"银行卡号"_s;
        // A Null card name reaches this point, as the card check lets it through, and is stored as
        // empty text.
        values << card.bank.value_or(QString()) << card.cardName.value_or(QString())
               << card.cardNo.value_or(QString());
    }
    // The handler's name without the code fills both 制单人 and 报销人, while userCode_ goes to CzyDH.
    const QString handler = handlerName(p.handlerText);
    columns << u"报销单类型"_s << u"制单人"_s << u"报销人"_s << u"备注"_s << u"CzyDH"_s << u"updatedate"_s;
    values << common::claimtypes::contractPayment << handler << handler << u""_s << userCode_ << now;
    if (p.oneClaimOneReport) {
        // With a total of 12000, 3000 already paid and 2000 now, the cumulative payment is 5000
        // and the remainder 7000.
        const Money total = p.contractTotal;
        const Money paid = p.contractPaid;
        columns << u"票据编号"_s << u"合同编号"_s << u"出票单位"_s << u"合同名称"_s << u"甲方"_s << u"乙方"_s
                << u"合同总金额"_s << u"合同已付金额"_s << u"本次请款金额"_s << u"合同累计付款"_s << u"合同剩余金额"_s
                << u"申请付款理由"_s << u"预算"_s << u"预算余额"_s << u"累计余额"_s << u"剩余预算余额"_s;
        // The budget figures are stored by position: 预算余额 receives the used amount, 累计余额 the
        // cumulative one and 剩余预算余额 what remains. The claim lines below follow the same mapping.
        values << trimmedOrNull(p.invoiceNo) << p.contractNo << p.payee << trimmedOrNull(p.contractName)
               << p.organisationName << p.payee << total.toValue() << paid.toValue() << amount.toValue()
               << (paid + amount).toValue() << (total - (amount + paid)).toValue() << p.reason
               << p.totals.budget.toValue() << p.totals.used.toValue() << p.totals.cumulative.toValue()
               << p.totals.remaining.toValue();
    }
    // The column names come from the literals above and the data is bound. The new ID is needed
    // before any line can be written.
    result.claimId = db_.insert(u"INSERT INTO 报销单表 ("_s + columns.join(u", "_s) + u") VALUES ("_s
                                    + platform::boundMarks(columns.size()) + u")"_s,
                                values, u"报销单ID"_s);

    const QString lineSql = u"INSERT INTO 报销单明细 (报销单ID, 摘要, 科目代号, 金额, CzyDH, updatedate)"
                            " VALUES (?, ?, ?, ?, ?, ?)"_s;
    if (!p.oneClaimOneReport) {
        // Without itemised reporting the whole amount goes on a single line. Its ID is fetched
        // because the attachment row hangs on the line, not on the claim.
        const qint64 line = db_.insert(lineSql,
                                       {result.claimId, u"支付"_s + p.contractName + u"的合同款"_s, p.account,
                                        amount.toValue(), userCode_, now},
                                       u"ID"_s);
        db_.exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 项目, 金额, 附件数量, 票据编号, 合同编号, 出票单位,"
                 " CzyDH, updatedate) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"_s,
                 {line, documentKind, p.contractNo + u" "_s + p.contractName, amount.toValue(),
                  trimmedOrNull(p.invoiceNo), p.contractNo, p.payee, userCode_, now});
    } else {
        // Here the contract details are already on the claim itself, so no attachment row is
        // written, and each line carries its own budget figures.
        for (const PostedDetail& d : p.details) {
            if (d.account.isEmpty())
                continue;
            db_.exec(u"INSERT INTO 报销单明细 (报销单ID, 摘要, 科目代号, 金额, 预算, 预算余额, 累计余额, 剩余预算余额,"
                     " CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {result.claimId, d.summary, d.account, d.amount.toValue(),
                      d.figures.budget.toValue(), d.figures.used.toValue(), d.figures.cumulative.toValue(),
                      d.figures.remaining.toValue(), userCode_, now});
        }
    }

    // The callback is optional, so an empty one is skipped.
    if (progress)
        progress(u"正在处理付款记录........."_s);

    // One record per ticked instalment whose amount paid now is filled in,
    // 0 included; its balance is lowered by the amount, so a payment booked
    // meanwhile from another station is kept. The balance stored now must
    // still cover the amount: a payment booked meanwhile that leaves too
    // little refuses this one, and nothing of it stays written. The balance
    // is compared as the amount it is listed as, to four decimals: the
    // embedded file holds one its own arithmetic left as the floating-point
    // number it came to (99.89999999999999 for 99.9). An empty (Null)
    // balance covers nothing but 0, which lowers nothing.
    for (qsizetype n = 0; n < p.instalments.size(); ++n) {
        const PostedInstalment& i = p.instalments.at(n);
        if (!i.ticked || !i.amount)
            continue;
        const Money paid = *i.amount;
        // The claim number is stored as 凭证编号, which payments later returns as the voucher.
        db_.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 科目代号, 作废)"
                 " VALUES (?, ?, ?, ?, ?, 0)"_s,
                 {planIds.at(n), p.paymentDate, paid.toValue(), result.claimNumber, p.account});
        // Lets a payment of 0 pass the balance test even when the balance is Null or negative.
        const int nothingToCover = paid.isZero() ? 1 : 0;
        // The test and the subtraction share one statement, so no other change can come between
        // them. A balance of 500 covers 200 and becomes 300; for 600 no row matches and the count
        // is 0.
        if (db_.exec(u"UPDATE 合同付款计划表 SET 余额 = ROUND(余额 - ?, 2) WHERE ID = ? AND ("_s
                         + platform::listedAmount(u"余额"_s) + u" >= "_s + platform::amountMark() + u" OR ? = 1)"_s,
                     {paid.toValue(), planIds.at(n), paid.toValue(), nothingToCover})
            != 1) {
            // No row updated can mean a deleted instalment or too small a balance; this lookup
            // tells them apart for the message. Either throw also undoes the record inserted just
            // above.
            if (!db_.first(u"SELECT ID FROM 合同付款计划表 WHERE ID = ?"_s, {planIds.at(n)}))
                throw platform::RuleError(u"付款计划已被删除，本次付款未处理，请重新打开合同付款处理。"_s);
            throw platform::RuleError(paymentTexts::overPayable);
        }
        ++result.records;
    }

    // Must stay after the last balance update, because a refusal there has to take back the claim,
    // its lines and the new plan rows as well.
    tx.commit();
    return result;
}

} // namespace contracts
