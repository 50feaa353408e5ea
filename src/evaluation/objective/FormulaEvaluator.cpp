/*
 * Computes the number an arithmetic formula text stands for, by recursive descent and without
 * building a tree. evaluateFormula creates a Parser and calls run, which starts at the loosest
 * operator, parseXor; each level reads its operands from the next tighter one, down to
 * parsePrimary, where brackets and call arguments start again at parseXor. The levels share the
 * read position pos_ and the nesting count depth_, and work out their result as they read. A
 * failure at any depth is thrown as Fail or TooDeep, and evaluateFormula turns these into no value
 * or a RuleError.
 */
#include "evaluation/objective/FormulaEvaluator.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace evaluation::objective {

namespace {

// Thrown inside the evaluator only; evaluateFormula turns it into no value.
struct Fail {};
// Thrown inside the evaluator only; evaluateFormula refuses the formula.
struct TooDeep {};

// Double arithmetic yields infinity or NaN rather than throwing, so operators that can produce
// them pass their result through here: 1E308 * 10 fails the formula instead of carrying infinity
// on.
double checked(double value)
{
    if (!std::isfinite(value))
        throw Fail{};
    return value;
}

// A number rounded half to even and held in `bits` bits, as the old
// runtime's CInt / CLng and its integer operators take their operands.
qint64 toInteger(double value, int bits)
{
    if (!std::isfinite(value))
        throw Fail{};
    const double limit = std::ldexp(1.0, bits - 1);
    // A coarse test first, so that toWhole gets only values near the range; the exact test follows
    // the rounding. With 16 bits, 32767.5 passes here, rounds to 32768 and fails below, while
    // -32768.5 rounds to -32768 and is kept.
    if (value < -limit - 0.5 || value > limit + 0.5)
        throw Fail{};
    const qint64 whole = platform::rt::toWhole(value);
    if (whole < -static_cast<qint64>(limit) || whole > static_cast<qint64>(limit) - 1)
        throw Fail{};
    return whole;
}

qint32 toLong(double value) { return static_cast<qint32>(toInteger(value, 32)); }

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    double run()
    {
        const double value = parseXor();
        skipBlanks();
        // Text left over after a complete expression fails the formula: "1 2" stops after the 1.
        if (pos_ != s_.size())
            throw Fail{};
        return value;
    }

private:
    // One more level of brackets, a call's arguments or a sign: each is a
    // descent of the parser, which a formula may not take past the limit.
    class Nested {
    public:
        explicit Nested(Parser& p) : p_(p)
        {
            // When this throws, the destructor does not run and the count stays raised; that does
            // no harm, as TooDeep ends the whole evaluation.
            if (++p_.depth_ > formulaNestingLimit)
                throw TooDeep{};
        }
        ~Nested() { --p_.depth_; }
        // A copy would lower the count a second time when destroyed.
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& p_;
    };

    void skipBlanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == u'\t'))
            ++pos_;
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool takeText(QStringView text)
    {
        skipBlanks();
        if (QStringView(s_).mid(pos_).startsWith(text)) {
            pos_ += text.size();
            return true;
        }
        return false;
    }

    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // A keyword: the word itself, not the start of a longer name.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        const QStringView rest = QStringView(s_).mid(pos_);
        if (!rest.startsWith(word, Qt::CaseInsensitive))
            return false;
        // The word must end here: "Mod2" is not the operator, while "Mod 2" and "Mod(2)" are.
        if (rest.size() > word.size() && isNameChar(rest[word.size()]))
            return false;
        pos_ += word.size();
        return true;
    }

    // The loop applies operators of one level from left to right, with each operand first rounded
    // to a 32-bit integer: 6 Xor 3 is 5.
    double parseXor()
    {
        double value = parseOr();
        while (takeWord(u"Xor"))
            value = toLong(value) ^ toLong(parseOr());
        return value;
    }

    double parseOr()
    {
        double value = parseAnd();
        while (takeWord(u"Or"))
            value = toLong(value) | toLong(parseAnd());
        return value;
    }

    double parseAnd()
    {
        double value = parseNot();
        while (takeWord(u"And"))
            value = toLong(value) & toLong(parseNot());
        return value;
    }

    // Not binds looser than the comparisons: Not 1 = 2 inverts the 0 of the comparison and gives
    // -1. Repeated Not recurses, so it counts towards the nesting limit too.
    double parseNot()
    {
        if (takeWord(u"Not")) {
            const Nested nested(*this);
            return ~toLong(parseNot());
        }
        return parseComparison();
    }

    double parseComparison()
    {
        double value = parseAdditive();
        for (;;) {
            // The two-character signs are tried before < and >; otherwise "<=" would be taken as <
            // followed by an operand starting with =, which fails. Comparisons chain from the
            // left: 3 > 2 > 1 becomes -1 > 1, which is 0.
            if (takeText(u"<>"))
                value = value != parseAdditive() ? -1 : 0;
            else if (takeText(u"<="))
                value = value <= parseAdditive() ? -1 : 0;
            else if (takeText(u">="))
                value = value >= parseAdditive() ? -1 : 0;
            else if (take(u'<'))
                value = value < parseAdditive() ? -1 : 0;
            else if (take(u'>'))
                value = value > parseAdditive() ? -1 : 0;
            else if (take(u'='))
                value = value == parseAdditive() ? -1 : 0;
            else
                return value;
        }
    }

    double parseAdditive()
    {
        double value = parseMod();
        for (;;) {
            if (take(u'+'))
                value = checked(value + parseMod());
            else if (take(u'-'))
                value = checked(value - parseMod());
            else
                return value;
        }
    }

    double parseMod()
    {
        double value = parseIntegerDivision();
        while (takeWord(u"Mod")) {
            // Both operands are rounded first, so 10 Mod 3.5 is 10 Mod 4, which is 2. They are
            // held in 64 bits because -2147483648 % -1 overflows in 32. The result takes the
            // dividend's sign: -7 Mod 3 is -1.
            const qint64 dividend = toLong(value);
            const qint64 divisor = toLong(parseIntegerDivision());
            // Tested after the rounding, so a divisor of 0.4 counts as zero as well.
            if (divisor == 0)
                throw Fail{};
            value = static_cast<double>(dividend % divisor);
        }
        return value;
    }

    double parseIntegerDivision()
    {
        double value = parseMultiplicative();
        while (take(u'\\')) {
            const qint64 dividend = toLong(value);
            const qint64 divisor = toLong(parseMultiplicative());
            if (divisor == 0)
                throw Fail{};
            const qint64 quotient = dividend / divisor;
            if (quotient > std::numeric_limits<qint32>::max())
                throw Fail{};
            value = static_cast<double>(quotient);
        }
        return value;
    }

    double parseMultiplicative()
    {
        double value = parseUnary();
        for (;;) {
            if (take(u'*')) {
                value = checked(value * parseUnary());
            } else if (take(u'/')) {
                const double divisor = parseUnary();
                if (divisor == 0)
                    throw Fail{};
                value = checked(value / divisor);
            } else {
                return value;
            }
        }
    }

    // The sign applies to a whole power, since the operand comes from parsePower: -2^2 is -4. Each
    // sign in a row such as "--2" costs one nesting level.
    double parseUnary()
    {
        if (take(u'-')) {
            const Nested nested(*this);
            return -parseUnary();
        }
        if (take(u'+')) {
            const Nested nested(*this);
            return parseUnary();
        }
        return parsePower();
    }

    double parsePower()
    {
        double value = parsePrimary();
        // Powers group from the left: 2^3^2 is 8^2, which is 64.
        while (take(u'^'))
            value = power(value, parseExponent());
        return value;
    }

    // The right side of ^ may carry its own signs: 2^-1 is 0.5.
    double parseExponent()
    {
        if (take(u'-')) {
            const Nested nested(*this);
            return -parseExponent();
        }
        if (take(u'+')) {
            const Nested nested(*this);
            return parseExponent();
        }
        // Just one primary, so that a following ^ goes back to the loop in parsePower: 2^-1^2 is
        // 0.5^2, which is 0.25.
        return parsePrimary();
    }

    static double power(double base, double exponent)
    {
        if (base == 0 && exponent < 0)
            throw Fail{};
        // A negative base with a fractional exponent, such as (-8)^0.5, makes pow return NaN,
        // which checked turns into a failure.
        return checked(std::pow(base, exponent));
    }

    double parsePrimary()
    {
        skipBlanks();
        if (pos_ >= s_.size())
            throw Fail{};
        const QChar c = s_[pos_];
        if (c == u'(') {
            ++pos_;
            const Nested nested(*this);
            const double value = parseXor();
            if (!take(u')'))
                throw Fail{};
            return value;
        }
        if ((c >= u'0' && c <= u'9') || c == u'.')
            return parseNumber();
        if (c.isLetter())
            return parseCall();
        throw Fail{};
    }

    double parseNumber()
    {
        const qsizetype start = pos_;
        auto digits = [this] {
            qsizetype n = 0;
            while (pos_ < s_.size() && s_[pos_] >= u'0' && s_[pos_] <= u'9') {
                ++pos_;
                ++n;
            }
            return n;
        };
        qsizetype count = digits();
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            ++pos_;
            count += digits();
        }
        // Digits on one side of the point are enough, so .5 is a number, but a lone point fails.
        if (count == 0)
            throw Fail{};
        // An E directly after the number starts an exponent and needs at least one digit: 1.5E3 is
        // 1500, while 2E fails.
        if (pos_ < s_.size() && (s_[pos_] == u'E' || s_[pos_] == u'e')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == u'+' || s_[pos_] == u'-'))
                ++pos_;
            if (digits() == 0)
                throw Fail{};
        }
        bool ok = false;
        const double value = QStringView(s_).mid(start, pos_ - start).toDouble(&ok);
        if (!ok)
            throw Fail{};
        return checked(value);
    }

    double parseCall()
    {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        const QString name = s_.mid(start, pos_ - start).toLower();
        // A name must be followed by a bracket, which leaves no room for variables.
        if (!take(u'('))
            throw Fail{};
        const Nested nested(*this);
        std::vector<double> args;
        // One argument is read unconditionally, so Abs() fails here and call can rely on
        // args.front().
        args.push_back(parseXor());
        while (take(u','))
            args.push_back(parseXor());
        if (!take(u')'))
            throw Fail{};
        return call(name, args);
    }

    static double call(const QString& name, const std::vector<double>& args)
    {
        const double x = args.front();
        if (name == u"round") {
            if (args.size() > 2)
                throw Fail{};
            // The count of decimals is itself rounded to a whole number, and is 0 when left out.
            // Ties go to the even neighbour: Round(2.5) is 2.
            const qint64 decimals = args.size() == 2 ? toLong(args[1]) : 0;
            if (decimals < 0 || decimals > 15)
                throw Fail{};
            return platform::rt::roundHalfEven(x, static_cast<int>(decimals));
        }
        if (args.size() != 1)
            throw Fail{};
        if (name == u"abs")
            return std::fabs(x);
        // Int rounds down and Fix towards zero: for -2.5 they give -3 and -2.
        if (name == u"int")
            return std::floor(x);
        if (name == u"fix")
            return std::trunc(x);
        if (name == u"sgn")
            return x > 0 ? 1 : (x < 0 ? -1 : 0);
        if (name == u"sqr") {
            if (x < 0)
                throw Fail{};
            return std::sqrt(x);
        }
        if (name == u"exp")
            return checked(std::exp(x));
        if (name == u"log") {
            if (x <= 0)
                throw Fail{};
            return std::log(x);
        }
        // CInt keeps to 16 bits, so CInt(40000) fails where CLng(40000) gives 40000.
        if (name == u"cint")
            return static_cast<double>(toInteger(x, 16));
        if (name == u"clng")
            return static_cast<double>(toInteger(x, 32));
        if (name == u"cdbl")
            return x;
        throw Fail{};
    }

    // Held by reference, so the text must outlive the parser, as it does in evaluateFormula.
    const QString& s_;
    qsizetype pos_ = 0;
    // The levels open at the moment, not a total: (1)+(2) never goes above 1.
    int depth_ = 0;
};

} // namespace

std::optional<double> evaluateFormula(const QString& text)
{
    try {
        return Parser(text).run();
    } catch (const Fail&) {
        return std::nullopt;
    } catch (const TooDeep&) {
        throw platform::RuleError(
            u"运算公式中的括号、函数或正负号嵌套超过 %1 层，不能计算。请检查该项目的运算公式和原始数据。"_s.arg(
                formulaNestingLimit));
    }
}

} // namespace evaluation::objective
