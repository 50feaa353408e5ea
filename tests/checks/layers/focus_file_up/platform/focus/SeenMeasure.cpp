// The measure reaching the panels, which build on it.
#include "platform/focus/SeenMeasure.h"
#include "platform/focus/CoveringPanel.h"
