namespace platform {

void focusOnActivation(QMdiSubWindow* sub)
{
    QTimer::singleShot(0, sub, [sub] {
        focusWhereWorkStarts(sub->widget());
        moverChanged("focusOnActivation", QApplication::focusWidget());
    });
}

} // namespace platform
