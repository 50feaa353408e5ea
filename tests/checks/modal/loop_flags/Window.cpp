// Socket events stay pending while this loop runs; they are not discarded.
void Window::wait()
{
    QEventLoop loop;
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
}
