// No start folder or filter is given; cancelling returns a null string.
void Window::pick()
{
    const QString file = QFileDialog::getOpenFileName(this);
}
