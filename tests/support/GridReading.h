#pragma once

#include "platform/FlexGrid.h"

#include <QFontMetrics>
#include <QStyle>

namespace testing {

// The room a grid cell gives its text, in pixels: the cell as the view
// paints it (its grid line already left out) less the view's text margins.
inline QRect textRoom(const platform::FlexGrid* grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return cell.adjusted(margin, 0, -margin, 0);
}

// The cell's whole text can be read where it stands: the grid wraps it and
// every wrapped line fits in the cell's height.
inline bool readsWhole(const platform::FlexGrid* grid, int row, int col)
{
    const QRect room = textRoom(grid, row, col);
    const QRect needed = QFontMetrics(grid->font()).boundingRect(QRect(0, 0, room.width(), 100000),
                                                                 Qt::TextWordWrap,
                                                                 QString(grid->textMatrix(row, col))
                                                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return grid->wordWrap() && needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace testing
