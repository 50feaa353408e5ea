/*
 * Checks how amounts are read, shown, computed and refused, each held as a signed 64-bit count of
 * ten-thousandths. Most tests come in pairs: a _data slot fills a table, and the slot of the same
 * name runs once for each row and fetches the columns by name. Where an error is expected it is
 * reduced to a number by errorOf or caught by its type, so a refusal is tested as closely as a
 * result. The largest stored amount is set through a free function, outside any Money, so the test
 * that changes it sets it back to the embedded edge at its end.
 */
#include "platform/core/Money.h"

#include "platform/core/AppError.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// Both limits are counts of ten-thousandths, not whole amounts. The negative side reaches one unit
// further than the positive, so the smallest amount has no positive counterpart.
constexpr qint64 largest = std::numeric_limits<qint64>::max();   // 922337203685477.5807
constexpr qint64 smallest = std::numeric_limits<qint64>::min();  // -922337203685477.5808

// The error number an action raises, 0 when it raises none.
int errorOf(const std::function<void()>& action)
{
    // Catching by reference also takes types derived from AppError. Any other exception passes
    // through and fails the running test instead of being taken for a number.
    try {
        action();
    } catch (const platform::AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

using MoneyComputation = std::function<Money()>;
// QTest needs a metatype to keep a column's values. Holding the computation rather than its result
// delays it until the test runs; computed in the _data slot, an overflow would be thrown while the
// table is still being filled.
Q_DECLARE_METATYPE(MoneyComputation)

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // Units and shown text are separate columns because only the showing rounds to cents: 106.1234
    // keeps 1061234 units and reads back as 106.12.
    void readsTextAndShowsTwoPlaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        // A text without a number gives zero and raises nothing. Refusing such a text is left to
        // typedAmount and typedCents, when they are given a message.
        QTest::newRow("empty") << QString() << qint64(0) << u"0.00"_s;
        QTest::newRow("no number") << u"abc"_s << qint64(0) << u"0.00"_s;
        QTest::newRow("whole") << u"150"_s << qint64(1500000) << u"150.00"_s;
        QTest::newRow("leading number") << u"12.5元"_s << qint64(125000) << u"12.50"_s;
        // Blanks are dropped between digits too, so " 1 2" is 12, or 120000 units, not 1.
        QTest::newRow("blanks skipped") << u" 1 2"_s << qint64(120000) << u"12.00"_s;
        QTest::newRow("four places kept") << u"106.1234"_s << qint64(1061234) << u"106.12"_s;
        // 0.00005 is half a unit and rounds away from zero to 1 unit, which then shows as 0.00
        // because it is far below half a cent.
        QTest::newRow("fifth place rounds half away") << u"0.00005"_s << qint64(1) << u"0.00"_s;
        // As a double 2.675 lies slightly below the half and could show as 2.67. Held as 26750
        // units it is exactly half a cent past 2.67 and rounds to 2.68; the negative row rounds
        // away from zero likewise.
        QTest::newRow("cent half up") << u"2.675"_s << qint64(26750) << u"2.68"_s;
        QTest::newRow("cent half up, negative") << u"-2.675"_s << qint64(-26750) << u"-2.68"_s;
        // -40 units round to no cents at all, and the sign must go with them: the text is 0.00,
        // not -0.00.
        QTest::newRow("small negative shows zero") << u"-0.004"_s << qint64(-40) << u"0.00"_s;
        // fromText stops at a thousands comma and keeps the 1. Reading commas whole belongs to
        // typedAmount and shownAmount, tested further down.
        QTest::newRow("thousands comma ends") << u"1,234"_s << qint64(10000) << u"1.00"_s;
        QTest::newRow("two points") << u"1.2.3"_s << qint64(12000) << u"1.20"_s;
        // Read digit by digit, not through a double: every cent survives up
        // to the edge of the range.
        QTest::newRow("fourteen digits and cents") << u"12345678901234.56"_s << qint64(123456789012345600)
                                                   << u"12345678901234.56"_s;
        // This is 807 units short of the largest amount, so the text's single decimal is scaled by
        // a further 1000 without passing the range.
        QTest::newRow("edge of the range typed") << u"922337203685477.5"_s << qint64(9223372036854775000)
                                                 << u"922337203685477.50"_s;
        // The digits without their sign make 9223372036854775808 units, one more than a positive
        // qint64 holds. The reading therefore has to accept that magnitude for a negative text,
        // while the same digits without the minus raise the overflow error in a later table.
        QTest::newRow("largest typed") << u"-922337203685477.5808"_s << smallest << u"-922337203685477.58"_s;
        QTest::newRow("exponent") << u"1.5e2"_s << qint64(1500000) << u"150.00"_s;
        // The prefix &H marks base sixteen: 10 there is 16, so 160000 units.
        QTest::newRow("hexadecimal") << u"&H10"_s << qint64(160000) << u"16.00"_s;
    }
    void readsTextAndShowsTwoPlaces()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        // The units are compared before the text, so a failure tells a wrong reading from a wrong
        // showing.
        const Money m = Money::fromText(text);
        QCOMPARE(m.units(), units);
        QCOMPARE(m.toText(), shown);
    }

    // Each kind of QVariant takes its own way into units: Null is zero, an integer is multiplied
    // by 10000, a double is rounded to the nearest unit and a text is read as a decimal.
    void readsDatabaseValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("integer") << QVariant(qint64(80)) << qint64(800000);
        QTest::newRow("double") << QVariant(106.5) << qint64(1065000);
        // The double sum is about 0.30000000000000004; rounding to the nearest ten-thousandth
        // drops the excess and leaves 3000 units.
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
        // A new Money is zero. Ten additions of 1000 units make exactly 10000, where ten additions
        // of the double 0.1 end just below 1.
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += Money::fromText(u"0.1"_s);
        QCOMPARE(sum, Money::fromText(u"1"_s));
        QCOMPARE((Money::fromText(u"100"_s) - Money::fromText(u"105"_s)).toText(), u"-5.00"_s);
        QVERIFY(Money::fromText(u"150"_s) > Money::fromText(u"100.00"_s));
        // toDecimalText writes all four places without rounding and pads with zeros, so 7 becomes
        // 7.0000, unlike toText with its two.
        QCOMPARE(Money::fromText(u"-12.3456"_s).toDecimalText(), u"-12.3456"_s);
        QCOMPARE(Money::fromText(u"7"_s).toDecimalText(), u"7.0000"_s);
    }

    // Past the range of the amount nothing wraps: reading, converting and
    // computing raise the overflow error.
    void overflowIsAnErrorNotAWrap_data()
    {
        // Error 0 means the computation succeeds and its text is compared. In rows with error 6
        // the shown text stays empty because it is not looked at.
        QTest::addColumn<MoneyComputation>("compute");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("shown");
        using F = MoneyComputation;
        // The figure itself fits 64 bits, but times 10000 it is about 9.99e18 units, above the
        // limit of about 9.22e18. The check must cover the scaling, not just the digits.
        QTest::newRow("fifteen nines typed") << F([] { return Money::fromText(u"999999999999999"_s); }) << 6 << QString();
        QTest::newRow("largest typed whole") << F([] { return Money::fromText(u"922337203685476"_s); }) << 0
                                             << u"922337203685476.00"_s;
        QTest::newRow("typed negative beyond") << F([] { return Money::fromText(u"-999999999999999"_s); }) << 6
                                               << QString();
        QTest::newRow("exponent typed") << F([] { return Money::fromText(u"1e300"_s); }) << 6 << QString();
        QTest::newRow("infinite double") << F([] { return Money::fromDouble(std::numeric_limits<double>::infinity()); })
                                         << 6 << QString();
        // NaN reads as zero, unlike infinity, which raises the overflow error. NaN fails every
        // ordered comparison, so a range check alone does not settle this case.
        QTest::newRow("not a number") << F([] { return Money::fromDouble(std::numeric_limits<double>::quiet_NaN()); })
                                      << 0 << u"0.00"_s;
        QTest::newRow("largest decimal text") << F([] { return Money::fromValue(u"922337203685477.5807"_s); }) << 0
                                              << u"922337203685477.58"_s;
        QTest::newRow("decimal text one past") << F([] { return Money::fromValue(u"922337203685477.5808"_s); }) << 6
                                               << QString();
        // The first four decimals, .5807, still fit. The fifth is a 5 and rounds them up to .5808,
        // one unit too many, so the range must hold after rounding as well as before.
        QTest::newRow("rounding carries past") << F([] { return Money::fromValue(u"922337203685477.58075"_s); }) << 6
                                               << QString();
        QTest::newRow("long digits text") << F([] { return Money::fromValue(u"99999999999999999999"_s); }) << 6
                                          << QString();
        // 2^60 is a valid qint64, about 1.15e18, but leaves the range once multiplied by 10000.
        QTest::newRow("integer too large") << F([] { return Money::fromValue(QVariant(qint64(1) << 60)); }) << 6
                                           << QString();
        // 2^63 is one more than the largest qint64. Taken as signed without a check, it would turn
        // into a negative number.
        QTest::newRow("unsigned too large") << F([] { return Money::fromValue(QVariant(quint64(1) << 63)); }) << 6
                                            << QString();
        // 922337203685477 times 10000 is 5807 units below the limit; the next whole number would
        // already be past it.
        QTest::newRow("largest integer") << F([] { return Money::fromValue(QVariant(qint64(922337203685477))); }) << 0
                                         << u"922337203685477.00"_s;
        QTest::newRow("sum one past") << F([] { return Money::fromUnits(largest) + Money::fromUnits(1); }) << 6
                                      << QString();
        // Together with the row before, this fixes the limit to the unit: landing on the largest
        // amount is allowed, going one further is not.
        QTest::newRow("sum at the edge") << F([] { return Money::fromUnits(largest - 1) + Money::fromUnits(1); }) << 0
                                         << u"922337203685477.58"_s;
        QTest::newRow("difference below") << F([] { return Money::fromUnits(smallest) - Money::fromUnits(1); }) << 6
                                          << QString();
        QTest::newRow("negating the smallest") << F([] { return -Money::fromUnits(smallest); }) << 6 << QString();
        QTest::newRow("smallest shown") << F([] { return Money::fromUnits(smallest); }) << 0
                                        << u"-922337203685477.58"_s;
        // The in-place operators are checked like the plain ones. 0.01 is 100 units, added here to
        // an amount with no room left.
        QTest::newRow("adding in place") << F([] {
            Money m = Money::fromUnits(largest);
            m += Money::fromText(u"0.01"_s);
            return m;
        }) << 6 << QString();
        QTest::newRow("subtracting in place") << F([] {
            Money m = Money::fromUnits(smallest);
            m -= Money::fromText(u"0.01"_s);
            return m;
        }) << 6 << QString();
        // Each line fits and so do the first nine together, 900000000000000. The tenth addition
        // would make 10^15 and raises the error inside the loop, before the sum is returned.
        QTest::newRow("many lines summed past") << F([] {
            Money sum;
            for (int i = 0; i < 10; ++i)
                sum += Money::fromText(u"100000000000000"_s);
            return sum;
        }) << 6 << QString();
        QTest::newRow("typed one past the edge") << F([] { return Money::fromText(u"922337203685477.5808"_s); }) << 6
                                                 << QString();
        QTest::newRow("sixteen digits typed") << F([] { return Money::fromText(u"1234567890123456"_s); }) << 6
                                              << QString();
        QTest::newRow("times a count") << F([] { return Money::fromText(u"1000.01"_s) * 12; }) << 0
                                       << u"12000.12"_s;
        QTest::newRow("times a count past") << F([] { return Money::fromText(u"900000000000000"_s) * 2; }) << 6
                                            << QString();
        // Both factors are in units, so their product carries the scale of 10000 twice and the
        // divisor 10000 takes one of them off. Here the quotient stands for 9 times 10^16, past
        // the range even after the division.
        QTest::newRow("quantity by price past") << F([] {
            return Money::fromUnits(Money::mulDivUnits(Money::fromText(u"100000"_s).units(),
                                                       Money::fromText(u"900000000000"_s).units(), 10000));
        }) << 6 << QString();
        // 30000 times 3333 is 99990000, and divided by 10000 leaves 9999 units. That is 0.9999,
        // shown as 1.00.
        QTest::newRow("quantity by price within") << F([] {
            return Money::fromUnits(Money::mulDivUnits(Money::fromText(u"3"_s).units(),
                                                       Money::fromText(u"0.3333"_s).units(), 10000));
        }) << 0 << u"1.00"_s;
        // The product is 9 times 10^19, more than even an unsigned 64-bit number holds, while the
        // quotient of 9 times 10^15 units fits easily. The intermediate product therefore needs
        // more than 64 bits, and only the quotient may decide on overflow.
        QTest::newRow("product too large for 64 bits, quotient fits") << F([] {
            return Money::fromUnits(Money::mulDivUnits(Money::fromText(u"90000000000"_s).units(),
                                                       Money::fromText(u"10"_s).units(), 10000));
        }) << 0 << u"900000000000.00"_s;
        QTest::newRow("typed amount past the range") << F([] { return platform::typedAmount(u"9999999999999999"_s); })
                                                     << 6 << QString();
        // A thousand times one ten-thousandth has to appear as 0.10 beside fifteen whole digits,
        // so no addition may lose the last place.
        QTest::newRow("many lines within") << F([] {
            Money sum;
            for (int i = 0; i < 1000; ++i)
                sum += Money::fromValue(u"900000000000.0001"_s);
            return sum;
        }) << 0 << u"900000000000000.10"_s;
    }
    void overflowIsAnErrorNotAWrap()
    {
        QFETCH(MoneyComputation, compute);
        QFETCH(int, error);
        QFETCH(QString, shown);
        Money result;
        // When compute throws, the assignment does not happen and result keeps its zero. That is
        // why the text is compared only for error 0.
        QCOMPARE(errorOf([&] { result = compute(); }), error);
        if (error == 0)
            QCOMPARE(result.toText(), shown);
    }

    // A box's text is refused with the window's own message when it is no
    // number (a number with thousands commas is read whole), and read as its
    // leading number when no message is given.
    void typedAmountRefusesWithTheWindowsMessage()
    {
        // The text stays empty when nothing is thrown, so a missing refusal fails the comparison
        // below just as a wrong message does.
        QString refused;
        try {
            platform::typedAmount(u"12元"_s, u"金额必须是数字"_s);
        } catch (const platform::RuleError& e) {
            refused = e.description();
        }
        QCOMPARE(refused, u"金额必须是数字"_s);
        // The text refused above is accepted without a message: its leading 12 is read and the
        // rest ignored.
        QCOMPARE(platform::typedAmount(u"12元"_s).toText(), u"12.00"_s);
        QCOMPARE(platform::typedAmount(u" 1,234.5 "_s, u"x"_s).toText(), u"1234.50"_s);
        // One reading of a text whether or not the box gives a message.
        QCOMPARE(platform::typedAmount(u"3,000.00"_s).toText(), u"3000.00"_s);
        QCOMPARE(platform::typedAmount(u"3,000.00"_s, u"x"_s).toText(), u"3000.00"_s);
        // A box left empty (blanks only) is no amount and binds as Null.
        QVERIFY(!platform::typedAmountOrNone(u"  "_s, u"x"_s));
        // Blanks around a figure do not make the box empty; only blanks alone give an optional
        // without a value.
        QCOMPARE(platform::typedAmountOrNone(u" 5 "_s)->toText(), u"5.00"_s);
        QVERIFY(platform::amountValueOrNull(std::nullopt).isNull());
        // An amount is bound with its four decimals, so 5 goes out as 5.0000.
        QCOMPARE(platform::amountValueOrNull(Money::fromText(u"5"_s)).toString(), u"5.0000"_s);
    }

    // Money typed has cents: a third decimal is refused, never rounded away.
    void typedCentsRefusesAThirdDecimal_data()
    {
        // The refused column holds the expected message and is empty for an accepted text; amount
        // is filled only in that case. Exactly one of the two is set in each row.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("amount");
        QTest::newRow("cents") << u"2500.01"_s << QString() << u"2500.01"_s;
        QTest::newRow("commas") << u"1,234.50"_s << QString() << u"1234.50"_s;
        // Zeros past the cents are not a third decimal: 7.5000 is 7.50.
        QTest::newRow("trailing zeros") << u"7.5000"_s << QString() << u"7.50"_s;
        QTest::newRow("negative") << u"-3.1"_s << QString() << u"-3.10"_s;
        QTest::newRow("half a cent") << u"2500.005"_s << platform::amountTexts::twoDecimals << QString();
        QTest::newRow("ten-thousandth") << u"0.0001"_s << platform::amountTexts::twoDecimals << QString();
        // A text that is no number gets the box's own message, not the one about decimals, and
        // hasMoreThanCents must be false for it.
        QTest::newRow("not a number") << u"12元"_s << u"请输入金额"_s << QString();
        // Judged on the digits typed, past the four places an amount keeps.
        QTest::newRow("fifth place") << u"2500.00001"_s << platform::amountTexts::twoDecimals << QString();
        QTest::newRow("far place") << u"1,000.000000009"_s << platform::amountTexts::twoDecimals << QString();
        QTest::newRow("zeros far on") << u"2500.0000000"_s << QString() << u"2500.00"_s;
        // The exponent moves the point before the places are counted: 1.2345e2 is 123.45 and
        // passes, while 1.2345e1 is 12.345 and is refused.
        QTest::newRow("exponent to cents") << u"1.2345e2"_s << QString() << u"123.45"_s;
        QTest::newRow("exponent past cents") << u"1.2345e1"_s << platform::amountTexts::twoDecimals << QString();
        QTest::newRow("small exponent") << u"5e-7"_s << platform::amountTexts::twoDecimals << QString();
        // Full-width digits, point, signs and commas, as an input method
        // gives them, read as the figure they write.
        QTest::newRow("full-width") << u"１２．５"_s << QString() << u"12.50"_s;
        QTest::newRow("full-width sign and comma") << u"－１，２００．５"_s << QString() << u"-1200.50"_s;
        QTest::newRow("full-width plus") << u"＋７"_s << QString() << u"7.00"_s;
        QTest::newRow("full-width third decimal") << u"１．２３５"_s << platform::amountTexts::twoDecimals
                                                 << QString();
        // Full-width digits are read, but a word standing before them still makes the whole text
        // no number.
        QTest::newRow("full-width in a word") << u"约６０"_s << u"请输入金额"_s << QString();
    }
    void typedCentsRefusesAThirdDecimal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        QFETCH(QString, amount);
        // The question asked without reading the amount must agree with the refusal: true for
        // exactly those rows that typedCents refuses for their decimals.
        QCOMPARE(platform::hasMoreThanCents(typed), refused == platform::amountTexts::twoDecimals);
        try {
            const Money m = platform::typedCents(typed, u"请输入金额"_s);
            // Getting here means the text was accepted. If the row expected a refusal, the failure
            // shows the amount that was read instead.
            QVERIFY2(refused.isEmpty(), qPrintable(m.toText()));
            QCOMPARE(m.toText(), amount);
        } catch (const platform::MoreThanCentsError& e) {
            // A kind of its own: a window tells it from the box's other refusals.
            QCOMPARE(refused, platform::amountTexts::twoDecimals);
            QCOMPARE(e.description(), refused);
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), refused);
            // A refusal for decimals has to arrive as MoreThanCentsError, which the handler above
            // takes first. The same message in a plain RuleError fails here.
            QVERIFY(refused != platform::amountTexts::twoDecimals);
        }
    }

    // Whether a typed number has digits past a count of places, judged on
    // the digits as typed, however far they lie.
    void hasDigitsPastJudgesTheDigitsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("has");
        QTest::newRow("whole") << u"2500"_s << 0 << false;
        // Only a digit other than zero past the given places counts, however many zeros are typed.
        QTest::newRow("zeros after the point") << u"2500.000"_s << 0 << false;
        QTest::newRow("fifth place") << u"2500.00001"_s << 0 << true;
        QTest::newRow("tenths") << u"2.5"_s << 0 << true;
        QTest::newRow("full-width fraction") << u"２５００．００００１"_s << 0 << true;
        // 2.5e1 is 25, so no digit is left after the point once the exponent is applied.
        QTest::newRow("exponent makes it whole") << u"2.5e1"_s << 0 << false;
        QTest::newRow("thousands") << u"1,000"_s << 0 << false;
        // The limit itself is allowed: with two places 12.34 has nothing past it, while the 5 of
        // 12.345 is the first digit beyond.
        QTest::newRow("cents within two") << u"12.34"_s << 2 << false;
        QTest::newRow("third within two") << u"12.345"_s << 2 << true;
    }
    void hasDigitsPastJudgesTheDigitsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, places);
        QFETCH(bool, has);
        QCOMPARE(platform::hasDigitsPast(typed, places), has);
    }

    // A figure shown from what is stored reads as it stands: no limit of
    // what may be typed, commas read whole.
    void shownAmountReadsAsItStands()
    {
        // The third decimal stays, where typedCents would refuse the same text.
        QCOMPARE(platform::shownAmount(u"24000.125"_s).toDecimalText(), u"24000.1250"_s);
        QCOMPARE(platform::shownAmount(u"1,234,567.5"_s).toDecimalText(), u"1234567.5000"_s);
        // This lies above 549755813888, the embedded edge, past which typedAmount raises the
        // overflow error while that limit is set. shownAmount does not apply it.
        QCOMPARE(platform::shownAmount(u"600000000000.00"_s).toDecimalText(), u"600000000000.0000"_s);
        QCOMPARE(platform::shownAmount(QString()).units(), 0);
    }

    // A stored double reads as the ten-thousandth nearest to its exact value,
    // never through a shorter decimal text of it.
    void readsStoredDoublesToTheTenThousandth_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qint64>("units");
        // Just below 2^39 neighbouring doubles are 2^-14 apart, about 0.00006, which still tells
        // ten-thousandths apart. The amount has sixteen digits, so a text of fifteen would lose
        // the last one.
        QTest::newRow("sixteen digits") << 549755813887.9949 << qint64(5497558138879949);
        QTest::newRow("sixteen digits negative") << -549755813887.9949 << qint64(-5497558138879949);
        QTest::newRow("the embedded edge") << 549755813888.0 << qint64(5497558138880000);
        // Doubles are about 0.002 apart here, and the one nearest to .56 is .560546875. The exact
        // value rounds to .5605, five units above what was typed, and that is the expected
        // reading.
        QTest::newRow("cents past 10^13") << 12345678901234.56 << qint64(123456789012345605);
        QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(3000);
        QTest::newRow("a half of a ten-thousandth") << 0.00005 << qint64(1);   // the double lies just above
        QTest::newRow("below a half") << 0.00004999 << qint64(0);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void readsStoredDoublesToTheTenThousandth()
    {
        QFETCH(double, stored);
        QFETCH(qint64, units);
        // Both ways in must give the same units, so a double that comes wrapped in a QVariant is
        // not converted by another rule.
        QCOMPARE(Money::fromValue(QVariant(stored)).units(), units);
        QCOMPARE(Money::fromDouble(stored).units(), units);
    }

    // Every amount of four decimals up to the embedded edge comes back from
    // the double it is stored as.
    void everyAmountUpToTheEmbeddedEdgeReadsBack()
    {
        const qint64 edge = platform::largestEmbeddedAmount.units();
        // The edge is 2^39 whole amounts, 549755813888, times 10000 units each.
        QCOMPARE(edge, (qint64(1) << 39) * 10000);
        // Walks the 200000 units up to and including the edge, the top 20.00 of the range. Below
        // the edge doubles lie nowhere further apart than here, so the nearest one is off by at
        // most 2^-15, about 0.00003, less than the half unit that would change the rounding.
        for (qint64 units = edge; units > edge - 200000; --units) {
            const Money m = Money::fromUnits(units);
            // Each amount goes to its decimal text, to the nearest double and back. The line after
            // does the same below zero, where rounding must mirror it.
            QCOMPARE(Money::fromDouble(m.toDecimalText().toDouble()).units(), units);
            QCOMPARE(Money::fromDouble(-m.toDecimalText().toDouble()).units(), -units);
        }
        // Just past it a double no longer keeps every ten-thousandth.
        QVERIFY(Money::fromDouble(549755813888.0003).units() != 5497558138880003);
    }

    // An amount typed is refused with the overflow error when the database
    // in use would not give it back: on the embedded file beyond 2^39.
    void typedAmountsTheDatabaseKeeps_data()
    {
        // The server column chooses the limit for the row: the whole range of Money for the
        // server, 2^39 for the embedded file.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("error");
        QTest::newRow("edge") << false << u"549755813888"_s << 0;
        QTest::newRow("negative edge") << false << u"-549755813888"_s << 0;
        QTest::newRow("a cent below") << false << u"549755813887.99"_s << 0;
        // One unit past the edge is enough to be refused, while the edge itself passes on both
        // sides of zero.
        QTest::newRow("a ten-thousandth past") << false << u"549755813888.0001"_s << 6;
        QTest::newRow("a cent past, negative") << false << u"-549755813888.01"_s << 6;
        QTest::newRow("cents past 10^13") << false << u"12345678901234.56"_s << 6;
        QTest::newRow("the top of the range") << false << u"922337203685477.58"_s << 6;
        QTest::newRow("server: cents past 10^13") << true << u"12345678901234.56"_s << 0;
        QTest::newRow("server: the top of the range") << true << u"922337203685477.58"_s << 0;
        // Even with the widest limit this text fails, since .5808 is one unit more than Money can
        // hold.
        QTest::newRow("server: past the range") << true << u"922337203685477.5808"_s << 6;
    }
    void typedAmountsTheDatabaseKeeps()
    {
        QFETCH(bool, server);
        QFETCH(QString, typed);
        QFETCH(int, error);
        // The limit must be set before the first typed amount is read, because the calls below
        // depend on it and not only on the text.
        platform::setLargestStoredAmount(server ? Money::fromUnits(largest) : platform::largestEmbeddedAmount);
        QCOMPARE(platform::largestStoredAmount(), server ? Money::fromUnits(largest) : platform::largestEmbeddedAmount);
        // All three ways of reading a box have to apply the same limit, with a message or without
        // and also when the box may be empty.
        QCOMPARE(errorOf([&] { platform::typedAmount(typed); }), error);
        QCOMPARE(errorOf([&] { platform::typedAmount(typed, u"不是数字"_s); }), error);
        QCOMPARE(errorOf([&] { platform::typedAmountOrNone(typed); }), error);
        if (error == 0)
            QCOMPARE(platform::typedAmount(typed), Money::fromText(typed));
        // The limit is not part of this row's data and would otherwise still hold for tests that
        // run later.
        platform::setLargestStoredAmount(platform::largestEmbeddedAmount);
    }

    // Amounts of sub-cent precision add up as they are shown once each is
    // rounded to cents first.
    void roundsToCentsAsShown_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("sum");
        // Each 0.005 becomes 0.01 before it is added, which makes 0.03. Summed first, 0.015 would
        // show as 0.02 and not match the three lines as shown.
        QTest::newRow("three halves of a cent") << QStringList{u"0.005"_s, u"0.005"_s, u"0.005"_s} << u"0.03"_s;
        // Each line rounds down to 1.00. The unrounded sum, 2.0098, would show as 2.01.
        QTest::newRow("below half") << QStringList{u"1.0049"_s, u"1.0049"_s} << u"2.00"_s;
        QTest::newRow("negative halves") << QStringList{u"-0.005"_s, u"-0.005"_s} << u"-0.02"_s;
        QTest::newRow("whole cents") << QStringList{u"12.34"_s, u"0.66"_s} << u"13.00"_s;
    }
    void roundsToCentsAsShown()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, sum);
        Money total;
        for (const QString& line : lines) {
            const Money rounded = Money::fromValue(line).roundedToCents();
            // Replacing the last two of the four decimals with zeros must change nothing, which
            // proves that a whole number of cents is left.
            QCOMPARE(rounded.toDecimalText().left(rounded.toDecimalText().size() - 2) + u"00"_s, rounded.toDecimalText());
            // Rounding the amount and showing it must follow the same rule, or a printed column
            // would not add up to its total.
            QCOMPARE(rounded.toText(), Money::fromValue(line).toText());
            total += rounded;
        }
        QCOMPARE(total.toText(), sum);
    }
};

// Supplies a main without any Qt application object. The moc file is included below because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_APPLESS_MAIN(TestMoney)
#include "test_Money.moc"
