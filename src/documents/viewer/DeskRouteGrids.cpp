/*
 * Writes opinion and step lists into their grids and sizes the opinion rows. Both fill functions
 * cut the grid back to its heading row and then append one row per line, so they can be called
 * again with a new list. Row heights are worked out last, from the text already in the grid, which
 * lets fitOpinionRows run on its own as well.
 */
#include "documents/viewer/DeskRouteGrids.h"

#include "platform/grid/FlexGrid.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

std::optional<int> opinionRowHeight(const QString& opinion, int columnWidth, int lineHeight,
                                    const std::function<int(const QString&)>& textWidth)
{
    if (opinion.isEmpty() || columnWidth <= 0)
        return std::nullopt;
    const QStringList lines = opinion.split(u"\r\n"_s);
    int n = int(lines.size());
    for (const QString& line : lines) {
        // 90 twips are added to the measured width before comparing. In a column of 3000, text of
        // 2910 still fits on one line, while 3100 makes 3190 and adds 3190 / 3000 = 1 line.
        const int w = textWidth(line) + 90;
        if (w > columnWidth)
            n += w / columnWidth;
    }
    // With a line height of 240, one line needs 540 and gives none, as the minimum covers it; two
    // lines need 780, which is returned.
    const int h = lineHeight * n + 300;
    if (h > opinionMinimumRowHeight)
        return h;
    return std::nullopt;
}

void fillOpinionGrid(platform::FlexGrid& grid, const QList<OpinionLine>& lines, bool colourOwn)
{
    grid.setRows(1);
    grid.setColAlignment(column(OpinionLineCol::Reviewer), platform::gridAlign::leftCentre);
    grid.setColAlignment(column(OpinionLineCol::Opinion), platform::gridAlign::leftCentre);
    for (const OpinionLine& l : lines) {
        const int row = grid.rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, column(OpinionLineCol::No), l.number);
        grid.setTextMatrix(row, column(OpinionLineCol::Reviewer), l.reviewer);
        grid.setTextMatrix(row, column(OpinionLineCol::Opinion), l.opinion);
        grid.setTextMatrix(row, column(OpinionLineCol::Remark), l.remark);
        grid.setTextMatrix(row, column(OpinionLineCol::ReplyDate), l.replyDate);
        if (colourOwn && l.own) {
            grid.setCellBackColor(row, column(OpinionLineCol::Reviewer), ownLineColour);
            grid.setCellBackColor(row, column(OpinionLineCol::Opinion), ownLineColour);
        }
    }
    // Has to come after the loop, because it reads the opinions back from the grid.
    fitOpinionRows(grid);
}

void fitOpinionRows(platform::FlexGrid& grid)
{
    // TextHeight("国"): one line of the grid's font, in twips.
    const int lineHeight = int(std::lround(grid.fontMetrics().height() * grid.twipsPerPixelY()));
    const int width = grid.colWidth(column(OpinionLineCol::Opinion));
    // Never below the grid's minimum: the reviewer cell holds the reply
    // date above the name.
    for (int row = grid.fixedRows(); row < grid.rows(); ++row)
        grid.setRowHeight(row, opinionRowHeight(grid.textMatrix(row, column(OpinionLineCol::Opinion)), width,
                                                lineHeight, [&grid](const QString& t) { return grid.textWidth(t); })
                                   .value_or(opinionMinimumRowHeight));
}

void fillStepGrid(platform::FlexGrid& grid, const StepList& list)
{
    grid.setRows(1);
    for (const StepLine& l : list.lines) {
        const int row = grid.rows();
        grid.setRows(row + 1);
        // The order must follow StepLineCol, since the position in the array is the column number.
        // The loop also stops at the grid's last column, so a narrower grid just loses the cells
        // at the right.
        const QString cells[] = {l.number, l.department, l.post, l.replyDate, l.kind, l.creator, QString::number(l.key)};
        for (int col = 0; col < int(std::size(cells)) && col < grid.cols(); ++col)
            grid.setTextMatrix(row, col, cells[col]);
        // The key is stored with the row as well as in its cell, so it is kept even if the grid
        // has no column for it.
        grid.setRowKey(row, l.key);
        // A reply date shows whole, with its time.
        grid.widenColumnTo(row, column(StepLineCol::ReplyDate));
        if (l.own)
            for (int col = column(StepLineCol::Department); col <= column(StepLineCol::ReplyDate); ++col)
                grid.setCellBackColor(row, col, ownLineColour);
    }
}

} // namespace documents
