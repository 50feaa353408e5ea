#include "shell/ChineseAmount.h"

#include "platform/Conversions.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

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

} // namespace

QString AmountToChineseCapitals(const QString& amount)
{
    static const QString glyphs[10] = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s,
                                       u"伍"_s, u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s};
    const QString zero = glyphs[0];

    const double value = std::abs(platform::rt::val(amount));
    // ".5000" for 0.5, "12.0000" for 12: the digits with the point removed.
    QString digits = platform::rt::format(value, u".0000"_s);
    digits.remove(u'.');
    const int n = int(digits.size());
    if (n > unitCount)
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

} // namespace shell
