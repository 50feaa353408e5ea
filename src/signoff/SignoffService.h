#pragma once

#include "platform/db/Db.h"
#include "platform/core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace signoff {

// The kinds of sign-off drafted here.
enum class Kind { Waiver, Rename, FeeStandard };
QString typeName(Kind kind);        // 签报情况表.签报类型: "减免签报", "更名签报", "收费标准调整签报"
QString numberPrefixKey(Kind kind); // 系统设置表.名称 of the number prefix

// A coded list entry's code (its text before the first blank) and name.
QString signoffEntryCode(const QString& entry);
QString signoffEntryName(const QString& entry);

// The state letters under which a sign-off is listed.
namespace states {
inline constexpr char16_t notSubmitted = u'C';
inline constexpr char16_t inApproval = u'S';
inline constexpr char16_t approved = u'W';
inline constexpr char16_t refused = u'T';
inline constexpr char16_t finished = u'J';
inline constexpr char16_t voided = u'Z';
}

// The state of a row from its 作废, 结束, 提交日期, 审批日期 and 同意修改
// (null QVariant for a Null column); QChar() when it is in none.
QChar stateOf(bool voided, bool finished, bool submitted, bool decided, const QVariant& agreed);

struct SignoffNumber {
    QString number;
    qint64 serial = 0;
};

// One sign-off as the status tree lists it.
struct SignoffNode {
    qint64 id = 0;
    QString number;
    QString title;
    QChar state;
    QString key() const { return QString(state) + QString::number(id); }
    QString text() const { return number + u'(' + title + u')'; }
};

// The drafting months of a period of the list range, six-digit texts.
struct Period {
    QString from;
    QString to;
};
QStringList periodNames();
Period periodFor(const QString& name, const QDate& today, const QString& customMonth);

struct Estate {
    QString code;
    QString name;
    QString entry() const { return code + u' ' + name; }
};

// A current household of an estate, with its building and room.
struct Household {
    qint64 buildingId = 0;
    QString address;     // the building's address parts run together
    QString roomText;    // 室 and 字; empty when 室 is Null
    QString name;        // 业主表.姓名, Null as ""
    qint64 householdId = 0;   // 业主表.ZH_ID
    qint64 roomId = 0;        // 室表.S_ID
    QString nodeText() const { return roomText + QStringLiteral("  [") + name + u']'; }
    QString title() const { return address + nodeText(); }
};

struct FeeItem {
    QString code;
    QString name;
    QString entry() const { return code + u' ' + name; }
};

struct Standard {
    platform::Money standard;   // WYDJ.BZ
    platform::Money charged;    // WYDJ.JE
};

struct Bill {
    QString month;
    platform::Money amount;
};

// One route step as the approval progress view lists it.
struct ProgressStep {
    QString department;
    QString post;
    QString person;      // who answered, else the post's holder, else ""
    QString opinion;
    QDateTime answeredAt;   // invalid while the step is open
    bool agreed = false;
    QString who() const { return department + u' ' + post + QStringLiteral(" (") + person + u')'; }
};

// An entry of the attachment list: a stored row (storedId set) or a file
// added since the last save (path set).
struct AttachmentEntry {
    qint64 storedId = 0;
    QString path;
    QString name;   // the file name shown
    bool operator==(const AttachmentEntry&) const = default;
};

// A stored fee-standard line as the sheet read it: its ID and its columns
// (feeLineColumns, in that order) as stored.
struct ListedFeeLine {
    qint64 id = 0;
    QVariantList values;
    bool operator==(const ListedFeeLine&) const = default;
};
// The columns of a fee-standard line besides its ID and number.
const QStringList& feeLineColumns();

// A stored sign-off as its sheet read it or last saved it: the columns of
// its header and of its detail row that a later save writes over, as stored
// (signoffHeaderColumns, and the kind's signoffDetailColumns, in that order).
struct SignoffRead {
    QVariantList header;
    qint64 detailId = 0;     // the detail row read; 0 when it had none
    QVariantList detail;
    bool operator==(const SignoffRead&) const = default;
};
const QStringList& signoffHeaderColumns();
const QStringList& signoffDetailColumns(Kind kind);

// The waiver detail as the sheet holds it. An amount is empty (nullopt)
// for an empty box or a Null column; the window reads only the boxes of
// the waiver's kind.
struct WaiverDetail {
    bool longTerm = false;
    QString householdName;
    qint64 householdId = 0;
    QString itemEntry;        // code, blank, name
    QDate waiverDate;
    std::optional<platform::Money> standard;    // 标准金额 (long-term)
    std::optional<platform::Money> charged;     // 实收金额 (long-term): the amount charged now
    std::optional<platform::Money> newAmount;   // 减免后金额 (long-term)
    QDate fromMonth;          // 起始年月 (one-off)
    QDate toMonth;            // 截止年月 (one-off)
    std::optional<platform::Money> due;         // 应收金额 (one-off): unpaid sum of the range
    std::optional<platform::Money> paid;        // 实收金额 (one-off): what is still to be paid
};

struct RenameDetail {
    qint64 roomId = 0;
    QString oldName;
    QString newName;
    QDate changeDate;
};

// A sheet to save: number empty for a new sign-off.
struct SignoffDraft {
    Kind kind = Kind::Waiver;
    QString number;
    QString title;
    QString reason;
    QString drafter;
    QString estateEntry;   // code, blank, name
    QString nature;        // 签报性质 (waiver)
    WaiverDetail waiver;
    RenameDetail rename;
    QList<AttachmentEntry> attachments;
    // The stored attachments the sheet listed when it was shown or last
    // saved: the save removes those the list lost, and no other.
    QList<qint64> listedAttachments;
    // A stored sign-off as the sheet showed it or last saved it: a later
    // save writes its header and detail only while they still hold that;
    // none refuses a later save.
    std::optional<SignoffRead> read;
};

// Where a refused save sends the focus.
enum class Field { None, Reason, Item, NewAmount, FromMonth, Paid, NewName, Households };
struct Refusal {
    QString message;
    Field focus = Field::None;
};

struct SavedSignoff {
    qint64 id = 0;
    QString number;
    bool created = false;
    QString waiverType;                  // 减免方式 stored (long-term)
    QString waivedText;                  // 减免金额 stored (one-off), "0.00" form
    QList<AttachmentEntry> attachments;  // as stored, in list order
    QList<ListedFeeLine> feeLines;       // fee-standard lines as stored
    QVariantList feeHeader;              // the fee-standard header's values as stored
    SignoffRead read;                    // header and detail as stored
};

// A stored sign-off for the sheet.
struct SignoffSheet {
    qint64 id = 0;
    Kind kind = Kind::Waiver;
    QString number;
    QString title;
    QString reason;
    QString typeDetail;
    QString nature;
    QString estate;
    QDate drafted;
    QChar state;
    bool hasDetail = false;
    WaiverDetail waiver;
    QString waiverType;
    QString waivedText;
    RenameDetail rename;
    QList<AttachmentEntry> attachments;
    SignoffRead read;
};

struct StoredAttachment {
    QString fileName;
    QByteArray content;
};

// ---- approval

// A route step of a sign-off as the approver's work list shows it.
struct WorkStep {
    qint64 id = 0;              // 签报流转情况表.ID
    QString number;             // 签报文号
    QString estateCode;         // 签报情况表.管理处
    QString estateName;         // 设置管理处.GYD_Name
    QString type;               // 签报类型
    QString title;              // 签报标题
    int position = 0;           // 流程序
    bool added = false;         // 附加流程
    int order = 0;              // 顺序
    QString key() const { return u'S' + QString::number(id); }
    QString text() const { return number + u' ' + type + u'(' + title + u')'; }
    QString tag() const;        // "流程序,1|0,顺序"
};

// One step row, read when its sheet is shown and again when it is answered.
struct StepRow {
    qint64 id = 0;
    QString number;
    QString postCode;
    int position = 0;
    bool added = false;
    int order = 0;
    bool answered = false;
};

// The sign-off as the approval sheet shows it.
struct ApprovalSheet {
    QString number;
    QString title;
    QString type;
    QString typeDetail;
    QString reason;
    QString drafter;
    QDate drafted;
    QDate submitted;           // invalid while Null
    QString nature;            // 签报性质
    QString departmentCategory;   // 签报情况表.部门编号
    QString feeItemCode;       // 收费项目
    QString feeItemName;       // SETUPSFXM.XM, "" without a row
    QDate adjustDate;          // 调整日期
    QString method;            // 计算方式
    QString precision;         // 精度
    bool hasWaiverRow = false;
    QString waiverItem;        // 项目代号 + blank + 项目名称
    QDate waiverDate;
    QDate waiverFrom;
    QDate waiverTo;
    QVariant standard, oldDue, due, waived;   // amounts, Null as invalid
    QString waiverMethod;      // 减免方式
    bool hasRenameRow = false;
    QString formerName;
    QString newName;
    QDate changeDate;
    QList<AttachmentEntry> attachments;
};

// The sign-off categories of the routes, by the sheet's type; "" for a type
// the approval does not route.
QString routeCategory(const QString& signoffType);

// A household whose daily fee standard a fee-adjustment sign-off changes.
struct FeeAdjustmentLine {
    QString address;   // building address, room and 字, "[name]" when occupied
    QVariant oldAmount, newAmount, difference;
    QString unitPrice; // 单价, "" when Null
    QString grade;     // 分等标准, "" when Null
    qint64 roomId = 0;
    qint64 id = 0;
};

// ---- fee-standard adjustment

// A chosen household with its current standard of a fee item.
struct AdjustmentHousehold {
    QString address;              // building address, 室 and 字
    QString name;                 // 业主表.姓名, Null as ""
    QVariant householdId;         // 业主表.ZH_ID, Null kept
    QVariant roomId;              // 室表.S_ID
    bool hasStandard = false;     // a WYZJ_TZ row of the item exists
    platform::Money standard;     // its TZ_je
    platform::Money charged;      // its TZ_sszj
    platform::Money floorArea;    // 建筑面积, Null as 0
};

// One household row of the fee-standard sheet, its cells as shown.
struct FeeStandardLine {
    QString address, name, oldStandard, oldCharged, adjustDate, newStandard, newCharged, householdId, roomId;
    bool operator==(const FeeStandardLine&) const = default;
};


// A fee-standard sheet to save: number empty for a new sign-off.
struct FeeStandardDraft {
    QString number;
    QString typeDetail;    // caption of the chosen adjustment scope
    QString estateEntry;
    QString reason;
    QString drafter;
    QDate adjustDate;
    QString natureEntry;   // code, blank, name
    platform::Money amount;   // 调整后金额, an empty box as 0
    QString method;        // "按单价*建筑面积" or "按固定金额"
    QString itemEntry;     // code, blank, name
    QString precision;     // "元", "角" or "分"
    QList<FeeStandardLine> lines;
    QList<AttachmentEntry> attachments;
    // A saved sheet's stored lines and attachments as shown or last saved:
    // the save rewrites those lines and removes those attachments the list
    // lost, while they are as listed, and no other.
    QList<ListedFeeLine> listedLines;
    QList<qint64> listedAttachments;
    // A saved sheet's 签报事由, 调整日期, 调整金额 and 精度 as read or last
    // saved: the save writes the header only while it still holds them.
    QVariantList listedHeader;
};

struct FeeStandardSheet {
    qint64 id = 0;
    QString number;
    QString reason;
    QString estate;
    QDate drafted;
    QChar state;
    QString typeDetail, method, itemEntry, natureEntry, precision, amountText;
    QDate adjustDate;
    QList<FeeStandardLine> lines;
    QList<AttachmentEntry> attachments;
    QList<ListedFeeLine> listedLines;
    QVariantList listedHeader;   // as FeeStandardDraft::listedHeader
};

// The new standard of a floor area at a unit price: the exact product,
// rounded half away from zero to 元 ("0"), 角 ("0.0") or else 分 ("0.00").
QString newStandardText(const platform::Money& floorArea, const platform::Money& unitPrice, const QString& precision);

// An added step of a main step as the added-steps panel lists it.
struct AddedStep {
    qint64 id = 0;
    QString departmentCode;
    QString departmentName;
    QString postCode;
    QString postName;
    QString person;    // who answered, else the post's holder, else ""
    bool answered = false;
};

// A post of a department for the added-steps panel, ended posts included.
struct DepartmentPost {
    QString code;
    QString name;
    QString holder;
    QString entry() const { return code + u' ' + name + QStringLiteral(" (") + holder + u')'; }
};

struct NewStep {
    QString departmentCode;
    QString postCode;
};

struct SavedAddedSteps {
    QList<qint64> ids;   // of the new rows, in the order given
    int order = 0;       // the adder's raised 顺序
};

// The waiver type that a new amount gives against the current charge.
enum class WaiverRefusal { None, AboveStandard, EqualToCharged };
struct WaiverTypeCheck {
    QString type;       // "减免(增加)", "减免(减少)", or "" when refused
    QString refusal;    // the message, or ""
    WaiverRefusal refused = WaiverRefusal::None;
};
WaiverTypeCheck waiverTypeFor(const platform::Money& standard, const platform::Money& charged,
                              const platform::Money& newAmount);

// The sign-offs of the current user: numbering, listing, saving, showing,
// submitting and voiding, with the estate, household and fee look-ups the
// drafting windows need. Every write checks the sign-off's state and owner in
// its own statement.
class SignoffService {
public:
    SignoffService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    // The next free number of a kind; run inside the save's transaction.
    SignoffNumber NewSignoffNumber(Kind kind);

    QList<SignoffNode> openSignoffs(Kind kind);
    // A closed group (T, J or Z) for the drafting months of the period; a
    // bound that is not six digits lists nothing.
    QList<SignoffNode> closedSignoffs(Kind kind, QChar state, const Period& period);

    QList<Estate> estates(const QString& departmentCode);
    QStringList natures();
    // The current households of an estate in address order; the rename
    // window's list has each room once.
    QList<Household> households(const QString& estateCode, Kind kind);
    QList<FeeItem> feeItems(qint64 householdId);
    std::optional<Standard> currentStandard(qint64 householdId, const QString& itemCode);
    platform::Money unpaidSum(qint64 householdId, const QString& itemCode, const QString& fromMonth,
                              const QString& toMonth);
    QList<Bill> unpaidBills(qint64 householdId, const QString& itemCode);

    std::optional<Refusal> check(const SignoffDraft& draft) const;
    // Saves a checked sheet in one transaction; RuleError for a refused
    // check, a sign-off no longer open to saving, or an unreadable file.
    SavedSignoff save(const SignoffDraft& draft);
    std::optional<SignoffSheet> load(Kind kind, qint64 id);
    QList<AttachmentEntry> attachments(const QString& number);
    // Files the user chose, stored under a sign-off's number beside the
    // attachments it has, in one transaction; answers the new entries.
    QList<AttachmentEntry> addAttachmentFiles(const QString& number, const QStringList& paths);
    StoredAttachment attachment(const QString& number, qint64 attachmentId);

    // C -> S with its first route step; RuleError when no route fits or the
    // sign-off is no longer the user's unsubmitted one.
    void submit(Kind kind, const QString& number);
    // C or W -> Z; RuleError otherwise.
    void voidSignoff(Kind kind, qint64 id);

    QList<ProgressStep> progress(const QString& number);

    // The steps at the user's post: waiting ones, or those answered there.
    QList<WorkStep> workSteps(bool answered);
    std::optional<StepRow> stepRow(qint64 stepId);
    std::optional<ApprovalSheet> approvalSheet(const QString& number);
    // Added steps of a main step's route position that still wait.
    int pendingAddedSteps(const QString& number, int position);
    QList<FeeAdjustmentLine> feeAdjustmentLines(const QString& number);

    // Answers a waiting step at the user's post in one transaction. On a main
    // step, agreeing writes the next main step of today's routes or ends the
    // sign-off agreed; disagreeing ends it not agreed. RuleError, with
    // nothing written, when the step is no longer waiting at the post, a
    // main step still waits for added steps, the type has no routes, or no
    // route is valid today.
    void answerStep(const QString& number, qint64 stepId, bool agree, const QString& opinion);

    QList<AddedStep> addedSteps(const QString& number, int position);
    QList<DepartmentPost> departmentPosts(const QString& departmentCode);
    // Adds steps in front of the adder's waiting main step and raises its
    // 顺序 past them, in one transaction; RuleError when the step no longer
    // waits at the user's post.
    SavedAddedSteps addSteps(const QString& number, qint64 adderId, const QList<NewStep>& steps);

    // W -> J for the user's approved waiver or rename, with its stored values
    // written into the fee data or the household register, all in one
    // transaction; RuleError with nothing written when the sign-off is no
    // longer the user's approved, unapplied one of the kind, or the fee data
    // refuses it. A long-term waiver returns the months it left as they
    // stand, whose charge could not be told (FeeDataService::bringBillsToAmount).
    QStringList applyWaiver(qint64 id);
    void applyRename(qint64 id);

    // The fee-standard window's lists, look-up, save and display.
    QList<FeeItem> dailyFeeItems();
    QList<FeeItem> houseNatures();
    // The rooms among roomIds of the house nature with a current household,
    // in address order, with their current standard of the fee item.
    QList<AdjustmentHousehold> adjustmentHouseholds(const QList<qint64>& roomIds, const QString& itemCode,
                                                    const QString& natureCode);
    std::optional<Refusal> checkFeeStandard(const FeeStandardDraft& draft) const;
    // Numbers a new sheet, or stores the changed header of the user's
    // unsubmitted one, and rewrites its lines and attachments, all in one
    // transaction. A listed line or attachment changed or removed meanwhile,
    // or one the sheet never listed, refuses the save
    // (platform::changedByAnotherStation()) and nothing is stored.
    SavedSignoff saveFeeStandard(const FeeStandardDraft& draft);
    // A fee-standard sheet's header values as stored (FeeStandardDraft::listedHeader).
    QVariantList feeHeaderOf(const QString& number);
    std::optional<FeeStandardSheet> loadFeeStandard(qint64 id);

private:
    QList<QByteArray> readNewAttachments(const QList<AttachmentEntry>& entries);
    // Marks the sign-off applied; the first statement of an apply.
    void finishApproved(Kind kind, qint64 id);
    // The routes of 签报流程 valid on the clock's day, a condition with two values.
    static QString validRoutes();
    // Steps with their department, post and the post's holder, by 顺序.
    platform::Rows stepsWithPosts(const QString& condition, const QVariantList& values);
    static QString stepPerson(const platform::Row& r);
    QVariantList validRouteValues() const;
    QList<SignoffNode> nodes(const QString& sql, const QVariantList& values, QChar fixedState);
    void saveWaiverDetail(const SignoffDraft& draft, bool created, const QString& number, SavedSignoff& saved);
    void saveRenameDetail(const SignoffDraft& draft, bool created, const QString& number);
    // Writes the detail row's columns over the row the sheet read, while it
    // holds what was read; a new row only where the sheet read none and
    // there still is none.
    void writeDetail(const SignoffDraft& draft, bool created, const QString& number, const QStringList& columns,
                     const QVariantList& values, const QStringList& newColumns, const QVariantList& newValues);
    // The sign-off's header and detail as stored now.
    SignoffRead readAsStored(Kind kind, const QString& number);
    // The refusal of a later save that wrote nothing: the sign-off is no
    // longer the user's open one, or another station changed it.
    [[noreturn]] void refuseResave(Kind kind, const QString& number);
    void saveAttachments(const QString& number, const QList<AttachmentEntry>& entries, const QList<qint64>& listed,
                         const QList<QByteArray>& contents, SavedSignoff& saved);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace texts {
inline const QString notOpenForSaving = QStringLiteral("该签报已提交、已作废或不是您拟稿的签报，不能再保存。");
inline const QString notOpenForSubmitting = QStringLiteral("该签报已提交、已作废或不是您拟稿的未提交签报，不能提交。");
inline const QString notOpenForVoiding = QStringLiteral("只有您拟稿的未提交或已审批未处理的签报才能作废。");
inline const QString attachmentGone = QStringLiteral("该附件已不存在，请重新显示签报。");
inline const QString stepNotWaiting = QStringLiteral("该审批环节已经审批过，或已不在您的岗位等待审批，本次审批未保存。");
inline const QString addedStepsWaiting = QStringLiteral("你前面还有未完成审批的流程，暂时还不能审批。\n<请查看审批情况>");
inline const QString noValidRoute = QStringLiteral("该签报今天没有有效的审批流程，暂时不能同意，请与系统管理员联系。");
inline const QString notOpenForApplying =
    QStringLiteral("该签报已处理、已作废、未审批同意或不是您拟稿的签报，不能处理。");
inline const QString opinionNeeded = QStringLiteral("请输入您的意见");
QString typeNotRouted(const QString& type);
QString noRoute(Kind kind);
QString unreadableFile(const QString& path);
}

} // namespace signoff
