#pragma once

#include <QString>

namespace platform {
class FlexGrid;
}

namespace contracts {

// Lays a grid out by a format string: one heading per "|"-separated part, a
// leading "<", "^" or ">" aligning the column left, centre or right, the
// blanks after a heading widening its column. One fixed row and column.
void setGridLayout(platform::FlexGrid& grid, const QString& formatString);

// Widens each column from `first` to `last` whose width is less than the
// row's cell text plus 90 twips to that width; with `heights`, also raises
// the row to the text's height plus 40 twips. Nothing ever shrinks.
void fitGridRow(platform::FlexGrid& grid, int row, int first, int last, bool heights = false);

// Appends a row of cells and makes it current; answers its index.
int appendGridRow(platform::FlexGrid& grid, const QStringList& cells);

} // namespace contracts
