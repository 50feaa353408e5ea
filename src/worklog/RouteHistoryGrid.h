#pragma once

#include "worklog/WorkLogService.h"

namespace platform {
class FlexGrid;
}

namespace worklog {

// The routing-history grid both log windows show: one row per step row.
void fillRouteHistory(platform::FlexGrid* grid, const QList<RouteStep>& steps);

} // namespace worklog
