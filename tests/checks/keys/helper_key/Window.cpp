#include "platform/grid/FlexGrid.h"
// A helper of the window returning a cell, its text read as a key.
QString Window::cellText(int r, int c) const { return grid_->textMatrix(r, c).trimmed(); }

void Window::remove(int r) { service_.remove(cellText(r, keyCol).toInt()); }
