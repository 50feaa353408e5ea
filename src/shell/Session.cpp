#include "shell/Session.h"

#include "platform/core/Conversions.h"

using namespace Qt::StringLiterals;

namespace shell {

QString superUserCode()
{
    return u"超级用户"_s;
}

QStringList CurrentUser::fields() const
{
    return {CurrentUserCode,         CurrentUserName,         CurrentDeptCode, CurrentDeptName,
            CurrentPostCode,         CurrentPostName,         CurrentDeptCategoryCode,
            CurrentDeptCategoryName, CurrentPostCategoryCode, CurrentPostCategoryName};
}

CurrentUser CurrentUser::fromFields(const QStringList& f)
{
    auto at = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)};
}

CurrentUser CurrentUser::trimmed() const
{
    QStringList f = fields();
    for (QString& s : f)
        s = platform::rt::trimBlanks(s);
    return fromFields(f);
}

Session::Session(const platform::Services& services) : services_(services) {}

} // namespace shell
