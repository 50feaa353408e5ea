// The short form is Chinese whatever the application's default locale is.
void Window::showDay(const QDate& day)
{
    Label5->setText(QLocale(QLocale::Chinese).toString(day, QLocale::ShortFormat));
}
