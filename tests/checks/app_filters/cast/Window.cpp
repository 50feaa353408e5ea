void Window::watchKeys()
{
    static_cast<QApplication*>(QCoreApplication::instance())->installEventFilter(this);
}
