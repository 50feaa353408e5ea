#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace contracts {

// An amount cell of the plan grid: the figure it holds (nullopt when it is
// empty) and whether the user put it there (typed into the edit boxes or
// generated), apart from a figure listed from the table.
struct PlanFigure {
    std::optional<platform::Money> value;
    bool edited = false;
};

// A saved row as the plan listed it (or as its last save left it): saving
// writes the row only while its date, amount and condition still hold what
// was listed, and 余额 too where it writes 余额 whole; a change of 余额 is
// otherwise added to what the table holds now.
struct PlanListed {
    QDateTime date;                          // invalid for Null
    std::optional<platform::Money> amount;   // none for Null
    std::optional<platform::Money> balance;  // 余额 as the grid was given it; none for Null
    QString condition;                       // Null reads ""
    std::optional<QString> dateUnread;       // the date as stored where it holds no date the client reads (the empty text too)
};

// One instalment of a receipt or payment plan, as the plan grid holds it.
struct PlanRow {
    QString id;              // empty for a row not yet saved
    QString date;
    PlanFigure amount;
    PlanFigure balance;      // 余额
    QString condition;
    std::optional<PlanListed> listed;   // a saved row as listed
    // How the listing shows the figures: the amount and 余额 exactly as
    // stored, without trailing zeros ("12000", "0.25"), and the amount as the
    // edit box shows it ("#.00"). A stored value no amount can hold is shown
    // as the number it is and listed with no figure.
    QString amountText;
    QString balanceText;
    QString amountInBox;
};

// One instalment as saving writes it. A missing figure or date is Null.
struct PlanEntry {
    QString id;              // empty for a row not yet saved
    std::optional<QDate> date;
    std::optional<platform::Money> amount;
    std::optional<platform::Money> balance;
    bool balanceEdited = false;   // 余额 changed by the user since the listing
    QString condition;
    std::optional<PlanListed> listed;
};

// Reads the grid's rows for saving, row by row, at the window's edge: a date
// that is none is refused with RuleError naming its row. The figures are
// taken as the rows hold them: a stored one as stored, whatever its decimals
// or size, a typed one as the window's reading took it.
QList<PlanEntry> readPlanRows(const QList<PlanRow>& rows);

// A control node of the contract's performance plan, for the generators.
struct PlanNode {
    QString stage;
    QDate deadline;
};

// The receipt plan (合同收款计划表) or the payment plan (合同付款计划表) of
// one contract. Writes are made by a holder of "合同会签", in one
// transaction each.
class PlanService {
public:
    PlanService(platform::Db& db, const shell::CurrentUser& user, bool receipts);

    bool receipts() const { return receipts_; }
    QList<PlanRow> list(const QString& number) const;
    QList<PlanNode> nodes(const QString& number) const;

    const QString& amountColumn() const { return amountColumn_; }

    // Writes every row in one transaction; new rows get their ID, and each
    // row what it now holds as listed. A saved row's 余额 keeps what changed
    // in the table since it was listed (a payment posted meanwhile) and adds
    // the user's own change: one the user left is written back as it stands
    // in the table. A saved row deleted since it was listed
    // (planTexts::rowGone), or changed since
    // (platform::changedByAnotherStation()), stops the save, and nothing of
    // it is stored.
    void save(const QString& number, QList<PlanEntry>& rows);
    // Deletes one saved row, only while its date, amount and condition
    // still hold what was listed (`listed`; none: what the plan read is not
    // known), else platform::throwChangedByAnotherStation; a payment row
    // with payments made cannot go (planTexts::hasPayments). A row no
    // longer there is left at that.
    void deleteRow(qint64 id, const std::optional<PlanListed>& listed);
    // Deletes every row of the contract in one transaction: each listed row
    // (`listed`, by ID) as deleteRow does; a row added since the listing
    // refuses it too. Nothing goes unless all go.
    void clear(const QString& number, const QHash<QString, PlanListed>& listed);

private:
    void checkMayWrite() const;
    void deleteListed(qint64 id, const std::optional<PlanListed>& listed);
    QString paymentsWhere(const QString& column) const;
    platform::Db& db_;
    const shell::CurrentUser& user_;
    bool receipts_;
    QString table_, dateColumn_, amountColumn_, conditionColumn_;
};

namespace planTexts {
inline const QString saved = QStringLiteral("计划保存完成");
inline const QString notAllowed = QStringLiteral("您没有修改合同收付款计划的权限！");
inline const QString hasPayments = QStringLiteral("该付款计划已有付款记录，不能删除！");
inline const QString badDate = QStringLiteral("第%1行的日期“%2”不是有效的日期，计划未保存。");
inline const QString badAmount = QStringLiteral("第%1行的%2“%3”不是有效的金额，计划未保存。");
inline const QString rowGone = QStringLiteral("第%1行的计划已不存在，计划未保存，请重新打开。");
inline const QString countersignItem = QStringLiteral("合同会签");
}

} // namespace contracts
