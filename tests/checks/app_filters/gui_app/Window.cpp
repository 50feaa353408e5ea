void Window::watchKeys()
{
    qGuiApp->installEventFilter(this);
}
