#include "platform/grid/FlexGrid.h"
// A cell of a grid with a cell editor kept in a name first, then read as a
// figure; the current cell's text read as a fraction.
void Window::Window()
{
    shares_->addCellEditor(editor_, [this] { return take(); });
}

void Window::totals()
{
    const QString share = shares_->textMatrix(r, 2);
    const double part = shares_->text().toDouble();
    total += platform::shownAmount(share);
}
