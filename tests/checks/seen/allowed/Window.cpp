// visibleRegion() is no longer asked here: the measure says it
// (childrenRegion() neither).
void Window::keysBack()
{
    const QString said = u"visibleRegion()"_s;
    if (!platform::drawnOver(body->viewport()) && !isVisibleRegion(said) && !visibleRegionOf(body).isEmpty())
        body->setFocus();
}
