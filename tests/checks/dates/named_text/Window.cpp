// Hands platform::rt::format a named form instead of a pattern of letters.
void Window::showDay(const QDate& day)
{
    Label5->setText(platform::rt::format(day,
                                         u"Short Date"_s));
}
