void Window::watchKeys()
{
    QCoreApplication :: instance ( )
        -> installEventFilter(this);
}
