#include "platform/Money.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using platform::Money;

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void readsTextAndShowsTwoPlaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << qint64(0) << u"0.00"_s;
        QTest::newRow("no number") << u"abc"_s << qint64(0) << u"0.00"_s;
        QTest::newRow("whole") << u"150"_s << qint64(1500000) << u"150.00"_s;
        QTest::newRow("leading number") << u"12.5元"_s << qint64(125000) << u"12.50"_s;
        QTest::newRow("blanks skipped") << u" 1 2"_s << qint64(120000) << u"12.00"_s;
        QTest::newRow("four places kept") << u"106.1234"_s << qint64(1061234) << u"106.12"_s;
        QTest::newRow("fifth place rounds half away") << u"0.00005"_s << qint64(1) << u"0.00"_s;
        QTest::newRow("cent half up") << u"2.675"_s << qint64(26750) << u"2.68"_s;
        QTest::newRow("cent half up, negative") << u"-2.675"_s << qint64(-26750) << u"-2.68"_s;
        QTest::newRow("small negative shows zero") << u"-0.004"_s << qint64(-40) << u"0.00"_s;
        QTest::newRow("thousands comma ends") << u"1,234"_s << qint64(10000) << u"1.00"_s;
        QTest::newRow("two points") << u"1.2.3"_s << qint64(12000) << u"1.20"_s;
    }
    void readsTextAndShowsTwoPlaces()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        const Money m = Money::fromText(text);
        QCOMPARE(m.units(), units);
        QCOMPARE(m.toText(), shown);
    }

    void readsDatabaseValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("integer") << QVariant(qint64(80)) << qint64(800000);
        QTest::newRow("double") << QVariant(106.5) << qint64(1065000);
        QTest::newRow("double with noise") << QVariant(0.1 + 0.2) << qint64(3000);
        QTest::newRow("decimal text") << QVariant(u"134.4000"_s) << qint64(1344000);
        QTest::newRow("negative decimal text") << QVariant(u"-5.5"_s) << qint64(-55000);
    }
    void readsDatabaseValues()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, units);
        QCOMPARE(Money::fromValue(value).units(), units);
    }

    void addsExactlyAndCompares()
    {
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += Money::fromText(u"0.1"_s);
        QCOMPARE(sum, Money::fromText(u"1"_s));
        QCOMPARE((Money::fromText(u"100"_s) - Money::fromText(u"105"_s)).toText(), u"-5.00"_s);
        QVERIFY(Money::fromText(u"150"_s) > Money::fromText(u"100.00"_s));
        QCOMPARE(Money::fromText(u"-12.3456"_s).toDecimalText(), u"-12.3456"_s);
        QCOMPARE(Money::fromText(u"7"_s).toDecimalText(), u"7.0000"_s);
    }
};

QTEST_APPLESS_MAIN(TestMoney)
#include "test_Money.moc"
