/*
 * Checks the payment plan generators with tables of cases. Every case names a method and gives its
 * arguments as text; run() parses them, calls the matching generator and turns the rows, or the
 * message of a refusal, into one string. One table compares that string in full, dates and amounts
 * alike; the other compares only the number of rows, or the refusal, at the limits of what a plan
 * can hold. No window or database is involved.
 */
#include "contracts/PlanGenerators.h"
#include "platform/core/AppError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace contracts;
using platform::Money;

namespace {

QDate day(const QString& text)
{
    return QDate::fromString(text, u"yyyy-MM-dd"_s);
}

// Runs one generator from its arguments as text; the rows as
// "date amount;..." or "error:" and the message.
QString run(const QString& method, const QStringList& a)
{
    // Refusals are caught here and become text, so rows and messages can share one expected
    // column. An exception of an unrelated type is not caught.
    try {
        QList<GeneratedRow> rows;
        if (method == u"equal"_s) {
            // total, count, digits, day, start, end, last takes the rest, after work
            EqualAmountsInput in;
            in.total = Money::fromText(a[0]);
            in.countText = a[1];
            in.digits = a[2].toInt();
            in.dayText = a[3];
            in.start = day(a[4]);
            in.end = day(a[5]);
            in.lastTakesRest = a[6] == u"1"_s;
            in.afterWork = a[7] == u"1"_s;
            rows = equalAmounts(in);
        } else if (method == u"ratio"_s) {
            rows = ratioPlan(a[0], Money::fromText(a[1]));
        } else if (method == u"nodes"_s) {
            QList<QDate> dates;
            // Skipping empty parts makes "" an empty list rather than one invalid date; the case
            // with no node chosen depends on it.
            for (const QString& d : a[0].split(u',', Qt::SkipEmptyParts))
                dates.append(day(d));
            rows = nodePlan(dates, a[1], Money::fromText(a[2]));
        } else if (method == u"period"_s) {
            rows = periodPlan(day(a[0]), day(a[1]), a[2].toInt(), Money::fromText(a[3]));
        } else {
            // Any other method name lands here; the tables use "long".
            rows = longTermPlan(day(a[0]), a[1], Money::fromText(a[2]), a[3].toInt());
        }
        // Dates are text in each generator's own form and are kept as they come: 2009-01-01 for
        // equal amounts, 2009/01/08 for ratios, 2009/3/1 for nodes.
        QStringList out;
        for (const GeneratedRow& r : rows)
            out.append(r.date + u' ' + r.amountText());
        return out.join(u';');
    } catch (const platform::AppError& e) {
        return u"error:"_s + e.description();
    }
}

} // namespace

class TestPlanGenerators : public QObject {
    Q_OBJECT
private slots:
    void generators_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // 100 / 3 in whole yuan is 33; two rows take 66 and the last gets 34.
        const QString days = u"2009-01-01 33.00;2009-01-11 33.00;2009-01-21 34.00"_s;

        QTest::newRow("equal, yuan, last takes the rest")
            << u"equal"_s << QStringList{u"100"_s, u"3"_s, u"0"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << days;
        QTest::newRow("equal, yuan, first takes the rest")
            << u"equal"_s << QStringList{u"100"_s, u"3"_s, u"0"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"0"_s, u"0"_s}
            << u"2009-01-01 34.00;2009-01-11 33.00;2009-01-21 33.00"_s;
        // With two digits, 33.33 twice is 66.66, which leaves 33.34. The day 31 gives the same
        // ten-day steps here as 0 does above.
        QTest::newRow("equal, fen, last takes the rest")
            << u"equal"_s << QStringList{u"100"_s, u"3"_s, u"2"_s, u"31"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"2009-01-01 33.33;2009-01-11 33.33;2009-01-21 33.34"_s;
        QTest::newRow("equal, fen, first takes the rest")
            << u"equal"_s << QStringList{u"100"_s, u"3"_s, u"2"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"0"_s, u"0"_s}
            << u"2009-01-01 33.34;2009-01-11 33.33;2009-01-21 33.33"_s;
        // 0.5 / 2 is 0.25, which rounds to 0.2 at one digit, and the last row gets 0.5 - 0.2 =
        // 0.3. Rounding halves up would give 0.30 and then 0.20.
        QTest::newRow("equal, jiao: a half goes to the even digit")
            << u"equal"_s << QStringList{u"0.5"_s, u"2"_s, u"1"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-02"_s, u"1"_s, u"0"_s}
            << u"2009-01-01 0.20;2009-01-02 0.30"_s;
        // Four rows over the year step three months each, and the day 25 replaces the start's day
        // 10.
        QTest::newRow("equal, month steps on day 25")
            << u"equal"_s << QStringList{u"100"_s, u"4"_s, u"0"_s, u"25"_s, u"2009-01-10"_s, u"2009-12-31"_s, u"1"_s, u"0"_s}
            << u"2009-01-25 25.00;2009-04-25 25.00;2009-07-25 25.00;2009-10-25 25.00"_s;
        // Every date moves one step later, so the last one, 2010-01-25, lies past the end date.
        QTest::newRow("equal, month steps, first after one step")
            << u"equal"_s << QStringList{u"100"_s, u"4"_s, u"0"_s, u"25"_s, u"2009-01-10"_s, u"2009-12-31"_s, u"1"_s, u"1"_s}
            << u"2009-04-25 25.00;2009-07-25 25.00;2009-10-25 25.00;2010-01-25 25.00"_s;
        // The day goes into the date as typed, with no zero added, and the date may fall before
        // the start.
        QTest::newRow("equal, day typed unpadded")
            << u"equal"_s << QStringList{u"10"_s, u"1"_s, u"0"_s, u"5"_s, u"2009-01-10"_s, u"2009-12-31"_s, u"1"_s, u"0"_s}
            << u"2009-01-5 10.00"_s;
        // The total is the most a 64-bit count of ten-thousandths can hold. Half of it,
        // 461168601842738.79035, rounds up to 461168601842739, and twice that is 922337203685478,
        // past the range.
        QTest::newRow("equal, rounded amounts past the range")
            << u"equal"_s
            << QStringList{u"922337203685477.5807"_s, u"2"_s, u"0"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"error:溢出"_s;
        QTest::newRow("equal, count missing")
            << u"equal"_s << QStringList{u"100"_s, u" "_s, u"0"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"error:请输入整数！"_s;
        QTest::newRow("equal, count zero")
            << u"equal"_s << QStringList{u"100"_s, u"0"_s, u"0"_s, u"0"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"error:计划次数必须大于0！"_s;
        // This start is one day too early: 1990-01-01 is accepted in the period cases further
        // down.
        QTest::newRow("equal, date before 1990")
            << u"equal"_s << QStringList{u"100"_s, u"3"_s, u"0"_s, u"0"_s, u"1989-12-31"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"error:起始日期或终止日期非法，请输入正确的日期值"_s;

        // Full-width digits are read as their plain forms: the expected rows equal those of "3"
        // and "31" above.
        QTest::newRow("equal, full-width count and day")
            << u"equal"_s << QStringList{u"100"_s, u"３"_s, u"2"_s, u"３１"_s, u"2009-01-01"_s, u"2009-01-30"_s, u"1"_s, u"0"_s}
            << u"2009-01-01 33.33;2009-01-11 33.33;2009-01-21 33.34"_s;
        QTest::newRow("ratio, full-width")
            << u"ratio"_s << QStringList{u"３０[20090108]/７０[20090408]"_s, u"1000"_s}
            << u"2009/01/08 300.00;2009/04/08 700.00"_s;
        QTest::newRow("ratio, adding up to 100")
            << u"ratio"_s << QStringList{u"30[20090108]/40[20090408]/30[20091218]"_s, u"1000"_s}
            << u"2009/01/08 300.00;2009/04/08 400.00;2009/12/18 300.00"_s;
        // 30 + 40 + 20 is 90; the last row takes 1000 - 300 - 400 = 300 instead of its own 200.
        QTest::newRow("ratio, short of 100: the last takes the difference")
            << u"ratio"_s << QStringList{u"30[20090108]/40[20090408]/20[20091218]"_s, u"1000"_s}
            << u"2009/01/08 300.00;2009/04/08 400.00;2009/12/18 300.00"_s;
        // 33.33 twice leaves 33.34; the last ratio by itself would round to 33.33.
        QTest::newRow("ratio, thirds: the last takes the rounding rest")
            << u"ratio"_s << QStringList{u"33.3333[20090108]/33.3333[20090408]/33.3334[20091218]"_s, u"100"_s}
            << u"2009/01/08 33.33;2009/04/08 33.33;2009/12/18 33.34"_s;
        // 10% is 91234567890123.456, rounded to .46, and the last row takes the exact rest. A
        // double of this size moves in steps of 0.125 and would lose the cents.
        QTest::newRow("ratio, a large total keeps its cents")
            << u"ratio"_s << QStringList{u"10[20090108]/90[20090408]"_s, u"912345678901234.56"_s}
            << u"2009/01/08 91234567890123.46;2009/04/08 821111111011111.10"_s;
        // 300% of the total is 2700000000000000, past the range, so even a single row, which is
        // also the last, is refused.
        QTest::newRow("ratio, a share past the range")
            << u"ratio"_s << QStringList{u"300[20090108]"_s, u"900000000000000"_s} << u"error:溢出"_s;
        QTest::newRow("ratio, slash missing")
            << u"ratio"_s << QStringList{u"30[20090108]40[20090408]"_s, u"1000"_s} << u"error:分割符“/”数量不匹配"_s;
        QTest::newRow("ratio, closing bracket missing")
            << u"ratio"_s << QStringList{u"30[20090108/40[20090408]"_s, u"1000"_s} << u"error:“[”和“]”不匹配"_s;
        QTest::newRow("ratio, no brackets")
            << u"ratio"_s << QStringList{u"100"_s, u"1000"_s} << u"error:分割符“/”数量不匹配"_s;
        QTest::newRow("ratio, empty")
            << u"ratio"_s << QStringList{u""_s, u"1000"_s} << u"error:请输入比例和日期"_s;
        // Eight digits are not enough: there is no month 13, and the message quotes the text as
        // typed.
        QTest::newRow("ratio, date that is none")
            << u"ratio"_s << QStringList{u"50[20090108]/50[20091332]"_s, u"1000"_s}
            << u"error:日期“20091332”不是有效的日期（应为8位数字，如20090108），请核对"_s;
        QTest::newRow("ratio, ratio that is no number")
            << u"ratio"_s << QStringList{u"五十[20090108]"_s, u"1000"_s} << u"error:比例“五十”不是数字，请核对"_s;

        QTest::newRow("nodes, one node takes the whole")
            << u"nodes"_s << QStringList{u"2009-03-01"_s, u"100"_s, u"1000"_s} << u"2009/3/1 1000.00"_s;
        QTest::newRow("nodes, three ratios")
            << u"nodes"_s << QStringList{u"2009-03-01,2009-06-01,2009-09-01"_s, u"20/70/10"_s, u"1000"_s}
            << u"2009/3/1 200.00;2009/6/1 700.00;2009/9/1 100.00"_s;
        QTest::newRow("nodes, ratios fewer than nodes")
            << u"nodes"_s << QStringList{u"2009-03-01,2009-06-01,2009-09-01"_s, u"20/70"_s, u"1000"_s}
            << u"error:输入的支付比例与选择的节点数量不匹配，请核对"_s;
        QTest::newRow("nodes, none chosen")
            << u"nodes"_s << QStringList{u""_s, u"100"_s, u"1000"_s} << u"error:请选择控制节点（至少选一个）"_s;
        QTest::newRow("nodes, no ratios")
            << u"nodes"_s << QStringList{u"2009-03-01"_s, u""_s, u"1000"_s} << u"error:请输入收/付款比例"_s;

        // 100 / 12 rounds to 8.33; eleven rows take 91.63 and December gets 8.37.
        QStringList monthly;
        for (int m = 1; m <= 11; ++m)
            monthly.append(u"2009/%1/01 8.33"_s.arg(m, 2, 10, QChar(u'0')));
        monthly.append(u"2009/12/01 8.37"_s);
        QTest::newRow("period, monthly over a year")
            << u"period"_s << QStringList{u"2009-01-01"_s, u"2009-12-31"_s, u"1"_s, u"100"_s} << monthly.join(u';');
        // Each date is stepped from the one before, so a day lost in April stays lost: 31, 30, 30,
        // 30. Stepping from the start each time would give 07-31.
        QTest::newRow("period, quarterly")
            << u"period"_s << QStringList{u"2009-01-31"_s, u"2009-12-31"_s, u"3"_s, u"1000"_s}
            << u"2009/01/31 250.00;2009/04/30 250.00;2009/07/30 250.00;2009/10/30 250.00"_s;
        QTest::newRow("period, start after end")
            << u"period"_s << QStringList{u"2009-12-31"_s, u"2009-01-01"_s, u"1"_s, u"100"_s}
            << u"error:起始日期晚于终止日期，无法生成计划"_s;

        // The shortened day carries on here too: after 02-28 comes 03-28, not 03-31.
        QTest::newRow("long-term, monthly from a month's last day")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"3"_s, u"500"_s, u"1"_s}
            << u"2009/01/31 500.00;2009/02/28 500.00;2009/03/28 500.00"_s;
        // The amount is for each row and is not divided; a step of 12 months makes the plan
        // yearly.
        QTest::newRow("long-term, yearly")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"2"_s, u"1200.5"_s, u"12"_s}
            << u"2009/01/31 1200.50;2010/01/31 1200.50"_s;
        QTest::newRow("long-term, amount missing")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"3"_s, u"0"_s, u"1"_s} << u"error:请输入计划每次金额"_s;
        QTest::newRow("long-term, count missing")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"abc"_s, u"500"_s, u"1"_s} << u"error:请输入计划次数"_s;
    }
    // A count is refused with its box's message before any row is made
    // when the grid or the date column could not hold the plan.
    void countsThePlanHolds_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");   // the number of rows, or the refusal
        // With 10000 rows each share is 100 / 10000 = 0.01, exactly one fen, so no share is
        // rounded away to zero.
        const auto equal = [](const QString& count) {
            return QStringList{u"100"_s, count, u"2"_s, u"0"_s, u"2009-01-01"_s, u"2009-12-31"_s, u"1"_s, u"0"_s};
        };
        QTest::newRow("equal, as many as the grid takes") << u"equal"_s << equal(u"10000"_s) << u"10000"_s;
        QTest::newRow("equal, one more") << u"equal"_s << equal(u"10001"_s) << u"error:请输入整数！"_s;
        QTest::newRow("equal, past 64 bits") << u"equal"_s << equal(u"99999999999999999999"_s) << u"error:请输入整数！"_s;
        QTest::newRow("equal, an exponent") << u"equal"_s << equal(u"1e300"_s) << u"error:请输入整数！"_s;
        QTest::newRow("long-term, as many as the grid takes")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"10000"_s, u"5"_s, u"1"_s} << u"10000"_s;
        QTest::newRow("long-term, one more")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"10001"_s, u"5"_s, u"1"_s} << u"error:请输入计划次数"_s;
        QTest::newRow("long-term, past 64 bits")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"99999999999999999999"_s, u"5"_s, u"1"_s}
            << u"error:请输入计划次数"_s;
        // From 2009, row 7991 falls in 2009 + 7990 = 9999; one more would need the year 10000.
        QTest::newRow("long-term, yearly to 9999")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"7991"_s, u"5"_s, u"12"_s} << u"7991"_s;
        QTest::newRow("long-term, yearly past 9999")
            << u"long"_s << QStringList{u"2009-01-31"_s, u"7992"_s, u"5"_s, u"12"_s} << u"error:请输入计划次数"_s;
        // From 1990-01 to 2823-04 is 833 * 12 + 3 = 9999 months, and the start itself makes 10000
        // rows.
        QTest::newRow("period, as many as the grid takes")
            << u"period"_s << QStringList{u"1990-01-01"_s, u"2823-04-01"_s, u"1"_s, u"100"_s} << u"10000"_s;
        // A period plan is given no count, only dates and a step, so the refusal names the dates.
        QTest::newRow("period, one more")
            << u"period"_s << QStringList{u"1990-01-01"_s, u"2823-05-01"_s, u"1"_s, u"100"_s}
            << u"error:起始日期或终止日期非法，请输入正确的日期值"_s;
    }
    void countsThePlanHolds()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const QString rows = run(method, args);
        // Rows are joined by ";", so 10000 rows hold 9999 of them; a refusal is compared as its
        // full text.
        QCOMPARE(rows.startsWith(u"error:"_s) ? rows : QString::number(rows.count(u';') + 1), expected);
    }

    void generators()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(run(method, args), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlanGenerators)
#include "test_PlanGenerators.moc"
