// Month and day are padded to two digits: 2024-03-05.
void Window::showDay(const QDate& day)
{
    Label5->setText(day.toString(u"yyyy-MM-dd"_s));
}
