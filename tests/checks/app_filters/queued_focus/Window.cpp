void Window::showPanel()
{
    QMetaObject::invokeMethod(
        this,
        [this] { settleFocus(Frame1); },
        Qt::QueuedConnection);
}
