/*
 * Builds small databases and checks what AttendanceService reads back from them. Each test starts
 * from an empty schema plus the shared department seed, inserts the rows its case is about, then
 * makes a service on the same connection and compares the answer. Nothing is mocked, so the SQL is
 * exercised along with the rules. Lists are sorted before comparing where only membership matters,
 * while the punch list is compared in the order returned.
 */
#include "attendance/AttendanceService.h"
#include "AttendanceFixture.h"
#include "support/TestDb.h"

#include <QTest>

using namespace attendance;

// The day's attendance view: who may see which department, who is expected
// at work on a day, and a person's punches on the 24-hour chart.
class AttendanceServiceTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

private slots:
    // Qt Test calls this before every data row as well as every plain test, so rows inserted for
    // one case never reach the next. The seed has to follow the reset, which would otherwise wipe
    // it.
    void init()
    {
        fixture_.reset();
        seedDepartment(fixture_.db());
    }

    // A row with a Null post gives its department level 1, and a row naming the user's own post
    // gives 2. With both 0101/- and 0101/GW002 the answer is 2, so the higher one must win. A
    // superuser has an empty department, which matches only a row whose department is empty too.
    void viewLevels_data()
    {
        QTest::addColumn<QString>("rows");   // 部门代号/岗位代号 pairs, "-" for Null
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("level");
        QTest::newRow("no row") << u""_s << u"0103"_s << u"GW004"_s << 0;
        QTest::newRow("other post only") << u"0103/GW009"_s << u"0103"_s << u"GW004"_s << 0;
        QTest::newRow("department row") << u"0103/-"_s << u"0103"_s << u"GW004"_s << 1;
        QTest::newRow("own post") << u"0101/GW002"_s << u"0101"_s << u"GW002"_s << 2;
        QTest::newRow("own post after null") << u"0101/-,0101/GW002"_s << u"0101"_s << u"GW002"_s << 2;
        QTest::newRow("superuser") << u"0101/-"_s << u""_s << u""_s << 0;
        QTest::newRow("superuser with empty dept row") << u"/-"_s << u""_s << u""_s << 1;
    }
    void viewLevels()
    {
        QFETCH(QString, rows);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(int, level);
        for (const QString& pair : rows.split(u',', Qt::SkipEmptyParts)) {
            const QString p = pair.section(u'/', 1);
            // Prefixing the literal keeps an empty department as empty text instead of a null
            // string, as the "/-" row needs. A post of "-" is bound as a real Null.
            fixture_.db().exec(u"INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('人事', ?, ?)"_s,
                               {QVariant(QStringLiteral("") + pair.section(u'/', 0, 0)),
                                p == u"-"_s ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p)});
        }
        // A row of another type for exactly this department and post is always present. "no row"
        // still expects 0, so the type must be part of the lookup.
        fixture_.db().exec(u"INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('报销单', ?, ?)"_s, {dept, post});
        QCOMPARE(AttendanceService(fixture_.db()).viewLevel(dept, post), level);
    }

    // Duplicates are kept on purpose: 0006 is expected twice in December but once in November, and
    // 0011 only in November.
    void staffOncePerPostOfTheMonth()
    {
        AttendanceService s(fixture_.db());
        QStringList dec, nov;
        for (const StaffMember& m : s.staff(u"D1"_s, QDate(2026, 12, 5)))
            dec << m.code;
        for (const StaffMember& m : s.staff(u"D1"_s, QDate(2026, 11, 5)))
            nov << m.code;
        dec.sort();
        nov.sort();
        QCOMPARE(dec, (QStringList{u"0006"_s, u"0006"_s, u"0010"_s}));
        QCOMPARE(nov, (QStringList{u"0006"_s, u"0010"_s, u"0011"_s}));
    }

    // 0006 is expected on working days and 0010 only through a shift row with times. The row for
    // 0006 has no times and changes nothing either way. 12 December 2026 is a Saturday, yet it
    // counts as working until the holiday table lists it.
    void expectedAtWork_data()
    {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<bool>("workRow0006");
        QTest::addColumn<bool>("workRow0010");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("working day") << false << false << false << QStringList{u"0006"_s};
        QTest::newRow("working day, shift") << false << false << true << QStringList{u"0006"_s, u"0010"_s};
        QTest::newRow("holiday") << true << false << false << QStringList{};
        QTest::newRow("holiday, shift") << true << false << true << QStringList{u"0010"_s};
        QTest::newRow("holiday, day shift with row") << true << true << false << QStringList{};
        QTest::newRow("working day, day shift with row") << false << true << false << QStringList{u"0006"_s};
    }
    void expectedAtWork()
    {
        QFETCH(bool, holiday);
        QFETCH(bool, workRow0006);
        QFETCH(bool, workRow0010);
        QFETCH(QStringList, expected);
        platform::Db& db = fixture_.db();
        if (holiday)
            db.exec(u"INSERT INTO 年度假期设置 (年月, 日期, 类型) VALUES (202612, 12, '双休日')"_s);
        if (workRow0006)
            db.exec(u"INSERT INTO 员工工作时间表 (工号, 日期, 上班时间, 下班时间, 休假) VALUES ('0006', '20261212', NULL, NULL, 1)"_s);
        if (workRow0010)
            db.exec(u"INSERT INTO 员工工作时间表 (工号, 日期, 上班时间, 下班时间, 休假) VALUES ('0010', '20261212', '20261212 22:00', '20261213 06:00', 0)"_s);
        // A day-shift row of a later month does not count.
        db.exec(u"INSERT INTO 员工考勤部门设置 (员工编号, 常日班, 设置日期) VALUES ('0010', 1, '2027-01-01')"_s);
        QStringList got = AttendanceService(db).expectedAtWork(u"D1"_s, QDate(2026, 12, 12)).values();
        got.sort();
        QCOMPARE(got, expected);
    }

    void punchList()
    {
        platform::Db& db = fixture_.db();
        db.exec(u"INSERT INTO 考勤机对应部门设置 (考勤机编号, 安装地点, 终止日期) VALUES"
                " ('K1', '大门', NULL), ('K1', '旧大门', '2020-01-01'), ('K2', '值班室', '2024-12-31')"_s);
        // Seven rows become four punches. The two on K1 at 08:01:10 and 08:01:50 merge into one
        // minute, but K3 at 08:01 stays separate; the previous day and 0010 drop out. K1 takes the
        // place without an end date, while K2, whose place has ended, and the unlisted K3 show
        // none.
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间, 考勤机编号) VALUES"
                " ('0006', '2026-12-12 23:30:00', 'K1'), ('0006', '2026-12-12 08:01:10', 'K1'),"
                " ('0006', '2026-12-12 08:01:50', 'K1'), ('0006', '2026-12-12 08:01:20', 'K3'),"
                " ('0006', '2026-12-12 00:00:00', 'K2'), ('0006', '2026-12-11 12:00:00', 'K1'),"
                " ('0010', '2026-12-12 09:00:00', 'K1')"_s);
        const QList<Punch> p = AttendanceService(db).punches(u"0006"_s, QDate(2026, 12, 12));
        QStringList got;
        for (const Punch& x : p)
            got << x.time + u'|' + x.clock + u'|' + x.place;
        QCOMPARE(got, (QStringList{u"00:00|K2|"_s, u"08:01|K1|大门"_s, u"08:01|K3|"_s, u"23:30|K1|大门"_s}));
        QCOMPARE(punchHours(p[0].time), 0.0);
        QCOMPARE(punchHours(p[3].time), 23.5);
        QVERIFY(AttendanceService(db).punches(u"0011"_s, QDate(2026, 12, 12)).isEmpty());
    }
};

QTEST_MAIN(AttendanceServiceTest)
#include "test_AttendanceService.moc"
