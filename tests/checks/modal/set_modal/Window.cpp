// Modality is set before show(), as changing it on a visible window has no effect.
void Window::pick()
{
    dialog_.setModal(true);
    dialog_.show();
}
