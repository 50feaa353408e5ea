// windowHandle() is null until a native window exists, so the picker needs one beforehand.
void Window::pick()
{
    picker->windowHandle()->setModality(Qt::ApplicationModal);
    picker->show();
}
