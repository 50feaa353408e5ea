#include "worklog/RouteHistoryGrid.h"

#include "platform/FlexGrid.h"

using namespace Qt::StringLiterals;

namespace worklog {

void fillRouteHistory(platform::FlexGrid* grid, const QList<RouteStep>& steps, int departmentBlanks,
                      int opinionBlanks)
{
    const QStringList headers{u"序"_s, u"部门"_s, u"审批人"_s, u"日期"_s, u"意见"_s, u"是否同意"_s};
    const QList<int> blanks{0, departmentBlanks, 2, 8, opinionBlanks, 0};
    grid->clear();
    grid->setCols(int(headers.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < headers.size(); ++c) {
        grid->setTextMatrix(0, c, headers[c]);
        grid->setColAlignment(c, c == 3 ? 4 : 1);
        grid->setColWidth(c, grid->textWidth(headers[c] + QString(blanks[c], u' ')) + 120);
    }
    for (const RouteStep& s : steps) {
        const int r = grid->rows();
        grid->setRows(r + 1);
        const QStringList cells{QString::number(r), s.place, s.reviewer, s.decidedAt, s.comment, s.outcome};
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(r, c, cells[c]);
    }
}

} // namespace worklog
