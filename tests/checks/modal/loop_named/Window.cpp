// The caller's flags filter the events; the loop is freed with its parent window.
void Window::wait(QEventLoop::ProcessEventsFlags flags)
{
    auto* waiting = new QEventLoop(this);
    waiting->exec(flags);
}
