#include "shell/MenuPermissionService.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace shell {

QList<MenuGrant> MenuPermissionService::grants(const QString& postCode) const
{
    const platform::Rows rows = db_.query(
        u"SELECT DISTINCT 岗位权限设置.ID, 岗位权限设置.组代号, 岗位权限设置.岗位代号, 岗位权限设置.授权,"
        " GroupPrivilege.FormName, GroupPrivilege.Popedom"
        " FROM 岗位权限设置 INNER JOIN GroupPrivilege ON 岗位权限设置.组代号 = GroupPrivilege.GroupID"
        " WHERE 授权 = 1 AND 岗位代号 = ?"
        " ORDER BY GroupPrivilege.Popedom"_s,
        {postCode});
    QList<MenuGrant> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows) {
        if (r.isNull(u"Popedom"_s))
            throw platform::AppError(94, u"无效使用 Null"_s);
        result.append({r.text(u"FormName"_s), r.flag(u"Popedom"_s)});
    }
    return result;
}

} // namespace shell
