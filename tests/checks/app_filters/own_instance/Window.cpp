void Window::watchKeys()
{
    platform::Application::instance()->installEventFilter(this);
}
