void Window::watchKeys()
{
    QObject* target = nullptr;
    target = QApplication::instance();
    target->installEventFilter(this);
}
