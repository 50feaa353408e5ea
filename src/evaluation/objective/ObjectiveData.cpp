/*
 * Builds an item or a definition from a database row, reading columns by name, so a query may list
 * them in any order; the fields filled here are what SettingsService compares to notice a change
 * by another station.
 */
#include "evaluation/objective/ObjectiveData.h"

#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace evaluation::objective {

ObjectiveItem objectiveItemFrom(const platform::Row& r)
{
    ObjectiveItem i;
    i.id = r.integer(u"ID"_s);
    i.K编号 = r.text(u"K编号"_s);
    i.K名称 = r.text(u"K名称"_s);
    i.对象类别 = r.text(u"对象类别"_s);
    i.运算公式 = r.text(u"运算公式"_s);
    i.默认值 = r.text(u"默认值"_s);
    i.数据格式 = r.text(u"数据格式"_s);
    i.采集部门 = r.text(u"采集部门"_s);
    // Any non-zero number reads as true; SettingsService writes 1 or 0.
    i.共用数据 = r.integer(u"共用数据"_s) != 0;
    return i;
}

RawDefinition rawDefinitionFrom(const platform::Row& r)
{
    RawDefinition d;
    d.id = r.integer(u"ID"_s);
    d.Y编号 = r.text(u"Y编号"_s);
    d.Y名称 = r.text(u"Y名称"_s);
    d.Select语句 = r.text(u"Select语句"_s);
    d.Group语句 = r.text(u"Group语句"_s);
    d.Where语句 = r.text(u"Where语句"_s);
    d.对象编号字段 = r.text(u"对象编号字段"_s);
    d.对象名称字段 = r.text(u"对象名称字段"_s);
    d.数据字段 = r.text(u"数据字段"_s);
    d.默认值 = r.text(u"默认值"_s);
    d.参数数据格式 = r.text(u"参数数据格式"_s);
    d.K编号 = r.text(u"K编号"_s);
    return d;
}

} // namespace evaluation::objective
