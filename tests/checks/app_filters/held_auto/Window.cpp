void Window::watchKeys()
{
    auto* target = qApp;
    target->installEventFilter(this);
}
