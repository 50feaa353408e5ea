#include "claims/entry/ClaimService.h"

#include "claims/accounts/BudgetBalanceService.h"
#include "claims/shared/ClaimRowValues.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"
#include "shell/Session.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace claims {

namespace {

const QString claimBudgetType = QStringLiteral("预算");
const QString claimNonBudgetType = QStringLiteral("非预算");
const QString claimCashPayment = QStringLiteral("现金");
const QString claimBankPayment = QStringLiteral("银行-网上银行");

// The condition of each status list, after the department test.
const char16_t* claimListCondition(ClaimStatus status)
{
    switch (status) {
    case ClaimStatus::New:
        return u"h.报批日期 IS NULL AND h.作废日期 IS NULL";
    case ClaimStatus::InApproval:
        return u"h.报批日期 IS NOT NULL AND h.审批日期 IS NULL";
    case ClaimStatus::InPayment:
        return u"h.报批日期 IS NOT NULL AND h.审批日期 IS NOT NULL AND h.审批通过 = 1"
               u" AND h.财务支付确认日期 IS NULL";
    case ClaimStatus::NotApproved:
        return u"h.报批日期 IS NOT NULL AND h.审批日期 IS NOT NULL AND h.审批通过 = 0";
    case ClaimStatus::CashierRefused:
        return u"h.报批日期 IS NOT NULL AND h.审批日期 IS NOT NULL AND h.审批通过 = 1 AND h.出纳退回 = 1";
    case ClaimStatus::Paid:
        return u"h.报批日期 IS NOT NULL AND h.审批日期 IS NOT NULL AND h.审批通过 = 1"
               u" AND h.财务支付确认日期 IS NOT NULL";
    }
    return u"1 = 0";
}

// The order of each list: new claims by number (shorter numbers first),
// the others by their dates, the latest decisions first. Sorted here rather
// than by the database, whose date collation makes a sort of thousands of
// rows slow on the embedded file; the dates are compared as their sortable
// text, a missing date counting as the earliest; ties go by key.
void sortClaimList(ClaimStatus status, QList<ClaimSummary>& list)
{
    // Below 0 when a comes first, above when b does, 0 for a tie.
    auto order = [status](const ClaimSummary& a, const ClaimSummary& b) {
        switch (status) {
        case ClaimStatus::New:
            if (a.number.size() != b.number.size())
                return a.number.size() < b.number.size() ? -1 : 1;
            return a.number.compare(b.number, Qt::CaseInsensitive);
        case ClaimStatus::InApproval:
            return a.submittedAt.compare(b.submittedAt);
        case ClaimStatus::InPayment:
            if (const int c = b.decidedAt.compare(a.decidedAt))
                return c;
            return a.submittedAt.compare(b.submittedAt);
        case ClaimStatus::NotApproved:
            return b.decidedAt.compare(a.decidedAt);
        case ClaimStatus::CashierRefused:
            return b.cashierReturnedAt.compare(a.cashierReturnedAt);
        case ClaimStatus::Paid:
            return b.paidAt.compare(a.paidAt);
        }
        return 0;
    };
    // Sorted as positions, then moved into place once.
    std::vector<qsizetype> positions(size_t(list.size()));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    std::sort(positions.begin(), positions.end(), [&](qsizetype i, qsizetype j) {
        const ClaimSummary& a = list.at(i);
        const ClaimSummary& b = list.at(j);
        const int c = order(a, b);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    QList<ClaimSummary> sorted;
    sorted.reserve(list.size());
    for (qsizetype i : positions)
        sorted.append(std::move(list[i]));
    list = std::move(sorted);
}

// A date column as sortable text: the embedded file's canonical text as it
// is (its digits ASCII, its hour before 24), the server's date values and
// every other form the client reads written in that form.
QString claimStampText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString();
        const auto asciiDigits = [&s](std::initializer_list<int> places) {
            return std::all_of(places.begin(), places.end(),
                               [&s](int i) { return s.at(i) >= u'0' && s.at(i) <= u'9'; });
        };
        const bool canonical = (s.size() == 10 || s.size() >= 19) && s.at(4) == u'-' && s.at(7) == u'-'
                               && asciiDigits({0, 1, 2, 3, 5, 6, 8, 9})
                               && (s.size() == 10
                                   || (asciiDigits({11, 12, 14, 15, 17, 18}) && s.mid(11, 2) < u"24"_s));
        if (canonical)
            return s;
    }
    const QDateTime dt = platform::toDateTime(value);
    return dt.isValid() ? dt.toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString();
}

QDate claimStampDate(const QString& stamp)
{
    if (stamp.size() < 10)
        return {};
    return QDate(QStringView(stamp).left(4).toInt(), QStringView(stamp).mid(5, 2).toInt(),
                 QStringView(stamp).mid(8, 2).toInt());
}

} // namespace

QString claimTexts::incompleteLine(int row)
{
    return u"请填写完整第 "_s + QString::number(row) + u" 行报销信息!"_s;
}

QString statusName(ClaimStatus status)
{
    switch (status) {
    case ClaimStatus::New: return u"新报销单"_s;
    case ClaimStatus::InApproval: return u"审批中"_s;
    case ClaimStatus::InPayment: return u"支付中"_s;
    case ClaimStatus::NotApproved: return u"未批准"_s;
    case ClaimStatus::CashierRefused: return u"出纳拒付"_s;
    case ClaimStatus::Paid: return u"已支付"_s;
    }
    return {};
}

ClaimService::ClaimService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

// ---------------------------------------------------------------- lists

QList<ClaimSummary> ClaimService::list(ClaimStatus status)
{
    return std::move(readLists({status})[int(status)]);
}

ClaimLists ClaimService::lists()
{
    return readLists({std::begin(allStatuses), std::end(allStatuses)});
}

ClaimLists ClaimService::readLists(const QList<ClaimStatus>& wanted)
{
    const bool approving = wanted.contains(ClaimStatus::InApproval);
    // Each claim of the department once, with only what the lists show and
    // sort by: its line total (Null when it has no lines: left out) and first
    // summary from its own lines, the dates the lists show or sort by, one
    // membership flag per wanted list, and for a claim in approval the holder
    // of its earliest pending step. The payment columns wait until a claim is
    // opened (details()). Dates are read as stored and kept as sortable text,
    // and only those its lists show or sort by.
    QString sql =
        u"SELECT h.报销单ID, h.报销单编号, h.报销类型, h.报销费用类别, h.付款方式, h.CzyDH,"
        " (SELECT SUM(COALESCE(d.金额, 0)) FROM 报销单明细 d WHERE d.报销单ID = h.报销单ID),"
        " (SELECT MIN(d.摘要) FROM 报销单明细 d WHERE d.报销单ID = h.报销单ID),"
        " h.报销日期, h.报批日期, h.审批日期, h.出纳退回日期, h.财务支付确认日期"_s;
    // The lists a claim belongs to, as one number: bit i set when it is in
    // the i-th wanted list.
    QString any;
    QString flags;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QString condition = QString::fromUtf16(claimListCondition(wanted.at(i)));
        flags += (flags.isEmpty() ? u", "_s : u" + "_s) + u"CASE WHEN "_s + condition + u" THEN "_s
                 + QString::number(1 << i) + u" ELSE 0 END"_s;
        any += (any.isEmpty() ? u"("_s : u" OR ("_s) + condition + u")"_s;
    }
    sql += flags;
    constexpr int flagsColumn = 13;
    constexpr int approverColumn = flagsColumn + 1;
    if (approving)
        sql += u", a.部门代号, a.岗位代号"_s;
    sql += u" FROM 报销单表 h"_s;
    if (approving)
        // The earliest pending step is looked for only for a claim in
        // approval: the CASE keeps the lookup from running for the others.
        sql += u" LEFT JOIN 报销单审批 a ON a.ID = CASE WHEN "_s
               + QString::fromUtf16(claimListCondition(ClaimStatus::InApproval))
               + u" THEN (SELECT MIN(p.ID) FROM 报销单审批 p"
                 " WHERE p.报销单ID = h.报销单ID AND p.审批日期 IS NULL) END"_s;
    // A single list narrows the read by its condition; for all six the flags
    // alone place each claim (one that is in none is passed over below): an
    // OR of the six conditions leads the embedded engine away from the
    // department index.
    sql += u" WHERE h.部门代号 = ?"_s;
    if (wanted.size() == 1)
        sql += u" AND "_s + any;
    // The names of the waiting steps' departments and posts (with their
    // holders), read once rather than claim by claim.
    QHash<QString, QString> deptNames;
    QHash<QString, std::pair<QString, QVariant>> posts;   // post -> name, holder (Null: none)
    if (approving) {
        for (const platform::Row& r : db_.query(u"SELECT 职能部门编号, 职能部门名称 FROM 职能部门new"_s))
            deptNames.insert(r.value(0).toString(), r.value(1).toString());
        for (const platform::Row& r : db_.query(u"SELECT g.岗位代号, g.岗位名称, e.姓名 FROM 岗位信息new g"
                                                " LEFT JOIN 员工档案 e ON g.工号 = e.工号"_s))
            if (!posts.contains(r.value(0).toString()))
                posts.insert(r.value(0).toString(), {r.value(1).toString(), r.value(2)});
    }

    ClaimLists out;
    // The short texts that repeat from claim to claim (type, category,
    // payment, writer, the waiting step's approver) are kept once and shared
    // by every claim that has them.
    QHash<QByteArray, QString> shared;
    QHash<std::pair<QString, QString>, QString> approvers;   // (department, post) -> shown text
    auto approverOf = [&](const QVariant& deptCode, const QVariant& postCode) {
        std::pair<QString, QString> key{deptCode.toString(), postCode.toString()};
        auto known = approvers.constFind(key);
        if (known != approvers.constEnd())
            return *known;
        const auto dept = deptNames.constFind(key.first);
        const auto post = posts.constFind(key.second);
        const bool placed = dept != deptNames.constEnd() && post != posts.constEnd();
        const bool held = post != posts.constEnd() && !post->second.isNull();
        const QString shown = (placed ? *dept : QString()) + u" "_s + (placed ? post->first : QString()) + u" ["_s
                              + (held ? post->second.toString() : u"无人"_s) + u"]"_s;
        approvers.insert(std::move(key), shown);
        return shown;
    };
    // Each row is turned into its lists' entries as it is read; the columns
    // are read by position, in the select list's order.
    db_.forEach(sql, {user_.CurrentDeptCode}, [&](const platform::RowView& r) {
        const int member = int(r.integer(flagsColumn));
        if (member == 0 || r.isNull(6))
            return;   // in no list; a claim without lines is in none either
        bool in[std::size(allStatuses)] = {};
        for (qsizetype i = 0; i < wanted.size(); ++i)
            in[int(wanted.at(i))] = member & (1 << i);
        auto stamp = [&r](bool shown, int column) { return shown ? claimStampText(r.value(column)) : QString(); };
        ClaimSummary s;
        s.id = r.integer(0);
        s.number = r.text(1);
        s.type = r.text(2, shared);
        s.category = r.text(3, shared);
        s.payment = r.text(4, shared);
        s.writer = r.text(5, shared);
        readListedTotal(r.value(6), s.amount, s.storedAmount);
        s.summary = r.text(7);
        s.date = claimStampDate(claimStampText(r.value(8)));
        if (!s.date.isValid() && !r.isNull(8))
            s.dateUnread = r.value(8).toString();
        const QString submittedAt =
            stamp(in[int(ClaimStatus::InApproval)] || in[int(ClaimStatus::InPayment)], 9);
        const QString decidedAt = stamp(in[int(ClaimStatus::InPayment)] || in[int(ClaimStatus::NotApproved)], 10);
        const QString cashierReturnedAt = stamp(in[int(ClaimStatus::CashierRefused)], 11);
        const QString paidAt = stamp(in[int(ClaimStatus::Paid)], 12);
        int remaining = member;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (!(member & (1 << i)))
                continue;
            remaining &= ~(1 << i);
            const ClaimStatus status = wanted.at(i);
            // Each list carries only the dates it shows or sorts by; the
            // last list a claim is in takes the summary itself.
            ClaimSummary entry;
            if (remaining)
                entry = s;
            else
                entry = std::move(s);
            entry.submittedAt = status == ClaimStatus::InApproval || status == ClaimStatus::InPayment
                                    ? submittedAt : QString();
            entry.decidedAt = status == ClaimStatus::InPayment || status == ClaimStatus::NotApproved
                                  ? decidedAt : QString();
            entry.cashierReturnedAt = status == ClaimStatus::CashierRefused ? cashierReturnedAt : QString();
            entry.paidAt = status == ClaimStatus::Paid ? paidAt : QString();
            if (status == ClaimStatus::InApproval)
                entry.approver = approverOf(r.value(approverColumn), r.value(approverColumn + 1));
            out[int(status)].append(std::move(entry));
        }
    });
    for (ClaimStatus status : wanted)
        sortClaimList(status, out[int(status)]);
    return out;
}

QString claimListDate(const QString& stamp)
{
    return platform::rt::format(platform::toDateTime(stamp), platform::rt::forms::generalDate);
}

QString claimListAmount(const ClaimSummary& claim)
{
    return listedTotalText(claim.amount, claim.storedAmount);
}

ClaimDetails ClaimService::details(qint64 claimId)
{
    ClaimDetails d;
    const platform::Rows rows =
        db_.query(u"SELECT 报销支付单编号, 财务支付确认日期, 出纳退回原因, 出纳退回日期, 对方单位名称, 对方银行,"
                  " 对方帐号, 发卡银行, 银行卡号, 报销人, 报销单类型,"
                  " (SELECT CASE WHEN COUNT(*) = COUNT(d.CzyDH) AND MIN(d.CzyDH) = MAX(d.CzyDH) THEN MIN(d.CzyDH) END"
                  " FROM 报销单明细 d WHERE d.报销单ID = 报销单表.报销单ID) AS 填写人"
                  " FROM 报销单表 WHERE 报销单ID = ? AND 部门代号 = ?"_s,
                  {claimId, user_.CurrentDeptCode});
    if (rows.isEmpty())
        return d;
    const platform::Row& r = rows.first();
    d.paymentOrderNo = r.text(u"报销支付单编号"_s);
    d.paidAt = r.dateTime(u"财务支付确认日期"_s);
    d.cashierReason = r.text(u"出纳退回原因"_s);
    d.cashierReturnedAt = r.dateTime(u"出纳退回日期"_s);
    d.payeeUnit = r.text(u"对方单位名称"_s);
    d.payeeBank = r.text(u"对方银行"_s);
    d.payeeAccount = r.text(u"对方帐号"_s);
    d.cardBank = r.text(u"发卡银行"_s);
    d.cardNo = r.text(u"银行卡号"_s);
    d.claimant = r.text(u"报销人"_s);
    d.claimKind = r.text(u"报销单类型"_s);
    d.writerCode = r.text(u"填写人"_s);
    return d;
}

QList<ClaimApprovalStep> ClaimService::approvalSteps(qint64 claimId)
{
    // Steps whose post or department is unknown are not listed; the person
    // is the post's current holder. Only claims of the user's department.
    QList<ClaimApprovalStep> out;
    for (const platform::Row& r :
         db_.query(u"SELECT 职能部门new.职能部门名称, 岗位信息new.岗位名称, 报销单审批.审批人, 员工档案.姓名,"
                   " 报销单审批.审批意见, 报销单审批.审批日期, 报销单审批.同意"
                   " FROM 岗位信息new INNER JOIN 报销单审批 ON 岗位信息new.岗位代号 = 报销单审批.岗位代号"
                   " INNER JOIN 职能部门new ON 报销单审批.部门代号 = 职能部门new.职能部门编号"
                   " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                   " INNER JOIN 报销单表 ON 报销单表.报销单ID = 报销单审批.报销单ID"
                   " WHERE 报销单审批.报销单ID = ? AND 报销单表.部门代号 = ?"
                   " ORDER BY 报销单审批.审批环节序号, 报销单审批.ID"_s,
                   {claimId, user_.CurrentDeptCode})) {
        ClaimApprovalStep s;
        s.department = r.text(u"职能部门名称"_s) + u" "_s + r.text(u"岗位名称"_s);
        s.approver = !r.isNull(u"审批人"_s) ? r.text(u"审批人"_s) : r.text(u"姓名"_s);
        s.opinion = r.text(u"审批意见"_s);
        s.decidedAt = r.dateTime(u"审批日期"_s);
        s.agreed = r.integer(u"同意"_s) != 0;
        out << s;
    }
    return out;
}

QString ClaimService::claimDateRefusal(const QDate& picked, const QDate& today)
{
    const int year = picked.year();
    if (year == today.year())
        return {};
    if (year > today.year())
        return QString::number(year) + u"预算还没有开始执行"_s;
    if (year < today.year() - 1)
        return QString::number(year) + u"年度预算已经关闭"_s;
    return picked.month() == 12 ? QString() : u"跨年度报销只能选择12月份"_s;
}

QString cashDetailsText(const QString& bank, const QString& cardNo)
{
    return u"【发卡银行】"_s + bank + u" 【卡号】"_s + cardNo;
}

QString transferDetailsText(const QString& unit, const QString& bank, const QString& account)
{
    return u"【单位】: "_s + unit + u"【银行】: "_s + bank + u"【账号】: "_s + account;
}

// ---------------------------------------------------------------- save

bool ClaimService::cardMissing(const ClaimDraft& draft)
{
    return draft.cash && (draft.cardNo.isEmpty() || draft.cardBank.isEmpty());
}

void ClaimService::checkDraft(const ClaimDraft& draft)
{
    if (!draft.cash) {
        if (draft.payeeUnit.isEmpty())
            throw BareRefusal(claimTexts::payeeUnitRequired);
        if (draft.payeeBank.isEmpty())
            throw RuleError(claimTexts::payeeBankRequired);
        if (draft.payeeAccount.isEmpty())
            throw RuleError(claimTexts::payeeAccountRequired);
    }
    if (!draft.categoryChosen)
        throw BareRefusal(claimTexts::categoryRequired);
    if (draft.lines.size() < 2)
        throw RuleError(claimTexts::emptyClaim);
    for (int k = 0; k < draft.lines.size(); ++k) {
        const ClaimLineDraft& l = draft.lines.at(k);
        const bool summary = !l.summary.trimmed().isEmpty();
        const bool subject = !l.subject.isEmpty();
        const bool amount = l.amount.has_value();
        if (summary && subject && amount)
            continue;
        const bool last = k == draft.lines.size() - 1;
        if (!last || summary || subject || amount)
            throw RuleError(claimTexts::incompleteLine(k + 1));
    }
    // The claim's total must be an amount too: lines that each fit but add
    // up past the range raise the overflow error before anything is written.
    Money total;
    for (const ClaimLineDraft& l : draft.lines)
        total += l.amount.value_or(Money());
}

SavedClaim ClaimService::save(const ClaimDraft& draft)
{
    checkDraft(draft);
    platform::Transaction tx(db_);
    SavedClaim saved;
    const bool cash = draft.cash;
    ClaimHeaderRead& now = saved.header;
    now.category = draft.category;
    now.type = draft.budget ? claimBudgetType : claimNonBudgetType;
    now.date = draft.date;
    if (!draft.date.isValid() && draft.kind == DraftKind::Stored && draft.read)
        now.dateUnread = draft.read->dateUnread;
    now.claimant = draft.claimant;
    now.payment = cash ? claimCashPayment : claimBankPayment;
    if (draft.kind == DraftKind::Stored) {
        // The columns of the payment method not chosen stay as they are.
        const ClaimHeaderRead read = draft.read.value_or(ClaimHeaderRead());
        if (cash) {
            now.payeeUnit = read.payeeUnit;
            now.payeeBank = read.payeeBank;
            now.payeeAccount = read.payeeAccount;
        } else {
            now.cardBank = read.cardBank;
            now.cardNo = read.cardNo;
        }
        updateHeader(draft);
        saved.id = draft.id;
        saved.number = db_.scalar(u"SELECT 报销单编号 FROM 报销单表 WHERE 报销单ID = ?"_s, {draft.id}).toString();
    } else {
        if (draft.kind == DraftKind::Refill)
            requireOwnRefused(draft.sourceClaimId);
        saved.id = insertHeader(draft, saved.number);
    }
    if (cash) {
        now.cardBank = draft.cardBank;
        now.cardNo = draft.cardNo;
    } else {
        now.payeeUnit = draft.payeeUnit;
        now.payeeBank = draft.payeeBank;
        now.payeeAccount = draft.payeeAccount;
    }
    writeLines(saved.id, draft);
    tx.commit();
    return saved;
}

// The header of the user's stored claim, written only while the claim is
// still unsubmitted and unvoided and its columns the save replaces still
// hold what the window read.
void ClaimService::updateHeader(const ClaimDraft& draft)
{
    const QString editable = u" WHERE 报销单ID = ? AND CzyDH = ? AND 报批日期 IS NULL AND 作废日期 IS NULL"_s;
    const QVariantList own{draft.id, user_.CurrentUserCode};
    if (!draft.read) {
        // What the window read is not known: nothing is written over.
        const bool stillOwn = db_.scalar(u"SELECT COUNT(*) FROM 报销单表"_s + editable, own).toLongLong() == 1;
        throw RuleError(stillOwn ? platform::changedByAnotherStation() : claimTexts::notEditable);
    }
    const ClaimHeaderRead& read = *draft.read;
    const bool cash = draft.cash;
    platform::AsRead still;
    still.text(u"报销费用类别"_s, read.category)
        .text(u"报销类型"_s, read.type)
        .day(u"报销日期"_s, read.date, db_.dialect(), read.dateUnread)
        .text(u"报销人"_s, read.claimant)
        .text(u"付款方式"_s, read.payment);
    QString sql = u"UPDATE 报销单表 SET 报销费用类别 = ?, 报销类型 = ?, 报销日期 = ?, 报销人 = ?, 付款方式 = ?,"_s;
    // A stored date the window could not show, and no other chosen: it stays
    // as it is stored.
    const QVariant date = !draft.date.isValid() && read.dateUnread ? QVariant(*read.dateUnread)
                                                                    : QVariant(draft.date);
    QVariantList values{draft.category, draft.budget ? claimBudgetType : claimNonBudgetType, date,
                        draft.claimant, cash ? claimCashPayment : claimBankPayment};
    if (cash) {
        sql += u" 发卡银行 = ?, 银行卡号 = ?,"_s;
        values << draft.cardBank << draft.cardNo;
        still.text(u"发卡银行"_s, read.cardBank).text(u"银行卡号"_s, read.cardNo);
    } else {
        sql += u" 对方单位名称 = ?, 对方帐号 = ?, 对方银行 = ?,"_s;
        values << draft.payeeUnit << draft.payeeAccount << draft.payeeBank;
        still.text(u"对方单位名称"_s, read.payeeUnit).text(u"对方帐号"_s, read.payeeAccount)
            .text(u"对方银行"_s, read.payeeBank);
    }
    sql += u" CzyDH = ?, updatedate = ?"_s + editable + still.sql();
    values << user_.CurrentUserCode << claimStampNow(clock_) << own << still.values();
    if (db_.exec(sql, values) == 1)
        return;
    // Not written: either the claim is no longer the user's new claim, or
    // another station changed it since the window read it.
    const bool stillOwn = db_.scalar(u"SELECT COUNT(*) FROM 报销单表"_s + editable, own).toLongLong() == 1;
    throw RuleError(stillOwn ? platform::changedByAnotherStation() : claimTexts::notEditable);
}

qint64 ClaimService::insertHeader(const ClaimDraft& draft, QString& number)
{
    const QString year = QString::number(clock_.today().year());
    const QString dept = user_.CurrentDeptCode;
    const qint64 serial = common::firstFreeClaimSerial(db_, year, dept, common::largestClaimSerial(db_) + 1);
    number = common::composeClaimNumber(year, dept, serial);
    const bool cash = draft.cash;
    return db_.insert(
        u"INSERT INTO 报销单表 (报销单编号, 部门类别编号, 部门代号, 流水号, 报销费用类别, 报销类型, 报销日期, 付款方式,"
        " 发卡银行, 银行卡号, 对方单位名称, 对方帐号, 对方银行, 制单人, 报销人, 出纳退回, CzyDH, updatedate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"_s,
        {number, user_.CurrentDeptCategoryCode, dept, serial, draft.category,
         draft.budget ? claimBudgetType : claimNonBudgetType, draft.date,
         cash ? claimCashPayment : claimBankPayment,
         cash ? claimTextOrNull(draft.cardBank) : QVariant(), cash ? claimTextOrNull(draft.cardNo) : QVariant(),
         cash ? QVariant() : claimTextOrNull(draft.payeeUnit), cash ? QVariant() : claimTextOrNull(draft.payeeAccount),
         cash ? QVariant() : claimTextOrNull(draft.payeeBank), user_.CurrentUserName, draft.claimant,
         user_.CurrentUserCode, claimStampNow(clock_)},
        u"报销单ID"_s);
}

void ClaimService::writeLines(qint64 claimId, const ClaimDraft& draft)
{
    const bool stored = draft.kind == DraftKind::Stored;
    for (const ClaimLineDraft& l : draft.lines) {
        const QVariant tax = l.tax ? l.tax->toValue() : QVariant();
        const QVariant amount = l.amount.value_or(Money()).toValue();
        if (stored && l.id != 0) {
            // The line as the window listed it, else another station changed
            // or deleted it meanwhile: the whole save is refused.
            if (!l.listed)
                throw RuleError(platform::changedByAnotherStation());
            platform::AsRead still;
            still.text(u"摘要"_s, l.listed->summary)
                .text(u"科目代号"_s, l.listed->subject)
                .amountOrZero(u"金额"_s, l.listed->amount)
                .amount(u"税额"_s, l.listed->tax);
            if (db_.exec(u"UPDATE 报销单明细 SET 摘要 = ?, 科目代号 = ?, 金额 = ?, 应税科目 = ?, 税额 = ?"
                         " WHERE ID = ? AND 报销单ID = ?"_s
                             + still.sql(),
                         QVariantList{l.summary, l.subject, amount, draft.taxSubject, tax, l.id, claimId}
                             + still.values())
                != 1)
                throw RuleError(platform::changedByAnotherStation());
            continue;
        }
        if (l.summary.trimmed().isEmpty())
            continue;   // the entry row
        const qint64 line = db_.insert(
            u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, 税额, 应税科目, CzyDH, updatedate)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {claimId, l.subject, l.summary, amount, tax, draft.taxSubject, user_.CurrentUserCode,
             claimStampNow(clock_)},
            u"ID"_s);
        if (draft.kind == DraftKind::Refill && l.sourceLineId != 0)
            copyDocuments(draft.sourceClaimId, l.sourceLineId, line);
    }
}

// A refused claim goes back to the one who wrote it, known by the staff code
// its lines carry: the approval and the cashier stamp the claim's own row
// with theirs, and a name may be shared. The claim is refused (in approval or
// by the cashier) in the user's department, and every line of it is the
// user's.
void ClaimService::requireOwnRefused(qint64 claimId)
{
    const QVariant own = db_.scalar(
        u"SELECT COUNT(*) FROM 报销单表 h WHERE h.报销单ID = ? AND h.部门代号 = ? AND (("_s
            + QString::fromUtf16(claimListCondition(ClaimStatus::NotApproved)) + u") OR ("_s
            + QString::fromUtf16(claimListCondition(ClaimStatus::CashierRefused))
            + u")) AND EXISTS (SELECT 1 FROM 报销单明细 d WHERE d.报销单ID = h.报销单ID)"
              " AND NOT EXISTS (SELECT 1 FROM 报销单明细 d WHERE d.报销单ID = h.报销单ID"
              " AND (d.CzyDH IS NULL OR d.CzyDH <> ?))"_s,
        {claimId, user_.CurrentDeptCode, user_.CurrentUserCode});
    if (own.toLongLong() != 1)
        throw RuleError(claimTexts::notOwnRefused);
}

// The documents of a line of the refused claim, with their pictures; a line
// of any other claim gives none.
void ClaimService::copyDocuments(qint64 fromClaim, qint64 fromLine, qint64 toLine)
{
    const platform::Rows docs = db_.query(
        u"SELECT a.ID FROM 报销附件 a INNER JOIN 报销单明细 d ON d.ID = a.报销单明细ID"
        " WHERE a.报销单明细ID = ? AND d.报销单ID = ? ORDER BY a.ID"_s,
        {fromLine, fromClaim});
    for (const platform::Row& d : docs) {
        const qint64 copy = db_.insert(
            u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 附件数量, 票据编号, 签报号, 合同编号, 备注,"
            " 采购单编号, 采购清单ID, 项目, 品名, 型号, 数量, 单价, 出票单位, CzyDH, updatedate)"
            " SELECT ?, 附件类型, 金额, 附件数量, 票据编号, 签报号, 合同编号, 备注, 采购单编号, 采购清单ID,"
            " 项目, 品名, 型号, 数量, 单价, 出票单位, ?, ? FROM 报销附件 WHERE ID = ?"_s,
            {toLine, user_.CurrentUserCode, claimStampNow(clock_), d.integer(u"ID"_s)}, u"ID"_s);
        db_.exec(u"INSERT INTO 报销附件图片 (附件ID, 图片, 图标, J图片, J图标, 后缀)"
                 " SELECT ?, 图片, 图标, J图片, J图标, 后缀 FROM 报销附件图片 WHERE 附件ID = ? ORDER BY ID"_s,
                 {copy, d.integer(u"ID"_s)});
    }
}

// ---------------------------------------------------------------- submit

RouteRefusal submitRoute(platform::Db& db, const RouteRequest& r)
{
    // The look-ups only read; a refusal leaves everything as it was.
    const auto rule = db.first(
        u"SELECT ID, 审批路径代号, 本部门主管审批 FROM 报销审批路径设置"
        " WHERE 报销部门类别代号 = ? AND 报销类别 = ? AND 金额下限 <= ? AND 金额上限 >= ? ORDER BY ID"_s,
        {r.deptCategory, r.expenseCategory, r.total.toValue(), r.total.toValue()});
    if (!rule)
        return RouteRefusal::NoRule;
    const bool headStep = rule->integer(u"本部门主管审批"_s) != 0;
    const platform::Rows steps = db.query(
        u"SELECT 审批环节序号, 部门代号, 岗位代号 FROM 报销审批路径 WHERE 报销审批ID = ? ORDER BY 审批环节序号"_s,
        {rule->integer(u"ID"_s)});
    struct RouteStep {
        qint64 order;
        QVariant dept;
        QVariant post;
    };
    QList<RouteStep> route;
    if (headStep) {
        const auto head = db.first(
            u"SELECT 岗位代号 FROM 岗位信息new WHERE 职能部门代号 = ? AND 部门主管 = 1 AND 起始日期 <= ?"
            " AND (终止日期 IS NULL OR 终止日期 > ?) ORDER BY 岗位代号"_s,
            {r.deptCode, r.serverDate, r.serverDate});
        if (!head)
            return RouteRefusal::NoHeadPost;
        route << RouteStep{0, r.deptCode, head->value(u"岗位代号"_s)};
    } else if (steps.isEmpty()) {
        return RouteRefusal::RuleWithoutSteps;
    }
    for (const platform::Row& s : steps)
        route << RouteStep{s.integer(u"审批环节序号"_s), s.value(u"部门代号"_s), s.value(u"岗位代号"_s)};
    const RouteStep first = route.first();   // the head step, or the rule's lowest step

    platform::Transaction tx(db);
    QString sql = u"UPDATE 报销单表 SET 审批路径编号 = ?, "_s;
    QVariantList values{rule->value(u"审批路径代号"_s)};
    if (r.crossYear) {
        sql += u"报批日期 = 报销日期, 备注 = ?, "_s;
        values << u"实际提交日期为："_s + platform::rt::format(r.serverDate, platform::rt::forms::slashDate);
    } else {
        sql += u"报批日期 = ?, "_s;
        values << r.serverDate;
    }
    sql += u"审批环节序号 = ?, 审批通过 = 0, updatedate = ? WHERE 报销单ID = ? AND 报批日期 IS NULL AND 作废日期 IS NULL"_s;
    values << first.order << r.now << r.claimId;
    if (!r.writer.isEmpty()) {
        sql += u" AND CzyDH = ?"_s;
        values << r.writer;
    }
    if (db.exec(sql, values) != 1) {
        tx.commit();   // nothing was written
        return RouteRefusal::NotNew;
    }
    // Rows of an earlier attempt that did not finish go first.
    db.exec(u"DELETE FROM 报销单审批路径 WHERE 报销单ID = ?"_s, {r.claimId});
    for (const RouteStep& s : route)
        db.exec(u"INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号) VALUES (?, ?, ?, ?)"_s,
                {r.claimId, s.order, s.dept, s.post});
    db.exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, ?, ?, ?, 0)"_s,
            {r.claimId, first.dept, first.post, first.order});
    tx.commit();
    return RouteRefusal::None;
}

bool ClaimService::attachmentsMatch(qint64 lineId, Money amount)
{
    const QVariant sum = db_.scalar(u"SELECT SUM(金额) FROM 报销附件 WHERE 报销单明细ID = ?"_s, {lineId});
    return !sum.isNull() && Money::fromValue(sum) == amount;
}

SubmitOutcome ClaimService::submit(qint64 claimId)
{
    SubmitOutcome out;
    const auto claim = db_.first(
        u"SELECT 报销日期, 报销类型, 报销费用类别 FROM 报销单表"
        " WHERE 报销单ID = ? AND 部门代号 = ? AND CzyDH = ? AND 报批日期 IS NULL AND 作废日期 IS NULL"_s,
        {claimId, user_.CurrentDeptCode, user_.CurrentUserCode});
    if (!claim) {
        out.kind = SubmitOutcome::Refused;
        out.refusal = RouteRefusal::NotNew;
        return out;
    }
    const QDate today = clock_.today();
    const QDate claimDate = claim->date(u"报销日期"_s);
    QDate balanceDate = today;
    bool crossYear = false;
    if (claimDate.year() != today.year()) {
        if (today.month() > 2) {
            out.kind = SubmitOutcome::YearEnded;
            out.claimYear = claimDate.year();
            return out;
        }
        if (claimDate.month() != 12) {
            out.kind = SubmitOutcome::CrossYearNotDecember;
            return out;
        }
        balanceDate = claimDate;
        crossYear = true;
    }
    if (claim->text(u"报销类型"_s) == claimBudgetType) {
        BudgetBalanceService budget(db_);
        for (const platform::Row& s : db_.query(u"SELECT 科目代号, SUM(金额) AS 金额 FROM 报销单明细"
                                                 " WHERE 报销单ID = ? GROUP BY 科目代号 ORDER BY 科目代号"_s,
                                                 {claimId})) {
            const auto check = budget.check(user_.CurrentDeptCode, s.text(u"科目代号"_s),
                                            Money::fromValue(s.value(u"金额"_s)), balanceDate);
            if (!check.ok) {
                out.kind = SubmitOutcome::OverBudget;
                out.subject = s.text(u"科目代号"_s);
                out.balance = check.balance;
                return out;
            }
        }
    }
    Money total;
    int n = 0;
    for (const platform::Row& l :
         db_.query(u"SELECT ID, 金额 FROM 报销单明细 WHERE 报销单ID = ? ORDER BY ID"_s, {claimId})) {
        ++n;
        const Money amount = Money::fromValue(l.value(u"金额"_s));
        if (!attachmentsMatch(l.integer(u"ID"_s), amount)) {
            out.kind = SubmitOutcome::AttachmentMismatch;
            out.line = n;
            return out;
        }
        total += amount;
    }
    RouteRequest r;
    r.claimId = claimId;
    r.deptCode = user_.CurrentDeptCode;
    r.deptCategory = user_.CurrentDeptCategoryCode;
    r.expenseCategory = claim->text(u"报销费用类别"_s);
    r.total = total;
    r.crossYear = crossYear;
    r.serverDate = today;
    r.now = claimStampNow(clock_);
    r.writer = user_.CurrentUserCode;
    out.refusal = submitRoute(db_, r);
    out.kind = out.refusal == RouteRefusal::None ? SubmitOutcome::Submitted : SubmitOutcome::Refused;
    return out;
}

// ---------------------------------------------------------------- lines

QList<ClaimLine> ClaimService::lines(qint64 claimId)
{
    QList<ClaimLine> out;
    for (const platform::Row& r : db_.query(
             u"SELECT d.ID, d.摘要, d.科目代号, k.科目名称, d.金额, d.税额,"
             " (SELECT COUNT(*) FROM 报销附件 a WHERE a.报销单明细ID = d.ID) AS 附件数"
             " FROM 报销单明细 d LEFT JOIN 财务科目 k ON d.科目代号 = k.科目代号"
             " WHERE d.报销单ID = ? ORDER BY d.ID"_s,
             {claimId})) {
        ClaimLine l;
        l.id = r.integer(u"ID"_s);
        l.summary = r.text(u"摘要"_s);
        l.subject = r.text(u"科目代号"_s);
        l.subjectName = r.text(u"科目名称"_s);
        l.amount = Money::fromValue(r.value(u"金额"_s));
        if (!r.isNull(u"税额"_s))
            l.tax = Money::fromValue(r.value(u"税额"_s));
        l.hasDocuments = r.integer(u"附件数"_s) > 0;
        out << l;
    }
    return out;
}

void ClaimService::deleteLine(const ClaimLine& listed)
{
    platform::Transaction tx(db_);
    const QString ownNewLine =
        u" IN (SELECT d.ID FROM 报销单明细 d INNER JOIN 报销单表 h ON d.报销单ID = h.报销单ID"
        " WHERE d.ID = ? AND h.CzyDH = ? AND h.部门代号 = ? AND h.报批日期 IS NULL AND h.作废日期 IS NULL)"_s;
    const QVariantList who{listed.id, user_.CurrentUserCode, user_.CurrentDeptCode};
    db_.exec(u"DELETE FROM 报销附件图片 WHERE 附件ID IN (SELECT a.ID FROM 报销附件 a WHERE a.报销单明细ID"_s + ownNewLine
                 + u")"_s,
             who);
    db_.exec(u"DELETE FROM 报销附件 WHERE 报销单明细ID"_s + ownNewLine, who);
    platform::AsRead still;
    still.text(u"摘要"_s, listed.summary)
        .text(u"科目代号"_s, listed.subject)
        .amountOrZero(u"金额"_s, listed.amount)
        .amount(u"税额"_s, listed.tax);
    if (db_.exec(u"DELETE FROM 报销单明细 WHERE ID"_s + ownNewLine + still.sql(), who + still.values()) != 1) {
        // Nothing goes, its documents neither: the line is gone already, its
        // claim no longer the user's new one (submitted or voided
        // meanwhile), or the line changed by another station.
        if (db_.scalar(u"SELECT COUNT(*) FROM 报销单明细 WHERE ID = ?"_s, {listed.id}).toLongLong() == 0)
            throw RuleError(claimTexts::lineGone);
        if (db_.scalar(u"SELECT COUNT(*) FROM 报销单明细 WHERE ID"_s + ownNewLine, who).toLongLong() == 0)
            throw RuleError(claimTexts::notEditable);
        platform::throwChangedByAnotherStation();
    }
    tx.commit();
}

// ---------------------------------------------------------------- claimant, card, payees

QList<ExpenseCategory> ClaimService::categories()
{
    QList<ExpenseCategory> out;
    for (const platform::Row& r : db_.query(u"SELECT 类别, 税额科目, 终止 FROM 科目类别 ORDER BY 类别"_s))
        out << ExpenseCategory{r.text(u"类别"_s), r.text(u"税额科目"_s), r.flag(u"终止"_s)};
    return out;
}

QList<Claimant> ClaimService::claimants()
{
    QList<Claimant> out;
    for (const platform::Row& r : db_.query(
             u"SELECT g.工号, e.姓名 FROM 岗位信息new g INNER JOIN 员工档案 e ON g.工号 = e.工号"
             " WHERE g.职能部门代号 = ? ORDER BY LEN(g.工号), g.工号"_s,
             {user_.CurrentDeptCode}))
        out << Claimant{r.text(u"工号"_s), r.text(u"姓名"_s)};
    return out;
}

std::optional<BankCard> ClaimService::reimbursementCard(const QString& staffNo)
{
    const auto r = db_.first(u"SELECT 银行, 卡号 FROM 银行卡设置 WHERE 员工编号 = ? AND (用途 = '报销' OR 用途 IS NULL)"_s,
                             {staffNo});
    if (!r)
        return std::nullopt;
    return BankCard{r->text(u"银行"_s), r->text(u"卡号"_s)};
}

std::optional<BankCard> ClaimService::firstCard(const QString& staffNo)
{
    const auto r = db_.first(u"SELECT 银行, 卡号 FROM 银行卡设置 WHERE 员工编号 = ?"_s, {staffNo});
    if (!r)
        return std::nullopt;
    return BankCard{r->text(u"银行"_s), r->text(u"卡号"_s)};
}

int ClaimService::storeOwnCard(const BankCard& card, const BankCard& read)
{
    if (card.bank.trimmed().isEmpty() || card.cardNo.trimmed().isEmpty())
        throw RuleError(claimTexts::cardIncomplete);
    const QString own = u" WHERE 员工编号 = ? AND (用途 = '报销' OR 用途 IS NULL)"_s;
    platform::Transaction tx(db_);
    platform::AsRead still;
    still.text(u"银行"_s, read.bank).text(u"卡号"_s, read.cardNo);
    const int stored = db_.exec(u"UPDATE 银行卡设置 SET 银行 = ?, 卡号 = ?"_s + own + still.sql(),
                                QVariantList{card.bank, card.cardNo, user_.CurrentUserCode} + still.values());
    // A card there that no longer holds what the window read was stored by
    // another station meanwhile.
    if (stored == 0 && db_.scalar(u"SELECT COUNT(*) FROM 银行卡设置"_s + own, {user_.CurrentUserCode}).toLongLong() > 0)
        platform::throwChangedByAnotherStation();
    tx.commit();
    return stored;
}

QList<PayeeAccount> ClaimService::payees()
{
    QList<PayeeAccount> out;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 对方单位, 开户银行, 银行帐号 FROM 银行帐号 WHERE 部门编号 = ? ORDER BY ID"_s,
                   {user_.CurrentDeptCode})) {
        const PayeeTexts listed{r.text(u"对方单位"_s), r.text(u"开户银行"_s), r.text(u"银行帐号"_s)};
        out << PayeeAccount{r.integer(u"ID"_s), listed.unit, listed.bank, listed.account, listed};
    }
    return out;
}

void ClaimService::savePayees(QList<PayeeAccount>& changed, int* failedRow, PayeeCheck check)
{
    const bool all = check == PayeeCheck::AllFields;
    for (int i = 0; i < changed.size(); ++i) {
        const PayeeAccount& p = changed.at(i);
        if (p.id == 0)
            continue;
        const QString missing = p.unit.isEmpty()             ? claimTexts::payeeUnitEmpty
                                : all && p.bank.isEmpty()    ? claimTexts::payeeBankEmpty
                                : all && p.account.isEmpty() ? claimTexts::payeeAccountEmpty
                                                             : QString();
        if (!missing.isEmpty()) {
            if (failedRow)
                *failedRow = i;
            throw RuleError(missing);
        }
    }
    platform::Transaction tx(db_);
    QList<qint64> ids;
    for (int i = 0; i < changed.size(); ++i) {
        const PayeeAccount& p = changed.at(i);
        if (p.id == 0) {
            ids << db_.insert(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES (?, ?, ?, ?)"_s,
                              {user_.CurrentDeptCode, p.unit, claimTextOrNull(p.bank), claimTextOrNull(p.account)},
                              u"ID"_s);
            continue;
        }
        // Written only while it holds what the book listed: one another
        // station changed or deleted meanwhile refuses the whole save.
        int written = 0;
        if (p.listed) {
            platform::AsRead still;
            still.text(u"对方单位"_s, p.listed->unit)
                .text(u"开户银行"_s, p.listed->bank)
                .text(u"银行帐号"_s, p.listed->account);
            written = db_.exec(u"UPDATE 银行帐号 SET 对方单位 = ?, 开户银行 = ?, 银行帐号 = ?"
                               " WHERE ID = ? AND 部门编号 = ?"_s
                                   + still.sql(),
                               QVariantList{p.unit, claimTextOrNull(p.bank), claimTextOrNull(p.account), p.id,
                                            user_.CurrentDeptCode}
                                   + still.values());
        }
        if (written != 1) {
            if (failedRow)
                *failedRow = i;
            throw RuleError(platform::changedByAnotherStation());
        }
        ids << p.id;
    }
    tx.commit();
    for (int i = 0; i < changed.size(); ++i) {
        PayeeAccount& p = changed[i];
        p.id = ids.at(i);
        p.listed = PayeeTexts{p.unit, p.bank, p.account};
    }
}

bool ClaimService::deletePayee(qint64 id, const std::optional<PayeeTexts>& listed)
{
    platform::Transaction tx(db_);
    const QString own = u" WHERE ID = ? AND 部门编号 = ?"_s;
    const QVariantList key{id, user_.CurrentDeptCode};
    int deleted = 0;
    if (listed) {
        platform::AsRead still;
        still.text(u"对方单位"_s, listed->unit).text(u"开户银行"_s, listed->bank).text(u"银行帐号"_s, listed->account);
        deleted = db_.exec(u"DELETE FROM 银行帐号"_s + own + still.sql(), key + still.values());
    }
    // An account still there to delete that no longer holds what was listed
    // was changed by another station: it stays.
    if (deleted != 1 && db_.scalar(u"SELECT COUNT(*) FROM 银行帐号"_s + own, key).toLongLong() == 1)
        platform::throwChangedByAnotherStation();
    tx.commit();
    return deleted == 1;
}

// ---------------------------------------------------------------- void

bool ClaimService::voidClaim(qint64 claimId)
{
    platform::Transaction tx(db_);
    const auto claim = db_.first(
        u"SELECT 报销单编号, 报销单类型 FROM 报销单表"_s + db_.dialect().lockForUpdate()
            + u" WHERE 报销单ID = ? AND 部门代号 = ? AND CzyDH = ? AND 报批日期 IS NULL AND 作废日期 IS NULL"_s,
        {claimId, user_.CurrentDeptCode, user_.CurrentUserCode});
    if (!claim) {
        tx.commit();   // nothing was written
        return false;
    }
    db_.exec(u"UPDATE 报销单表 SET 作废日期 = ? WHERE 报销单ID = ?"_s, {clock_.today(), claimId});
    common::ClaimSettlement settlement(db_, user_.CurrentUserCode, clock_);
    const QString kind = claim->text(u"报销单类型"_s);
    const QString number = claim->text(u"报销单编号"_s);
    if (kind == common::claimtypes::contractPayment)
        settlement.voidContractPayments(number);
    else if (kind == common::claimtypes::settlementRefund)
        settlement.resetRefundByVoucher(number);
    else if (kind == common::claimtypes::materialPurchase)
        settlement.reversePurchasePayments(claimId, common::purchaseresults::voided);
    tx.commit();
    return true;
}

} // namespace claims
