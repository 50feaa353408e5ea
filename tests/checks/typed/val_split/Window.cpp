// The leading number of a box, the call split over lines.
#include <QLineEdit>
void Window::save()
{
    const double n = platform::rt::val(
        Text1[2]->text());
}
