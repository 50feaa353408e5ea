/*
 * Answers the day view's questions from the database: how far a post may see, who belongs to a
 * department in a month, who is expected on a day, and a person's punches. staffSubquery builds
 * the shared department-and-month filter that staff and expectedAtWork embed in their own SQL, so
 * both see the same people. The queries bind values by position, and each list must follow the
 * order of the question marks in the finished text.
 */
#include "attendance/AttendanceService.h"

#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace attendance {

// "07:30" gives 7 + 30 / 60.0 = 7.5. A part that is missing or not a number counts as 0, because
// toInt then returns 0.
double punchHours(const QString& time)
{
    return time.section(u':', 0, 0).toInt() + time.section(u':', 1, 1).toInt() / 60.0;
}

// A row with a null post raises the level to 1 and the loop goes on, while a row naming this post
// returns 2 at once. Row order therefore doesn't matter, and no matching row leaves 0.
int AttendanceService::viewLevel(const QString& deptCode, const QString& postCode) const
{
    int level = 0;
    for (const platform::Row& r :
         db_.query(u"Select 岗位代号 From 专项审核权限表 Where 类型 = '人事' AND 部门代号 = ?"_s,
                   {QVariant(QStringLiteral("") + deptCode)})) {
        if (r.isNull(u"岗位代号"_s)) {
            level = 1;
        } else if (r.text(u"岗位代号"_s) == postCode) {
            return 2;
        }
    }
    return level;
}

namespace {

// The staff of a department in a month, as a sub-query taking (department, month, month).
QString staffSubquery(const platform::Db& db, const QString& columns)
{
    const platform::Dialect& d = db.dialect();
    return u"SELECT "_s + columns
           + u" FROM 岗位员工new INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
             " WHERE (岗位信息new.职能部门代号 = ?) AND ("_s
           + d.dateText(u"岗位员工new.入岗日期"_s, 112, 6) + u" <= ?) AND (岗位员工new.离岗日期 IS NULL OR "_s
           + d.dateText(u"岗位员工new.离岗日期"_s, 112, 6) + u" >= ?)"_s;
}

} // namespace

QList<StaffMember> AttendanceService::staff(const QString& deptCode, const QDate& day) const
{
    const QString month = day.toString(u"yyyyMM"_s);
    // The join goes in through a replace on " WHERE ", which changes each occurrence, so the
    // sub-query text must hold that word once only.
    const QString sql = staffSubquery(db_, u"岗位员工new.员工代号, 员工档案.姓名"_s)
                            .replace(u" WHERE "_s, u" INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号 WHERE "_s);
    QList<StaffMember> out;
    for (const platform::Row& r : db_.query(sql, {deptCode, month, month}))
        out.append({r.text(u"员工代号"_s), r.text(u"姓名"_s)});
    return out;
}

bool AttendanceService::isDayOff(const QDate& day) const
{
    // The month is matched as one number and the day as another: 5 March 2024 is looked up as
    // 202403 and 5.
    return db_.first(u"SELECT 年月, 日期, 类型 From 年度假期设置 Where (年月 = ?) And (日期 = ?)"_s,
                     {day.year() * 100 + day.month(), day.day()})
        .has_value();
}

QSet<QString> AttendanceService::expectedAtWork(const QString& deptCode, const QDate& day) const
{
    const QString month = day.toString(u"yyyyMM"_s);
    const QString s = staffSubquery(db_, u"岗位员工new.员工代号"_s);
    // Day-shift staff are expected on working days only; a work-time row
    // counts for everybody else.
    QSet<QString> dayShift;
    for (const platform::Row& r : db_.query(u"SELECT 员工编号 From 员工考勤部门设置 WHERE (员工编号 IN ("_s + s
                                                + u")) AND (常日班 = 1) AND ("_s
                                                + db_.dialect().dateText(u"设置日期"_s, 112, 6) + u" <= ?)"_s,
                                            {deptCode, month, month, month}))
        dayShift.insert(r.text(u"员工编号"_s));
    QSet<QString> out;
    if (!isDayOff(day))
        out = dayShift;
    // The date's question mark comes before the sub-query here, so it is bound first; in the query
    // above the extra month comes last. Day-shift staff are skipped, so a work-time row doesn't
    // bring them back on a day off.
    for (const platform::Row& r :
         db_.query(u"SELECT 工号 From 员工工作时间表 WHERE (日期 = ?) AND 工号 In ("_s + s + u")"_s,
                   {day.toString(u"yyyyMMdd"_s), deptCode, month, month})) {
        if (!dayShift.contains(r.text(u"工号"_s)))
            out.insert(r.text(u"工号"_s));
    }
    return out;
}

// Times are cut to the minute before Distinct, so two punches at one clock at 08:01 come back as
// one. A clock with two open places gives a line for each. Sorting "HH:MM" as text is also time
// order.
QList<Punch> AttendanceService::punches(const QString& staffCode, const QDate& day) const
{
    const platform::Dialect& d = db_.dialect();
    const QString minute = d.dateText(u"考勤机数据.时间"_s, 108, 5);
    // The mapping's end condition sits in the join, so a clock whose places
    // have all ended keeps its punches, with an empty place.
    const QString sql = u"SELECT Distinct 考勤机数据.CodeNo, "_s + minute
                        + u" AS 时间, 考勤机数据.考勤机编号, 考勤机对应部门设置.安装地点"
                          " FROM 考勤机数据 Left JOIN 考勤机对应部门设置 ON 考勤机数据.考勤机编号 = 考勤机对应部门设置.考勤机编号"
                          " AND 考勤机对应部门设置.终止日期 Is Null"
                          " Where CodeNo = ? AND "_s
                        + d.dateText(u"考勤机数据.时间"_s, 112, 8) + u" = ? Order By "_s + minute;
    QList<Punch> out;
    for (const platform::Row& r : db_.query(sql, {staffCode, day.toString(u"yyyyMMdd"_s)}))
        out.append({r.text(u"安装地点"_s), r.text(u"考勤机编号"_s), r.text(u"时间"_s)});
    return out;
}

} // namespace attendance
