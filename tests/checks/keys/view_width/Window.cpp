#include "Window.h"
// A grid its header declares, sized by the view's member and a number.
void Window::build() { MSFlexGrid1->setColumnWidth(3, 40); }
