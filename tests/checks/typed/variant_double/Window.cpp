#include "platform/grid/FlexGrid.h"
// A cell read through a variant.
void Window::total() { sum += QVariant(grid_->textMatrix(r, 3)).toDouble(); }
