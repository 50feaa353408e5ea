// isVisible() also holds for a box clipped out of sight, so its region is asked too.
bool Window::boxSeen() const
{
    return box->isVisible()
        && !box->visibleRegion
               ().isEmpty();
}
