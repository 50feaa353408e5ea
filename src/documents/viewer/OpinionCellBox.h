#pragma once

#include <QTextEdit>

namespace platform {
class FlexGrid;
}

namespace documents {

// Text6 over the opinion grid MSFlexGrid2: a double-click on an opinion cell
// (column 2) lays the box over that cell, as far as the cell is in view,
// with the cell's whole text; a click in the grid hides it; scrolling
// empties it where it stands.
class OpinionCellBox : public QTextEdit {
public:
    explicit OpinionCellBox(platform::FlexGrid* grid, QWidget* parent);

    void MSFlexGrid2_DblClick(int row, int col);
    void MSFlexGrid2_Click() { hide(); }
    void MSFlexGrid2_Scroll() { clear(); }

private:
    platform::FlexGrid* grid_;
};

} // namespace documents
