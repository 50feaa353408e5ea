/*
 * Checks that a clock given the server's date answers with that date while its time of day still
 * comes from the PC, or from the fixed moment once one is set.
 */
#include "platform/Clock.h"

#include <QTest>

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void keepsTheServersDateWithoutTouchingThePcClock()
    {
        platform::Clock clock;
        const QDate serverDate = QDate::currentDate().addDays(-40);
        clock.setServerDate(serverDate);
        QCOMPARE(clock.today(), serverDate);
        QVERIFY(qAbs(clock.now().time().secsTo(QTime::currentTime())) < 5
                || clock.now().date() != serverDate);   // unless midnight passed in between
        // Had setServerDate moved the PC's own date 40 days back, this would give a day 80 days
        // back and fail.
        QCOMPARE(QDate::currentDate().addDays(-40), serverDate);
    }

    void fixedClockTakesTheServersDate()
    {
        platform::Clock clock;
        clock.fix(QDateTime(QDate(2026, 1, 31), QTime(9, 30)));
        QCOMPARE(clock.today(), QDate(2026, 1, 31));
        clock.setServerDate(QDate(2026, 2, 1));
        // Only the date moves, from 31 January to 1 February; the fixed 9:30 stays.
        QCOMPARE(clock.now(), QDateTime(QDate(2026, 2, 1), QTime(9, 30)));
        clock.setServerDate(QDate());   // no answer from the server: keep what we have
        QCOMPARE(clock.today(), QDate(2026, 2, 1));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_Clock.moc"
