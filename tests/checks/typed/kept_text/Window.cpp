#include <QLineEdit>
// A box's text kept first, then read by the toolkit.
void Window::save()
{
    const QString typed = price_->text().trimmed();
    const double d = typed.toDouble();
}
