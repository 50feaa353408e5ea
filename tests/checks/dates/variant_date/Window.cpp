// QVariant writes a date and time in ISO form with milliseconds.
void Window::showDay(const QDateTime& at)
{
    Label5->setText(QVariant(at).toString());
}
