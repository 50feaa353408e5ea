#include "platform/Money.h"

#include "platform/Conversions.h"

#include <cmath>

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
    bool ok = true;
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok)
        return false;
    const QString four = (fraction + u"0000"_s).left(4);
    qint64 result = w * 10000 + four.toLongLong();
    if (fraction.size() > 4 && fraction.at(4) >= u'5')
        ++result;
    units = negative ? -result : result;
    return true;
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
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
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromUnits(value.toLongLong() * 10000);
    default:
        return fromDouble(value.toDouble());
    }
}

QString Money::toText() const
{
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    const qint64 cents = (magnitude + 50) / 100;
    const QString text = QString::number(cents / 100) + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
    return units_ < 0 && cents != 0 ? u"-"_s + text : text;
}

QString Money::toDecimalText() const
{
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    const QString text = QString::number(magnitude / 10000) + u'.'
                         + QString::number(magnitude % 10000).rightJustified(4, u'0');
    return units_ < 0 ? u"-"_s + text : text;
}

} // namespace platform
