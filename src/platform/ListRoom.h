#pragma once

// A list short of room: the columns of short texts (numbers, codes, dates,
// kinds, names) give up the room their texts do not need before a long text
// column (a title, a summary, an address) gives way, so that the action
// column and the cells the user types into stay in view and a long text is
// cut only where the list has no room left for it (its whole text in the
// cell's tip).

#include "platform/FlexGrid.h"

#include <QSet>

#include <algorithm>

namespace platform {

// The least width (twips) that shows every text of the column whole, its
// captions' characters included; the column's own width for a column of
// pictures or without texts, which keeps it.
inline int widthOfTexts(const FlexGrid& grid, int col)
{
    int widest = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, col).isEmpty())
            continue;
        if (!grid.gridModel()->cellPicture(r, col).isNull())
            return grid.colWidth(col);
        widest = std::max(widest, grid.fittingWidth(r, col));
    }
    return widest == 0 ? grid.colWidth(col) : std::min(widest, grid.colWidth(col));
}

// Frees up to `wanted` twips: each shown column but those in `keep` gives up
// the room beyond its texts, in proportion to what it can spare. Returns the
// twips freed.
inline int yieldRoom(FlexGrid& grid, const QSet<int>& keep, int wanted)
{
    if (wanted <= 0)
        return 0;
    QList<int> spare(grid.cols(), 0);
    int total = 0;
    for (int c = 0; c < grid.cols(); ++c) {
        if (keep.contains(c) || grid.isColumnHidden(c) || grid.colWidth(c) <= 0)
            continue;
        spare[c] = std::max(0, grid.colWidth(c) - widthOfTexts(grid, c));
        total += spare[c];
    }
    const int give = std::min(wanted, total);
    int given = 0;
    for (int c = 0; c < grid.cols() && given < give; ++c) {
        if (spare[c] == 0)
            continue;
        // Rounded up, so that together they give all that is wanted.
        const int share = std::min({spare[c], give - given, int((qint64(give) * spare[c] + total - 1) / total)});
        grid.setColWidth(c, grid.colWidth(c) - share);
        given += share;
    }
    return given;
}

} // namespace platform
