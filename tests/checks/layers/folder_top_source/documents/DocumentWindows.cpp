// Its source knows every folder.
#include "documents/DocumentWindows.h"
#include "documents/desk/Window.h"
