// The pattern is looked up in settings_ at each call, not kept.
void Window::showDay(const QDate& day)
{
    const QString form = settings_.value(u"日期格式"_s).toString();
    Label5->setText(day.toString(form));
}
