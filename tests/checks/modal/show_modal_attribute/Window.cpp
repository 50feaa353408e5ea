// The attribute comes before show() so that the picker appears already modal.
void Window::pick()
{
    picker->setAttribute(Qt::WA_ShowModal);
    picker->show();
}
