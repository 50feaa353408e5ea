#include "PeopleTree.h"

void Window::build()
{
    connect(staff_, &StaffTree::activated, this, &Window::open);
}
