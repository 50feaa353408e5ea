#include "platform/grid/FlexGrid.h"
// The in-place editor writes what was typed into the grid, and the total
// reads those cells as stored figures.
void Window::editorEnter()
{
    grid_->setTextMatrix(row, col, editor_->text());
    Money total;
    for (int r = 1; r < grid_->rows(); ++r)
        total += platform::shownAmount(grid_->textMatrix(r, 2));
}
