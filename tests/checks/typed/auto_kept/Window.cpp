#include <QLineEdit>
// A box's text kept in an auto name, then read by the toolkit.
void Window::save()
{
    const auto typed = price_->text();
    const double d = typed.toDouble();
}
