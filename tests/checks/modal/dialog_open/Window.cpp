// For a QDialog, open() returns at once, so pick() ends while it is up.
void Window::pick()
{
    dialog_->open();
}
