// Uses Qt's default text form; an invalid day leaves the label empty.
void Window::showDay(const QDate& day)
{
    Label5->setText(day.toString());
}
