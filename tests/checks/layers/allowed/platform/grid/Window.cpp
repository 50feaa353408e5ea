// A folder of the platform includes the lower folders its table gives it.
#include "platform/core/Money.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "platform/grid/FlexGridModel.h"
