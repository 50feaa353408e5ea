#include "platform/grid/FlexGrid.h"
// The grid's current column, compared with a number.
void Window::sort()
{
    if (grid_->col() >= 2)
        sortBy(grid_->col());
}
