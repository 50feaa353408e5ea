// The month is a lower-case mm, read by platform::rt::format, not by QDate.
void Window::showDay(const QDate& day)
{
    Label5->setText(platform::rt::format(day, u"yyyy/mm/dd"_s));
}
