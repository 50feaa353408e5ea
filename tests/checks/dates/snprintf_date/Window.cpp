// Eight digits, as in 20240305, and the terminator take nine of sixteen bytes.
void Window::showDay(const QDate& day)
{
    char shown[16];
    std::snprintf(shown, sizeof shown, "%04d%02d%02d", day.year(), day.month(), day.day());
    Label5->setText(QString::fromLatin1(shown));
}
