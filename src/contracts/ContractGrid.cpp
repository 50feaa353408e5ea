/*
 * Sets up and fills the grids through three steps that build on each other: the layout leaves one
 * heading row, appending adds rows below it, and fitting widens columns for a given row. Layout
 * and fitting use the same width rule, text plus 90 twips plus padding, so headings and cells are
 * measured alike.
 */
#include "contracts/ContractGrid.h"

#include "platform/grid/FlexGrid.h"

#include <QFontMetrics>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

// The room a cell keeps around its text on this platform, in twips, on
// top of the 90 twips the widening rule gives the text itself.
int cellPadding(const platform::FlexGrid& grid)
{
    // 16 pixels expressed in twips, for example 240 at 15 twips per pixel.
    return int(16 * grid.twipsPerPixelX());
}

} // namespace

void setGridLayout(platform::FlexGrid& grid, const QString& formatString)
{
    QStringList parts = formatString.split(u'|');
    grid.setRows(1);
    // Splitting an empty format still yields one part, so there is at least one column.
    grid.setCols(int(parts.size()));
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < parts.size(); ++c) {
        QString heading = parts[c];
        int align = platform::gridAlign::leftCentre;
        if (heading.startsWith(u'<') || heading.startsWith(u'^') || heading.startsWith(u'>')) {
            align = heading[0] == u'<' ? platform::gridAlign::leftCentre
                  : heading[0] == u'^' ? platform::gridAlign::centreCentre
                                        : platform::gridAlign::rightCentre;
            // The mark goes before measuring, so it adds no width.
            heading.remove(0, 1);
        }
        grid.setColAlignment(c, align);
        grid.setTextMatrix(0, c, heading.trimmed());
        // Measured untrimmed, unlike the text shown, so that padding blanks count.
        grid.setColWidth(c, grid.captionWidth(heading) + 90 + cellPadding(grid));
    }
}

void fitGridRow(platform::FlexGrid& grid, int row, int first, int last, bool heights)
{
    const QFontMetrics metrics(grid.font());
    for (int c = first; c <= last && c < grid.cols(); ++c) {
        const QString text = grid.textMatrix(row, c);
        const int width = grid.textWidth(text) + 90 + cellPadding(grid);
        if (grid.colWidth(c) < width)
            grid.setColWidth(c, width);
        if (heights) {
            const int lines = int(text.count(u'\n')) + 1;
            // Two line feeds make 3 lines; at 16 pixels each and 15 twips per pixel that is 720 +
            // 40 = 760.
            const int height = int(lines * metrics.height() * grid.twipsPerPixelY()) + 40;
            if (grid.rowHeight(row) < height)
                grid.setRowHeight(row, height);
        }
    }
}

int appendGridRow(platform::FlexGrid& grid, const QStringList& cells)
{
    const int row = grid.rows();
    grid.setRows(row + 1);
    // Surplus cells are dropped, and missing ones leave their columns unset.
    for (int c = 0; c < cells.size() && c < grid.cols(); ++c)
        grid.setTextMatrix(row, c, cells[c]);
    grid.setRow(row);
    return row;
}

} // namespace contracts
