// Joins the picker's year and month unpadded: March 2024 shows as 2024-3.
void Window::showMonth()
{
    Label5->setText(QString::number(DTPicker1->date().year()) + u"-"_s + QString::number(DTPicker1->date().month()));
}
