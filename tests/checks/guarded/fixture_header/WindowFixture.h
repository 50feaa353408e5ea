// What the window tests of a folder share.
#include "Window.h"

struct WindowFixture {
    Window window;
};
