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
    i.共用数据 = r.integer(u"共用数据"_s) != 0;
    return i;
}

} // namespace evaluation::objective
