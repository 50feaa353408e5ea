#include <QLineEdit>
// A box's text trimmed and read by the toolkit: "１２" would be 0.
void Window::save() { const double d = price_->text().trimmed().toDouble(); }
