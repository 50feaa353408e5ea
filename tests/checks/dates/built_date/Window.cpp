// Joins the plain numbers without padding: 5 March 2024 shows as 2024/3/5.
void Window::showDay(const QDate& day)
{
    Label5->setText(u"%1/%2/%3"_s.arg(day.year()).arg(day.month()).arg(day.day()));
}
