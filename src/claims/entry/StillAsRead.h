#pragma once

#include "platform/AsRead.h"
#include "platform/Conversions.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>

namespace claims {

namespace claimTexts {
// A save (or a delete) refused because another station changed, removed
// or added a row the window had read: nothing of it is stored. The same
// words as every other window's (platform/AsRead.h).
inline const QString changedElsewhere = platform::changedByAnotherStation();
}

// The condition, for the UPDATE or DELETE that writes over a stored row,
// that the row still holds what the window read there: one test per column
// the write replaces, appended to the statement's own WHERE with its bound
// values, so that it holds where transactions do not serialise; the caller
// checks the affected-row count. A column is compared as the window reads
// it: a text read as "" holds a Null as well, and an amount compares
// exactly, as the decimal it is bound as.
class StillAsRead {
public:
    // A text column.
    StillAsRead& text(const QString& column, const QString& read)
    {
        add(read.isEmpty() ? QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(column) : column + QStringLiteral(" = ?"),
            read);
        return *this;
    }
    // An amount as stored; none: it was Null.
    StillAsRead& amount(const QString& column, const std::optional<platform::Money>& read)
    {
        if (!read)
            return isNull(column);
        add(column + QStringLiteral(" = ?"), read->toValue());
        return *this;
    }
    // An amount the window read as 0 where it is Null.
    StillAsRead& amountOrZero(const QString& column, platform::Money read)
    {
        if (!read.isZero())
            return amount(column, read);
        add(QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(column), read.toValue());
        return *this;
    }
    // A whole number; none: it was Null.
    StillAsRead& integer(const QString& column, const std::optional<qint64>& read)
    {
        if (!read)
            return isNull(column);
        add(column + QStringLiteral(" = ?"), *read);
        return *this;
    }
    // A date column of which the window read the day; an invalid day: it
    // was Null.
    StillAsRead& day(const QString& column, const QDate& read, const platform::Dialect& dialect)
    {
        if (!read.isValid())
            return isNull(column);
        add(dialect.dateText(column, 23, 10) + QStringLiteral(" = ?"),
            platform::rt::format(read, platform::rt::forms::dashDate));
        return *this;
    }
    // A date-and-time column read whole; an invalid moment: it was Null.
    StillAsRead& moment(const QString& column, const QDateTime& read)
    {
        if (!read.isValid())
            return isNull(column);
        add(column + QStringLiteral(" = ?"), read);
        return *this;
    }

    // " AND ..." for the columns in the order given, and their values.
    const QString& sql() const { return sql_; }
    const QVariantList& values() const { return values_; }

private:
    StillAsRead& isNull(const QString& column)
    {
        sql_ += QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL");
        return *this;
    }
    void add(const QString& condition, const QVariant& value)
    {
        sql_ += QStringLiteral(" AND ") + condition;
        values_ << value;
    }

    QString sql_;
    QVariantList values_;
};

} // namespace claims
