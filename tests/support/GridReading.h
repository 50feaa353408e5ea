#pragma once

#include "platform/grid/FlexGrid.h"

#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace testing {

// The first data row whose cell in `col` holds `text`; 0 when none does.
inline int rowHolding(const platform::FlexGrid* grid, int col, const QString& text)
{
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->textMatrix(r, col) == text)
            return r;
    return 0;
}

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

// The column stands whole within the grid's view as the grid shows it now:
// the user reads it without scrolling sideways.
inline bool columnWhollyInView(const platform::FlexGrid* grid, int col)
{
    const int left = grid->columnViewportPosition(col);
    return !grid->isColumnHidden(col) && left >= 0 && left + grid->columnWidth(col) <= grid->viewport()->width();
}

// How the grid draws the cell's text across the room it gives it, read from
// the drawn pixels: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight,
// whichever puts the text, its blanks included (but a heading's padding
// blanks the room has no place for), nearest to where its ink begins; no flag for a cell drawn blank. The grid must be on screen; it
// scrolls the cell into view.
inline Qt::Alignment drawnAlignment(platform::FlexGrid* grid, int row, int col)
{
    grid->scrollTo(grid->gridModel()->index(row, col));
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
    const QRect room = textRoom(grid, row, col);
    const int background = shot.pixelColor(room.left(), cell.top() + 1).lightness();
    int ink = -1;
    for (int x = room.left(); x <= room.right() && ink < 0; ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            if (std::abs(shot.pixelColor(x, y).lightness() - background) > 80) {
                ink = x - room.left();
                break;
            }
    if (ink < 0)
        return {};
    // A heading's padding blanks that run past the room are not drawn.
    const QFontMetricsF metrics(grid->font());
    QString text = grid->textMatrix(row, col);
    if (grid->gridModel()->isFixed(row, col))
        while (text.endsWith(u' ') && metrics.horizontalAdvance(text) > room.width())
            text.chop(1);
    const qreal spare = room.width() - metrics.horizontalAdvance(text);
    const std::pair<qreal, Qt::Alignment> places[] = {
        {0, Qt::AlignLeft}, {spare / 2, Qt::AlignHCenter}, {spare, Qt::AlignRight}};
    auto nearest = places[0];
    for (const auto& place : places)
        if (std::abs(ink - place.first) < std::abs(ink - nearest.first))
            nearest = place;
    return nearest.second;
}

// What is wrong with the lines a cell is drawn with, read from its drawn
// pixels; empty when nothing is. The lines its text is drawn with
// (shownText) stand whole in the cell where its vertical alignment places
// them, the last of them drawn, and above and below them the cell is bare:
// no part of a further line shows. The cell must be in the grid's view.
inline QString linesDrawnCut(platform::FlexGrid* grid, int row, int col)
{
    const QModelIndex index = grid->gridModel()->index(row, col);
    const QRect cell = grid->visualRect(index);
    const QRect room = textRoom(grid, row, col);
    QTextLayout layout(grid->shownText(row, col), index.data(Qt::FontRole).isValid()
                                                      ? index.data(Qt::FontRole).value<QFont>()
                                                      : grid->font());
    QTextOption wrapping;
    wrapping.setWrapMode(grid->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    qreal height = 0;
    qreal last = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        last = line.height();
    }
    layout.endLayout();
    if (height > cell.height())
        return QStringLiteral("%1 lines of %2 px in a cell %3 px high").arg(layout.lineCount()).arg(height).arg(cell.height());
    const auto vertical = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignVertical_Mask;
    const qreal top = cell.top() + (vertical & Qt::AlignBottom    ? cell.height() - height
                                    : vertical & Qt::AlignVCenter ? (cell.height() - height) / 2
                                                                  : 0);
    const QImage shot = grid->viewport()->grab().toImage();
    // Whether anything is drawn in the rows from `y0` to `y1` of the room:
    // its pixels differ in lightness as a character's ink does.
    const auto inked = [&](int y0, int y1) {
        int lightest = 0;
        int darkest = 255;
        for (int y = std::max(y0, cell.top() + 1); y <= std::min(y1, cell.bottom() - 1); ++y)
            for (int x = std::max(room.left(), 0); x <= std::min(room.right(), shot.width() - 1); ++x) {
                const int lightness = shot.pixelColor(x, y).lightness();
                lightest = std::max(lightest, lightness);
                darkest = std::min(darkest, lightness);
            }
        return lightest - darkest > 80;
    };
    if (inked(cell.top(), int(std::floor(top)) - 1))
        return QStringLiteral("something drawn above the cell's first line");
    if (inked(int(std::ceil(top + height)) + 1, cell.bottom()))
        return QStringLiteral("part of a line drawn below the cell's last whole line");
    if (!inked(int(std::ceil(top + height - last)), int(std::floor(top + height))))
        return QStringLiteral("the cell's last line is not drawn");
    return {};
}

} // namespace testing
