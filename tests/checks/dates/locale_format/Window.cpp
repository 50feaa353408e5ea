// Asks the default locale for its short pattern, then formats with it.
void Window::showDay(const QDate& day)
{
    const QString form = QLocale().dateFormat(QLocale::ShortFormat);
    Label5->setText(day.toString(form));
}
