#include "platform/grid/FlexGrid.h"
// A column aligned by its number.
void Window::build() { grid_->setColAlignment(3, Qt::AlignRight); }
