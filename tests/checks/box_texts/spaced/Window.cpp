void Window::save()
{
    service_.save(opinion_
                      -> toPlainText ());
}
