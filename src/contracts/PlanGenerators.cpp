/*
 * Turns a total or a fixed amount into rows of date text and amount for a payment plan. Each
 * generator first refuses input it cannot use, then works out the dates and amounts. Where a total
 * is split, the rounded parts seldom add up to it, so one row absorbs the difference: the first or
 * last in equalAmounts, the last in the ratio, node and period plans. The long-term plan splits
 * nothing and repeats its amount in each row.
 */
#include "contracts/PlanGenerators.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace contracts {

namespace {

enum class Half { Even, AwayFromZero };

// num ÷ den rounded to a multiple of `quantum` (all in ten-thousandths).
qint64 divideRounded(qint64 num, qint64 den, qint64 quantum, Half half)
{
    // Moving the sign to the numerator keeps step positive, which the comparisons below rely on;
    // den must not be zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 step = den * quantum;
    qint64 q = num / step;
    const qint64 rem = num % step;
    const qint64 twice = 2 * (rem < 0 ? -rem : rem);
    const int sign = num < 0 ? -1 : 1;
    // Division truncates toward zero, so rounding up means one step further in the direction of
    // the sign. With num 250, den 1 and quantum 100, q is 2 and the remainder is exactly half:
    // Even stays at 200, AwayFromZero gives 300.
    if (twice > step || (twice == step && (half == Half::AwayFromZero || q % 2 != 0)))
        q += sign;
    return q * quantum;
}

// What a "0.00" cell shows, as an amount.
Money shown(Money m)
{
    return Money::fromText(m.toText());
}

// The last row takes what its amount and the others leave of the total.
void restToLast(QList<GeneratedRow>& rows, Money total)
{
    if (rows.isEmpty())
        return;
    // The sum includes the last row, so total - sum is what is missing, or negative when the parts
    // exceed the total. Three rows of 33.33 for 100.00 leave 0.01, and the last becomes 33.34.
    // Ratios that do not add up to 100 are evened out here too: 30/30/30 of 1000.00 ends with
    // 400.00.
    Money sum;
    for (const GeneratedRow& r : rows)
        sum += r.amount;
    rows.last().amount = shown(rows.last().amount + (total - sum));
}

qint64 wholeOf(const QString& text)
{
    return platform::rt::toWhole(platform::rt::val(platform::rt::asciiDigits(text)));
}

// A percentage, to four decimals.
Money ratioOf(const QString& text)
{
    const QString t = platform::rt::asciiDigits(text).trimmed();
    if (!platform::rt::isNumeric(t))
        throw RuleError(generatorTexts::ratioNotNumber.arg(text));
    return Money::fromText(t);
}

// total × ratio ÷ 100 as a "0.00" cell shows it: the product of the two
// ten-thousandths counts, brought to whole cents in one rounding.
Money share(Money total, Money ratio)
{
    // For 1000.00 at 30 percent, 10,000,000 × 300,000 ÷ 100,000,000 gives 30,000 cents; the final
    // × 100 turns cents into ten-thousandths, that is 300.00.
    constexpr qint64 unitsPerCentPercent = 10000LL * 100 * 100;   // ratio scale × percent × cent scale
    return Money::fromUnits(Money::mulDivUnits(total.units(), ratio.units(), unitsPerCentPercent)) * 100;
}

// The last day a DATETIME column holds.
const QDate lastStoredDate(9999, 12, 31);

// Numbers months without a gap at the year's end, so a difference is a distance in months:
// December 2024 is 24300 and January 2025 is 24301. The day plays no part.
int monthIndex(const QDate& d)
{
    return d.year() * 12 + d.month();
}

} // namespace

QList<GeneratedRow> equalAmounts(const EqualAmountsInput& in)
{
    if (platform::rt::trimBlanks(in.countText).isEmpty())
        throw GeneratorRefusal(GeneratorRefusal::Kind::WholeCount, generatorTexts::wholeCount);
    const QDate floor(1990, 1, 1);
    if (!in.start.isValid() || !in.end.isValid() || in.start < floor || in.end < floor)
        throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::badRange);
    const qint64 n = wholeOf(in.countText);
    if (n <= 0)
        throw RuleError(generatorTexts::positiveCount);
    if (n > maxGeneratedRows)
        throw GeneratorRefusal(GeneratorRefusal::Kind::WholeCount, generatorTexts::wholeCount);
    // Two digits give a quantum of 100 ten-thousandths, a cent; no digits give 10,000, a whole
    // unit.
    const int digits = qBound(0, in.digits, 2);
    qint64 quantum = 1;
    for (int i = digits; i < 4; ++i)
        quantum *= 10;
    const Money each = Money::fromUnits(divideRounded(in.total.units(), n, quantum, Half::Even));
    // Can be negative: 200.00 in three parts gives 66.67 each and a rest of -0.01.
    const Money rest = in.total - each * n;

    const double day = platform::rt::val(platform::rt::asciiDigits(in.dayText));
    // Days 29 to 31 are missing from some months, so for these, and for no day at all, the dates
    // are spaced by days instead of months.
    const bool daySteps = day > 28 || day == 0;
    const qint64 span = daySteps ? in.start.daysTo(in.end) + 1 : monthIndex(in.end) - monthIndex(in.start);
    // From January to July with three rows the span is 6 months and the step 2. That gives
    // January, March and May, or March, May and July with afterWork, which starts one step later.
    const qint64 step = platform::rt::toWhole(double(span) / double(n));

    QList<GeneratedRow> rows;
    for (qint64 i = 1; i <= n; ++i) {
        const qint64 k = in.afterWork ? i : i - 1;
        QString date;
        if (daySteps)
            date = platform::rt::format(in.start.addDays(k * step), platform::rt::forms::dashDate);
        else
            date = platform::rt::format(in.start.addMonths(int(k * step)), platform::rt::forms::dashMonth) + u'-'
                + in.dayText;
        rows.append({date, each});
    }
    // n is at least 1 here, so there is a row to take the rest.
    GeneratedRow& taker = in.lastTakesRest ? rows.last() : rows.first();
    taker.amount = each + rest;
    return rows;
}

QList<GeneratedRow> ratioPlan(const QString& ratioText, Money total)
{
    if (ratioText.isEmpty())
        throw RuleError(generatorTexts::ratioDates);
    QList<int> opens, closes, slashes;
    // The positions of the marks cut the text into pieces such as 30[20240115]/70[20240601], a
    // ratio followed by its date in brackets.
    for (int i = 0; i < ratioText.size(); ++i) {
        if (ratioText[i] == u'[')
            opens.append(i);
        else if (ratioText[i] == u']')
            closes.append(i);
        else if (ratioText[i] == u'/')
            slashes.append(i);
    }
    if (opens.size() != closes.size())
        throw RuleError(generatorTexts::bracketsMismatch);
    // Text without any brackets is refused here as well, since its slash count can never be -1.
    if (slashes.size() != opens.size() - 1)
        throw RuleError(generatorTexts::slashesMismatch);
    QList<GeneratedRow> rows;
    for (int j = 0; j < opens.size(); ++j) {
        // A ratio starts just after the previous slash. In the example above the slash is at 12
        // and the second bracket opens at 15, so the ratio is read from 13 with length 2, "70".
        const int from = j == 0 ? 0 : slashes[j - 1] + 1;
        const Money ratio = ratioOf(ratioText.mid(from, opens[j] - from));
        const QString dateText = ratioText.mid(opens[j] + 1, closes[j] - opens[j] - 1);
        const QDate date = QDate::fromString(dateText.trimmed(), u"yyyyMMdd"_s);
        if (dateText.trimmed().size() != 8 || !date.isValid())
            throw RuleError(generatorTexts::ratioDateInvalid.arg(dateText));
        rows.append({platform::rt::format(date, platform::rt::forms::slashDate), share(total, ratio)});
    }
    restToLast(rows, total);
    return rows;
}

QList<GeneratedRow> nodePlan(const QList<QDate>& nodeDates, const QString& ratioText, Money total)
{
    if (nodeDates.isEmpty())
        throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::chooseNodes);
    if (ratioText.isEmpty())
        throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::nodeRatios);
    const QStringList parts = ratioText.split(u'/');
    // Ratios and dates are paired by position, so the order of nodeDates decides which node gets
    // which share.
    if (parts.size() != nodeDates.size())
        throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::nodeRatiosMismatch);
    QList<GeneratedRow> rows;
    for (int i = 0; i < parts.size(); ++i)
        rows.append(
            {platform::rt::format(nodeDates[i], platform::rt::forms::shortDate), share(total, ratioOf(parts[i]))});
    restToLast(rows, total);
    return rows;
}

QList<GeneratedRow> periodPlan(const QDate& start, const QDate& end, int months, Money total)
{
    if (!start.isValid() || !end.isValid() || start > end)
        throw RuleError(generatorTexts::startAfterEnd);
    qint64 count = 0;
    // Both ends count: 10 January to 10 April by single months makes four rows. The row limit also
    // ends the loop when months is 0 and the date never moves on.
    for (QDate d = start; d <= end; d = d.addMonths(months))
        if (++count > maxGeneratedRows)
            throw GeneratorRefusal(GeneratorRefusal::Kind::Plain, generatorTexts::badRange);
    // count is at least 1, because start is not after end. For 100.02 in four rows, 25.005 rounds
    // to 25.01, and restToLast brings the last row down to 24.99.
    const Money each = Money::fromUnits(divideRounded(total.units(), count, 100, Half::AwayFromZero));
    QList<GeneratedRow> rows;
    QDate d = start;
    // Has to step the date just as the counting loop does, or the rows would no longer match the
    // count.
    for (qint64 i = 0; i < count; ++i, d = d.addMonths(months))
        rows.append({platform::rt::format(d, platform::rt::forms::slashDate), each});
    restToLast(rows, total);
    return rows;
}

QList<GeneratedRow> longTermPlan(const QDate& first, const QString& countText, Money amount, int months)
{
    if (amount.isZero())
        throw AmountEachError();
    // The count is checked against the row limit before it is multiplied by months, which keeps a
    // huge entry out of the int conversion.
    const qint64 count = wholeOf(countText);
    if (platform::rt::val(platform::rt::asciiDigits(countText)) == 0)
        throw GeneratorRefusal(GeneratorRefusal::Kind::CountNeeded, generatorTexts::countNeeded);
    // No more rows than the grid takes, and no date past the last day the
    // plan's date column holds.
    if (count > maxGeneratedRows
        || (count > 0 && first.addMonths(int((count - 1) * months)) > lastStoredDate))
        throw GeneratorRefusal(GeneratorRefusal::Kind::CountNeeded, generatorTexts::countNeeded);
    QList<GeneratedRow> rows;
    QDate d = first;
    for (qint64 i = 0; i < count; ++i, d = d.addMonths(months))
        rows.append({platform::rt::format(d, platform::rt::forms::slashDate), shown(amount)});
    return rows;
}

} // namespace contracts
