#include "platform/grid/FlexGrid.h"
// A column hidden by its number.
void Window::build() { grid_->setColWidth(4, 0); }
