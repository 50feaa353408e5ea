void Window::watchKeys()
{
    QGuiApplication::instance()->installEventFilter(this);
}
