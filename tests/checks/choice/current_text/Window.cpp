void Window::build()
{
    connect(list_, &QListWidget::currentTextChanged, this, &Window::show);
}
