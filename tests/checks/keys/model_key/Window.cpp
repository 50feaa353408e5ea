#include "platform/grid/FlexGrid.h"
// The grid's model read for the key.
void Window::remove(int r) { service_.remove(grid_->gridModel()->text(r, keyCol).toLongLong()); }
