// The picker shows dashes, the label slashes; both pad month and day.
void Window::showDay(const QDate& day)
{
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s); Label5->setText(day.toString(u"yyyy/MM/dd"_s));
}
