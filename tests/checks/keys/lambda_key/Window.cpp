#include "platform/grid/FlexGrid.h"
// A lambda around a cell read, its text read as a key.
void Window::remove(int r)
{
    auto cell = [&](int c) { return grid_->textMatrix(r, c); };
    if (!cell(nameCol).isEmpty())
        service_.remove(cell(keyCol).toLongLong());
}
