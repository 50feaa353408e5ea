// The database reaching the grid, which builds on it.
#include "platform/core/AppError.h"
#include "platform/grid/FlexGrid.h"
