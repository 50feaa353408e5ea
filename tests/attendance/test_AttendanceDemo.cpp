/*
 * Checks the demo's attendance data through the services that read it. The demo's own day is taken
 * from the database first, and the expected values are worked out from it, so the test holds on
 * weekdays and weekends alike. It then goes through day marks, viewing levels, punches, expected
 * staff, the schedule and the form privileges.
 */
#include "attendance/AttendanceService.h"
#include "attendance/ScheduleService.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace attendance;

// The demo organisation's attendance rows are dated from the day the
// database was made, so every window has something to show for "today".
class AttendanceDemoTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

private slots:
    void init() { fixture_.reset(); }

    void demoIsDatedFromItsToday()
    {
        platform::Db& db = fixture_.db();
        // Read from the data and not from the system clock, which may already be on a later day.
        const QDate today = db.first(u"SELECT MAX(日期) AS d FROM 留言板 WHERE 事由 = '管理处晨会'"_s)->date(u"d"_s);
        QVERIFY(today.isValid());

        int weekends = 0;
        // Counts Saturdays (6) and Sundays (7) until the month changes; as many days must carry
        // the mark 1.
        for (QDate d(today.year(), today.month(), 1); d.month() == today.month(); d = d.addDays(1))
            weekends += d.dayOfWeek() >= 6;
        const QVector<int> marks = ScheduleService(db).dayMarks(today.year(), today.month());
        QCOMPARE(int(std::count(marks.begin(), marks.end(), 1)), weekends);

        AttendanceService view(db);
        QCOMPARE(view.viewLevel(u"0101"_s, u"GW002"_s), 2);
        QCOMPARE(view.viewLevel(u"0103"_s, u"GW004"_s), 1);
        QCOMPARE(view.viewLevel(u"0105"_s, u"GW006"_s), 0);

        // 0006: a duplicate minute shows once; the punch on the clock whose
        // place mapping ended keeps an empty place.
        QStringList got;
        for (const Punch& p : view.punches(u"0006"_s, today))
            got << p.time + u'|' + p.place;
        QCOMPARE(got, (QStringList{u"08:01|阳光花园大门"_s, u"12:02|阳光花园大门"_s, u"13:30|"_s}));

        const QStringList expected = view.expectedAtWork(u"0105"_s, today).values();
        // 0006 is expected from Monday to Friday only.
        QCOMPARE(expected.contains(u"0006"_s), today.dayOfWeek() < 6);

        ScheduleService schedule(db);
        const QList<ScheduleRow> rows = schedule.rows(u"0104"_s, today.toString(u"yyyy"_s), today.toString(u"MM"_s), false);
        const auto shift = std::find_if(rows.begin(), rows.end(), [](const ScheduleRow& r) { return r.code == u"0010"_s; });
        QVERIFY(shift != rows.end());
        // The cells are indexed by day of the month, so the 12th is cells[12].
        QCOMPARE(shift->cells[today.day()], CellState::NightShift);
        QVERIFY(shift->punched[today.day()]);
        QVERIFY(schedule.match(u"0006"_s, today.addDays(-1), schedule.items()).has_value());

        // Three forms and two groups make six pairs, of which four are granted.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM GroupPrivilege NOT INDEXED WHERE FormName COLLATE BINARY IN "
                                   "('留言板', '员工考勤情况查看', '员工排班及出勤情况') AND GroupID COLLATE BINARY IN ('G02', 'G03')"_s),
                 QStringList{u"4"_s});
    }
};

QTEST_MAIN(AttendanceDemoTest)
#include "test_AttendanceDemo.moc"
