/*
 * Checks the formula evaluator with tables of short formulas, each run through evaluateFormula().
 * Three outcomes are kept apart: a formula that can be worked out gives a number, one that is
 * malformed or has no result gives an empty optional, and one nested past formulaNestingLimit
 * throws a RuleError. The values(), failures() and nesting() slots take one outcome group each,
 * fed row by row by the matching _data slot.
 */
#include "evaluation/objective/FormulaEvaluator.h"
#include "platform/core/AppError.h"

#include <QTest>

#include <cmath>

using evaluation::objective::evaluateFormula;
using evaluation::objective::formulaNestingLimit;

namespace {

// `open` repeated n times, then 1, then `close` repeated n times.
QString nested(const QString& open, qsizetype n, const QString& close = {})
{
    // With n = 2, brackets give "((1))"; a prefix such as "-" needs no closing part and gives
    // "--1".
    return open.repeated(n) + u'1' + close.repeated(n);
}

} // namespace

class TestFormulaEvaluator : public QObject {
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        struct Case { const char* name; const char* formula; double expected; };
        // The rows fix Basic's operator rules, which differ from those of C++. Powers chain from
        // the left, so 2^3^2 is 8^2 = 64, and bind tighter than a sign, so -2^2 is -4. Integer
        // division and Mod round their operands half to even first: 5.5\2 becomes 6\2 = 3, and 6.5
        // Mod 4 becomes 6 Mod 4 = 2. Integer division comes before Mod and Mod before addition, so
        // 1+7 mod 4 is 1+3 = 4. True is -1, all bits set, which lets the bitwise And, Or and Not
        // join comparisons as well as numbers.
        const Case cases[] = {
            {"number", "42", 42},
            {"decimal", "2.5", 2.5},
            {"leading point", ".5", 0.5},
            {"exponent", "1.5E3", 1500},
            {"negative exponent", "25e-2", 0.25},
            {"blanks", "  1 +  2 ", 3},
            {"sum and product", "1+2*3", 7},
            {"parentheses", "(1+2)*3", 9},
            {"division", "7/2", 3.5},
            {"left to right", "8/4/2", 1},
            {"subtraction chain", "10-3-2", 5},
            {"double minus", "10--5", 15},
            {"plus minus", "10+-5", 5},
            {"product with sign", "2*-3", -6},
            {"power", "2^10", 1024},
            {"power chain is left to right", "2^3^2", 64},
            {"negation after power", "-2^2", -4},
            {"negative exponent", "2^-1", 0.5},
            {"parenthesised negative base", "(-2)^2", 4},
            {"power before product", "3*2^2", 12},
            {"fractional power", "9^0.5", 3},
            {"integer division", "7\\2", 3},
            {"integer division truncates", "-7\\2", -3},
            {"integer division rounds half to even", "5.5\\2", 3},
            {"integer division rounds halves down to even", "4.5\\2", 2},
            {"integer division after product", "2*3\\4", 1},
            {"mod", "7 Mod 3", 1},
            {"mod keeps the dividend's sign", "-7 Mod 3", -1},
            {"mod of negative divisor", "7 Mod -3", 1},
            {"mod rounds half to even", "6.5 Mod 4", 2},
            {"mod after integer division", "7\\2 Mod 2", 1},
            {"mod before sum", "1+7 mod 4", 4},
            {"equal true", "1=1", -1},
            {"equal false", "1=2", 0},
            {"unequal", "1<>2", -1},
            {"less", "1<2", -1},
            {"greater", "1>2", 0},
            {"less or equal", "2<=2", -1},
            {"greater or equal", "1>=2", 0},
            {"comparison after sum", "1+1=2", -1},
            {"not", "Not 0", -1},
            {"not of a comparison", "Not 1=2", -1},
            {"and", "6 And 3", 2},
            {"or", "6 Or 3", 7},
            {"xor", "6 Xor 3", 5},
            {"and before or", "1 Or 2 And 0", 1},
            {"comparisons joined", "(1<2) And (3>2)", -1},
            {"keywords ignore case", "7 MOD 3 + 1 aNd 3", 2},
            {"abs", "Abs(-3.5)", 3.5},
            {"int rounds down", "Int(-2.5)", -3},
            {"fix truncates", "Fix(-2.5)", -2},
            {"sgn", "Sgn(-0.1)", -1},
            {"sgn of zero", "Sgn(0)", 0},
            {"sqr", "Sqr(16)", 4},
            {"exp", "Exp(0)", 1},
            {"log", "Log(1)", 0},
            {"round half to even", "Round(2.5)", 2},
            {"round half up to even", "Round(3.5)", 4},
            {"round to places", "Round(1.235, 2)", 1.24},
            {"cint half to even", "CInt(2.5)", 2},
            {"clng", "CLng(-3.5)", -4},
            {"cdbl", "CDbl(7)", 7},
            {"function names ignore case", "ABS(-1)+sqr(4)", 3},
            {"nested calls", "Round(Sqr(2)*100)/100", 1.41},
            {"raw values", "12500/1000", 12.5},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QString::fromUtf8(c.formula) << c.expected;
    }

    void values()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        const std::optional<double> value = evaluateFormula(formula);
        // A failed check returns here, so the next line never reads an empty optional.
        QVERIFY2(value.has_value(), qPrintable(formula));
        // Results are doubles, and steps such as 141/100 are not exact in binary, hence a small
        // tolerance instead of equality.
        QVERIFY2(std::fabs(*value - expected) < 1e-9, qPrintable(QString::number(*value)));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("formula");
        // Several rows sit just past a boundary. CInt(32767.5) rounds to 32768, one more than 16
        // bits hold, and CLng(2147483648) is one more than 32 bits hold. In 1\0.5 the divisor
        // rounds to even, to 0, so it counts as division by zero. "*2", "3*" and "/1000" are what
        // remains when an operand is empty; that must not be taken as 0. A token still in square
        // brackets is refused as well, so tokens have to be replaced before evaluation.
        const char* cases[][2] = {
            {"empty", ""},
            {"blank", "   "},
            {"division by zero", "1/0"},
            {"zero by zero", "0/0"},
            {"integer division by zero", "1\\0"},
            {"integer division by a half", "1\\0.5"},
            {"mod by zero", "5 Mod 0"},
            {"overflow of a product", "1E200*1E200"},
            {"overflow of a power", "10^400"},
            {"zero to a negative power", "0^-1"},
            {"negative root", "Sqr(-1)"},
            {"negative base fractional power", "(-8)^(1/3)"},
            {"log of zero", "Log(0)"},
            {"log of a negative", "Log(-1)"},
            {"exp overflow", "Exp(1000)"},
            {"cint outside 16 bits", "CInt(32767.5)"},
            {"clng outside 32 bits", "CLng(2147483648)"},
            {"integer operator outside 32 bits", "3000000000 And 1"},
            {"empty first operand", "*2"},
            {"empty last operand", "3*"},
            {"empty cell in a product", "/1000"},
            {"empty parentheses", "()"},
            {"open parenthesis", "(1+2"},
            {"stray parenthesis", "1+2)"},
            {"text", "\"abc\""},
            {"text operand", "1+\"2\""},
            {"unknown name", "x+1"},
            {"unknown function", "Foo(1)"},
            {"object creation", "CreateObject(\"x\")"},
            {"function without parentheses", "Abs 1"},
            {"round with three arguments", "Round(1,2,3)"},
            {"round to negative places", "Round(12,-1)"},
            {"unreplaced token", "[Y-000001]/1000"},
            {"two numbers", "1 2"},
            {"two points", "1.2.3"},
            {"bare exponent", "1E"},
            {"statement separator", "1:2"},
            {"line break", "1\n+2"},
            {"concatenation", "1&2"},
        };
        for (const auto& c : cases)
            QTest::newRow(c[0]) << QString::fromUtf8(c[1]);
    }

    void failures()
    {
        QFETCH(QString, formula);
        // These formulas must fail by returning no value; an exception thrown here would fail the
        // test.
        const std::optional<double> value = evaluateFormula(formula);
        // value_or() lets the message be built without reading an optional that is empty, as it
        // should be.
        QVERIFY2(!value.has_value(), qPrintable(QString::number(value.value_or(0))));
    }

    // Brackets, calls and signs nest down to the limit; past it the formula
    // is refused, however deep, instead of taking the stack with it.
    void nesting_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("refused");
        // The rows are built from the evaluator's own constant, so they follow the limit if it
        // changes.
        const qsizetype limit = formulaNestingLimit;
        const QString open = QStringLiteral("("), close = QStringLiteral(")");
        // Each pair of rows brackets the limit: exactly the limit is still evaluated, and one
        // level more is refused.
        QTest::newRow("brackets at the limit") << nested(open, limit, close) << false;
        QTest::newRow("brackets past the limit") << nested(open, limit + 1, close) << true;
        QTest::newRow("calls at the limit") << nested(QStringLiteral("Abs("), limit, close) << false;
        QTest::newRow("calls past the limit") << nested(QStringLiteral("Abs("), limit + 1, close) << true;
        QTest::newRow("signs at the limit") << nested(QStringLiteral("-"), limit) << false;
        // Each repeat adds two signs, so this row holds twice the limit, and plus signs must count
        // as well as minus signs.
        QTest::newRow("signs past the limit") << nested(QStringLiteral("+-"), limit) << true;
        QTest::newRow("not past the limit") << nested(QStringLiteral("Not "), limit + 1) << true;
        // The signs stand after a power operator, so the limit has to hold for an exponent's signs
        // as well as for those that begin a formula.
        QTest::newRow("exponent signs past the limit") << QStringLiteral("2^") + nested(QStringLiteral("-"), limit + 1)
                                                       << true;
        // The missing closing brackets alone would make this an ordinary failure without a value.
        // The row expects the exception, so the depth must be noticed before the end of the text
        // is reached.
        QTest::newRow("100,000 brackets never closed") << QStringLiteral("(").repeated(100000) << true;
        // The deep part is only an operand here, as when a stored value takes a token's place in a
        // longer formula.
        QTest::newRow("100,000 brackets") << nested(open, 100000, close) + QStringLiteral("/1000") << true;
    }

    void nesting()
    {
        QFETCH(QString, formula);
        QFETCH(bool, refused);
        if (!refused) {
            // Only the presence of a value matters at the limit; the number itself is not
            // compared.
            QVERIFY(evaluateFormula(formula).has_value());
            return;
        }
        // Returning an empty optional is not enough past the limit: control would then reach
        // QFAIL. An exception of an unrelated type is not caught here and fails the test too.
        try {
            evaluateFormula(formula);
            QFAIL("the formula was evaluated");
        } catch (const platform::RuleError& e) {
            // The description has to name the limit, so that the user learns how deep a formula
            // may go; the rest of the wording is left open.
            QVERIFY2(e.description().contains(QString::number(formulaNestingLimit)), qPrintable(e.description()));
        }
    }
};

// The evaluator needs no widgets, so the test runs on a plain QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestFormulaEvaluator)
#include "test_FormulaEvaluator.moc"
