// The application object at the top of the platform knows its folders.
#include "platform/Application.h"
#include "platform/focus/FocusInSight.h"
