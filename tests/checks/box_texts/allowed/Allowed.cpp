void Window::select()
{
    const QString caret = box->toPlainText();
}
