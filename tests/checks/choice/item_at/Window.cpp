bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        open(list_->itemAt(static_cast<QMouseEvent*>(event)->pos()));
    return ChildWindow::eventFilter(watched, event);
}
