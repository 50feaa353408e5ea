// A folder of an area that keeps no table of its folders.
#include "contracts/PlanService.h"
