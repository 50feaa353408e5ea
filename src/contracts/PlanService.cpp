#include "contracts/PlanService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/Money.h"
#include "platform/db/Transaction.h"
#include "shell/MenuPermissionService.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace contracts {

namespace {

// A stored date the grid could not list, kept as it is stored: a row's date
// is otherwise always one the user chose. None where the row has a date or
// its stored date was read.
std::optional<QString> keptDate(const PlanEntry& p)
{
    return !p.date && p.listed ? p.listed->dateUnread : std::nullopt;
}

// A date as the plan grid lists it: the date as text, in the default form
// ("2026/12/14", with the time of day when it has one).
QString dateText(const platform::Row& r, const QString& column)
{
    return r.isNull(column) ? QString() : platform::rt::format(r.dateTime(column));
}

// An amount as the plan grid lists it: the amount as text, exactly as stored
// and without trailing zeros ("12000", "12000.5", "0.25").
QString amountAsText(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return {};
    try {
        return Money::fromValue(r.value(column)).toPlainText();
    } catch (const platform::AppError&) {
        return platform::rt::format(r.value(column));   // a value no amount can hold, as the number it is
    }
}

// An amount as the edit box shows the listed plan's last row: "#.00", so 0
// reads ".00".
QString amountText(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return {};
    // "#.00" of the amount as stored, exactly: no digit before the point
    // below 1. A value no amount can hold is shown as the number it is.
    QString text;
    try {
        text = Money::fromValue(r.value(column)).toText();
    } catch (const platform::AppError&) {
        return platform::rt::format(r.value(column), u"#.00"_s);
    }
    if (text.startsWith(u"0."_s))
        text.remove(0, 1);
    else if (text.startsWith(u"-0."_s))
        text.remove(1, 1);
    return text;
}

// A stored amount as its figure, exactly; nothing when it is Null or no
// amount can hold it (the listing then shows it as the number it is).
std::optional<Money> storedFigure(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return std::nullopt;
    try {
        return Money::fromValue(r.value(column));
    } catch (const platform::AppError&) {
        return std::nullopt;
    }
}

} // namespace

QList<PlanEntry> readPlanRows(const QList<PlanRow>& rows)
{
    QList<PlanEntry> out;
    for (int i = 0; i < rows.size(); ++i) {
        const PlanRow& p = rows[i];
        PlanEntry e;
        e.id = p.id;
        const QString d = platform::rt::trimBlanks(p.date);
        if (!d.isEmpty()) {
            const QDateTime at = platform::rt::toDate(d);
            if (!at.isValid() || at.date().year() < 1753)
                throw RuleError(planTexts::badDate.arg(i + 1).arg(p.date));
            e.date = at.date();
        }
        e.amount = p.amount.value;
        e.balance = p.balance.value;
        e.balanceEdited = p.balance.edited;
        e.condition = p.condition;
        e.listed = p.listed;
        out.append(e);
    }
    return out;
}

PlanService::PlanService(platform::Db& db, const shell::CurrentUser& user, bool receipts)
    : db_(db), user_(user), receipts_(receipts)
{
    // The two tables are twins; which one is fixed here, never taken from input.
    table_ = receipts ? u"合同收款计划表"_s : u"合同付款计划表"_s;
    dateColumn_ = receipts ? u"收款日期"_s : u"付款日期"_s;
    amountColumn_ = receipts ? u"收款金额"_s : u"付款金额"_s;
    conditionColumn_ = receipts ? u"收款条件"_s : u"付款条件"_s;
}

QList<PlanRow> PlanService::list(const QString& number) const
{
    QList<PlanRow> out;
    for (const platform::Row& r : db_.query(u"SELECT ID, %1, %2, 余额, %3 FROM %4 WHERE 合同编号 = ? ORDER BY %1"_s
                                                .arg(dateColumn_, amountColumn_, conditionColumn_, table_),
                                            {number})) {
        PlanRow p;
        p.id = r.text(u"ID"_s);
        p.date = dateText(r, dateColumn_);
        p.amount.value = storedFigure(r, amountColumn_);
        p.balance.value = storedFigure(r, u"余额"_s);
        p.amountText = amountAsText(r, amountColumn_);
        p.balanceText = amountAsText(r, u"余额"_s);
        p.amountInBox = amountText(r, amountColumn_);
        p.condition = r.text(conditionColumn_);
        PlanListed listed;
        listed.date = r.isNull(dateColumn_) ? QDateTime() : r.dateTime(dateColumn_);
        if (!listed.date.isValid() && !r.isNull(dateColumn_))
            listed.dateUnread = r.value(dateColumn_).toString();
        listed.amount = p.amount.value;
        if (!r.isNull(u"余额"_s))
            listed.balance = Money::fromValue(r.value(u"余额"_s));   // as the grid lists it: exactly
        listed.condition = p.condition;
        p.listed = listed;
        out.append(p);
    }
    return out;
}

QList<PlanNode> PlanService::nodes(const QString& number) const
{
    QList<PlanNode> out;
    for (const platform::Row& r : db_.query(u"SELECT 阶段, 时间节点 FROM 合同履行计划表 WHERE 合同编号 = ?"_s, {number}))
        out.append({r.text(u"阶段"_s), r.date(u"时间节点"_s)});
    return out;
}

void PlanService::checkMayWrite() const
{
    const shell::CurrentUser& u = user_;
    if (u.CurrentUserCode == shell::superUserCode())
        return;
    bool granted = false;
    if (!u.CurrentPostCode.isEmpty())
        for (const shell::MenuGrant& g : shell::MenuPermissionService(db_).grants(u.CurrentPostCode))
            if (g.formName == planTexts::countersignItem)
                granted = g.popedom;
    if (!granted)
        throw RuleError(planTexts::notAllowed);
}

void PlanService::save(const QString& number, QList<PlanEntry>& rows)
{
    // A saved row's change of 余额 since the listing, worked out before
    // anything is written: none where the user left it.
    QList<QVariant> balanceChanges;
    for (const PlanEntry& p : std::as_const(rows)) {
        if (p.id.isEmpty() || !p.balance || !p.listed || !p.listed->balance)
            balanceChanges.append(QVariant());
        else
            balanceChanges.append(p.balanceEdited ? (*p.balance - *p.listed->balance).toValue() : Money().toValue());
    }

    platform::Transaction tx(db_);
    checkMayWrite();
    QStringList ids;
    for (int i = 0; i < rows.size(); ++i) {
        const PlanEntry& p = rows[i];
        ids.append(p.id);
        const std::optional<QString> kept = keptDate(p);
        const QVariant date = p.date ? QVariant(*p.date) : kept ? QVariant(*kept) : QVariant();
        const QVariant amount = platform::amountValueOrNull(p.amount);
        const QVariant balance = platform::amountValueOrNull(p.balance);
        const QVariant conditionValue = p.condition.isEmpty() ? QVariant() : QVariant(p.condition);
        if (p.id.isEmpty()) {
            ids[i] = QString::number(db_.insert(u"INSERT INTO %1 (合同编号, %2, %3, 余额, %4) VALUES (?, ?, ?, ?, ?)"_s
                                                  .arg(table_, dateColumn_, amountColumn_, conditionColumn_),
                                              {number, date, amount, balance, conditionValue}, u"ID"_s));
            continue;
        }
        // A saved row is updated where it still is and still holds what
        // was listed: one deleted or changed meanwhile (from another
        // station) stops the save, and nothing of it stays.
        int updated = 0;
        if (p.listed) {
            platform::AsRead still(db_.dialect());
            still.moment(dateColumn_, p.listed->date, p.listed->dateUnread)
                .amount(amountColumn_, p.listed->amount)
                .text(conditionColumn_, p.listed->condition);
            if (!balanceChanges[i].isNull()) {
                // The stored balance plus the user's change: a payment posted
                // since the listing stays counted; one emptied since is a
                // change of another station's.
                updated = db_.exec(u"UPDATE %1 SET %2 = ?, %3 = ?, 余额 = 余额 + ?, %4 = ? WHERE ID = ?"
                                   " AND 余额 IS NOT NULL"_s.arg(table_, dateColumn_, amountColumn_, conditionColumn_)
                                       + still.sql(),
                                   QVariantList{date, amount, balanceChanges[i], conditionValue, p.id.toLongLong()}
                                       + still.values());
            } else {
                // 余额 written whole: it too must be as listed.
                still.amount(u"余额"_s, p.listed->balance);
                updated = db_.exec(u"UPDATE %1 SET %2 = ?, %3 = ?, 余额 = ?, %4 = ? WHERE ID = ?"_s.arg(
                                       table_, dateColumn_, amountColumn_, conditionColumn_)
                                       + still.sql(),
                                   QVariantList{date, amount, balance, conditionValue, p.id.toLongLong()}
                                       + still.values());
            }
        }
        if (updated != 1) {
            const bool gone =
                db_.scalar(u"SELECT COUNT(*) FROM %1 WHERE ID = ?"_s.arg(table_), {p.id.toLongLong()}).toLongLong()
                == 0;
            throw RuleError(gone ? planTexts::rowGone.arg(i + 1) : platform::changedByAnotherStation());
        }
    }
    tx.commit();
    // The new rows' keys; what is now stored is what the rows are listed
    // with (余额 as the grid holds it, to which a later change is added).
    for (int i = 0; i < rows.size(); ++i) {
        PlanEntry& p = rows[i];
        p.id = ids[i];
        p.listed = PlanListed{p.date ? QDateTime(*p.date, QTime(0, 0)) : QDateTime(), p.amount, p.balance,
                              p.condition, keptDate(p)};
        p.balanceEdited = false;
    }
}

// The payments not void made on the payment plan's rows whose `column` (ID
// or 合同编号) holds the value bound.
QString PlanService::paymentsWhere(const QString& column) const
{
    return u"SELECT 合同付款记录.ID FROM 合同付款记录 INNER JOIN 合同付款计划表 p"
           " ON 合同付款记录.合同付款计划ID = p.ID WHERE p.%1 = ?"
           " AND (合同付款记录.作废 IS NULL OR 合同付款记录.作废 <> 1)"_s.arg(column);
}

// One listed row goes only while it holds what was listed and, on a payment
// plan, has no payment: both conditions are part of the DELETE itself, so a
// change or a payment made meanwhile from another station keeps the row,
// and the affected-row count tells. 余额 is not compared: a payment posted
// meanwhile changes it, and a paid row is kept by its payment.
void PlanService::deleteListed(qint64 id, const std::optional<PlanListed>& listed)
{
    if (listed) {
        platform::AsRead still(db_.dialect());
        still.moment(dateColumn_, listed->date, listed->dateUnread)
            .amount(amountColumn_, listed->amount)
            .text(conditionColumn_, listed->condition);
        QString sql = u"DELETE FROM %1 WHERE ID = ?"_s.arg(table_);
        QVariantList values{id};
        if (!receipts_) {
            sql += u" AND NOT EXISTS ("_s + paymentsWhere(u"ID"_s) + u")"_s;
            values << id;
        }
        if (db_.exec(sql + still.sql(), values + still.values()) == 1)
            return;
    }
    if (!db_.first(u"SELECT ID FROM %1 WHERE ID = ?"_s.arg(table_), {id}))
        return;   // gone already
    if (!receipts_ && db_.first(paymentsWhere(u"ID"_s), {id}))
        throw RuleError(planTexts::hasPayments);
    platform::throwChangedByAnotherStation();
}

void PlanService::deleteRow(qint64 id, const std::optional<PlanListed>& listed)
{
    platform::Transaction tx(db_);
    checkMayWrite();
    deleteListed(id, listed);
    tx.commit();
}

void PlanService::clear(const QString& number, const QHash<QString, PlanListed>& listed)
{
    platform::Transaction tx(db_);
    checkMayWrite();
    for (auto it = listed.constBegin(); it != listed.constEnd(); ++it)
        deleteListed(it.key().toLongLong(), *it);
    // A row of the contract left now was not listed: added since, from
    // another station.
    if (db_.first(u"SELECT ID FROM %1 WHERE 合同编号 = ?"_s.arg(table_), {number})) {
        if (!receipts_ && db_.first(paymentsWhere(u"合同编号"_s), {number}))
            throw RuleError(planTexts::hasPayments);
        platform::throwChangedByAnotherStation();
    }
    tx.commit();
}

} // namespace contracts
