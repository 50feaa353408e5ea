/*
 * Checks how amounts are written in Chinese capitals. Every data row goes through both conversion
 * functions, which must agree. The sign is dropped, the amount is rounded to four decimals, and
 * zero, unreadable text or more than 15 whole digits give an empty string.
 */
#include "common/ChineseAmount.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestChineseAmount : public QObject {
    Q_OBJECT

private slots:
    void capitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        const auto row = [](const QString& amount, const QString& capitals) {
            QTest::newRow(qPrintable(amount.isEmpty() ? u"(empty)"_s : amount)) << amount << capitals;
        };
        // The worked examples.
        row(u"0"_s, QString());
        row(u"0.05"_s, u"伍分"_s);
        row(u"0.5"_s, u"伍角"_s);
        row(u"0.0001"_s, u"壹毫"_s);
        row(u"1"_s, u"壹圆整"_s);
        row(u"1.05"_s, u"壹圆零伍分"_s);
        row(u"1.5"_s, u"壹圆伍角"_s);
        row(u"10"_s, u"壹拾圆整"_s);
        row(u"20.02"_s, u"贰拾圆零贰分"_s);
        row(u"101"_s, u"壹佰零壹圆整"_s);
        row(u"1010"_s, u"壹仟零壹拾圆整"_s);
        row(u"1001"_s, u"壹仟零壹圆整"_s);
        row(u"10000"_s, u"壹万圆整"_s);
        row(u"10001"_s, u"壹万零壹圆整"_s);
        row(u"70000.07"_s, u"柒万圆零柒分"_s);
        row(u"205000.08"_s, u"贰拾万伍仟圆零捌分"_s);
        row(u"1234.56"_s, u"壹仟贰佰叁拾肆圆伍角陆分"_s);
        row(u"12345.6789"_s, u"壹万贰仟叁佰肆拾伍圆陆角柒分捌厘玖毫"_s);
        // The fifth decimal rounds up: 3.14159 becomes 3.1416, hence 陆毫 at the end.
        row(u"3.14159"_s, u"叁圆壹角肆分壹厘陆毫"_s);
        row(u"100000000"_s, u"壹亿圆整"_s);
        row(u"100000001"_s, u"壹亿零壹圆整"_s);
        row(u"100010000"_s, u"壹亿零壹万圆整"_s);
        row(u"120000000"_s, u"壹亿贰仟万圆整"_s);
        row(u"-5"_s, u"伍圆整"_s);
        // Reading the text.
        row(QString(), QString());
        row(u"abc"_s, QString());
        // Spaces are skipped, so " 1 2 " is 12, but reading stops at a comma, so "1,000" in the
        // next row is 1.
        row(u" 1 2 "_s, u"壹拾贰圆整"_s);
        row(u"1,000"_s, u"壹圆整"_s);
        row(u"-1234.56"_s, u"壹仟贰佰叁拾肆圆伍角陆分"_s);
        // Rounding to the fourth decimal.
        row(u"0.00004"_s, QString());
        row(u"0.00005"_s, u"壹毫"_s);
        // Zeros.
        row(u"3000.3"_s, u"叁仟圆叁角"_s);
        // Skipped digits give a 零 when a lower group starts with zeros, as in 1000100, but not at
        // the end of the number or before 圆.
        row(u"100000"_s, u"壹拾万圆整"_s);
        row(u"1000100"_s, u"壹佰万零壹佰圆整"_s);
        row(u"10000.5"_s, u"壹万圆伍角"_s);
        row(u"1000000010"_s, u"壹拾亿零壹拾圆整"_s);
        row(u"100001000"_s, u"壹亿壹仟圆整"_s);
        // The largest amount the units cover, and the first beyond them.
        row(u"999999999999999"_s, u"玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆整"_s);
        row(u"1000000000000000"_s, QString());
        // Large amounts keep every digit: none goes through a double.
        row(u"100000000000199.99"_s, u"壹佰万亿零壹佰玖拾玖圆玖角玖分"_s);
        // As a double this would be 12345678901234.560546875, which rounds to .5605 and would add
        // 伍毫.
        row(u"12345678901234.56"_s, u"壹拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆圆伍角陆分"_s);
        // Counted in ten-thousandths, this is the largest signed 64-bit integer, and the next row
        // is the smallest.
        row(u"922337203685477.5807"_s, u"玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒圆伍角捌分零柒毫"_s);
        row(u"-922337203685477.5808"_s, u"玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒圆伍角捌分零捌毫"_s);
        row(u"950000000000000.05"_s, u"玖佰伍拾万亿圆零伍分"_s);
        row(u"999999999999999.9999"_s, u"玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分玖厘玖毫"_s);
        // The limit has to be tested after rounding, since the text itself has just 15 whole
        // digits.
        row(u"999999999999999.99995"_s, QString());   // rounds to 10^15
    }
    void capitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        QCOMPARE(common::AmountToChineseCapitals(amount), capitals);
        QCOMPARE(common::AmountTextToChineseCapitals(amount), capitals);
    }
};

QTEST_GUILESS_MAIN(TestChineseAmount)
#include "test_ChineseAmount.moc"
