#include "platform/grid/FlexGrid.h"
// A place the allow-list lets through with its reason.
void Window::show(int r) { name_->setText(grid_->textMatrix(r, 3)); }
