namespace claims {
// The window's view of one line.
class LineView {
    int key = 0;
};
} // namespace claims
