/*
 * Shows a day through one file-wide pattern that pads month and day.
 */
namespace {
const QString shownForm = QStringLiteral("yyyy/MM/dd");
}
void Window::showDay(const QDate& day)
{
    Label5->setText(day.toString(shownForm));
}
