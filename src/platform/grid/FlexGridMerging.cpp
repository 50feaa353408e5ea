// Cells with equal texts shown as one.

#include "platform/grid/FlexGrid.h"

#include "platform/core/AppError.h"

#include <algorithm>

namespace platform {

namespace {

// The merged cells for a merge mode, as rectangles in cell units (x = column,
// y = row). Qt's spans cannot overlap, so the horizontal merges of the merge
// rows are made first and the vertical merges of the merge columns then join
// only cells no horizontal merge has taken. A merge never crosses from the
// fixed rows or columns into the rest.
//
// The restrict modes make the merges hierarchical: in a merge column two
// neighbours join only where the same two rows are joined in the nearest
// merge column to the left (restrict columns), and in a merge row two
// neighbours join only where the same two columns are joined in the nearest
// merge row above (restrict rows). Columns and rows that are not merged are
// not consulted, so the first merge column or row is never restricted.
// The fixed-rows mode merges as the free one does, but only within the
// fixed rows: the data rows' cells stay single.
QList<QRect> mergedSpans(const FlexGridModel& grid, int mode)
{
    QList<QRect> spans;
    if (mode == 0)
        return spans;
    const int rows = grid.rows();
    const int cols = grid.cols();
    const bool fixedRowsOnly = mode == 5;
    const auto joins = [&grid, fixedRowsOnly](int row1, int col1, int row2, int col2) {
        if ((row1 < grid.fixedRows()) != (row2 < grid.fixedRows())
            || (col1 < grid.fixedCols()) != (col2 < grid.fixedCols()))
            return false;
        if (fixedRowsOnly && row1 >= grid.fixedRows())
            return false;
        const QString& text = grid.text(row1, col1);
        return !text.isEmpty() && text == grid.text(row2, col2);
    };

    QList<bool> taken;   // cells inside a horizontal merge, row by row
    const bool restrictRows = mode == 2 || mode == 4;
    QList<int> above;    // where each column's run starts in the merge row above
    QList<int> starts(cols);
    for (int r = 0; r < rows; ++r) {
        if (!grid.mergeRow(r))
            continue;
        for (int c = 0; c < cols; ++c) {
            const bool join = c > 0 && joins(r, c - 1, r, c)
                && (!restrictRows || above.isEmpty() || above[c] == above[c - 1]);
            starts[c] = join ? starts[c - 1] : c;
        }
        for (int c = 0; c < cols;) {
            int end = c + 1;
            while (end < cols && starts[end] == c)
                ++end;
            if (end - c > 1) {
                spans << QRect(c, r, end - c, 1);
                if (taken.isEmpty())
                    taken.resize(qsizetype(rows) * cols, false);
                std::fill_n(taken.begin() + qsizetype(r) * cols + c, end - c, true);
            }
            c = end;
        }
        above = starts;
    }
    const auto isTaken = [&taken, cols](int row, int col) {
        return !taken.isEmpty() && taken[qsizetype(row) * cols + col];
    };

    const bool restrictCols = mode == 3 || mode == 4;
    QList<int> left;     // where each row's run starts in the merge column to the left
    starts.resize(rows);
    for (int c = 0; c < cols; ++c) {
        if (!grid.mergeCol(c))
            continue;
        for (int r = 0; r < rows; ++r) {
            const bool join = r > 0 && !isTaken(r - 1, c) && !isTaken(r, c) && joins(r - 1, c, r, c)
                && (!restrictCols || left.isEmpty() || left[r] == left[r - 1]);
            starts[r] = join ? starts[r - 1] : r;
        }
        for (int r = 0; r < rows;) {
            int end = r + 1;
            while (end < rows && starts[end] == r)
                ++end;
            if (end - r > 1)
                spans << QRect(c, r, 1, end - r);
            r = end;
        }
        left = starts;
    }
    return spans;
}

} // namespace

void FlexGrid::setMergeCells(int mode)
{
    if (mode < 0 || mode > 5)
        throwInvalidValue();
    mergeCells_ = mode;
    scheduleMerges();
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    model_->setMergeCol(col, merge);
    scheduleMerges();
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    model_->setMergeRow(row, merge);
    scheduleMerges();
}

void FlexGrid::dressAsCaptionRow(int row, int fromCol, int toCol)
{
    model_->checkRow(row);
    model_->checkCol(fromCol);
    model_->checkCol(toCol);
    const QColor face = model_->fixedBackground().style() != Qt::NoBrush ? model_->fixedBackground().color()
                                                                         : palette().button().color();
    for (int c = fromCol; c <= toCol; ++c) {
        model_->setCellBackColor(row, c, face);
        if (model_->text(row, c).isEmpty())
            model_->setText(row, c, QStringLiteral(" "));
    }
    setMergeRow(row, true);
}

// Texts change cell by cell during a fill, so the merges are worked out once,
// on the next turn of the event loop (or when redrawing resumes).
void FlexGrid::scheduleMerges()
{
    if (mergesPending_ || (mergeCells_ == 0 && !hasSpans_))
        return;
    mergesPending_ = true;
    if (redraw_)
        QMetaObject::invokeMethod(this, [this] {
            if (mergesPending_ && redraw_)
                refreshMerges();
        }, Qt::QueuedConnection);
}

// Spans would be shifted one by one as rows come and go; they are rebuilt
// afterwards anyway.
void FlexGrid::dropSpans()
{
    if (hasSpans_) {
        clearSpans();
        hasSpans_ = false;
    }
    scheduleMerges();
}

void FlexGrid::refreshMerges()
{
    mergesPending_ = false;
    const QList<QRect> spans = mergedSpans(*model_, mergeCells_);
    if (hasSpans_)
        clearSpans();
    for (const QRect& span : spans)
        setSpan(span.y(), span.x(), span.height(), span.width());
    hasSpans_ = !spans.isEmpty();
}

} // namespace platform
