/*
 * Pins what the platform::rt conversions give for rounding, reading numbers and dates from text,
 * trimming blanks, and formatting dates, numbers and variants. Each _data slot fills a table, and
 * the slot of the same name passes every row through one conversion and compares the result. Many
 * rows matter in relation to another table: toWhole and roundHalfEven send halves to the even
 * neighbour where format sends them away from zero, and val reads a leading number where isNumeric
 * wants the whole text. A change to one function should therefore be checked against its
 * neighbours' tables too.
 */
#include "platform/core/Conversions.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
namespace rt = platform::rt;

class TestConversions : public QObject {
    Q_OBJECT

    const QDateTime afternoon_{QDate(2018, 7, 10), QTime(14, 5, 9)};
    // Day, hour, minute and second are all below ten, so padded and unpadded patterns give
    // different texts: D gives 5, DD gives 05.
    const QDateTime morning_{QDate(2018, 7, 5), QTime(9, 4, 3)};
    // A value without a time of day: the general form leaves the time out for it, and formatDate
    // can repeat the row with a plain QDate.
    const QDateTime midnight_{QDate(2018, 7, 10), QTime(0, 0)};

private slots:
    // An exact half goes to the even neighbour, on both sides of zero: 2.5 gives 2, 3.5 gives 4
    // and -3.5 gives -4.
    void toWhole_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        // The cast is needed: the column holds qint64, and a plain 2 would stream an int, which
        // QTest refuses as the wrong type.
        QTest::newRow("2.5 to even") << 2.5 << qint64(2);
        QTest::newRow("3.5 to even") << 3.5 << qint64(4);
        QTest::newRow("0.5 to even") << 0.5 << qint64(0);
        QTest::newRow("1.5 to even") << 1.5 << qint64(2);
        QTest::newRow("-2.5 to even") << -2.5 << qint64(-2);
        QTest::newRow("-3.5 to even") << -3.5 << qint64(-4);
        // This row and the next lie just either side of 2.5, so the rule for even numbers must
        // apply to the exact half only and not to values near it.
        QTest::newRow("below half") << 2.4999999 << qint64(2);
        QTest::newRow("above half") << 2.5000001 << qint64(3);
        QTest::newRow("-0.4") << -0.4 << qint64(0);
        QTest::newRow("-0.6") << -0.6 << qint64(-1);
        QTest::newRow("whole") << 7.0 << qint64(7);
        // The result is beyond 32 bits, and a double still holds this half exactly, so it is a
        // true tie and goes down to the even 10000000000.
        QTest::newRow("large half") << 10000000000.5 << qint64(10000000000);
        // A value outside qint64 gives the nearest limit. A bare C++ cast would be undefined
        // behaviour here, so the range has to be checked before converting.
        QTest::newRow("saturates") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("saturates negative") << -1e300 << std::numeric_limits<qint64>::min();
    }
    void toWhole() {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(rt::toWhole(value), expected);
    }

    // Halves go to the even last digit: 0.125 gives 0.12 and 0.135 gives 0.14.
    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.125 down to even") << 0.125 << 2 << 0.12;
        QTest::newRow("0.135 up to even") << 0.135 << 2 << 0.14;
        // As a double, 2.675 lies slightly below the half, and rounding the binary value would
        // give 2.67. The tie is judged on the decimal digits instead, so the odd 7 goes up to 8;
        // by the same rule 1.005 goes down to 1.00.
        QTest::newRow("2.675 decimal half") << 2.675 << 2 << 2.68;
        QTest::newRow("2.665 decimal half") << 2.665 << 2 << 2.66;
        QTest::newRow("1.005") << 1.005 << 2 << 1.0;
        QTest::newRow("negative half") << -0.125 << 2 << -0.12;
        // The last kept digit is an odd 9, so the half goes up and the carry runs through the
        // decimals into the whole part, giving 100.
        QTest::newRow("carry") << 99.995 << 2 << 100.0;
        QTest::newRow("no tie") << 33.3333333 << 2 << 33.33;
        QTest::newRow("below") << 0.0049 << 2 << 0.0;
        QTest::newRow("no decimals") << 2.5 << 0 << 2.0;
        QTest::newRow("no decimals odd") << -7.5 << 0 << -8.0;
        QTest::newRow("three decimals") << 12345.6785 << 3 << 12345.678;
        // Sixteen digits must come back unchanged; a detour through fifteen significant digits
        // would return 1234567890123460.
        QTest::newRow("large whole kept") << 1234567890123456.0 << 0 << 1234567890123456.0;
        QTest::newRow("sum residue") << 0.1 + 0.2 << 2 << 0.3;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // For doubles QCOMPARE allows a tiny difference relative to the values, so last-bit noise
        // passes; where 0.0 is expected the result must be exactly zero.
        QCOMPARE(rt::roundHalfEven(value, decimals), expected);
    }

    // val reads as much of a number as stands at the front and drops the rest, giving 0 when there
    // is none; it never reports bad text. Callers that must refuse such text need isNumeric first.
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << u"42"_s << 42.0;
        QTest::newRow("leading blanks") << u"   42"_s << 42.0;
        QTest::newRow("blanks inside") << u"1 2 3"_s << 123.0;
        // Blanks, tabs and line feeds are skipped even between digits: 1, 2 and .5 join to 12.5.
        QTest::newRow("tab and line feed inside") << u"\t1\n2 .5"_s << 12.5;
        QTest::newRow("sign then blank") << u"- 5"_s << -5.0;
        QTest::newRow("plus") << u"+7"_s << 7.0;
        QTest::newRow("hex") << u"&H1F"_s << 31.0;
        QTest::newRow("hex lower case") << u"&hff"_s << 255.0;
        // Four hex digits are read as a signed 16-bit number, so FFFF is 65535 - 65536 = -1. The
        // next row, one digit longer, is past that range and stays positive.
        QTest::newRow("hex 16-bit") << u"&HFFFF"_s << -1.0;
        QTest::newRow("hex beyond 16 bits") << u"&H10000"_s << 65536.0;
        QTest::newRow("octal") << u"&O17"_s << 15.0;
        QTest::newRow("letters") << u"abc"_s << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("numeric prefix") << u"12abc"_s << 12.0;
        QTest::newRow("second point ends") << u"1.2.3"_s << 1.2;
        QTest::newRow("point first") << u"-.5"_s << -0.5;
        // The comma ends the number, so 1,234 reads as 1. isNumeric accepts the same kind of text,
        // so its yes does not promise that val gives the full amount.
        QTest::newRow("thousands comma ends") << u"1,234"_s << 1.0;
        QTest::newRow("exponent E") << u"1.5e3"_s << 1500.0;
        // D marks an exponent just as E does: 1.5 times 10 to the 2nd is 150.
        QTest::newRow("exponent D") << u"1.5D2"_s << 150.0;
        QTest::newRow("negative exponent") << u"2E-1"_s << 0.2;
        // An exponent mark with no digit after it is left out rather than spoiling the number
        // before it, so 2 remains.
        QTest::newRow("exponent without digits") << u"2e"_s << 2.0;
        QTest::newRow("exponent sign only") << u"2e+x"_s << 2.0;
        QTest::newRow("trailing sign ignored") << u"5-"_s << 5.0;
        QTest::newRow("double sign") << u"--5"_s << 0.0;
        QTest::newRow("C hex is not hex") << u"0x1F"_s << 0.0;
        // Full-width digits are not digits to val; text that may hold them has to go through
        // asciiDigits first.
        QTest::newRow("full-width digits") << u"１２"_s << 0.0;
    }
    void val() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(rt::val(text), expected);
    }

    // Only the ordinary space is taken off, and only at the ends. Tabs, line breaks, full-width
    // and no-break spaces stay, so QString::trimmed() cannot stand in for it.
    void trimBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks both ends") << u"  12 3  "_s << u"12 3"_s;
        QTest::newRow("only blanks") << u"   "_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("tab") << u"\t123\t"_s << u"\t123\t"_s;
        QTest::newRow("line breaks") << u"\r\n123\n"_s << u"\r\n123\n"_s;
        QTest::newRow("full-width space") << u"\u3000123\u3000"_s << u"\u3000123\u3000"_s;
        QTest::newRow("no-break space") << u"\u00a0123\u00a0"_s << u"\u00a0123\u00a0"_s;
        // The outer blanks go, but trimming stops at the tab, which then remains as the first
        // character.
        QTest::newRow("blank outside a tab") << u" \t123 "_s << u"\t123"_s;
    }
    void trimBlanks() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(rt::trimBlanks(text), expected);
    }

    // The full-width space counts as blank here, though trimBlanks keeps it, so a text can be
    // blank and still not trim to empty. Tab and no-break space are not blank.
    void isBlank_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << u"   "_s << true;
        QTest::newRow("full-width blanks") << u"\u3000\u3000"_s << true;
        QTest::newRow("both kinds") << u" \u3000 "_s << true;
        QTest::newRow("a word among blanks") << u"\u3000一季度 "_s << false;
        QTest::newRow("tab") << u"\t"_s << false;
        QTest::newRow("no-break space") << u"\u00a0"_s << false;
    }
    void isBlank() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(rt::isBlank(text), expected);
    }

    // Full-width digits, point, comma and signs become their ASCII forms; everything else stays,
    // such as the Chinese full stop in the fourth row, which is not a decimal point.
    void asciiDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits and point") << u"１２．５"_s << u"12.5"_s;
        QTest::newRow("signs") << u"－５ ＋６"_s << u"-5 +6"_s;
        QTest::newRow("thousands comma") << u"１，２００"_s << u"1,200"_s;
        QTest::newRow("other characters stay") << u"约６０元。"_s << u"约60元。"_s;
        QTest::newRow("ascii stays") << u"-1,234.5"_s << u"-1,234.5"_s;
    }
    void asciiDigits() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(rt::asciiDigits(text), expected);
    }

    // The whole text must be a number, apart from blanks at its ends. That is stricter than val,
    // which reads 12 from "12abc" and 123 from "1 2 3"; here such texts are refused.
    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("whole") << u"123"_s << true;
        QTest::newRow("trimmed decimal") << u"  12.5 "_s << true;
        QTest::newRow("minus") << u"-3"_s << true;
        QTest::newRow("plus") << u"+3"_s << true;
        QTest::newRow("thousands") << u"1,234.56"_s << true;
        QTest::newRow("exponent") << u"1.5E-3"_s << true;
        QTest::newRow("D exponent") << u"1d2"_s << true;
        // The point may come last or first, but at least one digit is needed: "1." and ".5" pass,
        // "." alone fails further down.
        QTest::newRow("trailing point") << u"1."_s << true;
        QTest::newRow("leading point") << u".5"_s << true;
        QTest::newRow("hex") << u"&H1F"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << u"   "_s << false;
        QTest::newRow("letters") << u"abc"_s << false;
        QTest::newRow("numeric prefix") << u"12abc"_s << false;
        QTest::newRow("point alone") << u"."_s << false;
        // An exponent mark must have digits here, whereas val simply ignores a bare one.
        QTest::newRow("exponent without digits") << u"1e"_s << false;
        QTest::newRow("double sign") << u"--1"_s << false;
        QTest::newRow("blank inside") << u"1 2"_s << false;
        QTest::newRow("comma first") << u",123"_s << false;
        QTest::newRow("two points") << u"1.2.3"_s << false;
        QTest::newRow("bad hex") << u"&HZZ"_s << false;
    }
    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(rt::isNumeric(text), expected);
    }

    // Unlike isNumeric, this refuses a comma, which may be meant as a thousands mark in "1,000" or
    // as a decimal mark in "85,5".
    void isPlainNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("whole") << u"1000"_s << true;
        QTest::newRow("trimmed decimal") << u" 85.5 "_s << true;
        QTest::newRow("thousands comma") << u"1,000"_s << false;
        QTest::newRow("decimal comma") << u"85,5"_s << false;
        QTest::newRow("letters") << u"abc"_s << false;
    }
    void isPlainNumber() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(rt::isPlainNumber(text), expected);
    }

    // An invalid QDateTime as the expected value means the text must be refused, for parts out of
    // range as well as for text that is no date at all.
    void toDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");   // invalid: not a date
        QTest::newRow("slashes") << u"2018/07/10"_s << midnight_;
        QTest::newRow("dashes short") << u"2018-7-10"_s << midnight_;
        QTest::newRow("with time") << u" 2018/07/10 14:05:09 "_s << afternoon_;
        QTest::newRow("midnight written out") << u"2018-07-10 00:00:00"_s << midnight_;
        QTest::newRow("hours and minutes") << u"2018-7-5 9:04"_s << QDateTime(QDate(2018, 7, 5), QTime(9, 4));
        QTest::newRow("Chinese") << u"2018年7月10日"_s << midnight_;
        // Without a day the date is the first of the month, at midnight.
        QTest::newRow("year and month") << u"2018/05"_s << QDateTime(QDate(2018, 5, 1), QTime(0, 0));
        // A time alone is placed on 30 December 1899, the day numbered 0 in the day numbers that
        // format uses, where 2018-07-10 is 43291.
        QTest::newRow("time alone") << u"14:05:09"_s << QDateTime(QDate(1899, 12, 30), QTime(14, 5, 9));
        QTest::newRow("month 13") << u"2018/13"_s << QDateTime();
        QTest::newRow("month 00") << u"2018/00"_s << QDateTime();
        // A day the month lacks is refused, not carried over into March.
        QTest::newRow("30 February") << u"2018/02/30"_s << QDateTime();
        QTest::newRow("hour 25") << u"2018/07/10 25:00"_s << QDateTime();
        // Six digits without a separator are not a date, although they look like a year and month;
        // formatValue shows them split by a digit mask instead.
        QTest::newRow("digits only") << u"201805"_s << QDateTime();
        QTest::newRow("letters") << u"abc"_s << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }
    void toDate() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(rt::toDate(text), expected);
        // Both functions share the table: isDate must say yes exactly where toDate gives a valid
        // value.
        QCOMPARE(rt::isDate(text), expected.isValid());
    }

    // In these patterns M can mean month or minute, and its place decides, not its case: after
    // hours or before seconds it is minutes, otherwise the month.
    void formatDate_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("YYYY/MM/DD") << afternoon_ << u"YYYY/MM/DD"_s << u"2018/07/10"_s;
        QTest::newRow("YYYY-MM-DD") << morning_ << u"YYYY-MM-DD"_s << u"2018-07-05"_s;
        QTest::newRow("yyyy-mm-dd") << morning_ << u"yyyy-mm-dd"_s << u"2018-07-05"_s;
        // MM appears twice with two meanings: after YYYY it is the month, 07, and after HH the
        // minutes, 05.
        QTest::newRow("HH:MM:SS are minutes") << afternoon_ << u"YYYY-MM-DD HH:MM:SS"_s << u"2018-07-10 14:05:09"_s;
        QTest::newRow("HH:mm:SS") << afternoon_ << u"YYYY/MM/DD HH:mm:SS"_s << u"2018/07/10 14:05:09"_s;
        QTest::newRow("hh:mm:ss") << morning_ << u"YYYY-MM-DD hh:mm:ss"_s << u"2018-07-05 09:04:03"_s;
        QTest::newRow("14 digits") << afternoon_ << u"YYYYMMDDHHMMSS"_s << u"20180710140509"_s;
        QTest::newRow("YYYYMMDD HH:MM") << afternoon_ << u"YYYYMMDD HH:MM"_s << u"20180710 14:05"_s;
        QTest::newRow("YYYYMMDD") << morning_ << u"YYYYMMDD"_s << u"20180705"_s;
        QTest::newRow("YYYYMM") << morning_ << u"YYYYMM"_s << u"201807"_s;
        QTest::newRow("YYYY-MM") << morning_ << u"YYYY-MM"_s << u"2018-07"_s;
        QTest::newRow("YYYY") << morning_ << u"YYYY"_s << u"2018"_s;
        // With no hours or seconds beside it, M is the month: 7, not the 4 minutes of this value.
        QTest::newRow("M alone is month") << morning_ << u"M"_s << u"7"_s;
        QTest::newRow("MM alone is month") << morning_ << u"MM"_s << u"07"_s;
        QTest::newRow("D") << morning_ << u"D"_s << u"5"_s;
        QTest::newRow("DD") << morning_ << u"DD"_s << u"05"_s;
        QTest::newRow("HH:MM") << morning_ << u"HH:MM"_s << u"09:04"_s;
        QTest::newRow("HHMM") << morning_ << u"HHMM"_s << u"0904"_s;
        QTest::newRow("HHMMSS") << morning_ << u"HHMMSS"_s << u"090403"_s;
        QTest::newRow("HH") << morning_ << u"HH"_s << u"09"_s;
        // No hours come first here; the seconds that follow are what make mm the minutes.
        QTest::newRow("mm before ss is minutes") << morning_ << u"mm:ss"_s << u"04:03"_s;
        QTest::newRow("nn") << morning_ << u"h:n:s"_s << u"9:4:3"_s;
        QTest::newRow("Chinese") << morning_ << u"yyyy年MM月dd日"_s << u"2018年07月05日"_s;
        QTest::newRow("Chinese upper case") << morning_ << u"YYYY年MM月DD日"_s << u"2018年07月05日"_s;
        QTest::newRow("Chinese spaced") << morning_ << u"YYYY 年 m 月 d 日"_s << u"2018 年 7 月 5 日"_s;
        QTest::newRow("yy") << morning_ << u"yy/m/d"_s << u"18/7/5"_s;
        // July is in quarter 3, a Tuesday is weekday 3 when Sunday counts as 1, and 181 days up to
        // the end of June plus 10 make day 191.
        QTest::newRow("quarter, weekday, day of year") << afternoon_ << u"q w y"_s << u"3 3 191"_s;
        // The AM/PM mark changes how the hours before it are written: 14 becomes 02, so the whole
        // pattern must be known before the hours are put out.
        QTest::newRow("AM/PM") << afternoon_ << u"hh:nn AM/PM"_s << u"02:05 PM"_s;
        QTest::newRow("a/p") << morning_ << u"h:nn a/p"_s << u"9:04 a"_s;
        // The backslash protects the m and the quotes protect dd, so only yyyy and the last d are
        // replaced: 2018, m, dd, 5.
        QTest::newRow("escaped and quoted") << morning_ << u"yyyy\\m\"dd\"d"_s << u"2018mdd5"_s;
        QTest::newRow("Short Date") << afternoon_ << u"Short Date"_s << u"2018/7/10"_s;
        QTest::newRow("Long Date") << afternoon_ << u"Long Date"_s << u"2018年7月10日"_s;
        QTest::newRow("Short Time") << morning_ << u"Short Time"_s << u"09:04"_s;
        // Named formats are found whatever their case. This one leaves the hour unpadded, 9:04:03,
        // while Short Time pads it, 09:04.
        QTest::newRow("Long Time") << morning_ << u"long time"_s << u"9:04:03"_s;
        QTest::newRow("General Date") << afternoon_ << u"General Date"_s << u"2018/7/10 14:05:09"_s;
        QTest::newRow("General Date at midnight") << midnight_ << u"General Date"_s << u"2018/7/10"_s;
        QTest::newRow("empty pattern") << afternoon_ << QString() << u"2018/7/10 14:05:09"_s;
        // A digit pattern turns the date into its day number: 43291 days after 30 December 1899,
        // and noon adds half a day.
        QTest::newRow("number pattern gives the day number") << QDateTime(QDate(2018, 7, 10), QTime(12, 0))
                                                           << u"0.00"_s << u"43291.50"_s;
        QTest::newRow("invalid") << QDateTime() << u"YYYY-MM-DD"_s << QString();
    }
    void formatDate() {
        QFETCH(QDateTime, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(rt::format(value, pattern), expected);
        // A value at midnight is also passed as a plain QDate, which must give the same text. Only
        // the General Date row at midnight gets here, so a new pattern needs a midnight_ row to be
        // tried both ways.
        if (value.isValid() && value.time() == QTime(0, 0))
            QCOMPARE(rt::format(value.date(), pattern), expected);
    }

    // Halves go away from zero here: 0.125 shows as 0.13, although roundHalfEven gives 0.12.
    // Rounding a value first and then formatting it can therefore show another last digit than
    // formatting it directly.
    void formatNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.00 whole") << 5.0 << u"0.00"_s << u"5.00"_s;
        QTest::newRow("0.00 one decimal") << 12.5 << u"0.00"_s << u"12.50"_s;
        QTest::newRow("0.00 half away") << 0.125 << u"0.00"_s << u"0.13"_s;
        QTest::newRow("0.00 negative half away") << -0.125 << u"0.00"_s << u"-0.13"_s;
        QTest::newRow("0.00 2.675 as shown") << 2.675 << u"0.00"_s << u"2.68"_s;
        // The half is judged on the decimal digits, as in roundHalfEven, but goes up: 1.01 here
        // against 1.0 there.
        QTest::newRow("0.00 1.005 as shown") << 1.005 << u"0.00"_s << u"1.01"_s;
        QTest::newRow("0.00 carry") << 9.999 << u"0.00"_s << u"10.00"_s;
        QTest::newRow("0.00 zero") << 0.0 << u"0.00"_s << u"0.00"_s;
        // The sign is kept even though the digits shown round to zero.
        QTest::newRow("0.00 small negative keeps sign") << -0.004 << u"0.00"_s << u"-0.00"_s;
        QTest::newRow("0.00 large") << 123456789.125 << u"0.00"_s << u"123456789.13"_s;
        QTest::newRow("0 half away") << 2.5 << u"0"_s << u"3"_s;
        QTest::newRow("0 negative half away") << -2.5 << u"0"_s << u"-3"_s;
        QTest::newRow("0.0") << 12.34 << u"0.0"_s << u"12.3"_s;
        QTest::newRow("0.0000") << 1.23456 << u"0.0000"_s << u"1.2346"_s;
        QTest::newRow("#.00") << 1234.5 << u"#.00"_s << u"1234.50"_s;
        // A # shows a digit only when there is one, so nothing stands before the point; a 0 in
        // that place, as in #0.00, forces the zero.
        QTest::newRow("#.00 below one") << 0.5 << u"#.00"_s << u".50"_s;
        QTest::newRow("#.00 zero") << 0.0 << u"#.00"_s << u".00"_s;
        QTest::newRow("#0.00 below one") << 0.5 << u"#0.00"_s << u"0.50"_s;
        QTest::newRow("#0.00 negative") << -1234.567 << u"#0.00"_s << u"-1234.57"_s;
        QTest::newRow("#,##0.00") << 1234567.891 << u"#,##0.00"_s << u"1,234,567.89"_s;
        QTest::newRow("#,##0.00 negative") << -1234567.891 << u"#,##0.00"_s << u"-1,234,567.89"_s;
        // Rounding has to come before grouping: 999.999 first becomes 1000.00, and only then does
        // it need a comma.
        QTest::newRow("#,##0.00 carry to group") << 999.999 << u"#,##0.00"_s << u"1,000.00"_s;
        QTest::newRow("#,##0.00 small") << 0.5 << u"#,##0.00"_s << u"0.50"_s;
        QTest::newRow("#,##0") << 1234.5 << u"#,##0"_s << u"1,235"_s;
        QTest::newRow("#,##0 zero") << 0.0 << u"#,##0"_s << u"0"_s;
        // A comma after the last digit place divides by a thousand instead of grouping: 1234567
        // becomes 1234.567, rounds to 1235 and is shown as 1,235.
        QTest::newRow("#,##0, thousands") << 1234567.0 << u"#,##0,"_s << u"1,235"_s;
        QTest::newRow("#.## trailing zero dropped") << 1.5 << u"#.##"_s << u"1.5"_s;
        // The point in the pattern is always written, even when no decimals follow it.
        QTest::newRow("#.## whole keeps point") << 1.0 << u"#.##"_s << u"1."_s;
        QTest::newRow("# zero is empty") << 0.0 << u"#"_s << QString();
        // The percent sign multiplies by 100 before rounding: 0.125 becomes 12.5 and the half goes
        // up to 13.
        QTest::newRow("0%") << 0.125 << u"0%"_s << u"13%"_s;
        QTest::newRow("0.00%") << 0.12345 << u"0.00%"_s << u"12.35%"_s;
        QTest::newRow("000000") << 125.0 << u"000000"_s << u"000125"_s;
        // The zeros set a least width; a number with more digits is shown in full, never cut.
        QTest::newRow("000000 wider") << 1000000.0 << u"000000"_s << u"1000000"_s;
        QTest::newRow("00000000") << 125.0 << u"00000000"_s << u"00000125"_s;
        QTest::newRow("00") << 7.0 << u"00"_s << u"07"_s;
        // Digits fill the places from the right, across the slash: 05 behind it and 2018 in front.
        QTest::newRow("0000/00") << 201805.0 << u"0000/00"_s << u"2018/05"_s;
        QTest::newRow("text after") << 1234.5 << u"#,##0.00元"_s << u"1,234.50元"_s;
        // The minus goes in front of the pattern's own text; the named Currency format puts it
        // after the ¥ instead.
        QTest::newRow("sign before text") << -5.0 << u"¥#,##0.00"_s << u"-¥5.00"_s;
        // Semicolons part the patterns for positive, negative and zero. The negative one writes
        // its own mark, so -5 shows as (5) with no minus added.
        QTest::newRow("sections positive") << 5.0 << u"0;(0);零"_s << u"5"_s;
        QTest::newRow("sections negative") << -5.0 << u"0;(0);零"_s << u"(5)"_s;
        QTest::newRow("sections zero") << 0.0 << u"0;(0);零"_s << u"零"_s;
        // An empty negative section falls back to the first one, with the minus put in front; zero
        // uses the first section too when there is no third.
        QTest::newRow("empty negative section") << -3.0 << u"0.00;;零"_s << u"-3.00"_s;
        QTest::newRow("two sections zero") << 0.0 << u"0.00;-0.00"_s << u"0.00"_s;
        QTest::newRow("Fixed") << 1234.5 << u"Fixed"_s << u"1234.50"_s;
        QTest::newRow("Standard") << 1234.5 << u"Standard"_s << u"1,234.50"_s;
        QTest::newRow("Percent") << 0.5 << u"Percent"_s << u"50.00%"_s;
        QTest::newRow("Currency") << 1234.5 << u"Currency"_s << u"¥1,234.50"_s;
        QTest::newRow("Currency negative") << -1234.5 << u"Currency"_s << u"¥-1,234.50"_s;
        QTest::newRow("Currency zero") << 0.0 << u"currency"_s << u"¥0.00"_s;
        QTest::newRow("general") << 2.5 << QString() << u"2.5"_s;
        // The sum is slightly more than 0.3 as a double; fifteen significant digits hide that,
        // where seventeen would show 0.30000000000000004.
        QTest::newRow("general fifteen digits") << 0.1 + 0.2 << QString() << u"0.3"_s;
        QTest::newRow("general negative") << -1234.0 << u"General Number"_s << u"-1234"_s;
        // The counterpart of the number pattern in formatDate: a date pattern reads the number as
        // days, and the .5 as noon.
        QTest::newRow("date pattern gives the date") << 43291.5 << u"YYYY-MM-DD HH:MM"_s << u"2018-07-10 12:00"_s;
    }
    void formatNumber() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(rt::format(value, pattern), expected);
    }

    // A variant is treated by what it holds and by the kind of pattern: text is first read as a
    // number or a date if the pattern asks for one, and comes back unchanged if it is neither.
    void formatValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Null gives an empty text, not 0.00, whether the variant has no type or, as in the next
        // row, is a null with a type.
        QTest::newRow("Null") << QVariant() << u"0.00"_s << QString();
        QTest::newRow("Null text") << QVariant(QMetaType(QMetaType::QString)) << u"YYYY-MM-DD"_s << QString();
        QTest::newRow("numeric text") << QVariant(u"5"_s) << u"0.00"_s << u"5.00"_s;
        // The thousands comma is understood here, so the amount is 1234.5 and not the 1 that val
        // would read.
        QTest::newRow("text with thousands") << QVariant(u"1,234.5"_s) << u"#,##0.00"_s << u"1,234.50"_s;
        QTest::newRow("six digits through mask") << QVariant(u"201805"_s) << u"0000/00"_s << u"2018/05"_s;
        QTest::newRow("other text unchanged") << QVariant(u"abc"_s) << u"0.00"_s << u"abc"_s;
        QTest::newRow("date text") << QVariant(u"2018-7-1"_s) << u"YYYY/MM/DD"_s << u"2018/07/01"_s;
        QTest::newRow("date text with time") << QVariant(u"2018/7/10 14:05:09"_s) << u"YYYYMMDDHHMMSS"_s << u"20180710140509"_s;
        // With an empty pattern text is not interpreted at all, whereas a date value under an
        // empty pattern gets the general date form.
        QTest::newRow("text, empty pattern") << QVariant(u"2018/7/10"_s) << QString() << u"2018/7/10"_s;
        QTest::newRow("not a date unchanged") << QVariant(u"明天"_s) << u"YYYY-MM-DD"_s << u"明天"_s;
        QTest::newRow("integer") << QVariant(42) << u"000000"_s << u"000042"_s;
        QTest::newRow("long long") << QVariant(qint64(1234567)) << u"#,##0"_s << u"1,234,567"_s;
        QTest::newRow("double") << QVariant(12.5) << u"0.00"_s << u"12.50"_s;
        // True counts as -1, not as the 1 that C++ would make of it.
        QTest::newRow("True is -1") << QVariant(true) << u"0"_s << u"-1"_s;
        QTest::newRow("date time") << QVariant(afternoon_) << u"YYYY/MM/DD HH:mm:SS"_s << u"2018/07/10 14:05:09"_s;
        QTest::newRow("date") << QVariant(QDate(2018, 7, 10)) << u"General Date"_s << u"2018/7/10"_s;
        QTest::newRow("date as number") << QVariant(QDate(2018, 7, 10)) << u"0"_s << u"43291"_s;
    }
    void formatValue() {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(rt::format(value, pattern), expected);
    }
};

// None of these conversions needs a window, so the tests run under a QCoreApplication, without a
// display.
QTEST_GUILESS_MAIN(TestConversions)
#include "test_Conversions.moc"
