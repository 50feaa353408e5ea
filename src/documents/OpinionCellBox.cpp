#include "documents/OpinionCellBox.h"

#include "platform/FlexGrid.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace documents {

OpinionCellBox::OpinionCellBox(platform::FlexGrid* grid, QWidget* parent) : QTextEdit(parent), grid_(grid)
{
    setObjectName(u"Text6"_s);
    setReadOnly(true);
    hide();
    connect(grid_, &platform::FlexGrid::doubleClicked, this, [this] { MSFlexGrid2_DblClick(); });
    connect(grid_, &platform::FlexGrid::cellActivated, this, [this] { MSFlexGrid2_Click(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid2_Scroll(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid2_Scroll(); });
}

void OpinionCellBox::MSFlexGrid2_DblClick()
{
    if (grid_->rows() == 1 || grid_->col() != 2)
        return;
    const QRect cell = grid_->visualRect(grid_->gridModel()->index(grid_->row(), grid_->col()));
    const QPoint topLeft = grid_->viewport()->mapTo(parentWidget(), cell.topLeft());
    setGeometry(QRect(topLeft, cell.size()));
    setPlainText(grid_->text());
    show();
    raise();
}

} // namespace documents
