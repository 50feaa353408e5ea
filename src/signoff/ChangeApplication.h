#pragma once

#include "platform/core/Money.h"

#include <QString>
#include <QStringList>

namespace platform {
class Clock;
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace signoff {

// How an amount is shared over n bills: each bill but the last takes
// `share`, the last takes share + remainder, and together they make the
// amount to the cent. The share is amount / n held at four decimals (a half
// to even), then cut down to whole cents (towards minus infinity).
struct EvenShares {
    platform::Money share;
    platform::Money remainder;
};
EvenShares shareEvenly(platform::Money amount, int n);

// The bill number after the largest one in WYZJ, read as a number, at least
// eight digits with zeros in front ("00000001" on an empty table). Reads
// under an update lock: call it inside the writing transaction.
QString nextBillNumber(platform::Db& db);

// Writes an approved sign-off's change into the household and fee records.
// Each function takes the sign-off number (文号字 followed by 流水号), runs
// the whole change in one transaction that ends by marking the sign-off as
// applied, and throws AppError with nothing written when any part fails,
// including a sign-off that is void, already applied or not found once.
class ChangeApplication {
public:
    ChangeApplication(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    void 产权变更处理(const QString& number);
    void 房屋性质变更处理(const QString& number);
    // The question shown before a move-out ("是否要迁出…"); reads only.
    QString 迁出提问(const QString& number);
    void 迁出处理(const QString& number);
    // The long-term waiver and the fee-standard change return the months
    // they left as they stand, whose charge could not be told among their
    // bills (monthsToAmount); with several households, each month after the
    // household's name and a blank.
    QStringList 长时减免处理(const QString& number);
    void 一次性减免处理(const QString& number);
    QStringList 收费标准调整处理(const QString& number);
    void 新进户处理(const QString& number);
    void 更名处理(const QString& number);

private:
    enum class Adjustment { LongTermWaiver, StandardChange };
    QStringList adjustStandard(const QString& number, Adjustment kind);
    void stamp(const QString& number);
    QString estate(const QString& number, bool needsBlank);
    QVariant operatorCode() const;
    struct MoveOut;
    MoveOut moveOutLine(const QString& number);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace texts {
inline const QString signoffNotApplicable =
    QStringLiteral("该签报不存在、已作废或已经修改过数据，不能再次修改。");
inline const QString noHouseholdLine = QStringLiteral("该签报没有业主信息，或该房间没有新进户业主。");
inline const QString noSignoffEstate = QStringLiteral("该签报没有正确的管理处。");
inline const QString noFeeStandard = QStringLiteral("该签报没有原收费标准或新收费标准。");
inline const QString noHouseNature = QStringLiteral("房屋性质代号不存在。");
inline const QString noOpenMonth = QStringLiteral("减免的年月范围内已没有未收的费用，不能处理。");
inline const QString unitHasHousehold = QStringLiteral("该房间已有新进户业主，不能再新进户。");
inline const QString noAddress = QStringLiteral("找不到该房间的地址。");
inline const QString badBillMonth = QStringLiteral("收费年月格式不正确。");
inline const QString badHouseNature = QStringLiteral("房屋性质格式不正确。");
}

} // namespace signoff
