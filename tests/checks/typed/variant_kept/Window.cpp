#include <QLineEdit>
// A variant made from a box's text, then read.
void Window::save()
{
    const QVariant typed(count_->text());
    const int n = typed.toInt();
}
