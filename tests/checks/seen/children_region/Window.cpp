// Intersects the children's combined region with body's rectangle; any shared pixel gives true.
bool Window::panelOverBody() const
{
    const QRegion under = childrenRegion() & body->geometry();
    return !under.isEmpty();
}
