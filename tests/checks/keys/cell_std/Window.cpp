#include "platform/grid/FlexGrid.h"
// The standard library's reader given a cell.
void Window::remove(int r) { service_.remove(std::stoll(grid_->textMatrix(r, keyCol).toStdString())); }
