namespace contracts::payments {
// The kinds of a payment line.
enum class LineKind { Plan, Extra };
} // namespace contracts::payments
