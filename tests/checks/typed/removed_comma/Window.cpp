#include <QLineEdit>
// The thousands commas taken out by hand, then read by the toolkit.
void Window::save() { const double d = amount_->text().remove(u',').toDouble(); }
