void Window::build()
{
    connect(calendar_, &QCalendarWidget::clicked, this, &Window::showDay);
}
