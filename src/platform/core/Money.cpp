#include "platform/core/Money.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"

#include <QtNumeric>

#include <atomic>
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
    // Beyond 2^53 a double is beyond the range as well.
    if (std::isinf(value) || std::fabs(value) >= 9007199254740992.0)
        throwOverflow();
    // The double's exact value, a 53-bit whole number times a power of two,
    // to the nearest ten-thousandth, a half away from zero. A stored amount
    // is the double nearest to it; reading through fewer digits (15, as
    // text) would move the cents of an amount of 10^13 and more.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);   // in [0.5, 1)
    const __int128 whole = static_cast<__int128>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;   // value = whole / 2^shift, shift >= 0
    __int128 units = 0;
    if (shift == 0)
        units = whole * 10000;
    else if (shift < 100)
        units = (whole * 10000 + (static_cast<__int128>(1) << (shift - 1))) >> shift;
    if (units > std::numeric_limits<qint64>::max())
        throwOverflow();
    return fromUnits(value < 0 ? -qint64(units) : qint64(units));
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

QString Money::toPlainText() const
{
    QString text = toDecimalText();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0"_s ? u"0"_s : text;
}

QString Money::toDecimalText() const
{
    const quint64 magnitude = magnitudeOf(units_);
    const QString text = QString::number(magnitude / 10000) + u'.'
                         + QString::number(magnitude % 10000).rightJustified(4, u'0');
    return units_ < 0 ? u"-"_s + text : text;
}

namespace {
// What the database in use keeps exactly; the embedded file's until a
// connection says otherwise.
std::atomic<qint64> largestStored{largestEmbeddedAmount.units()};
} // namespace

Money largestStoredAmount()
{
    return Money::fromUnits(largestStored.load(std::memory_order_relaxed));
}

void setLargestStoredAmount(Money largest)
{
    largestStored.store(largest.units() < 0 ? -largest.units() : largest.units(), std::memory_order_relaxed);
}

Money storableAmount(Money amount)
{
    if (magnitudeOf(amount.units()) > quint64(largestStored.load(std::memory_order_relaxed)))
        throwOverflow();
    return amount;
}

bool isFigure(const QString& text)
{
    return rt::isNumeric(rt::asciiDigits(text));
}

Money typedAmountUnchecked(const QString& typed, const QString& notNumberText)
{
    // One reading of a text, whoever asks: full-width digits and signs as
    // digits; a number (thousands commas included) is read whole; anything
    // else is refused with the box's message, or read as its leading number
    // where the box gives none.
    const QString text = rt::asciiDigits(typed);
    if (isFigure(text))
        return Money::fromText(QString(text).remove(u','));
    if (!notNumberText.isEmpty())
        throw RuleError(notNumberText);
    return Money::fromText(text);
}

Money typedAmount(const QString& text, const QString& notNumberText)
{
    return storableAmount(typedAmountUnchecked(text, notNumberText));
}

bool hasMoreThanCents(const QString& text)
{
    return hasDigitsPast(text, 2);
}

bool hasDigitsPast(const QString& typed, int places)
{
    // The number typedAmount reads, as its digits: a number whole, thousands
    // commas left out; any other text its leading number.
    const QString text = rt::asciiDigits(typed);
    const QString number =
        rt::leadingDecimalText(rt::isNumeric(text) ? QString(text).remove(u',') : text);
    const qsizetype e = number.indexOf(u'e');
    const QString mantissa = e < 0 ? number : number.left(e);
    qint64 exponent = 0;
    if (e >= 0) {
        bool ok = false;
        exponent = number.mid(e + 1).toLongLong(&ok);
        if (!ok)   // an exponent past any count of digits: one sign or the other
            exponent = number.at(e + 1) == u'-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    QString digits;
    qsizetype whole = -1;
    for (QChar c : mantissa) {
        if (c == u'.')
            whole = digits.size();
        else if (c.isDigit())
            digits += c;
    }
    if (whole < 0)
        whole = digits.size();
    // The digit at index i stands at decimal place i - whole - exponent + 1
    // (1 for the tenths); places past `places` must hold zeros.
    for (qsizetype i = 0; i < digits.size(); ++i)
        if (digits.at(i) != u'0' && qint64(i) - whole - exponent + 1 > places)
            return true;
    return false;
}

Money typedCents(const QString& text, const QString& notNumberText)
{
    const Money amount = typedAmount(text, notNumberText);
    // Judged on the digits typed: the amount itself keeps only four places.
    if (hasMoreThanCents(text) || amount.units() % 100 != 0)
        throw MoreThanCentsError();
    return amount;
}

Money shownAmount(const QString& text)
{
    return Money::fromValue(QString(text).remove(u','));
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
