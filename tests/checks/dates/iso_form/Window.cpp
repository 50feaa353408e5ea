// Shows date and time in ISO form, joined by T, without milliseconds.
void Window::showDay(const QDateTime& at)
{
    Label5->setText(at.toString(Qt::ISODate));
}
