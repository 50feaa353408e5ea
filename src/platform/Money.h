#pragma once

#include <QString>
#include <QVariant>

#include <compare>

namespace platform {

// An exact amount of money with the four decimal places the fee and
// sign-off tables hold. Sums and differences are exact; text is read with
// the runtime's leading-number rule and shown as "0.00", a half rounded away
// from zero.
class Money {
public:
    constexpr Money() = default;

    // The leading number of a text (rt::val's rule: "12.5元" -> 12.5, "" and
    // "abc" -> 0), rounded to four places, a half away from zero.
    static Money fromText(const QString& text);
    // A value read from the database: a number, a decimal text, or Null (0).
    static Money fromValue(const QVariant& value);
    static constexpr Money fromUnits(qint64 tenThousandths) { Money m; m.units_ = tenThousandths; return m; }
    static Money fromDouble(double value);

    qint64 units() const { return units_; }
    bool isZero() const { return units_ == 0; }

    // "0.00": two decimals, a half away from zero, a minus sign when negative.
    QString toText() const;
    // The full value with four decimals, the form bound into statements.
    QString toDecimalText() const;
    // The value to bind: a double on SQLite would lose nothing at this scale,
    // but the decimal text keeps the server's DECIMAL column exact.
    QVariant toValue() const { return toDecimalText(); }
    double toDouble() const { return double(units_) / 10000.0; }

    Money operator+(Money other) const { return fromUnits(units_ + other.units_); }
    Money operator-(Money other) const { return fromUnits(units_ - other.units_); }
    Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money other) { units_ += other.units_; return *this; }
    Money& operator-=(Money other) { units_ -= other.units_; return *this; }
    auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;   // ten-thousandths
};

} // namespace platform
