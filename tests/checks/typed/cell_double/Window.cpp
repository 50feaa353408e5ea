#include "platform/grid/FlexGrid.h"
// A cell read as a fraction by the toolkit.
void Window::total()
{
    sum += grid_->textMatrix(r, 4).toDouble();
}
