/*
 * Checks login names and passwords, lists the posts an employee currently holds, and admits a user
 * named on a launch line. Such a line is first split by parseLaunchLine, which looks at nothing
 * but the number of items. launcherUser then holds the result against the rows that posts reads
 * from the database, and throws a RuleError with one of the texts built here when they disagree.
 * Until that call returns, the values are only what the line claims.
 */
#include "shell/LoginService.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/Settings.h"

using namespace Qt::StringLiterals;

namespace shell {

QString texts::launchLineIncomplete(qsizetype fieldCount)
{
    return u"启动参数应有以逗号分隔的十项，现在只有 %1 项，不能直接进入系统。请输入工号和密码登录。"_s
        .arg(fieldCount);
}

QString texts::launcherUserRefused(const CurrentUser& user)
{
    // One arg call with all three values fills the marks in a single pass, so a code that itself
    // contains "%2" is shown as it is.
    return u"启动参数中的工号“%1”不是在职员工，或现在不在部门“%2”的岗位“%3”任职，不能直接进入系统。"
           "请输入工号和密码登录。"_s
        .arg(user.CurrentUserCode, user.CurrentDeptCode, user.CurrentPostCode);
}

QString texts::launcherFieldDisagrees(const QString& field)
{
    return u"启动参数中的%1与数据库中的不符，不能直接进入系统。请输入工号和密码登录。"_s.arg(field);
}

QString PostChoice::listText() const
{
    // A main post reads like "财务部 会计(主要)", a secondary one ends in "(兼职)".
    return fields.CurrentDeptName + u" "_s + fields.CurrentPostName + u"("_s
        + (mainPost ? u"主要"_s : u"兼职"_s) + u")"_s;
}

LoginService::LoginService(platform::Db& db, const platform::MachineSettings& machine)
    : db_(db), machine_(machine)
{
}

bool LoginService::isSuperUser(const QString& name, const QString& password) const
{
    // Never from the user's own settings store: whoever could write the pair
    // there would make himself the superuser.
    const QString superName = machine_.value(u"Login"_s, u"SuperUser"_s, u"qorEv"_s);
    const QString superPassword = machine_.value(u"Login"_s, u"SuperPassword"_s, u"plumbo"_s);
    // An empty superuser name matches nobody, not even an empty typed name. Both parts are
    // compared exactly, case included.
    return !superName.isEmpty() && name == superName && password == superPassword;
}

bool LoginService::checkPassword(const QString& name, const QString& password) const
{
    // Blanks are trimmed from the password but not from the name. The leaving date is not tested
    // here: someone who has left can still match, but posts then returns an empty list for him.
    return db_.first(u"SELECT 工号 FROM 员工档案 WHERE 工号 = ? AND 帐号密码 = ?"_s,
                     {name, platform::rt::trimBlanks(password)})
        .has_value();
}

QList<PostChoice> LoginService::posts(const QString& name) const
{
    // Gives one row for each post held. The joins are inner ones, so a post whose department or
    // category record is missing drops out. There is no ORDER BY, so callers can't rely on the
    // order.
    const platform::Rows rows = db_.query(
        u"SELECT 员工档案.工号, 员工档案.姓名, 职能部门类别.部门类别代号, 职能部门类别.部门类别名称,"
        " 岗位类别.岗位类别编号, 岗位类别.岗位类别名称,"
        " 职能部门new.职能部门编号, 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"
        " 岗位员工new.主要岗位"
        " FROM 岗位员工new"
        " INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
        " INNER JOIN 职能部门类别 ON 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
        " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
        " WHERE 岗位员工new.员工代号 = ? AND 员工档案.离职日期 IS NULL AND 岗位员工new.离岗日期 IS NULL"_s,
        {name});
    QList<PostChoice> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows) {
        PostChoice c;
        // Filled by position: all ten values are strings, so the compiler would not notice two of
        // them swapped.
        c.fields = {r.text(u"工号"_s),
                    r.text(u"姓名"_s),
                    r.text(u"职能部门编号"_s),
                    r.text(u"职能部门名称"_s),
                    r.text(u"岗位代号"_s),
                    r.text(u"岗位名称"_s),
                    r.text(u"部门类别代号"_s),
                    r.text(u"部门类别名称"_s),
                    r.text(u"岗位类别编号"_s),
                    r.text(u"岗位类别名称"_s)};
        c.mainPost = r.flag(u"主要岗位"_s);
        result.append(c);
    }
    return result;
}

CurrentUser LoginService::launcherUser(const CurrentUser& line) const
{
    // Both sides are compared trimmed, so padding in the line or in a database column makes no
    // difference.
    const CurrentUser given = line.trimmed();
    if (given.CurrentUserCode.isEmpty() || given.CurrentPostCode.isEmpty())
        throw platform::RuleError(texts::launcherUserRefused(line));
    std::optional<CurrentUser> held;
    for (const PostChoice& c : posts(given.CurrentUserCode)) {
        const CurrentUser stored = c.fields.trimmed();
        // The department must match as well as the post; a right post code with another
        // department's code is refused.
        if (stored.CurrentPostCode == given.CurrentPostCode && stored.CurrentDeptCode == given.CurrentDeptCode) {
            held = stored;
            break;
        }
    }
    if (!held)
        throw platform::RuleError(texts::launcherUserRefused(line));
    // User, post and department codes are settled by now. The other seven fields are compared in
    // this order, and the first that differs is named in the refusal.
    const std::pair<QString, QString CurrentUser::*> fields[] = {
        {u"姓名"_s, &CurrentUser::CurrentUserName},
        {u"职能部门名称"_s, &CurrentUser::CurrentDeptName},
        {u"岗位名称"_s, &CurrentUser::CurrentPostName},
        {u"部门类别代号"_s, &CurrentUser::CurrentDeptCategoryCode},
        {u"部门类别名称"_s, &CurrentUser::CurrentDeptCategoryName},
        {u"岗位类别编号"_s, &CurrentUser::CurrentPostCategoryCode},
        {u"岗位类别名称"_s, &CurrentUser::CurrentPostCategoryName}};
    for (const auto& [name, field] : fields) {
        if (given.*field != (*held).*field)
            throw platform::RuleError(texts::launcherFieldDisagrees(name));
    }
    // The caller gets the trimmed database values, not the line's.
    return *held;
}

std::optional<CurrentUser> LoginService::parseLaunchLine(const QString& line)
{
    const QStringList fields = line.split(u',');
    // Empty items count, since split keeps them: nine commas alone make ten items. Surplus items
    // are not refused here, and an empty line is a single item.
    if (fields.size() < CurrentUser::fieldCount)
        return std::nullopt;
    return CurrentUser::fromFields(fields);
}

} // namespace shell
