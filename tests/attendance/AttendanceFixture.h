#pragma once

#include "platform/db/Db.h"

#include <QString>

using namespace Qt::StringLiterals;

// A small department "D1" for the attendance cases: 0006 on the fixed day
// shift holding two posts, 0010 on a schedule, 0011 with neither.
inline void seedDepartment(platform::Db& db)
{
    db.exec(u"INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理'), ('02', '技术')"_s);
    db.exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('0006', '杨磊'), ('0010', '吴刚'), ('0011', '孙丽')"_s);
    db.exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES"
            " ('P1', '主任', 'D1', '01'), ('P2', '文员', 'D1', '01'), ('P3', '工程师', 'D1', '02'),"
            " ('P4', '保洁', 'D1', '02'), ('PX', '会计', 'D2', '01')"_s);
    db.exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 入岗日期, 离岗日期) VALUES"
            " ('0006', 'P1', '2015-01-01', NULL), ('0006', 'P2', '2026-12-01', NULL),"
            " ('0010', 'P3', '2023-01-01', NULL), ('0011', 'P4', '2020-01-01', '2026-11-30'),"
            " ('0011', 'PX', '2020-01-01', NULL)"_s);
    db.exec(u"INSERT INTO 员工考勤部门设置 (员工编号, 常日班, 设置日期) VALUES ('0006', 1, '2020-01-01')"_s);
}
