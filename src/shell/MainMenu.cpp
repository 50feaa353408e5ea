#include "shell/MainMenu.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

struct Builder {
    QList<MenuItemDef> items;
    QString heading;

    Builder& head(const QString& name, const QString& caption = {}, bool hidden = false)
    {
        heading = name;
        items.append({name, caption.isEmpty() ? name : caption, {}, {}, false, hidden, true});
        return *this;
    }
    Builder& item(const QString& name, const QString& opens = {}, bool hourglass = false)
    {
        items.append({name, name, heading, opens, hourglass, false, true});
        return *this;
    }
    Builder& hiddenItem(const QString& name, const QString& opens = {}, bool hourglass = false,
                        bool bringToFront = true)
    {
        items.append({name, name, heading, opens, hourglass, true, bringToFront});
        return *this;
    }
    Builder& separator(const QString& name, bool hidden = false)
    {
        items.append({name, u"-"_s, heading, {}, false, hidden, true});
        return *this;
    }
};

QList<MenuItemDef> build()
{
    Builder b;
    b.head(u"QuenlorC"_s, u"Quenlor"_s)
        .item(u"办公"_s, u"frmXZQuenlor"_s, true)
        .item(u"工作日志"_s, u"Frm小区经理日志"_s)
        .item(u"工作日志阅处"_s, u"Frm经理日志"_s)
        .item(u"留言板"_s, u"frm留言板"_s)
        .separator(u"H21"_s)
        .item(u"员工考勤情况查看"_s, u"frm员工考勤情况"_s)
        .item(u"员工排班及出勤情况"_s, u"frm员工排班及出勤情况"_s)
        .separator(u"H20130922"_s)
        .item(u"公司文件上传"_s, u"Frm公司文件上传"_s)
        .item(u"公司文件查询"_s, u"Frm公司文件查询"_s)
        .separator(u"H222"_s)
        .item(u"文件柜"_s, u"frmXZ文件柜"_s)
        .item(u"工作日志设置"_s)
        .separator(u"H20150419"_s)
        .item(u"公共流转路径设置"_s, u"frm公共流转路径设置"_s);
    b.head(u"审批和会签"_s)
        .item(u"报销单审批"_s, u"Frm报销审批处理"_s)
        .item(u"合同会签"_s, u"Frm合同会签"_s)
        .item(u"签报审批"_s, u"frmKRP签报审批"_s, true)
        .item(u"预算计划审批"_s, u"frm预算计划审批"_s)
        .item(u"预算调整审批"_s, u"frm预算调整单审批"_s)
        .separator(u"H20120424"_s)
        .item(u"工资单审批"_s, u"frm工资单审批"_s, true)
        .separator(u"H20150922"_s)
        .item(u"工程立项审批"_s, u"frm工程立项审批"_s);
    b.head(u"签报处理"_s)
        .item(u"减免签报"_s, u"frmKRP减免签报"_s, true)
        .hiddenItem(u"收费标准调整签报"_s, u"frmKRP收费标准调整签报"_s, true, false)
        .item(u"业户更名签报"_s, u"frm业户更名签报"_s, true)
        .separator(u"HG4050"_s, true)
        .hiddenItem(u"签报查询"_s);
    b.head(u"考评处理"_s, u"考评"_s)
        .item(u"组织考评"_s, u"frm考评"_s, true)
        .item(u"被考评者小结输入"_s, u"frm考评小结输入"_s, true)
        .item(u"考评数据输入"_s, u"frm考评数据输入"_s, true)
        .separator(u"H3005"_s)
        .item(u"考评结果显示"_s, u"frm考评结果"_s, true)
        .item(u"考评结果排序"_s, u"frm考评结果排序"_s, true)
        .hiddenItem(u"考评结果综合排序"_s)
        .item(u"考评意见"_s, u"frm考评意见"_s, true)
        .item(u"考评平均分统计"_s, u"frm考评平均分统计"_s, true)
        .hiddenItem(u"考评结果比较"_s)
        .separator(u"H30004"_s)
        .item(u"设置考评体系"_s, u"Frm考评体系设置"_s, true);
    b.head(u"客观数据管理"_s)
        .item(u"客观数据查询"_s)
        .separator(u"H2014051001"_s)
        .item(u"客观数据采集"_s, u"frm客观数据采集"_s)
        .separator(u"H20140510"_s)
        .item(u"客观数据设置"_s, u"frm客观数据设置"_s);
    b.head(u"支出报销"_s)
        .item(u"报销单填报"_s, u"frm报销单处理"_s)
        .item(u"报销审批查询"_s, u"Frm报销审批查询"_s)
        .separator(u"M120111000"_s)
        .item(u"费用分摊"_s, u"frm费用分摊"_s, true);
    b.head(u"其它模块"_s, {}, true);
    b.head(u"退出系统"_s).item(u"退出"_s).item(u"注销"_s);
    b.head(u"关于"_s).item(u"关于软件"_s, u"frmAbout"_s).item(u"联系我们"_s);
    return b.items;
}

} // namespace

const QList<MenuItemDef>& mainMenu()
{
    static const QList<MenuItemDef> items = build();
    return items;
}

bool alwaysAvailable(const MenuItemDef& item)
{
    static const QStringList names{u"注销"_s, u"关于"_s,     u"关于软件"_s, u"联系我们"_s,
                                   u"退出"_s, u"退出系统"_s, u"其它模块"_s};
    return item.isSeparator() || names.contains(item.name);
}

} // namespace shell
