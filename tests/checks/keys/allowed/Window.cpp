// What the check lets through: the row's key, named columns, a row given by
// number, a column count, another class's columns, a figure (typed figures
// keep those) and a comment saying what the code once did.
#include "platform/FlexGrid.h"

namespace {
enum class ListCol { Number, Name, Amount, Count };
constexpr int col(ListCol c) { return int(c); }
}

void Window::fill(const Row& x, int r)
{
    grid_->setCols(col(ListCol::Count));
    grid_->setTextMatrix(0, col(ListCol::Name), u"名称"_s);
    grid_->setTextMatrix(r, col(ListCol::Name), x.name);
    grid_->setRowKey(r, x.id);
    grid_->setColWidth(col(ListCol::Amount), 1200);
    table_->setColumnWidth(3, 40);
    const double amount = platform::shownAmount(grid_->textMatrix(r, col(ListCol::Amount))).toDouble();
    const qint64 id = grid_->rowKey(r).toLongLong();
    const int count = countBox_->text().toInt();
    // was: grid_->textMatrix(r, 4).toLongLong()
}
