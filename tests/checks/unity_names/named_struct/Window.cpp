namespace claims {
// The row the window keeps.
struct ShownRow {
    int key = 0;
};
} // namespace claims
