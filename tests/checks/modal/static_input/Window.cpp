// No ok flag is passed, so a cancel shows just as a null string.
void Window::pick()
{
    const QString text = QInputDialog :: getText(this, u"名称"_s, u"名称"_s);
}
