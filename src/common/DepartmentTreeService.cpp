/*
 * Reads the current departments, and the current posts of one department, from the database and
 * turns the flat department rows into a list ready for building a tree. tree() hands the rows of
 * departments() to placeDepartments(), which needs no database and lists a superior before
 * everything below it. The order chosen for the query survives as the order among siblings.
 */
#include "common/DepartmentTreeService.h"

#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace common {

namespace {

QString orderBy(DepartmentOrder order)
{
    switch (order) {
    case DepartmentOrder::DisplayPosition:
        return u" ORDER BY 职能部门new.显示协调位置, 职能部门new.职能部门编号"_s;
    // Shorter codes come first: "02" sorts before "0101" here, while plain code order puts "0101"
    // before "02".
    case DepartmentOrder::CodeLengthThenCode:
        return u" ORDER BY LEN(职能部门new.职能部门编号), 职能部门new.职能部门编号"_s;
    case DepartmentOrder::Code:
        break;
    }
    return u" ORDER BY 职能部门new.职能部门编号"_s;
}

} // namespace

QList<Department> DepartmentTreeService::departments(DepartmentOrder order) const
{
    // Two 上级部门new rows on a department's latest date name one superior
    // all the same (the smallest code), so each department comes once.
    const platform::Rows rows = db_.query(
        u"SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, latest.上级部门编号"
        " FROM 职能部门new LEFT JOIN"
        " (SELECT 上级部门new.职能部门编号, MIN(上级部门new.上级部门编号) AS 上级部门编号"
        "  FROM 上级部门new INNER JOIN"
        "  (SELECT 职能部门编号, MAX(起始日期) AS 设置日期 FROM 上级部门new GROUP BY 职能部门编号) dates"
        "  ON 上级部门new.职能部门编号 = dates.职能部门编号 AND 上级部门new.起始日期 = dates.设置日期"
        "  GROUP BY 上级部门new.职能部门编号) latest"
        " ON 职能部门new.职能部门编号 = latest.职能部门编号"
        " WHERE 职能部门new.终止日期 IS NULL"_s
        + orderBy(order));
    // The LEFT JOIN keeps a department that has no superior row. Trimming turns a superior code
    // made of blanks into an empty one, which placeDepartments() takes as top level.
    QList<Department> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows)
        result.append({r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s), r.text(u"上级部门编号"_s).trimmed()});
    return result;
}

QList<PlacedDepartment> DepartmentTreeService::tree(DepartmentOrder order) const
{
    return placeDepartments(departments(order));
}

QList<Post> DepartmentTreeService::posts(const QString& departmentCode, PostScope scope) const
{
    // These inner joins drop posts whose own category, or whose department's category, has no
    // match in the category tables. The LEFT JOIN further down keeps posts without a matching
    // staff record.
    const QString categories = scope == PostScope::Categorised
        ? u" INNER JOIN 职能部门类别 ON 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
          " INNER JOIN 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"_s
        : QString();
    const platform::Rows rows = db_.query(
        u"SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名, 员工档案.英文名, 员工档案.工号"
        " FROM 职能部门new INNER JOIN 岗位信息new ON 职能部门new.职能部门编号 = 岗位信息new.职能部门代号"_s
        + categories
        + u" LEFT JOIN 员工档案 ON 员工档案.工号 = 岗位信息new.工号"
          " WHERE 职能部门new.职能部门编号 = ? AND 职能部门new.终止日期 IS NULL"
          " AND 岗位信息new.终止日期 IS NULL"
          " ORDER BY 岗位信息new.岗位代号"_s,
        {departmentCode});
    QList<Post> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows)
        result.append({r.text(u"岗位代号"_s), r.text(u"岗位名称"_s), r.text(u"姓名"_s), r.text(u"英文名"_s), r.text(u"工号"_s)});
    return result;
}

// With A and B at the top, C under A and D under C, the result is A, C, D, B with depths 0, 1, 2,
// 0. A department whose superior is not in the list is never reached and is left out.
QList<PlacedDepartment> placeDepartments(const QList<Department>& departments)
{
    // The first row of each department, in list order.
    QList<Department> list;
    QSet<QString> codes;
    for (const Department& d : departments)
        if (!codes.contains(d.code)) {
            codes.insert(d.code);
            list.append(d);
        }
    QHash<QString, QList<int>> children;   // superior code -> rows in list order
    for (int i = 0; i < list.size(); ++i)
        children[list[i].parentCode].append(i);

    QList<PlacedDepartment> placed;
    placed.reserve(list.size());
    QList<bool> done(list.size(), false);
    // Depth first from each top-level department, without recursion. Only
    // what hangs below a top-level department is reached, so a chain of
    // superiors that loops is never entered.
    struct Pending { int row; QString parent; int depth; };
    for (int top = 0; top < list.size(); ++top) {
        if (!list[top].parentCode.isEmpty())
            continue;
        QList<Pending> stack{{top, QString(), 0}};
        while (!stack.isEmpty()) {
            const Pending p = stack.takeLast();
            if (done[p.row])
                continue;
            done[p.row] = true;
            const Department& d = list[p.row];
            placed.append({d.code, d.name, p.parent, p.depth});
            const QList<int>& below = children.value(d.code);
            // The stack gives back the row pushed last, so pushing backwards keeps list order:
            // children in rows 2 and 5 go on as 5, 2 and come off as 2, 5.
            for (auto it = below.crbegin(); it != below.crend(); ++it)
                if (!done[*it])
                    stack.append({*it, d.code, p.depth + 1});
        }
    }
    return placed;
}

} // namespace common
