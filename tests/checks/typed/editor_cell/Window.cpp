#include "platform/grid/FlexGrid.h"
// The lines' amounts are typed into a cell editor: their cells hold the
// figures, and the save reads one back from its text.
void Window::Window()
{
    lines_->addCellEditor(amount_, [this] { return takeAmount(); });
}

void Window::save()
{
    const Money amount = platform::typedCents(lines_->textMatrix(r, 4));
}
