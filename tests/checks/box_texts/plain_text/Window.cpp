void Window::save()
{
    service_.save(Text1->toPlainText());
}
