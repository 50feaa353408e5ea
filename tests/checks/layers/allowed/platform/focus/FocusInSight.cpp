// A file of a folder whose files have an order includes its own header and
// the files below it.
#include "platform/focus/FocusInSight.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/controls/UiHelpers.h"
