namespace {
// The row a grid keeps.
struct ShownRow {
    int key = 0;
};
} // namespace
