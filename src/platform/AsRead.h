#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace platform {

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

// The condition that a row still holds what was read of it: each column
// equal to the value read (texts as the database compares them), a column
// read as Null still Null. Appended to a statement's WHERE with sql(), its
// values bound after the statement's own with values().
class AsRead {
public:
    // A column and the value read of it (nullWhenBound: Null).
    AsRead& operator()(const QString& column, const QVariant& value);
    // " AND column = ? AND other IS NULL ..."; empty without columns.
    QString sql() const;
    const QVariantList& values() const { return values_; }

private:
    QStringList terms_;
    QVariantList values_;
};

} // namespace platform
