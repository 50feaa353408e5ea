#include "platform/grid/FlexGrid.h"
// The number first.
void Window::clicked(int row, int column)
{
    if (3 == column)
        open(row);
}
