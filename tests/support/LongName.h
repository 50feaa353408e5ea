#pragma once

#include <QString>

namespace testing {

// A name as long as a user may paste into a name box: 145 characters, the
// last an emoji (two UTF-16 units), wider than any window at 800 pixels.
inline QString longName()
{
    return QStringLiteral("二〇二六年度第一季度物业服务质量考核").repeated(8) + QStringLiteral("😀");
}

} // namespace testing
