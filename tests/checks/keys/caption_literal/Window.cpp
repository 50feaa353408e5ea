#include "platform/grid/FlexGrid.h"
// A caption row dressed up to a column given by number.
void Window::build() { grid_->dressAsCaptionRow(0, first, 5); }
