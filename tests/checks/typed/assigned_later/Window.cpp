#include <QLineEdit>
// A box's text given to a name declared before, then read by the toolkit.
void Window::save()
{
    QString typed;
    typed = price_->text().trimmed();
    const double d = typed.toDouble();
}
