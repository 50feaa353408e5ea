// Expands CAPTION to its bare argument, unlike Window.cpp's; macros ignore namespaces.
#define CAPTION(x) (x)
void Other::load() {}
