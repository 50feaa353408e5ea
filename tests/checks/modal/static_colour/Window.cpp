// Red is just the starting choice; cancelling gives an invalid colour.
void Window::pick()
{
    const QColor chosen = QColorDialog::getColor(Qt::red, this);
}
