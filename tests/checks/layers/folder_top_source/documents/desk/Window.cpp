// The desk reaching the top of its area through the header alone.
#include "documents/desk/Window.h"
#include "documents/DocumentWindows.h"
