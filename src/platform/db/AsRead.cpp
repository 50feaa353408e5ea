/*
 * Builds the part of a WHERE clause that lets a write touch a row only while it still holds the
 * values read earlier. Each typed method turns one column into a condition, and nearly all end in
 * add(), which stores the condition and its value together. The caller appends sql() to its
 * statement, binds values() after its own, runs it and passes the row count to requireAsRead().
 */
#include "platform/db/AsRead.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
bool isDateValue(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}
} // namespace

bool nullWhenBound(const QVariant& v)
{
    // In Qt 6 a QVariant holding a null QString or an invalid date is not itself null, hence the
    // look inside by type.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return v.toDate().isNull();
    default: return false;
    }
}

bool sameAsRead(const QVariant& read, const QVariant& written)
{
    // Nulls are settled first, because a null QString compares equal to an empty one.
    if (nullWhenBound(read) || nullWhenBound(written))
        return nullWhenBound(read) == nullWhenBound(written);
    const auto isText = [](const QVariant& v) { return v.typeId() == QMetaType::QString; };
    if (isDateValue(read) || isDateValue(written))
        return toDateTime(read) == toDateTime(written);
    // Two texts must match exactly, so "1.0" and "1" differ; a text against a number goes on to
    // the numeric test, where "2.50" equals 2.5.
    if (isText(read) && isText(written))
        return read.toString() == written.toString();
    bool readNumber = false, writtenNumber = false;
    const double a = read.toDouble(&readNumber);
    const double b = written.toDouble(&writtenNumber);
    if (readNumber && writtenNumber)
        return a == b;
    return read.toString() == written.toString();
}

QString changedByAnotherStation()
{
    return u"该记录已被其他工作站修改，本次操作未执行，请重新打开后再修改。"_s;
}

void throwChangedByAnotherStation()
{
    throw RuleError(changedByAnotherStation(), rowChangedSinceReadError);
}

void requireAsRead(int changed, int expected)
{
    // The write has already run by now, so only the caller's rollback undoes the rows it did
    // change.
    if (changed != expected)
        throwChangedByAnotherStation();
}

AsRead& AsRead::operator()(const QString& column, const QVariant& value)
{
    // In SQL "column = NULL" is never true, so a Null needs its own test.
    if (nullWhenBound(value))
        return isNull(column);
    if (isDateValue(value))
        return moment(column, toDateTime(value));
    return add(column + u" = ?"_s, value);
}

AsRead& AsRead::text(const QString& column, const QString& read)
{
    // The parentheses matter: sql() joins the terms with AND, which binds tighter than OR.
    return add(read.isEmpty() ? u"(%1 = ? OR %1 IS NULL)"_s.arg(column) : column + u" = ?"_s, read);
}

QString listedAmount(const QString& column)
{
    return u"ROUND(%1, 4)"_s.arg(column);
}

QString amountMark()
{
    // Cast, so that both engines compare numbers, not a number and a text.
    return u"CAST(? AS DECIMAL(19, 4))"_s;
}

namespace {
QString amountTerm(const QString& column)
{
    return listedAmount(column) + u" = "_s + amountMark();
}
} // namespace

AsRead& AsRead::amount(const QString& column, const std::optional<Money>& read)
{
    if (!read)
        return isNull(column);
    return add(amountTerm(column), read->toValue());
}

AsRead& AsRead::amountOrZero(const QString& column, Money read)
{
    if (!read.isZero())
        return amount(column, read);
    // The column appears twice but the placeholder once, so a single value is bound.
    return add(u"(%1 OR %2 IS NULL)"_s.arg(amountTerm(column), column), read.toValue());
}

AsRead& AsRead::integer(const QString& column, const std::optional<qint64>& read)
{
    if (!read)
        return isNull(column);
    return add(column + u" = ?"_s, *read);
}

AsRead& AsRead::day(const QString& column, const QDate& read, const Dialect& dialect,
                    const std::optional<QString>& unread)
{
    if (!read.isValid())
        return noDate(column, unread);
    // Both sides are texts of the day alone, so the column's time of day is ignored; the two
    // formats must agree character for character.
    return add(dialect.dateText(column, 23, 10) + u" = ?"_s, rt::format(read, rt::forms::dashDate));
}

AsRead& AsRead::moment(const QString& column, const QDateTime& read, const std::optional<QString>& unread)
{
    if (!read.isValid())
        return noDate(column, unread);
    return add((dialect_ ? dialect_->dateValue(column) : column) + u" = ?"_s, read);
}

AsRead& AsRead::isNull(const QString& column)
{
    terms_ << column + u" IS NULL"_s;
    return *this;
}

AsRead& AsRead::noDate(const QString& column, const std::optional<QString>& unread)
{
    // The text as it was read, the empty text too, which is no Null.
    if (!unread)
        return isNull(column);
    // A null QString would be bound as Null and match no row, so it is replaced by an empty text.
    return add(column + u" = ?"_s, unread->isNull() ? QString(u""_s) : *unread);
}

AsRead& AsRead::add(const QString& condition, const QVariant& value)
{
    // The two lists must stay in step: `condition` has to hold exactly one "?", and conditions
    // without one go straight to terms_, as in isNull().
    terms_ << condition;
    values_ << value;
    return *this;
}

QString AsRead::sql() const
{
    QString out;
    // The leading AND means the statement must already have a WHERE condition to extend.
    for (const QString& t : terms_)
        out += u" AND "_s + t;
    return out;
}

} // namespace platform
