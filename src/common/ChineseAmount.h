#pragma once

#include <QString>

namespace common {

// A money amount in Chinese capital numerals, as financial documents show it
// a second time: 101 -> 壹佰零壹圆整, 1234.56 -> 壹仟贰佰叁拾肆圆伍角陆分.
// The text is read from its start as a number (a text without one reads as
// 0), the sign is dropped and the amount is rounded to four decimals (毫).
// An amount that rounds to 0, and one of 10^15 or more, gives the empty text.
QString AmountToChineseCapitals(const QString& amount);
// The same conversion under the name the claim and sign-off windows use.
QString AmountTextToChineseCapitals(const QString& amount);

} // namespace common
