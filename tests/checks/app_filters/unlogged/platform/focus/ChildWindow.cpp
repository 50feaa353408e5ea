namespace platform {

void focusOnActivation(QMdiSubWindow* sub)
{
    QTimer::singleShot(0, sub, [sub] { focusWhereWorkStarts(sub->widget()); });
}

void elsewhere()
{
    moverChanged("focusOnActivation", nullptr);
}

} // namespace platform
