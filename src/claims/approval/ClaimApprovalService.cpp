/*
 * Lists the claims waiting for or already answered by the user's posts, reads a claim in full, and
 * records the answers. The posts are the user's own and those delegated to it at that moment; the
 * same set limits both the lists and the UPDATE in answerStep, so a step taken from pending is
 * checked again when it is answered. Approving a step either opens the next one on the claim's
 * 报销单审批路径 or closes the claim, while rejecting closes it at once and settles what its kind had
 * reserved. approve, reject and saveOpinion each write inside one transaction and commit last, and
 * a guarded UPDATE that finds no matching row throws before that commit.
 */
#include "claims/approval/ClaimApprovalService.h"

#include "claims/shared/ClaimRowValues.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"
#include "shell/Connection.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace claims {

namespace {

// Answers are stamped to the second, as the server's DATETIME keeps them.
QDateTime approvalMoment(const platform::Clock& clock)
{
    const QDateTime now = clock.now();
    // Rebuilding the time from hour, minute and second cuts the milliseconds off rather than
    // rounding: 14:05:09.870 becomes 14:05:09.000.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

// The columns of a claim's pending or answered list: the claim, its
// department and its lines' summary. The lines are read per claim (the
// claim must have one), so a post's list reads only that post's steps.
const QString approvalListColumns =
    u"SELECT 报销单表.报销单ID, 报销单表.报销单编号, 报销单表.报销类型, 报销单表.报批日期, 报销单表.付款方式,"
    " 报销单表.报销人, 报销单表.报销单类型, 报销单表.报销费用类别, 报销单表.报销日期, 职能部门new.职能部门名称,"
    " (SELECT MIN(摘要) FROM 报销单明细 WHERE 报销单明细.报销单ID = 报销单表.报销单ID) AS 摘要,"
    " (SELECT SUM(金额) FROM 报销单明细 WHERE 报销单明细.报销单ID = 报销单表.报销单ID) AS 金额"_s;
// The text ends inside its WHERE, so callers continue with AND. It starts from 报销单审批 and gives one
// row per step: a claim with two matching steps is listed twice.
const QString approvalListJoins =
    u" FROM 报销单审批 INNER JOIN 报销单表 ON 报销单审批.报销单ID = 报销单表.报销单ID"
    " INNER JOIN 职能部门new ON 报销单表.部门代号 = 职能部门new.职能部门编号"
    " WHERE EXISTS (SELECT 1 FROM 报销单明细 WHERE 报销单明细.报销单ID = 报销单表.报销单ID)"_s;

} // namespace

QString approvalListAmount(const ApprovalListClaim& claim)
{
    return listedTotalText(claim.amount, claim.storedAmount);
}

namespace {

// Fills the part that pending and answered have in common. The names read here must stay in step
// with approvalListColumns.
void readListClaim(const platform::Row& r, ApprovalListClaim& c)
{
    c.claimId = r.integer(u"报销单ID"_s);
    c.number = r.text(u"报销单编号"_s);
    c.type = r.text(u"报销类型"_s);
    c.submittedAt = r.dateTime(u"报批日期"_s);
    c.payment = r.text(u"付款方式"_s);
    c.summary = r.text(u"摘要"_s);
    c.claimant = r.text(u"报销人"_s);
    c.claimKind = r.text(u"报销单类型"_s);
    c.deptName = r.text(u"职能部门名称"_s);
    readListedTotal(r.value(u"金额"_s), c.amount, c.storedAmount);
    c.category = r.text(u"报销费用类别"_s);
    c.claimDate = r.date(u"报销日期"_s);
}

// The step's ID comes last in both orders, so claims with the same date keep a fixed sequence from
// one refresh to the next.
QString listOrder(ListOrder order)
{
    return order == ListOrder::ByDepartment ? u" ORDER BY 职能部门new.职能部门名称, 报销单表.报销日期, 报销单审批.ID"_s
                                            : u" ORDER BY 报销单表.报销日期, 报销单审批.ID"_s;
}

} // namespace

// Returns the claim's steps, answered or not, in step order. The holder's name comes through an
// outer join, so a step at a vacant post still appears with an empty name. That name is whoever
// 岗位信息new has on the post now and can differ from 审批人, the person recorded with the answer.
QList<ClaimHistoryStep> claimHistory(platform::Db& db, qint64 claimId)
{
    const platform::Rows rows = db.query(
        u"SELECT 报销单审批.审批意见, 报销单审批.同意, 报销单审批.审批日期, 报销单审批.审批环节序号,"
        " 报销单审批.审批人, 职能部门new.职能部门名称, 员工档案.姓名"
        " FROM 报销单审批 INNER JOIN 岗位信息new ON 报销单审批.岗位代号 = 岗位信息new.岗位代号"
        " INNER JOIN 职能部门new ON 报销单审批.部门代号 = 职能部门new.职能部门编号"
        " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 报销单审批.报销单ID = ?"
        " ORDER BY 报销单审批.审批环节序号, 报销单审批.ID"_s,
        {claimId});
    QList<ClaimHistoryStep> steps;
    for (const platform::Row& r : rows) {
        ClaimHistoryStep s;
        s.deptName = r.text(u"职能部门名称"_s);
        s.approver = r.text(u"审批人"_s);
        s.holderName = r.text(u"姓名"_s);
        s.answeredAt = r.dateTime(u"审批日期"_s);
        s.opinion = r.text(u"审批意见"_s);
        // False does not by itself mean rejected: approve inserts the next step with 同意 = 0, so an
        // unanswered step reads the same. The answer's date tells the two apart.
        s.agreed = r.integer(u"同意"_s) != 0;
        // A NULL step number leaves stepNo unset instead of turning into 0; ownOpinion tests for
        // exactly that.
        if (!r.isNull(u"审批环节序号"_s))
            s.stepNo = int(r.integer(u"审批环节序号"_s));
        steps.append(s);
    }
    return steps;
}

// The row must carry 职能部门名称 from a join besides the columns of 报销单表. sheet passes the first of its
// joined rows, since the header values repeat on each of them.
ClaimHeader readClaimHeader(const platform::Row& r)
{
    ClaimHeader h;
    h.number = r.text(u"报销单编号"_s);
    h.deptCode = r.text(u"部门代号"_s);
    h.deptName = r.text(u"职能部门名称"_s);
    h.type = r.text(u"报销类型"_s);
    h.category = r.text(u"报销费用类别"_s);
    h.payment = r.text(u"付款方式"_s);
    h.writer = r.text(u"制单人"_s);
    h.claimant = r.text(u"报销人"_s);
    h.date = r.date(u"报销日期"_s);
    h.submittedAt = r.dateTime(u"报批日期"_s);
    return h;
}

// Any kind other than an allocation, and a claim ID that is not found, returns early with the
// allocation part left unset. For an allocation claim that part is set even when the query gives
// no shares.
ClaimAttachmentHandOver readOnlyAttachmentHandOver(platform::Db& db, qint64 claimId, qint64 lineId)
{
    ClaimAttachmentHandOver handOver;
    handOver.mode = AttachmentMode::ReadOnly;
    handOver.claimId = claimId;
    handOver.lineId = lineId;
    const QString kind = db.scalar(u"SELECT 报销单类型 FROM 报销单表 WHERE 报销单ID = ?"_s, {claimId}).toString();
    if (kind != common::claimtypes::allocation)
        return handOver;
    const platform::Rows rows = db.query(
        u"SELECT 分摊单明细表.部门编号, 分摊单明细表.分摊比例, 分摊单明细表.分摊金额, 分摊单表.分摊方式,"
        " 分摊单表.分摊说明, 职能部门new.职能部门名称"
        " FROM 分摊单明细表 INNER JOIN 分摊单表 ON 分摊单明细表.分摊单编号 = 分摊单表.分摊单编号"
        " INNER JOIN 职能部门new ON 分摊单明细表.部门编号 = 职能部门new.职能部门编号"
        " WHERE 分摊单表.报销单ID = ? ORDER BY 分摊单明细表.ID"_s,
        {claimId});
    AllocationFrame frame;
    const QString byQuantity = u"按数量分摊"_s;
    for (const platform::Row& r : rows) {
        // Note and header belong to the whole sheet and repeat on each row, so they are taken
        // once. The list is empty only on the first pass, because every pass appends a share.
        if (frame.shares.isEmpty()) {
            frame.note = r.text(u"分摊说明"_s);
            frame.detailHeader = r.text(u"分摊方式"_s) == byQuantity ? u"数量"_s : u"分摊比例"_s;
        }
        // Stays empty when the stored 分摊比例 is NULL, so that such a share does not show as 0%.
        QString detail;
        if (!r.isNull(u"分摊比例"_s)) {
            // Stored with four places; shown as the number it is.
            detail = QString::number(r.number(u"分摊比例"_s), 'g', 15);
            // The same column holds a percentage or a quantity, depending on 分摊方式: 25.5000 shows
            // as 25.5% in a split by ratio, and 12.0000 as plain 12 in one by quantity.
            if (r.text(u"分摊方式"_s) != byQuantity)
                detail += u'%';
        }
        frame.shares.append({r.text(u"部门编号"_s) + u' ' + r.text(u"职能部门名称"_s), detail,
                             Money::fromValue(r.value(u"分摊金额"_s)).toText()});
    }
    handOver.allocation = frame;
    return handOver;
}

ClaimApprovalService::ClaimApprovalService(platform::Db& db, const shell::CurrentUser& user,
                                           const platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

// Delegations are looked up afresh on each call, so one that has ended since the list was read no
// longer counts when the step is answered. The user's own post is always appended, which keeps the
// list from being empty and the IN (...) built from it valid.
QStringList ClaimApprovalService::approverPosts() const
{
    QStringList posts = shell::delegatedPostsAt(db_, clock_.now(), approvalTexts::delegationKind,
                                                {user_.CurrentPostCode});
    posts.append(user_.CurrentPostCode);
    return posts;
}

QList<PendingStep> ClaimApprovalService::pending(ListOrder order) const
{
    const QStringList posts = approverPosts();
    // SPID, SpBm and SpGw are the step's own ID, department and post, not the claim's. answerStep
    // finds the row by that ID, and opinionText compares that post with the user's own.
    const platform::Rows rows = db_.query(
        approvalListColumns
            + u", 报销单审批.审批环节序号, 报销单审批.ID AS SPID, 报销单审批.部门代号 AS SpBm,"
              " 报销单审批.岗位代号 AS SpGw"_s
            + approvalListJoins + u" AND 报销单审批.岗位代号 IN ("_s + platform::boundMarks(posts.size())
            + u") AND 报销单审批.审批日期 IS NULL AND 报销单表.作废日期 IS NULL"_s + listOrder(order),
        QVariantList(posts.cbegin(), posts.cend()));
    QList<PendingStep> steps;
    steps.reserve(rows.size());
    for (const platform::Row& r : rows) {
        PendingStep s;
        readListClaim(r, s);
        s.stepId = r.integer(u"SPID"_s);
        s.stepNo = int(r.integer(u"审批环节序号"_s));
        s.stepDept = r.text(u"SpBm"_s);
        s.stepPost = r.text(u"SpGw"_s);
        steps.append(s);
    }
    return steps;
}

// An unset filter field adds no condition, whereas one that is set but blank is refused before
// anything is read. Unlike pending, this list keeps voided claims.
QList<AnsweredClaim> ClaimApprovalService::answered(const AnsweredFilter& f) const
{
    auto blank = [](const std::optional<QString>& t) { return t && t->trimmed().isEmpty(); };
    if (blank(f.department))
        throw RuleError(approvalTexts::enterDepartment);
    if (blank(f.claimant))
        throw RuleError(approvalTexts::enterClaimant);
    if (blank(f.number))
        throw RuleError(approvalTexts::enterNumber);

    const QStringList posts = approverPosts();
    QString sql = approvalListColumns + approvalListJoins + u" AND 报销单审批.岗位代号 IN ("_s
                  + platform::boundMarks(posts.size()) + u") AND 报销单审批.审批日期 IS NOT NULL"_s;
    // The marks are positional: the posts come first, then one value for each condition in the
    // order it is added to the text. A new condition has to extend sql and values together.
    QVariantList values(posts.cbegin(), posts.cend());
    // ESCAPE names the backslash as the character that makes a following % or _ literal, so the
    // patterns from containsPattern have to use the same one.
    const QString like = u" LIKE ? ESCAPE '\\'"_s;
    if (f.department) {
        sql += u" AND 职能部门new.职能部门名称"_s + like;
        values.append(platform::containsPattern(*f.department));
    }
    if (f.claimant) {
        sql += u" AND 报销单表.报销人"_s + like;
        values.append(platform::containsPattern(*f.claimant));
    }
    if (f.number) {
        sql += u" AND 报销单表.报销单编号"_s + like;
        values.append(platform::containsPattern(*f.number));
    }
    if (f.from) {
        sql += u" AND 报销单审批.审批日期 >= ?"_s;
        values.append(f.from->startOfDay());
    }
    if (f.to) {   // the whole to-date: answers are stamped with their time
        // The bound is the start of the following day and is itself excluded. With a to-date of
        // the 31st, an answer given at 17:45 that day is included and one at midnight of the 1st
        // is not.
        sql += u" AND 报销单审批.审批日期 < ?"_s;
        values.append(f.to->addDays(1).startOfDay());
    }
    const platform::Rows rows = db_.query(sql + listOrder(f.order), values);
    QList<AnsweredClaim> list;
    list.reserve(rows.size());
    for (const platform::Row& r : rows) {
        AnsweredClaim c;
        readListClaim(r, c);
        list.append(c);
    }
    return list;
}

ClaimSheet ClaimApprovalService::sheet(qint64 claimId) const
{
    // Claim and lines share column names such as 摘要, 金额 and 预算, so the line's values travel under
    // 明细 aliases; without them a read by name could not tell the two apart.
    const platform::Rows rows = db_.query(
        u"SELECT 报销单表.*, 报销单表.金额 AS 总金额, 报销单明细.科目代号, 报销单明细.摘要 AS 明细摘要,"
        " 报销单明细.金额 AS 明细金额, 报销单明细.ID AS 明细ID, 报销单明细.税额,"
        " 报销单明细.预算 AS 明细预算, 报销单明细.预算余额 AS 明细预算余额, 报销单明细.累计余额 AS 明细累计余额,"
        " 报销单明细.剩余预算余额 AS 明细剩余预算余额, 职能部门new.职能部门名称, 财务科目.科目名称"
        " FROM 报销单表 INNER JOIN 报销单明细 ON 报销单表.报销单ID = 报销单明细.报销单ID"
        " INNER JOIN 职能部门new ON 报销单表.部门代号 = 职能部门new.职能部门编号"
        " INNER JOIN 财务科目 ON 报销单明细.科目代号 = 财务科目.科目代号"
        " WHERE 报销单表.报销单ID = ? ORDER BY 报销单明细.ID"_s,
        {claimId});
    // The joins are inner ones, so an unknown claim ID ends here just as a claim without lines
    // does.
    if (rows.isEmpty())
        throw RuleError(approvalTexts::claimHasNoLines);
    const platform::Row& h = rows.first();
    auto money = [](const platform::Row& r, const QString& c) { return Money::fromValue(r.value(c)); };
    ClaimSheet s;
    // Assigns only the ClaimHeader part of the sheet; the fields outside it are filled one by one
    // below.
    static_cast<ClaimHeader&>(s) = readClaimHeader(h);
    s.claimId = claimId;
    s.claimKind = h.text(u"报销单类型"_s);
    s.oneReport = h.flag(u"一事一报"_s);
    s.contractNo = h.text(u"合同编号"_s);
    s.contractName = h.text(u"合同名称"_s);
    s.partyA = h.text(u"甲方"_s);
    s.partyB = h.text(u"乙方"_s);
    s.issuer = h.text(u"出票单位"_s);
    s.reason = h.text(u"申请付款理由"_s);
    s.invoiceNo = h.text(u"票据编号"_s);
    s.relatedSignoffs = h.text(u"相关签报"_s);
    s.relatedContracts = h.text(u"相关合同"_s);
    s.contractTotal = money(h, u"合同总金额"_s);
    s.contractPaid = money(h, u"合同已付金额"_s);
    s.requested = money(h, u"本次请款金额"_s);
    s.contractCumulative = money(h, u"合同累计付款"_s);
    s.contractRemaining = money(h, u"合同剩余金额"_s);
    s.budget = money(h, u"预算"_s);
    s.budgetUsed = money(h, u"预算余额"_s);
    s.budgetCumulative = money(h, u"累计余额"_s);
    s.budgetRemaining = money(h, u"剩余预算余额"_s);
    for (const platform::Row& r : rows) {
        ClaimSheetLine l;
        l.id = r.integer(u"明细ID"_s);
        l.summary = r.text(u"明细摘要"_s);
        l.subject = r.text(u"科目代号"_s);
        l.subjectName = r.text(u"科目名称"_s);
        l.amount = money(r, u"明细金额"_s);
        l.tax = money(r, u"税额"_s);
        l.budget = money(r, u"明细预算"_s);
        l.budgetUsed = money(r, u"明细预算余额"_s);
        l.budgetCumulative = money(r, u"明细累计余额"_s);
        l.budgetRemaining = money(r, u"明细剩余预算余额"_s);
        // Both totals are summed from the lines as they are read, not taken from the amount stored
        // on the claim. Lines of 100.00 and 50.00 give 150.00 whatever 总金额 holds.
        s.amountTotal += l.amount;
        s.taxTotal += l.tax;
        s.lines.append(l);
    }
    return s;
}

// Looks at the claim's last step only and returns its opinion if that step belongs to the user's
// current department and post. When another post has the last step, the query finds nothing and
// the text is empty. Delegated posts are not considered, which matches the row saveOpinion writes.
QString ClaimApprovalService::ownOpinion(qint64 claimId) const
{
    const QList<ClaimHistoryStep> steps = history(claimId);
    if (steps.isEmpty() || !steps.last().stepNo)
        return {};
    return db_.scalar(u"SELECT 审批意见 FROM 报销单审批 WHERE 报销单ID = ? AND 部门代号 = ? AND 岗位代号 = ?"
                      " AND 审批环节序号 = ?"_s,
                      {claimId, user_.CurrentDeptCode, user_.CurrentPostCode, *steps.last().stepNo})
        .toString();
}

// nullopt means that the post, or the department it refers to, was not found. A vacant post is
// still returned, with an empty holder name.
std::optional<PostIdentity> ClaimApprovalService::postIdentity(const QString& postCode) const
{
    const auto row = db_.first(
        u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 员工档案.姓名"
        " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位信息new.岗位代号 = ?"_s,
        {postCode});
    if (!row)
        return std::nullopt;
    return PostIdentity{row->text(u"职能部门名称"_s), row->text(u"岗位名称"_s), row->text(u"姓名"_s)};
}

// Gives a line only when the user acts for somebody else. It is empty for the user's own post, for
// an unknown post, and for a second post whose holder has the user's name.
QString ClaimApprovalService::identityLine(const QString& postCode) const
{
    if (postCode == user_.CurrentPostCode)
        return {};
    const auto who = postIdentity(postCode);
    if (!who || who->holderName == user_.CurrentUserName)
        return {};
    // A vacant post gets a blank in place of the name.
    const QString holder = who->holderName.isEmpty() ? u" "_s : who->holderName;
    return approvalTexts::identityPrefix + who->deptName + u' ' + who->postName + u' ' + holder;
}

// Appends who answered on whose behalf when the step's post is held by someone else. If user A
// types 同意 for a post held by B, the result is 同意, a line break, and 由A经授权，代B审批. For the user's
// own posts the trimmed text comes back unchanged.
QString ClaimApprovalService::opinionText(const PendingStep& step, const QString& typed) const
{
    QString text = typed.trimmed();
    if (step.stepPost == user_.CurrentPostCode)
        return text;
    const auto who = postIdentity(step.stepPost);
    if (!who || who->holderName == user_.CurrentUserName)
        return text;
    return text + u"\r\n由"_s + user_.CurrentUserName + u"经授权，代"_s + who->holderName + u"审批"_s;
}

// Writes the answer and checks the right to give it in the same UPDATE, so nothing can change
// between a check and the write. The step must still be unanswered and at one of the user's posts,
// and its claim neither closed nor voided. If two people answer the same step, the second UPDATE
// matches no row and throws. approve and reject call this first inside their transaction, before
// they touch the claim.
void ClaimApprovalService::answerStep(const PendingStep& step, bool agreed, const QString& opinion,
                                      const QDateTime& now)
{
    const QStringList posts = approverPosts();
    // These eight values follow the marks up to 报销单ID; the posts must come after them, because the
    // IN list is the last part with marks.
    QVariantList values{opinion, agreed ? 1 : 0, now, user_.CurrentUserName, now, user_.CurrentUserCode,
                        step.stepId, step.claimId};
    values.append(QVariantList(posts.cbegin(), posts.cend()));
    const int answered = db_.exec(
        u"UPDATE 报销单审批 SET 审批意见 = ?, 同意 = ?, 审批日期 = ?, 审批人 = ?, updatedate = ?, Czydh = ?"
        " WHERE ID = ? AND 报销单ID = ? AND 审批日期 IS NULL AND 岗位代号 IN ("_s
            + platform::boundMarks(posts.size())
            + u") AND EXISTS (SELECT 1 FROM 报销单表 WHERE 报销单表.报销单ID = 报销单审批.报销单ID"
              " AND 报销单表.审批日期 IS NULL AND 报销单表.作废日期 IS NULL)"_s,
        values);
    if (answered != 1)
        throw RuleError(approvalTexts::stepNotPending);
}

ApprovalOutcome ClaimApprovalService::approve(const PendingStep& step, const QString& typedOpinion)
{
    // A blank opinion is replaced by the default text here, whereas reject refuses it.
    const QString typed = typedOpinion.trimmed().isEmpty() ? approvalTexts::defaultOpinion : typedOpinion;
    const QString opinion = opinionText(step, typed);
    const QDateTime now = approvalMoment(clock_);

    platform::Transaction tx(db_);
    answerStep(step, true, opinion, now);
    ApprovalOutcome outcome;
    // Takes the lowest 序号 above the answered one, so the numbers on the path may have gaps: with
    // steps 1, 2 and 5, answering 2 leads to 5. The row cap is requested from the dialect at both
    // places where SQL variants put it.
    const auto next = db_.first(u"SELECT "_s + db_.dialect().top(1)
                                    + u"序号, 部门代号, 岗位代号 FROM 报销单审批路径"
                                      " WHERE 报销单ID = ? AND 序号 > ? ORDER BY 序号"_s
                                    + db_.dialect().limit(1),
                                {step.claimId, step.stepNo});
    if (next) {
        // No 审批日期 is given: a step counts as pending as long as that column is NULL, which is how
        // it reaches the next post's list. 同意 = 0 is only a starting value.
        db_.exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 同意, 审批环节序号, updatedate, Czydh)"
                 " VALUES (?, ?, ?, 0, ?, ?, ?)"_s,
                 {step.claimId, next->value(u"部门代号"_s), next->value(u"岗位代号"_s), next->value(u"序号"_s), now,
                  user_.CurrentUserCode});
        outcome.nextStepNo = int(next->integer(u"序号"_s));
    } else {
        // No later step is on the path, so this answer closes the claim. The conditions let a
        // claim be closed only once; if it was closed or voided in the meantime, the throw comes
        // before the commit.
        if (db_.exec(u"UPDATE 报销单表 SET 审批通过 = 1, 审批日期 = ?, updatedate = ?, czydh = ?"
                     " WHERE 报销单ID = ? AND 审批日期 IS NULL AND 作废日期 IS NULL"_s,
                     {now, now, user_.CurrentUserCode, step.claimId})
            != 1)
            throw RuleError(approvalTexts::claimNotInApproval);
        outcome.finalApproval = true;
        const QString kind =
            db_.scalar(u"SELECT 报销单类型 FROM 报销单表 WHERE 报销单ID = ?"_s, {step.claimId}).toString();
        // Runs inside the same transaction as the approval, so the claims it reports in the
        // outcome belong to the same commit as the closing of this one.
        if (kind == common::claimtypes::allocation)
            outcome.allocationClaims = common::ClaimSettlement(db_, user_.CurrentUserCode, clock_)
                                           .finaliseAllocation(step.claimId, true);
    }
    tx.commit();
    return outcome;
}

// One rejection ends the whole approval: no next step is opened, whatever is left on the path.
void ClaimApprovalService::reject(const PendingStep& step, const QString& typedOpinion)
{
    if (typedOpinion.trimmed().isEmpty())
        throw RuleError(approvalTexts::opinionRequired);
    const QString opinion = opinionText(step, typedOpinion);
    const QDateTime now = approvalMoment(clock_);

    platform::Transaction tx(db_);
    answerStep(step, false, opinion, now);
    // 审批日期 is set for a rejection too. That date marks the claim as closed, and answerStep then
    // refuses any further answer on it.
    if (db_.exec(u"UPDATE 报销单表 SET 审批通过 = 0, 审批日期 = ?, updatedate = ?, czydh = ?"
                 " WHERE 报销单ID = ? AND 审批日期 IS NULL AND 作废日期 IS NULL"_s,
                 {now, now, user_.CurrentUserCode, step.claimId})
        != 1)
        throw RuleError(approvalTexts::claimNotInApproval);
    // What the claim reserved elsewhere goes back, by its own origin.
    const auto claim =
        db_.first(u"SELECT 报销单类型, 报销单编号 FROM 报销单表 WHERE 报销单ID = ?"_s, {step.claimId});
    // The row is read without a check because the UPDATE above has just matched this claim in the
    // same transaction.
    const QString kind = claim->text(u"报销单类型"_s);
    const QString number = claim->text(u"报销单编号"_s);
    common::ClaimSettlement settlement(db_, user_.CurrentUserCode, clock_);
    // The calls differ in their key: allocations and material purchases go by the claim's ID,
    // contract payments and refunds by its number. A claim of any other kind has nothing to settle
    // here.
    if (kind == common::claimtypes::allocation)
        settlement.finaliseAllocation(step.claimId, false);
    else if (kind == common::claimtypes::contractPayment)
        settlement.voidContractPayments(number);
    else if (kind == common::claimtypes::settlementRefund)
        settlement.resetRefundByVoucher(number);
    else if (kind == common::claimtypes::materialPurchase)
        settlement.reversePurchasePayments(step.claimId, common::purchaseresults::rejected);
    tx.commit();
}

// Stores an opinion without answering the step: 同意 and 审批日期 stay as they are, so the step remains
// pending and a later approve or reject overwrites the text.
void ClaimApprovalService::saveOpinion(qint64 claimId, const QString& typedOpinion)
{
    const QString opinion = typedOpinion.trimmed();
    if (opinion.isEmpty())
        throw RuleError(approvalTexts::opinionRequired);
    platform::Transaction tx(db_);
    // Only the claim's highest step is eligible, and only while it is unanswered and at the user's
    // own department and post. The claim's ID is bound twice, the second time for the subquery.
    const int saved = db_.exec(
        u"UPDATE 报销单审批 SET 审批意见 = ?, updatedate = ?, czydh = ?"
        " WHERE 报销单ID = ? AND 部门代号 = ? AND 岗位代号 = ? AND 审批日期 IS NULL"
        " AND 审批环节序号 = (SELECT MAX(审批环节序号) FROM 报销单审批 WHERE 报销单ID = ?)"_s,
        {opinion, approvalMoment(clock_), user_.CurrentUserCode, claimId, user_.CurrentDeptCode,
         user_.CurrentPostCode, claimId});
    // Reached when the last step is already answered or belongs to another post, including one the
    // user only holds by delegation.
    if (saved == 0)
        throw RuleError(approvalTexts::opinionRowMissing);
    tx.commit();
}

} // namespace claims
