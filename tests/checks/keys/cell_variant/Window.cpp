#include "platform/grid/FlexGrid.h"
// Through a QVariant of the cell.
void Window::remove(int r) { service_.remove(QVariant(grid_->textMatrix(r, keyCol)).toULongLong()); }
