/*
 * Defines show() with an empty body, so calling it has no effect.
 */
#include "Window.h"
#include "area/Part.h"

void show() {}
