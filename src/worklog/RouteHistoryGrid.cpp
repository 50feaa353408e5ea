#include "worklog/RouteHistoryGrid.h"

#include "platform/FlexGrid.h"

#include <QHeaderView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace worklog {

namespace {

// The columns of a route's history.
enum class RouteHistoryCol { No, Place, Reviewer, DecidedAt, Comment, Outcome };
constexpr int column(RouteHistoryCol c) { return int(c); }

// Each step's row as high as its department's and opinion's wrapped lines.
void fitRows(platform::FlexGrid* grid)
{
    if (grid->rows() < 2)
        return;
    const int line = grid->rowHeight(0);
    for (int r = 1; r < grid->rows(); ++r) {
        int height = line;
        for (const RouteHistoryCol c : {RouteHistoryCol::Place, RouteHistoryCol::Comment})
            if (column(c) < grid->cols())
                height = std::max(height, grid->wrappedHeight(r, column(c)));
        if (height != grid->rowHeight(r))
            grid->setRowHeight(r, height);
    }
}

} // namespace

void fillRouteHistory(platform::FlexGrid* grid, const QList<RouteStep>& steps, int departmentBlanks,
                      int opinionBlanks)
{
    grid->clear();
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    // Each column as wide as its caption and the blanks that follow it.
    grid->setFormatString(u"<序|<部门"_s + QString(departmentBlanks, u' ') + u"|<审批人  |^日期        |<意见"_s +
                          QString(opinionBlanks, u' ') + u"|<是否同意"_s);
    // The department and the opinion share what the other columns leave,
    // each by its design width, so the decision beside them stays in view;
    // they wrap, each row as high as their lines (keepRowsWhole).
    grid->setWordWrap(true);
    grid->setGivingWay(column(RouteHistoryCol::Place), 0);
    grid->setGivingWay(column(RouteHistoryCol::Comment), 0);
    for (const RouteStep& s : steps) {
        const int r = grid->rows();
        grid->setRows(r + 1);
        const QStringList cells{QString::number(r), s.place, s.reviewer, s.decidedAt, s.comment, s.outcome};
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(r, c, cells[c]);
        // A decision's date and time read whole.
        grid->widenColumnTo(r, column(RouteHistoryCol::DecidedAt));
    }
    fitRows(grid);
}

void keepRowsWhole(platform::FlexGrid* grid)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, [grid](int col, int, int) {
        if (col == column(RouteHistoryCol::Place) || col == column(RouteHistoryCol::Comment))
            fitRows(grid);
    });
}

} // namespace worklog
