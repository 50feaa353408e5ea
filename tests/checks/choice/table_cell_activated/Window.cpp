void Window::build()
{
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int) { open(row); });
}
