#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace platform {

class Dialect;

// Saves at two stations. A window carries the values of each row as it read
// them; a save writes a row only while the row still holds them, the
// condition in the write's own WHERE and its row count checked. A row changed
// or removed meanwhile refuses the whole save: the caller's Transaction rolls
// back and the window keeps what the user entered.

// The number of that refusal: the data provider's "the row cannot be located
// for updating; some values may have been changed since it was last read".
inline constexpr int rowChangedSinceReadError = -2147217864;

// Its message, the same in every window.
QString changedByAnotherStation();
// A RuleError with that message and number.
[[noreturn]] void throwChangedByAnotherStation();
// Throws it unless a guarded write changed `expected` rows.
void requireAsRead(int changed, int expected = 1);

// Whether the database is given a value as Null: a Null QVariant, a null
// text or bytes, an invalid date or date and time.
bool nullWhenBound(const QVariant& value);
// Whether writing `written` over a column read as `read` leaves it as it
// was: Null only as Null, texts exactly, dates as the same moment, other
// values as the same number.
bool sameAsRead(const QVariant& read, const QVariant& written);

// An amount column compared as a window lists it, to four decimals, with
// the amount bound to the mark (its decimal text, Money::toValue): the
// embedded file holds a sum or difference its own arithmetic worked out
// (余额 = 余额 - ?) as the floating-point number it came to, such as
// 99.89999999999999, which no decimal equals and which falls short of the
// 99.9 it is listed as. listedAmount("余额") + " >= " + amountMark().
// The server's money and decimal columns are exact and stay so rounded.
QString listedAmount(const QString& column);
QString amountMark();

// The condition that a row still holds what was read of it, for the UPDATE
// or DELETE that writes over the row: one test per column, appended to the
// statement's own WHERE with sql() (so that it holds where transactions do
// not serialise), its values bound after the statement's own with values();
// the caller checks the affected-row count. The forms may be mixed; the
// tests keep the order given.
class AsRead {
public:
    AsRead() = default;
    // Dates compared as dates: a date or date and time given to operator()
    // or moment() holds while the column holds the same moment, in whatever
    // form the database keeps it that the client reads (Dialect::dateValue).
    // Without the dialect a date is compared as the value it is bound as.
    explicit AsRead(const Dialect& dialect) : dialect_(&dialect) {}

    // A column and the value read of it: equal to it (texts as the database
    // compares them), or still Null where it was read as Null
    // (nullWhenBound).
    AsRead& operator()(const QString& column, const QVariant& value);

    // The typed forms, for a column compared as a window reads it.
    // A text column; one read as "" holds a Null as well.
    AsRead& text(const QString& column, const QString& read);
    // An amount as the window lists it, to four decimals (a floating-point
    // remainder the engine stored, 99.89999999999999, holds the 99.9 read);
    // none: it was Null.
    AsRead& amount(const QString& column, const std::optional<Money>& read);
    // An amount the window read as 0 where it is Null.
    AsRead& amountOrZero(const QString& column, Money read);
    // A whole number; none: it was Null.
    AsRead& integer(const QString& column, const std::optional<qint64>& read);
    // A date column of which the window read the day (compared as the
    // dialect writes the day, whatever form the database keeps the date
    // in); an invalid day: it was Null, or, where `unread` holds a text, it
    // held that text, in which the client reads no date (the empty text
    // among them), and is compared as that text, so that a row with such a
    // date can be written over.
    AsRead& day(const QString& column, const QDate& read, const Dialect& dialect,
                const std::optional<QString>& unread = std::nullopt);
    // A date-and-time column read whole; an invalid moment: it was Null,
    // or, where `unread` holds a text, it held that text, compared as day()
    // compares it.
    AsRead& moment(const QString& column, const QDateTime& read, const std::optional<QString>& unread = std::nullopt);

    // " AND column = ? AND other IS NULL ..."; empty without columns.
    QString sql() const;
    const QVariantList& values() const { return values_; }

private:
    AsRead& isNull(const QString& column);
    // An invalid date read: Null, or the text `unread` the client reads no date in.
    AsRead& noDate(const QString& column, const std::optional<QString>& unread);
    AsRead& add(const QString& condition, const QVariant& value);

    QStringList terms_;
    QVariantList values_;
    const Dialect* dialect_ = nullptr;
};

} // namespace platform
