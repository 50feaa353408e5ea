// Without a named format, QLocale uses the default locale's long form.
void Window::showDay(const QDate& day)
{
    Label5->setText(QLocale().toString(day));
}
