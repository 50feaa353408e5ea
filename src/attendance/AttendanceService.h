#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace platform {
class Db;
}

namespace attendance {

// One person of a department's staff in a month, once per post held.
struct StaffMember {
    QString code;
    QString name;
};

// One time-clock punch of a day.
struct Punch {
    QString place;   // empty when the clock has no current place mapping
    QString clock;
    QString time;    // "HH:MM"
};

// The position of a punch on the 24-hour chart, in hours from midnight.
double punchHours(const QString& time);

// What the day's attendance view reads: view level, staff, colours, punches.
class AttendanceService {
public:
    explicit AttendanceService(platform::Db& db) : db_(db) {}

    // 0: own department and below; 1 and 2: every department.
    int viewLevel(const QString& deptCode, const QString& postCode) const;
    QList<StaffMember> staff(const QString& deptCode, const QDate& day) const;
    // Whether the day is a day off in 年度假期设置.
    bool isDayOff(const QDate& day) const;
    // The staff numbers expected at work on the day: day-shift staff on a
    // working day, and anyone with a work-time row for the date.
    QSet<QString> expectedAtWork(const QString& deptCode, const QDate& day) const;
    // The person's punches of the day in time order; one per minute and clock.
    QList<Punch> punches(const QString& staffCode, const QDate& day) const;

private:
    platform::Db& db_;
};

} // namespace attendance
