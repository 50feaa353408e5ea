#include "platform/grid/FlexGrid.h"
// A cell written by the number of its column, the row an expression.
void Window::fill(const Row& x) { grid.setTextMatrix(grid.rows() - 1, 2, x.name); }
