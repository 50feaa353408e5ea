#pragma once

#include "platform/core/AppError.h"

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace platform {

// An exact amount of money with the four decimal places the fee and
// sign-off tables hold, in the range of the runtime's currency type
// (±922337203685477.5807). Sums and differences are exact; text is read with
// the runtime's leading-number rule and shown as "0.00", a half rounded away
// from zero. Reading, converting or computing a value beyond the range
// raises the overflow error (6, AppError) rather than wrapping.
class Money {
public:
    constexpr Money() = default;

    // The leading number of a text (rt::val's rule: "12.5元" -> 12.5, "" and
    // "abc" -> 0), rounded to four places, a half away from zero.
    static Money fromText(const QString& text);
    // A value read from the database: a number, a decimal text, or Null (0).
    // A double reads to the nearest ten-thousandth of its exact value.
    static Money fromValue(const QVariant& value);
    static constexpr Money fromUnits(qint64 tenThousandths) { Money m; m.units_ = tenThousandths; return m; }
    // The nearest ten-thousandth of the double's exact value, a half away
    // from zero.
    static Money fromDouble(double value);

    qint64 units() const { return units_; }
    bool isZero() const { return units_ == 0; }

    // The amount as toText() shows it: whole cents, a half away from zero.
    Money roundedToCents() const;
    // "0.00": two decimals, a half away from zero, a minus sign when negative.
    QString toText() const;
    // The full value with four decimals, the form bound into statements.
    QString toDecimalText() const;
    // The value as it reads plainly: no trailing zeros after the point, and
    // no point without decimals ("1.3", "2", "-0.05").
    QString toPlainText() const;
    // The value to bind: a double on SQLite would lose nothing at this scale,
    // but the decimal text keeps the server's DECIMAL column exact.
    QVariant toValue() const { return toDecimalText(); }
    double toDouble() const { return double(units_) / 10000.0; }

    // Sums and differences beyond the range raise the overflow error (6).
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    // The amount times a whole number (a quantity, a count of months).
    Money operator*(qint64 factor) const;
    // a × b ÷ divisor, rounded to a whole number a half away from zero: the
    // product of two amounts' ten-thousandths brought back to a scale.
    static qint64 mulDivUnits(qint64 a, qint64 b, qint64 divisor);
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;   // ten-thousandths
};

// The largest amount the embedded database keeps exactly. It stores amounts
// as doubles and reads them back to the nearest ten-thousandth: up to 2^39
// (549,755,813,888) the doubles lie closer than half a ten-thousandth to
// every amount of four places; just past it 549,755,813,888.0003 comes back
// as .0002, and 549,755,813,888.06 as .0601: past .05 cents are lost too.
inline constexpr Money largestEmbeddedAmount = Money::fromUnits(5497558138880000);

// The largest magnitude the database in use keeps exactly: set by Db when it
// opens a connection (the embedded file's until then; the server's decimal
// columns keep the whole range).
Money largestStoredAmount();
void setLargestStoredAmount(Money largest);
// The amount itself when the database in use keeps it exactly; otherwise the
// overflow error (6), so that nothing is stored that would not read back.
Money storableAmount(Money amount);

// An amount typed into a box, read once at the window's edge. Full-width
// digits, signs and commas read as theirs (rt::asciiDigits). A number
// (rt::isNumeric) is read whole, thousands commas included ("1,234.5" ->
// 1234.5), with or without `notNumberText`; a text that is not a number is
// refused with `notNumberText` (RuleError) or, where the box gives none, read
// as its leading number (Money::fromText: "12元" -> 12). An amount beyond the
// range, or beyond what the database in use keeps exactly (storableAmount),
// raises the overflow error (6) either way. Only for what a user typed: a
// stored figure is read as stored (Money::fromValue), whatever its size.
Money typedAmount(const QString& text, const QString& notNumberText = {});
// Whether typedAmount reads `text` whole, as the number it is (rt::isNumeric
// of its ASCII form: thousands commas, blanks around and a sign allowed),
// rather than refusing it or reading its leading number.
bool isFigure(const QString& text);
// The amount typedAmount reads from a text, before the limit of what the
// database in use keeps: for a box that rewrites what was typed in its own
// form, leaving the limit to the save. One past the range still raises the
// overflow error (6).
Money typedAmountUnchecked(const QString& text, const QString& notNumberText = {});

namespace amountTexts {
inline const QString twoDecimals = QStringLiteral("金额最多两位小数，请核对");
}
// The refusal of a typed amount finer than cents: a rule of its own kind, so
// that a window can tell it from the box's other refusals without reading
// its text.
class MoreThanCentsError : public RuleError {
public:
    MoreThanCentsError() : RuleError(amountTexts::twoDecimals) {}
};
// Whether the number typedAmount reads from a typed text has a digit other
// than 0 past the cents, judged on the digits as typed ("2500.00001" has,
// "12.500" and "1.2345e2" have not). A text with no number has none.
bool hasMoreThanCents(const QString& text);
// Whether that number has a digit other than 0 past `places` decimals, judged
// the same way: hasDigitsPast(text, 0) tells a whole number from one with a
// fraction ("2500.00001" has one, however far it lies).
bool hasDigitsPast(const QString& text, int places);
// A typed amount of money, which has cents and nothing finer:
// typedAmount(text, notNumberText), and a text with more than two decimals
// (hasMoreThanCents) is refused with MoreThanCentsError
// (amountTexts::twoDecimals) instead of being rounded away.
Money typedCents(const QString& text, const QString& notNumberText = {});
// A figure a window shows from what is stored or works out from stored
// figures, or one a box or cell editor took when it was typed: read as it
// stands, thousands commas included, whatever its size and its decimals.
// The limits of what may be typed are not applied to it again.
Money shownAmount(const QString& text);
// A box that may be left empty: nothing when it holds only blanks, else
// typedAmount(text, notNumberText).
std::optional<Money> typedAmountOrNone(const QString& text, const QString& notNumberText = {});
// The value to bind for an amount that may be missing: Null when it is.
QVariant amountValueOrNull(const std::optional<Money>& amount);

} // namespace platform
