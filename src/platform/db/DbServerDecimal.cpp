// The server's decimal texts turned into the values a row carries.

#include "platform/db/Db.h"

#include "platform/core/AppError.h"
#include "platform/core/Money.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

enum class AmountText { Other, BeyondRange, Read };

// The exact value of a plain decimal text of up to four places ("-12.5",
// ".25", " 3 "), in ten-thousandths into `units`. Read by hand, with no
// regular expression: it runs for every decimal value the server sends.
AmountText readAmountText(const QString& text, qint64& units)
{
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    while (c != end && c->isSpace())
        ++c;
    bool negative = false;
    if (c != end && (*c == u'-' || *c == u'+'))
        negative = *c++ == u'-';
    // Counted on a wider type, so that the most negative amount reads too;
    // past the range of an amount only the shape is still read.
    constexpr __int128 limit = static_cast<__int128>(std::numeric_limits<qint64>::max()) + 1;
    __int128 value = 0;
    bool beyond = false;
    int wholeDigits = 0;
    for (; c != end && *c >= u'0' && *c <= u'9'; ++c, ++wholeDigits) {
        if (!beyond)
            value = value * 10 + (c->unicode() - u'0');
        beyond = beyond || value > limit;
    }
    int places = 0;
    if (c != end && *c == u'.') {
        for (++c; c != end && *c >= u'0' && *c <= u'9'; ++c) {
            if (++places > 4)
                return AmountText::Other;
            if (!beyond)
                value = value * 10 + (c->unicode() - u'0');
        }
        if (wholeDigits == 0 && places == 0)
            return AmountText::Other;
    } else if (wholeDigits == 0) {
        return AmountText::Other;
    }
    while (c != end && c->isSpace())
        ++c;
    if (c != end)
        return AmountText::Other;
    for (; places < 4 && !beyond; ++places)
        value *= 10;
    if (negative)
        value = -value;
    if (beyond || value >= limit || value < -limit)
        return AmountText::BeyondRange;
    units = qint64(value);
    return AmountText::Read;
}

} // namespace

QVariant serverDecimal(const QVariant& value)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    const QString& text = *static_cast<const QString*>(value.constData());
    // A decimal of up to four places (every amount column) is checked; a
    // longer one, or a floating-point column's text, reads as a number. An
    // amount beyond the range of an amount or of a double keeps its text.
    qint64 units = 0;
    const AmountText shape = readAmountText(text, units);
    double number = 0;
    constexpr qint64 exactInDouble = qint64(1) << 53;
    if (shape == AmountText::Read && units != 0 && units <= exactInDouble && units >= -exactInDouble) {
        // Both exact in a double, so the quotient is the double nearest to
        // the text's value: what the text's conversion gives, at a fraction
        // of its cost.
        number = double(units) / 10000.0;
    } else {
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            return value;
        if (shape == AmountText::Other)
            return number;
        if (shape == AmountText::BeyondRange)
            return value;
    }
    try {
        if (Money::fromDouble(number) == Money::fromUnits(units))
            return number;
    } catch (const AppError&) {
        // beyond the range of a double: the text reads it
    }
    return value;
}

} // namespace platform
