#include "platform/grid/FlexGrid.h"
// A clicked column told by its number.
void Window::clicked(int row, int col)
{
    if (col == 4)
        open(row);
}
