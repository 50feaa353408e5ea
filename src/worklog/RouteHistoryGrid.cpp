#include "worklog/RouteHistoryGrid.h"

#include "platform/grid/FlexGrid.h"

using namespace Qt::StringLiterals;

namespace worklog {

namespace {

// The columns of a route's history.
enum class RouteHistoryCol { No, Place, Reviewer, DecidedAt, Comment, Outcome };
constexpr int column(RouteHistoryCol c) { return int(c); }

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
    // they wrap, each row as high as their lines at the widths they have.
    grid->setRowsFollow({column(RouteHistoryCol::Place), column(RouteHistoryCol::Comment)});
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
}

} // namespace worklog
