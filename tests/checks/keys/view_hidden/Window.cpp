#include "platform/grid/FlexGrid.h"
// A grid made here, its key column hidden by number.
void Window::build()
{
    auto* grid = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid2"_s);
    grid->setColumnHidden(2, true);
}
