#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Clock;
class Db;
} // namespace platform

namespace shell {
struct CurrentUser;
}

namespace signoff::typed {

// The sign-off types that carry a three-digit code, as every sign-off row
// stores them (code and name).
struct SignoffType {
    QString code;
    QString name;
};
const QList<SignoffType>& signoffTypes();
// The code of a type name; empty for a name that is none of the eight.
QString typeCodeOf(const QString& name);

inline const QString propertyRightsCode = QStringLiteral("004");
inline const QString houseNatureCode = QStringLiteral("005");

// An estate entry is its code, one blank and its name; the code is the text
// before the first blank (empty when the entry holds no blank).
QString estateCodeOf(const QString& entry);
// "0.00" form of an amount text, a half away from zero; an empty text stays
// empty, a text that is no number is left as it is. An amount beyond the
// range raises the overflow error (6).
QString amountText(const QString& text);

struct Estate {
    QString code;
    QString name;
    QString entry() const { return code + u' ' + name; }
};

struct RoomNode {
    qint64 roomId = 0;
    QString text;   // room number + "室" + " " + the household's name
};

struct BuildingNode {
    qint64 buildingId = 0;
    QString address;
    QList<RoomNode> rooms;
};

// The chosen room's house nature and its household's current fee standards.
struct RoomStandards {
    // Code, one blank and name, or empty when the room has none.
    QString nature;
    // One row per fee item: item (code, blank, name), standard, charged,
    // start date "yyyy-MM-dd".
    QList<QStringList> rows;
};

// A row of the household's current fee standards as the window shows it:
// the item (code, blank, name), the amounts as shown and the start date
// "yyyy-MM-dd".
struct CurrentStandardRow {
    QString item;
    QString standard;
    QString charged;
    QString startDate;
};

// A row of the new fee standards as typed: the item (code, blank, name)
// and the amounts.
struct NewStandardRow {
    QString item;
    QString standard;
    QString charged;
};

// What a household-change window hands to the save.
struct HouseholdChangeDraft {
    QString typeCode;        // "004" or "005"
    QString estateEntry;     // empty when no estate is chosen
    QString reason;
    QString roomKey;         // the room's S_ID as text
    QString oldHousehold;
    QString newHousehold;
    QString phone;           // 004
    QString workUnit;        // 004
    QString idCard;          // 004
    QDate purchaseDate;      // 004
    QDate moveInDate;        // 004
    QDate chargeStartDate;   // 004: also the date of every new standard
    QDate moveOutDate;       // 004
    QString oldNature;       // 005: as stored for the room (code, blank, name) or empty
    QString newNature;       // 005: the chosen entry, empty when none
    QDate changeDate;        // 005: also the date of every new standard
    QString drafter;
    QDate draftDate;
    QList<CurrentStandardRow> oldStandards;
    QList<NewStandardRow> newStandards;   // every data row
    int newGridCurrentRow = 1;
};

// A check that stops a save before anything is written.
struct Refusal {
    QString text;
    QString focus{};          // the control that takes the focus, or empty
    bool informative = false; // information icon, titled "提示"
};

// One sign-off as the lookup lists it.
struct SignoffEntry {
    QString number;
    QString type;
    QString estateCode;
};

// What a lookup found: whether anything matched the search at all, and the
// matching sign-offs the user may see.
struct SignoffSearch {
    bool matched = false;
    QList<SignoffEntry> visible;
};

struct ListedItem {
    qint64 id = 0;
    QString text;
};

// What the lookup's detail side shows of one sign-off.
struct SignoffDetail {
    QString title;
    QString address;
    QString reason;
    QString drafter;
    QString draftDate;
    bool ended = false;
    QList<ListedItem> attachments;
    QList<ListedItem> answeredSteps;
    QString route;
    QString state;
};

struct StoredFile {
    QString fileName;
    QByteArray content;
};

// One run of the summary: what the window chose.
struct SummaryFilter {
    QString typeName;      // "全部" or a type name
    bool allEstates = true;
    QString estateEntry;   // the chosen entry when not all estates
    bool voidOnly = false;
    QDate from;
    QDate to;
};

struct SummaryGrid {
    QString format;
    QList<QStringList> rows;   // columns from 1 on (the row number is column 0)
};

// The rules and SQL of the type-coded sign-offs: the household-change
// drafting windows, the lookup and the summary.
class TypedSignoffService {
public:
    TypedSignoffService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    // Drafting windows.
    QList<Estate> userEstates();
    QString userName();
    QStringList houseNatures();   // code, blank, name
    QStringList feeItems();       // code, blank, name
    QList<BuildingNode> buildings(const QString& estateCode);
    RoomStandards roomStandards(qint64 roomId, const QString& typeCode);
    std::optional<Refusal> check(const HouseholdChangeDraft& draft) const;
    // Numbers and stores the sign-off with its household line, fee standards
    // and route in one transaction; answers the number. `taken` receives each
    // number as it is taken, also when the save then fails.
    QString save(const HouseholdChangeDraft& draft, const std::function<void(const QString&)>& taken = {});
    // Files the user chose, stored under a sign-off's number.
    void addAttachments(const QString& number, const QStringList& paths);

    // Lookup.
    bool isAdministrator();
    QList<Estate> lookupEstates();
    QList<SignoffEntry> visibleSignoffs();
    SignoffSearch findByNumber(const QString& number);
    SignoffSearch findByAddress(const QString& text);
    SignoffSearch findByHousehold(const QString& name);
    SignoffDetail detail(const QString& number);
    StoredFile attachment(const QString& number, qint64 id);

    // Summary.
    QStringList typeEntries();   // code, blank, name
    SummaryGrid summary(const SummaryFilter& filter);

    // Runs before each insert of a sign-off row (tests use it to take a
    // number in the meantime).
    std::function<void(const QString& number)> beforeSignoffInsert;

private:
    QString nextNumber(const QString& prefix, int width, qint64 after, qint64& serial);
    // Of the numbers found, each sign-off the current user drafted, once.
    QList<SignoffEntry> ownAmong(const QStringList& numbers);
    QStringList userEstateCodes();

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace texts {
inline const QString noNumberRule = QStringLiteral("请先设置签报文号规则");
inline const QString noRoute = QStringLiteral("请进行签报流程的设置");
inline const QString noHouseholdLine = QStringLiteral("无该业主的信息，请确认该业主是否存在");
inline const QString saved = QStringLiteral("已成功拟定签报");
inline const QString roomNotInEstate = QStringLiteral("所选房间不在该小区内，请重新选择房间");
inline const QString savedWithoutAttachments = QStringLiteral("已成功拟定签报，但附件未能保存");
inline const QString noReason = QStringLiteral("事由不能为空");
inline const QString noFeeItem = QStringLiteral("收费项目不能为空");
inline const QString noStandard = QStringLiteral("标准金额不能为空");
inline const QString noCharged = QStringLiteral("实收金额不能为空");
inline const QString noEstate = QStringLiteral("请选择小区");
inline const QString noNewNature = QStringLiteral("请选择新房屋性质");
inline const QString badIdCard = QStringLiteral("身份证不符合要求");
inline const QString noNature = QStringLiteral("无房屋性质");
inline const QString chooseHousehold = QStringLiteral("请选择需要调整的业主");
inline const QString signoffNotFound = QStringLiteral("没有查询到该签报");
inline const QString noAddressSignoff = QStringLiteral("没有关于该地址的签报");
inline const QString noHouseholdSignoff = QStringLiteral("没有关于该业户的签报");
inline const QString numbersUsedUp = QStringLiteral("签报文号已用尽，请检查签报文号规则");
inline const QString badFeeItem = QStringLiteral("收费项目格式不正确：");
inline const QString badAmount = QStringLiteral("金额不是数字：");
inline const QString badDate = QStringLiteral("日期不正确：");
} // namespace texts

} // namespace signoff::typed
