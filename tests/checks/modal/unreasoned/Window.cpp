// Sets modality without showing; a picker already visible must be hidden and shown again.
void Window::pick()
{
    picker->setWindowModality(Qt::ApplicationModal);
}
