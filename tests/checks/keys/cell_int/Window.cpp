#include "platform/grid/FlexGrid.h"
// A record's key read back from a hidden cell.
void Window::remove(int r) { service_.remove(grid_->textMatrix(r, keyCol).toLongLong()); }
