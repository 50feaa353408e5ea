/*
 * Carries an approved waiver or rename into the fee and owner data. Each apply method opens a
 * transaction, closes the sign-off through finishApproved, reads the approved values and hands
 * them to FeeDataService, whose writes join that transaction. The commit comes last, so a
 * RuleError on the way leaves before anything is committed.
 */
#include "signoff/SignoffService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"
#include "signoff/FeeDataService.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace signoff {

// The UPDATE is check and claim in one: a row count other than 1 means some condition of its WHERE
// failed. A second run finds 结束 already 1 and is refused, so fees are not changed twice.
void SignoffService::finishApproved(Kind kind, qint64 id)
{
    if (db_.exec(u"UPDATE 签报情况表 SET 结束 = 1, 数据修改日期 = ?, 处理人 = ? WHERE ID = ? AND 作废 = 0"
                 " AND 结束 = 0 AND 同意修改 = 1 AND 审批日期 IS NOT NULL AND 用户代号 = ? AND 签报类型 = ?"_s,
                 {clock_.today(), user_.CurrentUserName, id, user_.CurrentUserCode, typeName(kind)})
        != 1)
        throw platform::RuleError(texts::notOpenForApplying);
}

QStringList SignoffService::applyWaiver(qint64 id)
{
    platform::Transaction tx(db_);
    finishApproved(Kind::Waiver, id);
    // The values approval saw, not what the sheet shows now.
    const auto w = db_.first(u"SELECT q.类型详细, d.ZH_ID, d.项目代号, d.减免开始日期, d.减免结束日期, d.减免金额,"
                             " d.减免日期, d.OLD应收金额, d.应收金额 FROM 签报情况表 q INNER JOIN 签报减免信息 d ON d.文号 = q.文号字"
                             " WHERE q.ID = ? ORDER BY d.ID"_s,
                             {id});
    if (!w)
        throw platform::RuleError(texts::notOpenForApplying);
    FeeDataService fees(db_, clock_);
    const qint64 household = w->integer(u"ZH_ID"_s);
    const QString item = w->text(u"项目代号"_s);
    QStringList left;
    if (w->text(u"类型详细"_s) == u"一次性减免"_s) {
        // Throws when the range has no unpaid bill left, which also keeps the closing above from
        // being committed.
        fees.creditUnpaidBills(household, item,
                               platform::rt::format(w->date(u"减免开始日期"_s), platform::rt::forms::monthKey),
                               platform::rt::format(w->date(u"减免结束日期"_s), platform::rt::forms::monthKey),
                               Money::fromValue((*w)[u"减免金额"_s]));
    } else {
        const Money newAmount = Money::fromValue((*w)[u"应收金额"_s]);
        fees.replaceStandard(household, item, newAmount);
        // A Null old amount is passed on as unknown, not as 0, so that no month's charge is picked
        // by matching it against zero.
        const std::optional<Money> replaced =
            w->isNull(u"OLD应收金额"_s) ? std::nullopt : std::optional(Money::fromValue((*w)[u"OLD应收金额"_s]));
        left = fees.bringBillsToAmount(household, item,
                                       platform::rt::format(w->date(u"减免日期"_s), platform::rt::forms::monthKey),
                                       replaced, newAmount);
    }
    tx.commit();
    return left;
}

void SignoffService::applyRename(qint64 id)
{
    platform::Transaction tx(db_);
    finishApproved(Kind::Rename, id);
    const auto r = db_.first(u"SELECT q.文号字, q.拟稿日期, d.S_ID, d.现业户姓名 FROM 签报情况表 q"
                             " INNER JOIN 签报更名信息 d ON d.文号 = q.文号字 WHERE q.ID = ? ORDER BY d.ID"_s,
                             {id});
    if (!r)
        throw platform::RuleError(texts::notOpenForApplying);
    FeeDataService(db_, clock_)
        .renameHousehold(r->integer(u"S_ID"_s), r->text(u"现业户姓名"_s), r->date(u"拟稿日期"_s),
                         r->text(u"文号字"_s));
    tx.commit();
}

} // namespace signoff
