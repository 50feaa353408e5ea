#pragma once

#include "worklog/WorkLogService.h"

namespace platform {
class FlexGrid;
}

namespace worklog {

// The routing-history grid both log windows show: one row per step row. The
// "部门" and "意见" columns are designed as wide as their header followed by
// the given number of blanks (the review window's headers carry more); on
// screen they share what the other columns leave of the grid, by those
// widths, and wrap, each row as high as their lines as their widths change.
void fillRouteHistory(platform::FlexGrid* grid, const QList<RouteStep>& steps, int departmentBlanks = 39,
                      int opinionBlanks = 38);

} // namespace worklog
