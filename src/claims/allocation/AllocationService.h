#pragma once

#include "claims/entry/ClaimService.h"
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

// Values and user texts of the allocation sheets.
namespace allocation {
inline const QString byQuantity = QStringLiteral("按数量分摊");
inline const QString byPercentage = QStringLiteral("按比例分摊");
inline const QString cash = QStringLiteral("现金");
inline const QString bank = QStringLiteral("银行-网上银行");
inline const QString internal = QStringLiteral("内部结算");
inline const QString stateNew = QStringLiteral("未提交");
inline const QString stateInApproval = QStringLiteral("审核中");

inline const QString notNumber = QStringLiteral("请输入数字！");
inline const QString noSheet = QStringLiteral("请设置分摊单信息！");
inline const QString noShares = QStringLiteral("请设置分摊详细信息！");
inline const QString sumDiffers = QStringLiteral("分摊金额与分摊详细金额不一致，请检查后再提交！");
inline const QString noRule = QStringLiteral("未设置审批路径,不能提交审批!");
inline const QString ruleWithoutSteps = QStringLiteral("审批路径未找到，无法提交");
inline const QString submitted = QStringLiteral("审批提交成功!");
inline const QString totalDiffers = QStringLiteral("分摊金额合计与被分摊金额不符，请核对");
inline const QString notEditable = QStringLiteral("这张分摊单已提交、已作废或不属于本部门，不能修改");
inline const QString notSubmittable = QStringLiteral("这张分摊单已提交、已作废或不属于本部门，不能提交");
QString noHeadPost(const QString& deptName);
inline const QString unsavedBeforeSubmit =
    QStringLiteral("分摊单信息已修改，还没有保存。\r\n\r\n是否先保存再提交？\r\n"
                   "选择[否]将提交已保存的分摊单，修改的内容不再保留");
} // namespace allocation

// The field of the sheet panel a failed check puts the focus on.
enum class SheetField { None, Mode, AttachmentType, BillNumbers, BillCount, Amount, Note, PayeeUnit, PayeeBank,
                        PayeeAccount, Quantity, UnitPrice };

// A figure of the sheet refused as it was read, with the field it is about.
class SheetFieldError : public platform::RuleError {
public:
    SheetFieldError(const QString& text, SheetField field) : platform::RuleError(text), field_(field) {}
    SheetField field() const { return field_; }

private:
    SheetField field_;
};

// One receiving department of a sheet as the share grid holds it.
struct ShareDraft {
    qint64 id = 0;              // 分摊单明细表.ID; 0 before the first save
    QString department;         // "code name", as the department tree words it
    std::optional<platform::Money> share;   // 分摊比例; none (Null) for a blank cell
    platform::Money amount;     // 分摊金额; 0 for a blank cell
    QString claimNumber;        // 报销单编号 (shown only)
    // Whether the user typed the share (and so the amount worked out from
    // it) or the amount into the grid's editor; a figure listed from the
    // stored sheet and left alone is written back as stored.
    bool shareEdited = false;
    bool amountEdited = false;
    bool operator==(const ShareDraft&) const = default;
};

// A sheet as the allocation window holds it: texts as typed, 金额 and the
// shares as figures.
struct SheetDraft {
    QString number;             // "" for a new sheet
    QDate date;                 // 分摊日期
    QString mode;               // 分摊方式
    QString budgetType;         // 分摊类型 ("" = none chosen)
    QString category;           // 分摊费用类别
    QString payment;            // 付款方式
    QString cardBank, cardKind, cardNo;
    QString payeeUnit, payeeBank, payeeAccount;
    QString preparer, claimant;
    QString account;            // 对应科目
    QString attachmentType;     // 附件类型
    int attachmentIndex = -1;   // its index in the attachment list, -1 when typed
    QString item, issuer, signoff, model, product;   // 项目, 出票单位, 签报号, 规格型号, 品名
    QString quantity, unitPrice;
    QString billNumbers, billCount;
    // 金额: the stored sheet's or 数量 × 单价 as the window showed it, or
    // what the user typed, read at the box (a third decimal refused, a text
    // that is no number by its leading number); none when the box is blank.
    std::optional<platform::Money> amount;
    bool amountEdited = false;  // typed by the user, not shown by the window
    bool amountIsNumber = true; // false for a typed text that is no number ("1千"), which the checks refuse
    QString note;               // 分摊说明
    QList<ShareDraft> shares;
    bool operator==(const SheetDraft&) const = default;
};

// 数量 and 单价 of a sheet, read once from the panel's boxes: an empty one
// is none (Null in the sheet).
struct SheetFigures {
    std::optional<platform::Money> quantity, unitPrice;   // 数量, 单价
};

// 数量 and 单价 read from the sheet's texts, as the allocation window reads
// its boxes: by typedSheetNumber, an empty one none.
SheetFigures typedFigures(const SheetDraft& sheet);

// A stored sheet with its shares, for the panel; kept by the window as what
// it read, for the save's check that the sheet is still so.
struct StoredSheet {
    SheetDraft sheet;
    QString accountName;        // "" when the account has left the chart
    QString state;              // 状态 ("" for Null)
    qint64 claimId = 0;         // 报销单ID
    QDateTime submittedAt, voidedAt;
    // 数量, 单价 and 票据数量 as stored (the sheet holds them as its boxes
    // show them); none for Null.
    std::optional<platform::Money> quantity, unitPrice;
    std::optional<qint64> billCount;
    // 分摊日期 as stored where it holds no date the client reads (the empty
    // text too); none where it is Null or a date.
    std::optional<QString> dateUnread;
};

// One entry of the sheet list.
struct SheetSummary {
    QString number;
    QString item;               // 项目
    QDateTime date;
    platform::Money amount;
    QDateTime submittedAt, voidedAt, decidedAt;
    bool approved = false;      // 是否通过 non-zero
    qint64 claimId = 0;
    int image = 1;              // 1 未提交, 2 审批中, 3 审批通过, 4 审批未通过, 5 已作废
};
// The list's text of an entry.
QString sheetListText(const SheetSummary& s);

// A share's amount from the typed share: by percentage 金额 × s / 100,
// otherwise 单价 × s, rounded to cents, a half away from zero; a result
// beyond the range raises the overflow error (6).
platform::Money shareAmount(bool byPercentage, platform::Money amount, platform::Money unitPrice,
                            platform::Money share);
// 数量 × 单价 to cents; beyond the range the overflow error (6).
platform::Money productAmount(platform::Money quantity, platform::Money unitPrice);
// 数量 or 单价 as typed, read once for the save: full-width digits (as a
// Chinese input method gives them) read as digits and a number read whole;
// a box of blanks is none. Any other text ("¥12", "约10") is refused with
// "请输入数字！" (SheetFieldError naming `field`), never stored as 0.
std::optional<platform::Money> typedSheetNumber(const QString& text, SheetField field);
// 数量 or 单价 as 金额 and the shares are worked out from it while it is
// typed: full-width digits read as digits, a text that is no number yet as
// its leading number (0 for none).
platform::Money typedSheetFactor(const QString& text);

// The sheet-date rule: a refusal text, or "" when the day may be taken.
QString sheetDateRefusal(const QDate& day, const QDate& today);

// A failed save check.
struct SheetCheck {
    QString text;                   // "" = passed
    SheetField focus = SheetField::None;
    bool plainBox = false;          // no icon, no title of its own
};

struct SavedSheet {
    QString number;
    QList<qint64> shareIds;         // in grid order
    StoredSheet stored;             // the sheet as the save left it, read back before it ended
};

// What the submission did.
struct SheetSubmission {
    enum Kind { Submitted, NoSheet, NoShares, SumDiffers, NoRule, RuleWithoutSteps, NoHeadPost, NotSubmittable };
    Kind kind = Submitted;
    qint64 claimId = 0;
    QString claimNumber;
    QDateTime submittedAt;
};

// One line of a sheet's approval trail.
struct TrailStep {
    QString department;
    QString approver;           // the holder of the post on the answer date
    QString opinion;
    QDateTime answeredAt;
    QString mark;               // "√", "×" or ""
};

// A person the sheet may name as claimant: "姓名[部门-岗位]".
struct AllocationClaimant {
    QString text;
    QString staffNo;
};

// Card of a claimant: the first 银行卡设置 row, whatever its purpose.
struct ClaimantCard {
    QString bank, kind, number;
};

// The allocation sheets of the user's department: list, load, save, void,
// submission as one claim of type "分摊", and the approval trail.
class AllocationService {
public:
    AllocationService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock);

    QList<SheetSummary> list(bool all);
    // The sheet of the user's department; nothing when there is none.
    std::optional<StoredSheet> load(const QString& number);

    // The checks of a save in their order; the card questions come after.
    static SheetCheck check(const SheetDraft& sheet);
    // The card question a cash sheet asks before saving ("" = none).
    static QString cardQuestion(const SheetDraft& sheet);
    // Stores the sheet and its shares in one Transaction: a new sheet gets
    // its number inside it; a stored one is changed only while it is an
    // unsubmitted, valid sheet of the user's department (RuleError), and
    // only while the sheet and every share row still hold what the window
    // read (`read`: the sheet as loaded or as its last save left it) and no
    // share row has been added since (else
    // platform::changedByAnotherStation()). A failure writes nothing.
    SavedSheet save(const SheetDraft& sheet, const SheetFigures& figures, const StoredSheet* read);
    // Voids an unsubmitted sheet of the user's department; false when it is
    // not (any more) one.
    bool voidSheet(const QString& number);
    // Submits the stored sheet and shares as one claim in one Transaction; a
    // refusal writes nothing.
    SheetSubmission submit(const QString& number);

    QList<TrailStep> trail(qint64 claimId);
    // The name of the post's holder on a day (the current holder when the
    // day is invalid); "" when nobody held it.
    QString postHolder(const QString& postCode, const QDate& day);

    QList<AllocationClaimant> claimants();
    ClaimantCard card(const QString& staffNo);
    // The expense categories of 科目类别, as stored.
    QStringList categories();

private:
    SavedSheet writeSheet(const SheetDraft& sheet, const SheetFigures& figures, const StoredSheet* read);
    void replaceShares(const QString& number, const StoredSheet* read);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    const platform::Clock& clock_;
};

} // namespace claims
