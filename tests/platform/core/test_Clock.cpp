#include "platform/core/Clock.h"

#include <QTest>

#include <ctime>

class TestClock : public QObject {
    Q_OBJECT

    // The system's date, read through the C library rather than Qt.
    static QDate systemDate()
    {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }

private slots:
    void keepsTheServersDateWithoutTouchingThePcClock()
    {
        platform::Clock clock;
        const QDate pcDate = systemDate();
        const QDate serverDate = pcDate.addDays(-40);
        clock.setServerDate(serverDate);
        const QDate pcAfter = systemDate();
        QCOMPARE(clock.today(), serverDate);
        // The time of day stays the PC's.
        QVERIFY(qAbs(clock.now().time().secsTo(QTime::currentTime())) < 5);
        // The PC's own clock, read apart from Qt, still shows its own date (the
        // next one if midnight passed in between), never the server's.
        QVERIFY2(pcAfter == pcDate || pcAfter == pcDate.addDays(1), qPrintable(pcAfter.toString(Qt::ISODate)));
    }

    void fixedClockTakesTheServersDate()
    {
        platform::Clock clock;
        clock.fix(QDateTime(QDate(2026, 1, 31), QTime(9, 30)));
        QCOMPARE(clock.today(), QDate(2026, 1, 31));
        clock.setServerDate(QDate(2026, 2, 1));
        QCOMPARE(clock.now(), QDateTime(QDate(2026, 2, 1), QTime(9, 30)));
        clock.setServerDate(QDate());   // no answer from the server: keep what we have
        QCOMPARE(clock.today(), QDate(2026, 2, 1));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_Clock.moc"
