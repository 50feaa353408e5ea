#include "platform/Money.h"

#include "platform/AppError.h"
#include "platform/Conversions.h"

#include <QtNumeric>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// A plain decimal text ("-12.34567") to ten-thousandths, a half away from
// zero; false when the text is not such a number.
bool moneyUnitsOfDecimal(QString text, qint64& units)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    for (QChar c : whole + fraction)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    // Digits only from here: a whole part too long for the range is an
    // overflow, not a text that is no number. Counted on a wider type, so the
    // most negative amount reads too.
    bool ok = true;
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok)
        throwOverflow();
    const QString four = (fraction + u"0000"_s).left(4);
    __int128 result = static_cast<__int128>(w) * 10000 + four.toLongLong();
    if (fraction.size() > 4 && fraction.at(4) >= u'5')
        ++result;
    if (negative)
        result = -result;
    if (result > std::numeric_limits<qint64>::max() || result < std::numeric_limits<qint64>::min())
        throwOverflow();
    units = qint64(result);
    return true;
}

} // namespace

Money Money::fromDouble(double value)
{
    if (std::isnan(value))
        return {};
    if (std::isinf(value) || std::fabs(value) >= 922337203685477.5808)
        throwOverflow();
    // Read from the double's shortest decimal text, so binary noise far below
    // the fourth place never tips a half.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e') || text.contains(u'E'))
        text = QString::number(value, 'f', 10);
    qint64 units = 0;
    if (moneyUnitsOfDecimal(text, units))
        return fromUnits(units);
    return fromUnits(qint64(std::llround(value * 10000.0)));
}

Money Money::fromText(const QString& text)
{
    // The digits as typed: a double would lose cents from about 10^13.
    const QString plain = rt::leadingDecimalText(text);
    qint64 units = 0;
    if (!plain.contains(u'e') && moneyUnitsOfDecimal(plain, units))
        return fromUnits(units);
    return fromDouble(rt::val(text));
}

Money Money::fromValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        qint64 units = 0;
        if (moneyUnitsOfDecimal(value.toString(), units))
            return fromUnits(units);
        return fromText(value.toString());
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        qint64 units = 0;
        if (qMulOverflow(value.toLongLong(), qint64(10000), &units))
            throwOverflow();
        return fromUnits(units);
    }
    case QMetaType::ULongLong: {
        const quint64 whole = value.toULongLong();
        if (whole > quint64(std::numeric_limits<qint64>::max() / 10000))
            throwOverflow();
        return fromUnits(qint64(whole) * 10000);
    }
    default:
        return fromDouble(value.toDouble());
    }
}

Money Money::operator+(Money other) const
{
    qint64 sum = 0;
    if (qAddOverflow(units_, other.units_, &sum))
        throwOverflow();
    return fromUnits(sum);
}

Money Money::operator-(Money other) const
{
    qint64 difference = 0;
    if (qSubOverflow(units_, other.units_, &difference))
        throwOverflow();
    return fromUnits(difference);
}

Money Money::operator*(qint64 factor) const
{
    qint64 product = 0;
    if (qMulOverflow(units_, factor, &product))
        throwOverflow();
    return fromUnits(product);
}

qint64 Money::mulDivUnits(qint64 a, qint64 b, qint64 divisor)
{
    if (divisor <= 0)
        throwOverflow();
    const __int128 product = static_cast<__int128>(a) * b;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 q = (magnitude + divisor / 2) / divisor;
    if (q > std::numeric_limits<qint64>::max())
        throwOverflow();
    return product < 0 ? -qint64(q) : qint64(q);
}

Money Money::operator-() const
{
    return Money() - *this;
}

namespace {
// The size of an amount in ten-thousandths; the most negative one has no
// positive counterpart in qint64.
quint64 magnitudeOf(qint64 units)
{
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}
} // namespace

Money Money::roundedToCents() const
{
    const quint64 cents = (magnitudeOf(units_) + 50) / 100;
    if (cents * 100 > quint64(std::numeric_limits<qint64>::max()))
        throwOverflow();
    const qint64 units = qint64(cents * 100);
    return fromUnits(units_ < 0 ? -units : units);
}

QString Money::toText() const
{
    const quint64 magnitude = magnitudeOf(units_);
    const quint64 cents = (magnitude + 50) / 100;
    const QString text = QString::number(cents / 100) + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
    return units_ < 0 && cents != 0 ? u"-"_s + text : text;
}

QString Money::toDecimalText() const
{
    const quint64 magnitude = magnitudeOf(units_);
    const QString text = QString::number(magnitude / 10000) + u'.'
                         + QString::number(magnitude % 10000).rightJustified(4, u'0');
    return units_ < 0 ? u"-"_s + text : text;
}

Money typedAmount(const QString& text, const QString& notNumberText)
{
    if (notNumberText.isEmpty())
        return Money::fromText(text);
    if (!rt::isNumeric(text))
        throw RuleError(notNumberText);
    // A number as the check accepted it, thousands commas included.
    return Money::fromText(QString(text).remove(u','));
}

std::optional<Money> typedAmountOrNone(const QString& text, const QString& notNumberText)
{
    const QString t = rt::trimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    return typedAmount(t, notNumberText);
}

QVariant amountValueOrNull(const std::optional<Money>& amount)
{
    return amount ? amount->toValue() : QVariant();
}

} // namespace platform
