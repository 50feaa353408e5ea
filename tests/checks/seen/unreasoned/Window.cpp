void Window::keysBack()
{
    // The body takes the keys where nothing is drawn over it.
    QWidget* page = body->viewport();
    if (page->visibleRegion() == QRegion(page->rect()))
        body->setFocus();
}
