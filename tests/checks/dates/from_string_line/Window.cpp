// Rewrites eight digits with dashes, 20240305 as 2024-03-05; unreadable input gives empty text.
void Window::showDay(const QString& typed)
{
    Label5->setText(QDate::fromString(typed, u"yyyyMMdd"_s).toString(u"yyyy-MM-dd"_s));
}
