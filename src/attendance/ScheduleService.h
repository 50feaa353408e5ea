#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

namespace platform {
class Db;
}

namespace attendance {

// The number of days of a month from the year and month boxes: 0 when the
// year is not four digits or the month is not "01" to "12".
int daysInMonth(const QString& yearText, const QString& monthText);
// Whether the year box's text is a year a month can be shown for: four digits.
bool isYearText(const QString& yearText);
inline const QString notAYearText = QStringLiteral("年份应为四位数字");

// The planner calendar's day labels: index (0..41) of the label of day 1,
// counted from the first row's Sunday.
int firstDayLabel(int year, int month);

enum class CellState { Unknown, DayShift, NightShift, Rest };

// One row of the month grid: a post assignment of the department.
struct ScheduleRow {
    QString postCategory;
    QString post;
    QString code;
    QString name;
    bool dayShiftWorker = false;
    QVector<CellState> cells;      // index 1..days
    QVector<QString> plans;        // index 1..days: start "\r\n" end, "YYYYMMDD HH:MM"
    QVector<bool> punched;         // index 1..days
};

// One entry of the attendance item list.
struct AttendanceItem {
    QString code;
    QString name;
};

// A day's matching result, when there is one.
struct MatchResult {
    QString actualStart;  // "YYYYMMDD HH:MM" or "无"
    QString actualEnd;
    QString note;
    struct Detail { QString item; QString quantity; QString remark; };
    QList<Detail> details;
};

// What the scheduling window reads.
class ScheduleService {
public:
    explicit ScheduleService(platform::Db& db) : db_(db) {}

    // "HH:MM" start and end of the fixed day shift (09:00-17:00 by default).
    QPair<QString, QString> dayShiftHours() const;
    // Column marks per day: 0 working day, 1 weekend, 2 other holiday.
    QVector<int> dayMarks(int year, int month) const;
    // The month's rows; without day cells when the month is invalid. byPost orders by post category.
    QList<ScheduleRow> rows(const QString& deptCode, const QString& yearText, const QString& monthText,
                            bool byPost) const;
    QList<AttendanceItem> items() const;
    std::optional<MatchResult> match(const QString& staffCode, const QDate& day,
                                     const QList<AttendanceItem>& items) const;
    // Punch times "YYYY-MM-DD HH:MM" of a person on two days (the same day twice for one).
    QStringList punchTimes(const QString& staffCode, const QString& firstDay, const QString& secondDay) const;

private:
    platform::Db& db_;
};

} // namespace attendance
