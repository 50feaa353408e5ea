void Window::watchKeys()
{
    QApplication::instance()->installEventFilter(this);
}
