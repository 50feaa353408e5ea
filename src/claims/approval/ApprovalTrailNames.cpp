/*
 * Answers two lookups by code, a department's name or a post holder's name, each with a single
 * scalar query and no state kept between calls.
 */
#include "claims/approval/ApprovalTrailNames.h"

#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace claims {

QString 获取部门名称或岗位人员(platform::Db& db, const QString& code, int kind, const QString& date,
                      DepartmentNameForm form)
{
    if (kind == 1) {
        const QString name =
            db.scalar(u"SELECT 职能部门名称 FROM 职能部门new WHERE 职能部门编号 = ?"_s, {code}).toString();
        return form == DepartmentNameForm::OneLine ? QString(name).remove(u"\r\n"_s) : name;
    }
    if (kind != 2)
        return {};
    // Only assignments without a 离岗日期 count here, so a holder whose leaving date is already
    // entered is passed over.
    if (date.isEmpty())
        return db.scalar(u"SELECT 员工档案.姓名 FROM 岗位员工new"
                         " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                         " WHERE 岗位员工new.岗位代号 = ? AND 岗位员工new.离岗日期 IS NULL"
                         " ORDER BY 岗位员工new.入岗日期"_s,
                         {code})
            .toString();
    // The date is bound twice, for the start and the end, and both bounds include it.
    return db.scalar(u"SELECT 员工档案.姓名 FROM 岗位员工new"
                     " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                     " WHERE 岗位员工new.岗位代号 = ? AND 岗位员工new.入岗日期 <= ?"
                     " AND (岗位员工new.离岗日期 IS NULL OR 岗位员工new.离岗日期 >= ?)"
                     " ORDER BY 岗位员工new.入岗日期"_s,
                     {code, date, date})
        .toString();
}

} // namespace claims
