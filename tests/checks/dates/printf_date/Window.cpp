// Pads month and day but not the year: 2024-03-05.
void Window::showDay(const QDate& day)
{
    Label5->setText(QString::asprintf("%d-%02d-%02d", day.year(), day.month(), day.day()));
}
