#pragma once

#include "claims/approval/ClaimApprovalService.h"
#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace claims {

// The states and periods of the claim inquiry, as its two boxes name them.
enum class InquiryState { InApproval, NotSubmitted, Approved, NotApproved, All };
enum class InquiryPeriod { Month, Quarter, Year, Range, All };
InquiryState inquiryStateNamed(const QString& text);     // any other text: All
InquiryPeriod inquiryPeriodNamed(const QString& text);   // any other text: All

// The claim dates a period covers: from `first` up to, not including,
// `end`. Month, quarter and year are those of `today` (the server's date);
// a range runs from `from` to `to`, both days included. Nothing for All.
struct DateSpan {
    QDate first;
    QDate end;
    bool operator==(const DateSpan&) const = default;
};
std::optional<DateSpan> inquirySpan(InquiryPeriod period, const QDate& today, const QDate& from, const QDate& to);

// One claim of the inquiry list.
struct InquiryClaim {
    qint64 claimId = 0;
    QString number;
    QDate date;                 // 报销日期
    platform::Money amount;     // the sum of its lines
    QString claimKind;          // 报销单类型
    QString storedAmount{};     // that sum as the database gives it when it is past the range ("" otherwise)
};

// One line of the inquiry's claim sheet.
struct InquiryLine {
    qint64 id = 0;
    QString summary, subject, subjectName;
    QString amountText;         // "#.00", or "0.00" for a Null amount
};

// A claim as the inquiry's sheet shows it.
struct InquirySheet : ClaimHeader {
    QString stateLine;          // "状态 审核中" ...; "" when no rule holds
    QList<InquiryLine> lines;   // every line, in line order
    QString totalText;          // the sum of the amounts as shown, "#.00"
};

// "#.00": two decimals, no digit before the point for less than 1.
QString hashDotZeroZero(const platform::Money& amount);

// The claim inquiry: a department's claims by state and period, a claim
// with its lines and its history. Reads only.
class ClaimInquiryService {
public:
    ClaimInquiryService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock);

    // Whether the user looks into every department: a "报销单" row of
    // 专项审核权限表 for the login department, whatever post it names.
    bool seesAllDepartments() const;

    // The department's claims that are not voided and have lines, by claim
    // date. The periods are computed from the clock's (server's) date.
    QList<InquiryClaim> list(const QString& deptCode, InquiryState state, InquiryPeriod period,
                             const QDate& from = {}, const QDate& to = {}) const;

    // Throws RuleError when the claim has no listed line.
    InquirySheet sheet(qint64 claimId) const;
    QList<ClaimHistoryStep> history(qint64 claimId) const { return claimHistory(db_, claimId); }

private:
    platform::Db& db_;
    const shell::CurrentUser& user_;
    const platform::Clock& clock_;
};

} // namespace claims
