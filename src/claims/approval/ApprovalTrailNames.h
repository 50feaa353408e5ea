#pragma once

#include <QString>

namespace platform {
class Db;
}

namespace claims {

// How a department's name comes back: as stored, or with every CR LF pair
// taken out (the voucher prints it on one line).
enum class DepartmentNameForm { AsStored, OneLine };

// 获取部门名称或岗位人员: kind 1, the name of department `code` (empty when
// there is none; the date is not used); kind 2, the name of whoever held
// post `code` on `date` ("YYYY-MM-DD": the assignment had begun by then and
// had not ended before it, the earliest begun first), or, with an empty
// date, of a current holder; any other kind, an empty text. Database errors
// pass to the caller.
QString 获取部门名称或岗位人员(platform::Db& db, const QString& code, int kind, const QString& date,
                      DepartmentNameForm form = DepartmentNameForm::AsStored);

} // namespace claims
