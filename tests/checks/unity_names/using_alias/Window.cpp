namespace {
// What the window keeps of a row.
using Row = QPair<int, QString>;
} // namespace
