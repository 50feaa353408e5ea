// The caller chooses the form, and platform::rt::format turns the day into text.
void Window::showDay(const QDate& day, const QString& form)
{
    Label5->setText(platform::rt::format(day, form));
}
