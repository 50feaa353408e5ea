#pragma once

#include "platform/core/AppError.h"
#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <iterator>
#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace claims {

// User texts of the claim window's checks.
namespace claimTexts {
inline const QString cardMissing = QStringLiteral("系统发现，报销人的银行卡未设置\n\n是否确认继续？");
inline const QString payeeUnitRequired = QStringLiteral("对方单位不能为空!");
inline const QString payeeBankRequired = QStringLiteral("开户银行不能为空!");
inline const QString payeeAccountRequired = QStringLiteral("银行帐号不能为空!");
inline const QString categoryRequired = QStringLiteral("请选择费用类别");
inline const QString emptyClaim = QStringLiteral("空白报销单，无法保存");
QString incompleteLine(int row);
inline const QString notEditable = QStringLiteral("这张报销单已提交、已作废或不是您填写的，不能修改");
inline const QString noClaim = QStringLiteral("请先选择一张报销单");
inline const QString cardIncomplete = QStringLiteral("银行卡信息不完整，不能保存");
inline const QString payeeUnitEmpty = QStringLiteral("对方单位不能为空");
inline const QString payeeBankEmpty = QStringLiteral("开户银行名称不能为空");
inline const QString payeeAccountEmpty = QStringLiteral("银行帐号不能为空");
inline const QString lineGone = QStringLiteral("这条报销明细已不存在，可能已在其他工作站删除");
inline const QString notOwnRefused = QStringLiteral("这张报销单不是您填写的未批准报销单，不能重新填报");
inline const QString dropTypedLines = QStringLiteral("输入的报销内容尚未保存，新报销单将放弃这些报销内容。是否继续？");
} // namespace claimTexts

// A check of the save the window words in a bare box (OK alone, no icon)
// where its other refusals carry the information icon: no payee unit, no
// expense category.
class BareRefusal : public platform::RuleError {
public:
    using RuleError::RuleError;
};

// The six status lists of the claim desk, named as their tabs.
enum class ClaimStatus { New, InApproval, InPayment, NotApproved, CashierRefused, Paid };
QString statusName(ClaimStatus status);
inline constexpr ClaimStatus allStatuses[] = {ClaimStatus::New, ClaimStatus::InApproval, ClaimStatus::InPayment,
                                              ClaimStatus::NotApproved, ClaimStatus::CashierRefused, ClaimStatus::Paid};

// One claim of a status list, with the columns the lists show and sort by;
// Null columns read "". The dates and times are kept as the sortable text
// "yyyy-MM-dd HH:mm:ss[.zzz]" (or "yyyy-MM-dd"); claimListDate() shows them.
struct ClaimSummary {
    qint64 id = 0;              // 报销单ID
    QString number;             // 报销单编号
    QDate date;                 // 报销日期
    std::optional<QString> dateUnread;   // 报销日期 as stored where it holds no date the client reads (the empty text too)
    QString summary;            // the smallest 摘要 of its lines
    QString type;               // 报销类型
    QString category;           // 报销费用类别
    QString payment;            // 付款方式
    platform::Money amount;     // the sum of its lines
    QString storedAmount;       // that sum as the database gives it when it is past the range ("" otherwise)
    QString submittedAt;        // 报批日期 ("审批中", "支付中")
    QString decidedAt;          // 审批日期 (the lists after approval)
    QString paidAt;             // 财务支付确认日期 ("已支付")
    QString cashierReturnedAt;  // 出纳退回日期 ("出纳拒付")
    QString approver;           // "审批中" only: department post [holder]
    QString writer;             // CzyDH
};

// The six lists, indexed by int(ClaimStatus).
using ClaimLists = std::array<QList<ClaimSummary>, std::size(allStatuses)>;

// A date of a claim summary as the lists show it: the general date, its time
// of day when it has one ("2026/12/2 16:30:00", "2026/12/5").
QString claimListDate(const QString& stamp);
// The figure a list shows for a claim's line total: "0.00", or the stored
// sum as it stands when it is past the range of an amount.
QString claimListAmount(const ClaimSummary& claim);

// The payment and claimant columns of a claim, read when it is opened.
struct ClaimDetails {
    QString paymentOrderNo;     // 报销支付单编号
    QDateTime paidAt;           // 财务支付确认日期
    QString cashierReason;      // 出纳退回原因
    QDateTime cashierReturnedAt;// 出纳退回日期
    QString payeeUnit, payeeBank, payeeAccount;
    QString cardBank, cardNo;
    QString claimant;           // 报销人
    QString claimKind;          // 报销单类型
    QString writerCode;         // the staff code on its lines: the user who wrote them ("" when they differ)
};

// One step of a claim's approval, in step order.
struct ClaimApprovalStep {
    QString department;         // the department's name, a blank, the post's name
    QString approver;           // 审批人, else the post holder's name, else empty
    QString opinion;            // 审批意见
    QDateTime decidedAt;        // 审批日期; invalid while the step waits
    bool agreed = false;        // 同意
};

// The payment details text of a claim: paid in cash to the claimant's card,
// or by transfer to a payee.
QString cashDetailsText(const QString& bank, const QString& cardNo);
QString transferDetailsText(const QString& unit, const QString& bank, const QString& account);

// A stored line of a claim, with its subject's name ("" when the subject
// has left the chart).
struct ClaimLine {
    qint64 id = 0;
    QString summary;
    QString subject;
    QString subjectName;
    platform::Money amount;               // a Null 金额 reads 0
    std::optional<platform::Money> tax;   // 税额 as stored, none for Null
    bool hasDocuments = false;
};

// A claim as the editor holds it when it is saved.
struct ClaimLineDraft {
    qint64 id = 0;              // the stored line; 0 for a line not stored yet
    qint64 sourceLineId = 0;    // re-fill: the line of the old claim it was copied from
    QString summary;            // 摘要
    QString subject;            // 科目代号
    std::optional<platform::Money> amount;   // 金额 as its cell holds it; none when the cell is blank
    std::optional<platform::Money> tax;      // 税额 as its cell holds it; none (Null) when the cell is blank
    // Whether the user typed the figure into the cell's editor; a figure
    // listed from the stored line and left alone is written back as stored.
    bool amountEdited = false;
    bool taxEdited = false;
    // A stored line as the window listed it: the save writes the line only
    // while it still holds the 摘要, 科目代号, 金额 and 税额 listed.
    std::optional<ClaimLine> listed;
};

enum class DraftKind { New, Refill, Stored };

// The header columns of a stored claim that a save writes, as the window
// read them when it showed the claim (or as its last save left them); a
// Null text reads "".
struct ClaimHeaderRead {
    QString category;           // 报销费用类别
    QString type;               // 报销类型
    QDate date;                 // 报销日期, the day
    QString claimant;           // 报销人
    QString payment;            // 付款方式
    QString cardBank, cardNo;   // 发卡银行, 银行卡号
    QString payeeUnit, payeeBank, payeeAccount;   // 对方单位名称, 对方银行, 对方帐号
    std::optional<QString> dateUnread;   // 报销日期 as stored where it holds no date the client reads (the empty text too)
    bool operator==(const ClaimHeaderRead&) const = default;
};

struct ClaimDraft {
    DraftKind kind = DraftKind::New;
    qint64 id = 0;              // Stored: the claim being edited
    qint64 sourceClaimId = 0;   // Refill: the refused claim written again
    QString category;           // 报销费用类别
    bool categoryChosen = false;
    QString taxSubject;         // 当前税额科目
    QDate date;
    QString claimant;
    bool budget = true;         // 报销类型 "预算" / "非预算"
    bool cash = true;           // 付款方式 "现金" / "银行-网上银行"
    QString cardNo, cardBank;
    QString payeeUnit, payeeBank, payeeAccount;
    QList<ClaimLineDraft> lines; // the grid rows below the header, the entry row included
    // Stored: the header as the window read it; the save writes the header
    // only while it still holds that.
    std::optional<ClaimHeaderRead> read;
};

struct SavedClaim {
    qint64 id = 0;
    QString number;
    ClaimHeaderRead header;     // the header as the save left it
};

// What stopped a submission; the window shows its own text for each.
enum class RouteRefusal { None, NoRule, NoHeadPost, RuleWithoutSteps, NotNew };

// The route of a claim at submission, shared by every window that submits a
// claim: the matching rule of 报销审批路径设置, the department head's step in
// front when the rule asks for it, the claim's own copy of the route and its
// first 报销单审批 row, and the claim marked as submitted. Runs in one
// Transaction (joining the caller's) that first removes route rows left by an
// earlier attempt; a refusal writes nothing.
struct RouteRequest {
    qint64 claimId = 0;
    QString deptCode;           // the claim's department (head step)
    QString deptCategory;       // 报销部门类别代号
    QString expenseCategory;    // 报销类别
    platform::Money total;
    bool crossYear = false;     // 报批日期 = 报销日期, remark with the real date
    QDate serverDate;
    QDateTime now;              // updatedate
    QString writer;             // the claim must be unsubmitted and written by this user; empty: any writer
};
RouteRefusal submitRoute(platform::Db& db, const RouteRequest& request);

// Outcome of a submission check, in the order the checks run.
struct SubmitOutcome {
    enum Kind { Submitted, YearEnded, CrossYearNotDecember, OverBudget, AttachmentMismatch, Refused };
    Kind kind = Submitted;
    int claimYear = 0;          // YearEnded
    QString subject;            // OverBudget
    QString balance;            // OverBudget: the balance text
    int line = 0;               // AttachmentMismatch: 1-based line
    RouteRefusal refusal = RouteRefusal::None;
};

struct ExpenseCategory {
    QString name;           // 类别
    QString taxSubject;     // 税额科目
    bool ended = false;     // 终止
};

struct Claimant {
    QString staffNo;
    QString name;
};

struct BankCard {
    QString bank;
    QString cardNo;
};

// The texts of a payee account (a Null bank or account reads "").
struct PayeeTexts {
    QString unit, bank, account;
    bool operator==(const PayeeTexts&) const = default;
};

struct PayeeAccount {
    qint64 id = 0;          // 0: not stored yet
    QString unit, bank, account;
    // A stored account as the book listed it: saving writes it only while
    // it still holds these.
    std::optional<PayeeTexts> listed;
};

// The 银行帐号 column an account grid's column 1, 2 or 3 (unit, bank, account)
// is stored in; empty for any other column.
inline QString payeeAccountColumn(int gridColumn)
{
    using namespace Qt::StringLiterals;
    switch (gridColumn) {
    case 1: return u"对方单位"_s;
    case 2: return u"开户银行"_s;
    case 3: return u"银行帐号"_s;
    default: return {};
    }
}

// The claim desk's SQL and rules: the six lists of the user's department,
// saving, submitting, voiding a claim.
class ClaimService {
public:
    ClaimService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock);

    QList<ClaimSummary> list(ClaimStatus status);
    // All six lists from one read of the department's claims.
    ClaimLists lists();
    // The payment columns of a claim of the user's department; empty when
    // it is not there.
    ClaimDetails details(qint64 claimId);
    QList<ClaimApprovalStep> approvalSteps(qint64 claimId);

    // The claim-date rules: "" when the date may be picked on `today`, else
    // the refusal's text.
    static QString claimDateRefusal(const QDate& picked, const QDate& today);

    // The check of the payment details that the window asks about: True when
    // a cash claim lacks card number or bank.
    static bool cardMissing(const ClaimDraft& draft);
    // The checks of a save (payee, category, lines); throws RuleError.
    static void checkDraft(const ClaimDraft& draft);
    // Checks and writes the claim in one Transaction: a new or re-filled claim
    // gets its number inside it; a stored claim is changed only while it is
    // the user's unsubmitted, unvoided claim, and its header and each listed
    // line only while they still hold what the window read (else
    // platform::changedByAnotherStation(), and nothing is stored). A
    // re-filled claim is written only by the writer of the refused claim it
    // copies (the staff code on that claim's lines), and only that claim's
    // documents are copied. Throws RuleError / DbError.
    SavedClaim save(const ClaimDraft& draft);

    // Submits the user's new claim `claimId`.
    SubmitOutcome submit(qint64 claimId);

    // Voids the user's new claim and reverses what it paid, in one
    // Transaction. False when the claim is no longer the user's new claim
    // (voided already, submitted): nothing changes.
    bool voidClaim(qint64 claimId);

    // The sum of a line's documents equals its amount exactly; a line
    // without documents fails.
    bool attachmentsMatch(qint64 lineId, platform::Money amount);

    // The claim's lines in the order they were written.
    QList<ClaimLine> lines(qint64 claimId);
    // Deletes a stored line with its documents and their pictures, only from
    // the user's new claim, and only while the line still holds what the
    // window listed. Else nothing goes and a RuleError says why: the line is
    // gone (claimTexts::lineGone), its claim is no longer the user's new one
    // (claimTexts::notEditable: submitted, voided, another's) or the line
    // changed since (platform::changedByAnotherStation()).
    void deleteLine(const ClaimLine& listed);

    // The expense categories in name order.
    QList<ExpenseCategory> categories();
    // The holders of the posts of the user's department.
    QList<Claimant> claimants();
    // The reimbursement card of an employee (用途 "报销" or Null).
    std::optional<BankCard> reimbursementCard(const QString& staffNo);
    // The employee's first card, whatever its use.
    std::optional<BankCard> firstCard(const QString& staffNo);
    // Stores the user's own reimbursement card over the card as the window
    // read it (`read`); other cards of the user are left alone. Throws
    // RuleError cardIncomplete, and platform::changedByAnotherStation() when
    // the card holds what another station stored since (nothing is written).
    // Answers the rows changed.
    int storeOwnCard(const BankCard& card, const BankCard& read);

    QList<PayeeAccount> payees();
    // Checks and stores the changed rows of the department's payee list in
    // one Transaction; new rows get their keys, and every row its texts as
    // now stored in `listed`. Throws RuleError with the row index in
    // `failedRow` for an incomplete stored row, and for a stored row that no
    // longer holds what the book listed
    // (platform::changedByAnotherStation()), which stores nothing.
    // Which fields of a stored account an edit must keep filled: the claim
    // window's book asks for all three, the allocation window's only for
    // the unit. New rows are stored as typed.
    enum class PayeeCheck { AllFields, UnitOnly };
    void savePayees(QList<PayeeAccount>& changed, int* failedRow = nullptr, PayeeCheck check = PayeeCheck::AllFields);
    // Deletes a payee account of the user's department, in one Transaction,
    // only while it still holds what the book listed (`listed`; none: what
    // the book read is not known); one changed by another station since is
    // kept (platform::throwChangedByAnotherStation). False when the account
    // is not there to delete.
    bool deletePayee(qint64 id, const std::optional<PayeeTexts>& listed);

private:
    ClaimLists readLists(const QList<ClaimStatus>& wanted);
    qint64 insertHeader(const ClaimDraft& draft, QString& number);
    void updateHeader(const ClaimDraft& draft);
    void writeLines(qint64 claimId, const ClaimDraft& draft);
    void requireOwnRefused(qint64 claimId);
    void copyDocuments(qint64 fromClaim, qint64 fromLine, qint64 toLine);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    const platform::Clock& clock_;
};

} // namespace claims
