#include "documents/viewer/OpinionCellBox.h"

#include "documents/viewer/DeskRouteGrids.h"
#include "platform/grid/FlexGrid.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace documents {

OpinionCellBox::OpinionCellBox(platform::FlexGrid* grid, QWidget* parent) : QTextEdit(parent), grid_(grid)
{
    setObjectName(u"Text6"_s);
    setReadOnly(true);
    hide();
    // A double click shows the cell's whole text; the next press in the
    // grid (or a key moving to another row) hides it again.
    connect(grid_, &platform::FlexGrid::doubleClicked, this, [this](int row, int col) { MSFlexGrid2_DblClick(row, col); });
    connect(grid_, &platform::FlexGrid::rowChosen, this, [this] { MSFlexGrid2_Click(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid2_Scroll(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid2_Scroll(); });
}

void OpinionCellBox::MSFlexGrid2_DblClick(int row, int col)
{
    if (grid_->rows() == 1 || col != column(OpinionLineCol::Opinion))
        return;
    // Over the cell, as far as the cell is in view: a cell taller than the
    // grid's view gives the box the view's height, and the box scrolls its
    // text within.
    const QRect cell = grid_->visualRect(grid_->gridModel()->index(row, col)) & grid_->viewport()->rect();
    if (cell.isEmpty())
        return;
    const QPoint topLeft = grid_->viewport()->mapTo(parentWidget(), cell.topLeft());
    setGeometry(QRect(topLeft, cell.size()));
    setPlainText(grid_->textMatrix(row, col));
    show();
    raise();
}

} // namespace documents
