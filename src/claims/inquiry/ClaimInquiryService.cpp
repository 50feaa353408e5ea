#include "claims/inquiry/ClaimInquiryService.h"

#include "claims/shared/ClaimRowValues.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

InquiryState inquiryStateNamed(const QString& text)
{
    if (text == u"审批中"_s)
        return InquiryState::InApproval;
    if (text == u"未提交"_s)
        return InquiryState::NotSubmitted;
    if (text == u"审批通过"_s)
        return InquiryState::Approved;
    if (text == u"审批未通过"_s)
        return InquiryState::NotApproved;
    return InquiryState::All;
}

InquiryPeriod inquiryPeriodNamed(const QString& text)
{
    if (text == u"当月"_s)
        return InquiryPeriod::Month;
    if (text == u"当季"_s)
        return InquiryPeriod::Quarter;
    if (text == u"当年"_s)
        return InquiryPeriod::Year;
    if (text == u"指定日期范围"_s)
        return InquiryPeriod::Range;
    return InquiryPeriod::All;
}

std::optional<DateSpan> inquirySpan(InquiryPeriod period, const QDate& today, const QDate& from, const QDate& to)
{
    switch (period) {
    case InquiryPeriod::Month: {
        const QDate first(today.year(), today.month(), 1);
        return DateSpan{first, first.addMonths(1)};
    }
    case InquiryPeriod::Quarter: {
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return DateSpan{first, first.addMonths(3)};
    }
    case InquiryPeriod::Year:
        return DateSpan{QDate(today.year(), 1, 1), QDate(today.year() + 1, 1, 1)};
    case InquiryPeriod::Range:
        return DateSpan{from, to.addDays(1)};
    case InquiryPeriod::All:
        break;
    }
    return std::nullopt;
}

QString hashDotZeroZero(const Money& amount)
{
    return platform::rt::format(amount.toDouble(), u"#.00"_s);
}

ClaimInquiryService::ClaimInquiryService(platform::Db& db, const shell::CurrentUser& user,
                                         const platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

bool ClaimInquiryService::seesAllDepartments() const
{
    return db_.scalar(u"SELECT COUNT(*) FROM 专项审核权限表 WHERE 类型 = ? AND 部门代号 = ?"_s,
                      {u"报销单"_s, user_.CurrentDeptCode})
               .toLongLong()
           > 0;
}

QList<InquiryClaim> ClaimInquiryService::list(const QString& deptCode, InquiryState state, InquiryPeriod period,
                                              const QDate& from, const QDate& to) const
{
    QString sql = u"SELECT 报销单表.报销单ID, 报销单表.报销单编号, SUM(报销单明细.金额) AS 金额, 报销单表.报销日期,"
                  " 报销单表.报销单类型"
                  " FROM 报销单表 INNER JOIN 报销单明细 ON 报销单表.报销单ID = 报销单明细.报销单ID"
                  " WHERE 报销单表.部门代号 = ? AND 报销单表.作废日期 IS NULL"_s;
    QVariantList values{deptCode};
    switch (state) {
    case InquiryState::InApproval:
        sql += u" AND 报销单表.审批日期 IS NULL AND 报销单表.报批日期 IS NOT NULL"_s;
        break;
    case InquiryState::NotSubmitted:
        sql += u" AND 报销单表.报批日期 IS NULL"_s;
        break;
    case InquiryState::Approved:
        sql += u" AND 报销单表.审批日期 IS NOT NULL AND 报销单表.审批通过 = 1"_s;
        break;
    case InquiryState::NotApproved:
        sql += u" AND 报销单表.审批日期 IS NOT NULL AND 报销单表.审批通过 = 0"_s;
        break;
    case InquiryState::All:
        break;
    }
    if (const auto span = inquirySpan(period, clock_.today(), from, to)) {
        sql += u" AND 报销单表.报销日期 >= ? AND 报销单表.报销日期 < ?"_s;
        values << span->first.startOfDay() << span->end.startOfDay();
    }
    sql += u" GROUP BY 报销单表.报销单ID, 报销单表.报销单编号, 报销单表.部门代号, 报销单表.报销日期, 报销单表.报销单类型"
           " ORDER BY 报销单表.部门代号, 报销单表.报销日期, 报销单表.报销单ID"_s;
    const platform::Rows rows = db_.query(sql, values);
    QList<InquiryClaim> claims;
    claims.reserve(rows.size());
    for (const platform::Row& r : rows) {
        InquiryClaim c{r.integer(u"报销单ID"_s), r.text(u"报销单编号"_s), r.date(u"报销日期"_s), {},
                       r.text(u"报销单类型"_s)};
        readListedTotal(r.value(u"金额"_s), c.amount, c.storedAmount);
        claims.append(c);
    }
    return claims;
}

InquirySheet ClaimInquiryService::sheet(qint64 claimId) const
{
    const platform::Rows rows = db_.query(
        u"SELECT A.报销单编号, A.部门代号, A.报销日期, A.报销类型, A.报销费用类别, A.付款方式, A.报批日期,"
        " A.审批日期, A.审批通过, A.作废日期, A.制单人, A.报销人, B.ID AS 明细ID, B.科目代号, B.摘要, B.金额,"
        " C.职能部门名称, C.职能部门编号, D.科目名称"
        " FROM 报销单表 A INNER JOIN 报销单明细 B ON A.报销单ID = B.报销单ID"
        " INNER JOIN 职能部门new C ON A.部门代号 = C.职能部门编号"
        " INNER JOIN 财务科目 D ON B.科目代号 = D.科目代号"
        " WHERE A.报销单ID = ? ORDER BY B.ID"_s,
        {claimId});
    if (rows.isEmpty())
        throw platform::RuleError(approvalTexts::claimHasNoLines);
    const platform::Row& h = rows.first();
    InquirySheet s;
    if (!h.isNull(u"作废日期"_s))
        s.stateLine = u"状态 已作废"_s;
    else if (h.isNull(u"报批日期"_s))
        s.stateLine = u"状态 未审核"_s;
    else if (h.isNull(u"审批日期"_s))
        s.stateLine = u"状态 审核中"_s;
    else if (!h.isNull(u"审批通过"_s))
        s.stateLine = h.integer(u"审批通过"_s) != 0 ? u"状态 审核通过"_s : u"状态 审核未通过"_s;
    static_cast<ClaimHeader&>(s) = readClaimHeader(h);
    Money total;
    for (const platform::Row& r : rows) {
        InquiryLine l;
        l.id = r.integer(u"明细ID"_s);
        l.summary = r.text(u"摘要"_s);
        l.subject = r.text(u"科目代号"_s);
        l.subjectName = r.text(u"科目名称"_s);
        if (r.isNull(u"金额"_s)) {
            l.amountText = u"0.00"_s;
        } else {
            const Money amount = Money::fromValue(r.value(u"金额"_s));
            l.amountText = hashDotZeroZero(amount);
            total += Money::fromText(l.amountText);   // the total of the amounts as shown
        }
        s.lines.append(l);
    }
    s.totalText = hashDotZeroZero(total);
    return s;
}

} // namespace claims
