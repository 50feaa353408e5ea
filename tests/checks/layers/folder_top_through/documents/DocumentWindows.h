// The area's top, which knows every folder.
#include "documents/desk/Window.h"
