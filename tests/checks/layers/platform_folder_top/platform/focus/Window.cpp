// A folder of the platform reaching the application object above it.
#include "platform/focus/ItemChoice.h"
#include "platform/Application.h"
