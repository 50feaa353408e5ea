void Window::watchKeys()
{
    qApp->installEventFilter(this);
}
