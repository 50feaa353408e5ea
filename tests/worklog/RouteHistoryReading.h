#pragma once

#include "platform/grid/FlexGrid.h"
#include "support/GridReading.h"

#include <QString>

namespace testing {

// What the user cannot read of a route's history grid, empty where nothing:
// 部门 (column 1) and 意见 (column 4) each text whole, on one line or
// wrapped in its row, neither narrower than its heading, and every column
// whole in view without a sideways scroll.
inline QString routeHistoryUnread(const platform::FlexGrid* grid)
{
    using namespace Qt::StringLiterals;
    for (const int col : {1, 4}) {
        if (grid->colWidth(col) < grid->fittingWidth(0, col))
            return u"\"%1\" narrower than its heading"_s.arg(grid->textMatrix(0, col).trimmed());
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->fittingWidth(r, col) > grid->colWidth(col) && !readsWhole(grid, r, col))
                return u"\"%1\" cut"_s.arg(grid->textMatrix(r, col));
    }
    for (int col = 0; col < grid->cols(); ++col)
        if (!columnWhollyInView(grid, col))
            return u"\"%1\" out of view"_s.arg(grid->textMatrix(0, col).trimmed());
    return {};
}

} // namespace testing
