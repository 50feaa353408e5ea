// exec() waits for the dialog; any result but Accepted leaves early.
void Window::pick()
{
    if (dialog.exec() != QDialog::Accepted)
        return;
}
