#include "platform/grid/FlexGrid.h"
// A cell read by the number of its column.
void Window::show(int r) { name_->setText(grid_->textMatrix(r, 3)); }
