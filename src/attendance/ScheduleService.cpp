/*
 * Reads what the scheduling window shows: the month grid, the attendance items, a day's matching
 * result and punch times. rows() does most of the work: it lists the post assignments valid in the
 * month, then fills the day cells from the fixed day shift and holiday marks or from the person's
 * own schedule, and last adds the punched days. Months and days are compared as "YYYYMM" and
 * "YYYYMMDD" texts, whose order is that of the calendar because of their fixed width and leading
 * zeros. The per-day vectors are indexed by day number, leaving index 0 unused.
 */
#include "attendance/ScheduleService.h"

#include "platform/db/Db.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace attendance {

bool isYearText(const QString& yearText)
{
    static const QRegularExpression year(u"^[0-9]{4}$"_s);
    return year.match(yearText).hasMatch();
}

// The month needs its leading zero: "2024" and "02" give 29, "2024" and "2" give 0. Year "0000"
// passes the pattern but is no valid QDate, so it gives 0 as well.
int daysInMonth(const QString& yearText, const QString& monthText)
{
    static const QRegularExpression month(u"^(0[1-9]|1[0-2])$"_s);
    if (!isYearText(yearText) || !month.match(monthText).hasMatch())
        return 0;
    // The calendar's count, so that February 1900 and 2100 have 28 days.
    return QDate(yearText.toInt(), monthText.toInt(), 1).daysInMonth();
}

int firstDayLabel(int year, int month)
{
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves Saturday
    // at 6.
    return QDate(year, month, 1).dayOfWeek() % 7;  // Sunday first
}

QPair<QString, QString> ScheduleService::dayShiftHours() const
{
    // The defaults hold for each time on its own: a row with only 下班时间 Null still replaces the
    // start.
    QPair<QString, QString> hours{u"09:00"_s, u"17:00"_s};
    if (const auto r = db_.first(u"SELECT 上班时间, 下班时间 From 常日班上下班时间设置"_s)) {
        if (!r->isNull(u"上班时间"_s))
            hours.first = r->dateTime(u"上班时间"_s).toString(u"HH:mm"_s);
        if (!r->isNull(u"下班时间"_s))
            hours.second = r->dateTime(u"下班时间"_s).toString(u"HH:mm"_s);
    }
    return hours;
}

QVector<int> ScheduleService::dayMarks(int year, int month) const
{
    const int days = QDate(year, month, 1).daysInMonth();
    QVector<int> marks(days + 1, 0);
    // 年月 is a number here: February 2024 is 2024 * 100 + 2 = 202402.
    for (const platform::Row& r : db_.query(
             u"SELECT 年月, 日期, 类型 From 年度假期设置 Where (年月 = ?) Order By 日期"_s, {year * 100 + month})) {
        const int d = int(r.integer(u"日期"_s));
        // A day outside the month is skipped, as it would write past the vector.
        if (d >= 1 && d <= days)
            marks[d] = r.text(u"类型"_s) == u"双休日"_s ? 1 : 2;
    }
    return marks;
}

QList<ScheduleRow> ScheduleService::rows(const QString& deptCode, const QString& yearText, const QString& monthText,
                                         bool byPost) const
{
    // With an invalid year or month the staff are listed without day
    // cells, and no holiday, schedule or punch statement runs.
    const int days = daysInMonth(yearText, monthText);
    const QString month = yearText + monthText;
    const platform::Dialect& d = db_.dialect();
    // An assignment belongs to the month when it began in or before it and has not ended before
    // it, so someone who left during the month is still listed. The left join finds a 常日班 only
    // where it is 1, so a Null there means no day shift worker. Sorting by length first puts code
    // "9" before "10".
    const QString sql =
        u"SELECT 岗位员工new.员工代号, 员工档案.姓名, 岗位名称, 岗位类别代号, 岗位类别名称, CC.常日班"
        " FROM 岗位员工new INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
        " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
        " Inner Join 岗位类别 On 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
        " Left Join (SELECT 员工编号, 常日班 From 员工考勤部门设置 WHERE ("_s
        + d.dateText(u"设置日期"_s, 112, 6)
        + u" <= ?) AND (常日班 = 1)) As CC On 岗位员工new.员工代号 = CC.员工编号"
          " WHERE (岗位信息new.职能部门代号 = ?) AND ("_s
        + d.dateText(u"岗位员工new.入岗日期"_s, 112, 6) + u" <= ?) AND (岗位员工new.离岗日期 IS NULL OR "_s
        + d.dateText(u"岗位员工new.离岗日期"_s, 112, 6) + u" >= ?)"_s
        + (byPost ? u" Order By 岗位类别名称, 岗位名称, Len(员工代号), 员工代号"_s : u" Order By Len(员工代号), 员工代号"_s);
    const QVector<int> marks = days > 0 ? dayMarks(yearText.toInt(), monthText.toInt()) : QVector<int>();
    const auto hours = dayShiftHours();
    QList<ScheduleRow> out;
    // The first month belongs to the 设置日期 condition inside the join, which stands before the
    // department in the statement.
    for (const platform::Row& r : db_.query(sql, {month, deptCode, month, month})) {
        ScheduleRow row;
        row.postCategory = r.text(u"岗位类别名称"_s);
        row.post = r.text(u"岗位名称"_s);
        row.code = r.text(u"员工代号"_s);
        row.name = r.text(u"姓名"_s);
        row.dayShiftWorker = !r.isNull(u"常日班"_s);
        row.cells = QVector<CellState>(days + 1, CellState::Unknown);
        row.plans = QVector<QString>(days + 1);
        row.punched = QVector<bool>(days + 1, false);
        if (row.dayShiftWorker) {
            for (int day = 1; day <= days; ++day) {
                if (marks[day] != 0) {
                    row.cells[day] = CellState::Rest;
                } else {
                    // A plan holds both moments in full: "20240205 09:00", a line break, "20240205
                    // 17:00".
                    const QString date = month + QString::number(day).rightJustified(2, u'0') + u' ';
                    row.plans[day] = date + hours.first + u"\r\n"_s + date + hours.second;
                    row.cells[day] = CellState::DayShift;
                }
            }
        }
        out.append(row);
    }
    for (ScheduleRow& row : out) {
        if (days == 0)
            break;
        if (!row.dayShiftWorker) {
            const platform::Rows plan = db_.query(
                u"SELECT 工号, 上班时间, 下班时间, 日期, 班次代号, 休假 From 员工工作时间表"
                " WHERE "_s + d.left(u"日期"_s, u"6"_s) + u" = ? AND 工号 = ?"_s, {month, row.code});
            // Once the month has a schedule, days without a usable entry count as rest; with no
            // schedule at all the cells stay Unknown. The fill must come before the loop, which
            // overwrites the working days.
            if (!plan.isEmpty())
                row.cells.fill(CellState::Rest);
            for (const platform::Row& p : plan) {
                if (p.isNull(u"上班时间"_s) || p.isNull(u"下班时间"_s))
                    continue;
                // The day is the last two characters, "20240205" giving 5; text that is no number
                // gives 0 and is skipped below.
                const int day = p.text(u"日期"_s).trimmed().right(2).toInt();
                if (day < 1 || day > days)
                    continue;
                // A Null 休假 counts as a day off.
                if (p.isNull(u"休假"_s) || p.integer(u"休假"_s) != 0)
                    continue;
                const QString start = p.text(u"上班时间"_s);
                const QString end = p.text(u"下班时间"_s);
                // The first eight characters are the date, so a shift ending on a later day is a
                // night shift: 20240206 against 20240205. Both texts must begin with "YYYYMMDD".
                row.cells[day] = end.left(8).toLongLong() > start.left(8).toLongLong() ? CellState::NightShift
                                                                                       : CellState::DayShift;
                row.plans[day] = start + u"\r\n"_s + end;
            }
        }
        const QString first = month + u"01"_s;
        const QString last = month + QString::number(days).rightJustified(2, u'0');
        const QString dayText = d.dateText(u"时间"_s, 112, 8);
        // Grouping returns one record per day with punches; the count itself is not used, only
        // that the day occurs.
        for (const platform::Row& p : db_.query(u"SELECT COUNT(*) AS L, "_s + dayText + u" AS 时间 From 考勤机数据"
                                                 " WHERE (CodeNo = ?) GROUP BY "_s + dayText + u" HAVING ("_s + dayText
                                                 + u" BETWEEN ? AND ?)"_s,
                                                {row.code, first, last})) {
            const int day = p.text(u"时间"_s).trimmed().right(2).toInt();
            if (day >= 1 && day <= days)
                row.punched[day] = true;
        }
    }
    return out;
}

QList<AttendanceItem> ScheduleService::items() const
{
    // These fixed entries come before those of the database, and match() takes the first entry
    // with the code, so they win should a code occur twice.
    QList<AttendanceItem> out{{u"00"_s, u"正常"_s}, {u"99"_s, u"签发调休单"_s}, {u"DD"_s, u"调休单冲抵"_s},
                              {u"YB"_s, u"是否夜班"_s}};
    for (const platform::Row& r : db_.query(
             u"SELECT 考勤类别.考勤类别编号, 考勤类别.类别, 考勤项目.考勤项目编号, 考勤项目.考勤项目,"
             "考勤类别.扣减,考勤项目.考勤方式,考勤类别.调休单"
             " FROM 考勤项目 INNER JOIN 考勤类别 ON 考勤项目.考勤类别 = 考勤类别.考勤类别编号"
             " ORDER BY 考勤类别.考勤类别编号, 考勤项目.考勤项目编号"_s))
        out.append({r.text(u"考勤项目编号"_s), r.text(u"考勤项目"_s)});
    return out;
}

std::optional<MatchResult> ScheduleService::match(const QString& staffCode, const QDate& day,
                                                  const QList<AttendanceItem>& items) const
{
    const auto r = db_.first(u"Select * From 考勤机数据匹配信息 Where 工号 = ? AND 考勤日期 = ?"_s,
                             {staffCode, day.toString(u"yyyy-MM-dd"_s)});
    if (!r)
        return std::nullopt;
    MatchResult m;
    const auto stamp = [&](const QString& column) {
        return r->isNull(column) ? u"无"_s : r->dateTime(column).toString(u"yyyyMMdd HH:mm"_s);
    };
    m.actualStart = stamp(u"实际上班"_s);
    m.actualEnd = stamp(u"实际下班"_s);
    m.note = r->text(u"匹配情况"_s);
    for (const platform::Row& dr :
         db_.query(u"Select * From 考勤机数据匹配信息详细 Where 匹配ID = ?"_s, {r->integer(u"id"_s)})) {
        MatchResult::Detail det;
        const QString code = dr.text(u"考勤项目代号"_s);
        // A code not in the list leaves the item name empty, but the detail is kept.
        for (const AttendanceItem& item : items) {
            if (item.code == code) {
                det.item = item.name;
                break;
            }
        }
        det.quantity = dr.isNull(u"数量"_s) ? QString() : QString::number(dr.number(u"数量"_s));
        det.remark = dr.text(u"情况说明"_s);
        m.details.append(det);
    }
    return m;
}

QStringList ScheduleService::punchTimes(const QString& staffCode, const QString& firstDay,
                                        const QString& secondDay) const
{
    QStringList out;
    // The days are compared with eight-digit text, so they must come as "YYYYMMDD". The same day
    // given twice does not repeat its punches, as IN tests each record once.
    for (const platform::Row& r : db_.query(u"SELECT 时间 From 考勤机数据 Where "_s
                                                + db_.dialect().dateText(u"时间"_s, 112, 8)
                                                + u" in (?, ?) And 考勤机数据.CodeNo IN (?) Order By 时间"_s,
                                            {firstDay.trimmed(), secondDay.trimmed(), staffCode}))
        out.append(r.dateTime(u"时间"_s).toString(u"yyyy-MM-dd HH:mm"_s));
    return out;
}

} // namespace attendance
