void Window::watchKeys()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
        app->installEventFilter(this);
}
