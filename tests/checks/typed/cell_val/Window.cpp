#include "platform/grid/FlexGrid.h"
// A cell the editor wrote, read by its leading number.
void Window::total() { sum += rt::val(grid_->textMatrix(r, 4)); }
