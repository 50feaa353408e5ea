// What the check lets through: the row's key, named columns, a row given by
// number, a column count, another class's columns, a figure (typed figures
// keep those), a cell's text kept as text, a column asked whether it is one
// at all and a comment saying what the code once did.
#include "platform/grid/FlexGrid.h"

namespace {
enum class ListCol { Number, Name, Amount, Count };
constexpr int col(ListCol c) { return int(c); }
}

class Window : public QWidget {
    platform::FlexGrid* grid_ = nullptr;
    QTableWidget* table_ = nullptr;
    QString nameAt(int r) const { return grid_->textMatrix(r, col(ListCol::Name)); }
};

void Window::fill(const Row& x, int r)
{
    grid_->setCols(col(ListCol::Count));
    grid_->setTextMatrix(0, col(ListCol::Name), u"名称"_s);
    grid_->setTextMatrix(r, col(ListCol::Name), x.name);
    grid_->setRowKey(r, x.id);
    grid_->setColWidth(col(ListCol::Amount), 1200);
    grid_->setColumnHidden(col(ListCol::Count) - 1, true);
    table_->setColumnWidth(3, 40);
    const double amount = platform::shownAmount(grid_->textMatrix(r, col(ListCol::Amount))).toDouble();
    const qint64 id = grid_->rowKey(r).toLongLong();
    const int count = countBox_->text().toInt();
    auto cell = [&](ListCol c) { return grid_->textMatrix(r, col(c)); };
    title_->setText(cell(ListCol::Name).trimmed() + nameAt(r).left(4));
    // was: grid_->textMatrix(r, 4).toLongLong()
}

void Window::clicked(int row, int column)
{
    if (row == 1 || column < 0 || column == -1 || grid_->col() >= 0 || widthCol > 0)
        return;
    if (column == col(ListCol::Amount) && x.rows > 2)
        open(row);
}
