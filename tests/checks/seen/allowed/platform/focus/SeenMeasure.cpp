// The measure's own file may ask Qt what it likes.
bool paintedAtAll(const QWidget* w)
{
    return !w->visibleRegion().isEmpty();
}
