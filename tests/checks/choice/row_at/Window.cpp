bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        open(table_->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
    return ChildWindow::eventFilter(watched, event);
}
