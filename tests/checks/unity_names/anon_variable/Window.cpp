namespace {
// The row the user last chose.
int lastRow = 0;
} // namespace
