#pragma once

#include <QString>

#include <optional>

namespace evaluation::objective {

// Evaluates an objective-data formula once its raw-data tokens have been
// replaced by the object's values. The language is the arithmetic of the old
// VBScript Eval and nothing more: numbers, parentheses, ^ (power, left to
// right, tighter than negation), unary - and +, * and /, \ (integer division),
// Mod, + and -, the comparisons = <> < > <= >= (true -1, false 0), Not, And,
// Or and Xor (bitwise on 32-bit integers), and the functions Abs, Int, Fix,
// Sgn, Sqr, Exp, Log, Round, CInt, CLng and CDbl. Names and keywords ignore
// letter case. There are no strings, variables or objects.
//
// Returns no value when the text is no such expression or its evaluation
// fails: division by zero, overflow, a negative root or logarithm, an empty
// operand, any other name or character (an unreplaced "[Y-...]" token too).
// Throws RuleError when brackets, calls and signs nest deeper than
// formulaNestingLimit: such a text (a stored value can bring one in) is
// refused rather than followed down until the stack runs out.
std::optional<double> evaluateFormula(const QString& text);

inline constexpr int formulaNestingLimit = 200;

} // namespace evaluation::objective
