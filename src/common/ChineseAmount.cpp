#include "common/ChineseAmount.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/Money.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace common {

namespace {

// Units by the position of a digit counted from the right in the amount
// written with four decimals (1 is the fourth decimal).
constexpr int unitCount = 19;
const QString& unitAt(int position)
{
    static const QString units[unitCount] = {
        u"毫"_s, u"厘"_s, u"分"_s, u"角"_s, u"圆"_s, u"拾"_s, u"佰"_s, u"仟"_s, u"万"_s, u"拾"_s,
        u"佰"_s, u"仟"_s, u"亿"_s, u"拾"_s, u"佰"_s, u"仟"_s, u"万"_s, u"拾"_s, u"佰"_s};
    return units[position - 1];
}

// 圆, 万, 亿 and 万: written even when their own digit is 0.
bool isGroupPosition(int position)
{
    return position == 5 || position == 9 || position == 13 || position == 17;
}

// The absolute value of the text's leading number written with exactly four
// decimals, rounded at the fourth, without the point and without a leading
// 0: read exactly, as an amount (Money) where it is one, else from the digits
// as typed. Empty when it has more than 15 whole digits.
QString fourDecimalDigits(const QString& amount)
{
    QString digits;
    try {
        digits = platform::Money::fromText(amount).toDecimalText();
    } catch (const platform::AppError&) {
        // Past the range of an amount: the digits as typed, rounded here.
        QString plain = platform::rt::leadingDecimalText(amount);
        if (plain.startsWith(u'-') || plain.startsWith(u'+'))
            plain.remove(0, 1);
        if (plain.contains(u'e', Qt::CaseInsensitive)) {
            // A number written with an exponent: no digits as typed to keep.
            digits = platform::rt::format(std::abs(platform::rt::val(amount)), u".0000"_s);
            plain.clear();
        }
        const qsizetype dot = plain.indexOf(u'.');
        const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
        if (!plain.isEmpty())
            digits = (dot < 0 ? plain : plain.left(dot)) + (fraction + u"0000"_s).left(4);
        if (fraction.size() > 4 && fraction.at(4) >= u'5') {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == u'9')
                digits[i--] = u'0';
            if (i < 0)
                digits.prepend(u'1');
            else
                digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    digits.remove(u'-');
    digits.remove(u'.');
    while (digits.size() > 4 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.size() > unitCount ? QString() : digits;
}

} // namespace

QString AmountToChineseCapitals(const QString& amount)
{
    static const QString glyphs[10] = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s,
                                       u"伍"_s, u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s};
    const QString zero = glyphs[0];

    // "5000" for 0.5, "120000" for 12: the digits with four decimals and
    // the point removed, no digit before the point when the whole part is 0.
    const QString digits = fourDecimalDigits(amount);
    const int n = int(digits.size());
    if (n == 0)
        return {};   // 10^15 or more: beyond the units

    QString text;
    QString last;   // what was most recently put in front
    for (int p = 1; p <= n; ++p) {
        const int digit = digits.at(n - p).digitValue();
        if (digit != 0 || isGroupPosition(p)) {
            last = unitAt(p);
            text.prepend(last);
        }
        if (digit != 0) {
            last = glyphs[digit];
            text.prepend(last);
        } else if (!last.isEmpty() && last != zero && last != u"圆"_s && last != u"万"_s
                   && last != u"亿"_s) {
            last = zero;
            text.prepend(last);
        }
    }
    text.replace(u"亿万"_s, u"亿"_s);
    if (text.startsWith(zero))
        text.remove(0, 1);
    if (text.endsWith(u"圆"_s))
        text.append(u"整"_s);
    return text;
}

QString AmountTextToChineseCapitals(const QString& amount)
{
    return AmountToChineseCapitals(amount);
}

} // namespace common
