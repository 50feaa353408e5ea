/*
 * Checks the month calculations and the database reads behind the scheduling window, without
 * showing a window. The calendar helpers are free functions tested from data tables. The other
 * tests add rows by SQL to a small seeded department, build a ScheduleService on the same database
 * and compare what it reads back. Results per day are indexed by day of the month, so index 0
 * belongs to no day. The matching test first fetches the attendance items, because match() takes
 * that list as an argument.
 */
#include "attendance/ScheduleService.h"
#include "AttendanceFixture.h"
#include "support/TestDb.h"

#include <QTest>

using namespace attendance;

// The scheduling window's month: day counts, cell states of day-shift and
// scheduled staff, punch days, and the day's matching result.
class ScheduleServiceTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

private slots:
    // Qt Test calls this before each test function and again for each data row, so every case
    // starts from the seeded department and must insert whatever else it needs.
    void init()
    {
        fixture_.reset();
        seedDepartment(fixture_.db());
    }

    void dayCounts_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("Jan") << u"2026"_s << u"01"_s << 31;
        QTest::newRow("Apr") << u"2026"_s << u"04"_s << 30;
        QTest::newRow("Feb 2024") << u"2024"_s << u"02"_s << 29;
        QTest::newRow("Feb 2026") << u"2026"_s << u"02"_s << 28;
        // A century year is a leap year only when 400 divides it: 2100 has 28 days in February,
        // 2000 has 29.
        QTest::newRow("Feb 2100") << u"2100"_s << u"02"_s << 28;
        QTest::newRow("Feb 2000") << u"2000"_s << u"02"_s << 29;
        // The month must be two-digit text: "01" gives 31 but "1" gives 0. Refused input is
        // answered with 0 days.
        QTest::newRow("month 1") << u"2026"_s << u"1"_s << 0;
        QTest::newRow("month 13") << u"2026"_s << u"13"_s << 0;
        QTest::newRow("year letters") << u"20a6"_s << u"02"_s << 0;
        QTest::newRow("year 3 digits") << u"202"_s << u"02"_s << 0;
    }
    void dayCounts()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(int, days);
        QCOMPARE(daysInMonth(year, month), days);
    }

    void calendarLayout_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstLabel");
        QTest::addColumn<int>("lastLabel");
        // The first label is the weekday of the 1st counted from Sunday as 0. 1 March 2014 was a
        // Saturday, so its label is 6 and the 31st falls on 6 + 31 - 1 = 36.
        QTest::newRow("March 2014") << 2014 << 3 << 6 << 36;     // cells 13 to 43
        QTest::newRow("February 2015") << 2015 << 2 << 0 << 27;  // exactly four rows
        QTest::newRow("February 2016") << 2016 << 2 << 1 << 29;
    }
    void calendarLayout()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstLabel);
        QFETCH(int, lastLabel);
        const int first = firstDayLabel(year, month);
        QCOMPARE(first, firstLabel);
        QCOMPARE(first + QDate(year, month, 1).daysInMonth() - 1, lastLabel);
    }

    void cellStates()
    {
        platform::Db& db = fixture_.db();
        // Day 40 exists in no month; with this row present the result must still have its normal
        // size.
        db.exec(u"INSERT INTO 年度假期设置 (年月, 日期, 类型) VALUES (202612, 5, '双休日'), (202612, 25, '圣诞'), (202612, 40, '双休日')"_s);
        // The four rows differ in what decides the cell: a night shift running past midnight, then
        // day shifts whose 休假 is 0, NULL and 1.
        db.exec(u"INSERT INTO 员工工作时间表 (工号, 日期, 上班时间, 下班时间, 班次代号, 休假) VALUES"
                " ('0010', '20261205', '20261205 22:00', '20261206 06:00', 'YB', 0),"
                " ('0010', '20261207', '20261207 08:00', '20261207 17:00', 'BB', 0),"
                " ('0010', '20261208', '20261208 08:00', '20261208 17:00', 'BB', NULL),"
                " ('0010', '20261209', '20261209 08:00', '20261209 17:00', 'BB', 1)"_s);
        // 23:59 on the 31st is the month's last minute and must still mark that day; the punch at
        // 00:10 already lies in January.
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0006', '2026-12-05 08:00:00'), ('0006', '2026-12-05 17:00:00'),"
                " ('0010', '2026-12-31 23:59:00'), ('0010', '2027-01-01 00:10:00')"_s);
        ScheduleService s(db);
        const QList<ScheduleRow> rows = s.rows(u"D1"_s, u"2026"_s, u"12"_s, false);
        // There is a row for each post held, not for each person, so 0006 with two posts is listed
        // twice.
        QCOMPARE(rows.size(), 3);  // 0006 twice, 0010
        QCOMPARE(rows[0].code, u"0006"_s);
        QCOMPARE(rows[1].code, u"0006"_s);
        const ScheduleRow& day = rows[0];
        QVERIFY(day.dayShiftWorker);
        // 31 days plus the unused index 0.
        QCOMPARE(day.cells.size(), 32);
        // For day-shift staff both kinds of holiday entry, 双休日 on the 5th and 圣诞 on the 25th, turn
        // the day into rest.
        QCOMPARE(day.cells[5], CellState::Rest);
        QCOMPARE(day.cells[25], CellState::Rest);
        QCOMPARE(day.cells[4], CellState::DayShift);
        // No working hours are stored here, so the plan uses the default 09:00 to 17:00.
        QCOMPARE(day.plans[4], u"20261204 09:00\r\n20261204 17:00"_s);
        QCOMPARE(day.plans[5], QString());
        // Punches are marked independently of the cell state: the 5th is a rest day and still
        // counts as punched.
        QVERIFY(day.punched[5]);
        QVERIFY(!day.punched[4]);

        const ScheduleRow& shift = rows[2];
        QVERIFY(!shift.dayShiftWorker);
        // The 5th is a 双休日 in the holiday table, yet the person's own schedule decides for
        // scheduled staff.
        QCOMPARE(shift.cells[5], CellState::NightShift);
        QCOMPARE(shift.plans[5], u"20261205 22:00\r\n20261206 06:00"_s);
        QCOMPARE(shift.cells[7], CellState::DayShift);
        QCOMPARE(shift.cells[8], CellState::Rest);  // 休假 Null
        QCOMPARE(shift.plans[8], QString());
        QCOMPARE(shift.cells[9], CellState::Rest);
        // Once a person has schedule rows, a day without one is rest; with the schedule table
        // empty the cell is Unknown instead.
        QCOMPARE(shift.cells[1], CellState::Rest);   // not filled by the schedule
        QVERIFY(shift.punched[31]);

        // By post category name, then post name: 技术 (工程师) before 管理 (主任, 文员).
        const QList<ScheduleRow> byPost = s.rows(u"D1"_s, u"2026"_s, u"12"_s, true);
        QCOMPARE(byPost[0].post, u"工程师"_s);
        QCOMPARE(byPost[1].post, u"主任"_s);
        QCOMPARE(byPost[2].post, u"文员"_s);

        // A person without schedule rows keeps unknown cells.
        db.exec(u"DELETE FROM 员工工作时间表"_s);
        QCOMPARE(s.rows(u"D1"_s, u"2026"_s, u"12"_s, false)[2].cells[5], CellState::Unknown);
        // An invalid month lists the staff without day cells.
        const QList<ScheduleRow> invalid = s.rows(u"D1"_s, u"2026"_s, u"13"_s, false);
        QCOMPARE(invalid.size(), 3);
        for (const ScheduleRow& row : invalid) {
            // Month "13" has 0 days, which leaves only the entry at index 0.
            QCOMPARE(row.cells.size(), 1);
            QCOMPARE(row.punched.size(), 1);
        }
    }

    // Punches and entry dates another program stored in a form of its own
    // count on the day and in the month they fall in, as the client's own
    // form does: the punch marks its day, the post is held in the month.
    void datesOfEveryStoredFormCountOnTheirDay_data()
    {
        QTest::addColumn<QString>("punch");   // on 12 December
        QTest::addColumn<QString>("entered"); // 0010's post, in December
        QTest::newRow("T without seconds") << u"2026-12-12T08:30"_s << u"2026-12-01T08:00"_s;
        QTest::newRow("fraction of 6 digits") << u"2026-12-12 08:30:00.123456"_s << u"2026-12-01 00:00:00.5"_s;
        QTest::newRow("zone") << u"2026-12-12T08:30:00+08:00"_s << u"2026-12-01T00:00:00Z"_s;
        QTest::newRow("blanks") << u" 2026-12-12 08:30:00 "_s << u" 2026-12-01"_s;
        QTest::newRow("slashes") << u"2026/12/12 8:30:00"_s << u"2026/12/1"_s;
        QTest::newRow("digits") << u"20261212 08:30"_s << u"20261201"_s;
    }
    void datesOfEveryStoredFormCountOnTheirDay()
    {
        QFETCH(QString, punch);
        QFETCH(QString, entered);
        if (fixture_.onServer())
            QSKIP("the server reads a date text itself as it stores it");
        platform::Db& db = fixture_.db();
        // The date is bound as text, so blanks and slashes reach the column as written.
        db.exec(u"UPDATE 岗位员工new SET 入岗日期 = ? WHERE 员工代号 = '0010'"_s, {entered});
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0006', ?), ('0010', ?)"_s, {punch, punch});
        ScheduleService s(db);
        const QList<ScheduleRow> rows = s.rows(u"D1"_s, u"2026"_s, u"12"_s, false);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].code, u"0010"_s);
        for (const ScheduleRow& row : rows) {
            // Checking both neighbours catches a date read one day off in either direction.
            QVERIFY(row.punched[12]);
            QVERIFY(!row.punched[11]);
            QVERIFY(!row.punched[13]);
        }
        // Not yet in the post in November.
        for (const ScheduleRow& row : s.rows(u"D1"_s, u"2026"_s, u"11"_s, false))
            QVERIFY(row.code != u"0010"_s);
    }

    void dayShiftHoursDefaultAndStored()
    {
        ScheduleService s(fixture_.db());
        QCOMPARE(s.dayShiftHours(), (QPair<QString, QString>{u"09:00"_s, u"17:00"_s}));
        fixture_.db().exec(u"INSERT INTO 常日班上下班时间设置 (上班时间, 下班时间) VALUES ('1900-01-01 08:30:00', NULL)"_s);
        // Each end falls back by itself: the stored start replaces 09:00 while the NULL end stays
        // 17:00. Only the time of the stored value is used, and the same service object sees the
        // new row.
        QCOMPARE(s.dayShiftHours(), (QPair<QString, QString>{u"08:30"_s, u"17:00"_s}));
    }

    void matchingResultAndPunches()
    {
        platform::Db& db = fixture_.db();
        db.exec(u"INSERT INTO 考勤类别 (考勤类别编号, 类别) VALUES ('01', '缺勤')"_s);
        // Z01 names category 99, which has no row, so items() leaves it out: 迟到 comes fifth, after
        // the four seeded items.
        db.exec(u"INSERT INTO 考勤项目 (考勤项目编号, 考勤项目, 考勤类别) VALUES ('A01', '迟到', '01'), ('Z01', '孤项', '99')"_s);
        // The returned id links the detail rows below to this match. The null start time is what
        // later reads as 无.
        const qint64 id = db.insert(u"INSERT INTO 考勤机数据匹配信息 (工号, 考勤日期, 实际上班, 实际下班, 匹配情况) VALUES (?, ?, ?, ?, ?)"_s,
                                    {u"0006"_s, u"2026-12-05"_s, QVariant(QMetaType(QMetaType::QString)),
                                     u"2026-12-05 17:40:00"_s, u"缺上班卡"_s},
                                    u"id"_s);
        db.exec(u"INSERT INTO 考勤机数据匹配信息详细 (匹配ID, 考勤项目代号, 数量, 情况说明) VALUES (?, 'YB', 1, NULL), (?, 'A01', NULL, '晚到'), (?, 'Z01', 2, NULL)"_s,
                {id, id, id});
        ScheduleService s(db);
        const QList<AttendanceItem> items = s.items();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[4].name, u"迟到"_s);
        const auto m = s.match(u"0006"_s, QDate(2026, 12, 5), items);
        QVERIFY(m.has_value());
        QCOMPARE(m->actualStart, u"无"_s);
        QCOMPARE(m->actualEnd, u"20261205 17:40"_s);
        QCOMPARE(m->note, u"缺上班卡"_s);
        QCOMPARE(m->details.size(), 3);
        QCOMPARE(m->details[0].item, u"是否夜班"_s);
        QCOMPARE(m->details[1].item, u"迟到"_s);
        QCOMPARE(m->details[1].quantity, QString());
        // The item list passed in has no Z01, so the detail is kept with an empty name rather than
        // dropped.
        QCOMPARE(m->details[2].item, QString());
        QVERIFY(!s.match(u"0006"_s, QDate(2026, 12, 6), items).has_value());

        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间) VALUES ('0010', '2026-12-05 21:50:00'), ('0010', '2026-12-06 06:05:00'),"
                " ('0010', '2026-12-07 08:00:00')"_s);
        // Both end days count in full, so 06:05 on the 6th is included and the 7th is not. The
        // blank after the end date does no harm, and the times come back without seconds.
        QCOMPARE(s.punchTimes(u"0010"_s, u"20261205"_s, u"20261206 "_s),
                 (QStringList{u"2026-12-05 21:50"_s, u"2026-12-06 06:05"_s}));
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after it
// to supply its meta-object code.
QTEST_MAIN(ScheduleServiceTest)
#include "test_ScheduleService.moc"
