// The desk reaching the top of its area, which includes it.
#include "documents/desk/Window.h"
#include "documents/DocumentWindows.h"
