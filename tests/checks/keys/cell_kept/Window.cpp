#include "platform/grid/FlexGrid.h"
// The cell kept in a variable first.
void Window::remove(int r)
{
    const QString id = grid_->textMatrix(r, keyCol);
    if (!id.isEmpty())
        service_.remove(id.toLongLong());
}
