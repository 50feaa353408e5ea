#include <QLineEdit>
// A count read as an unsigned long.
void Window::save() { const auto n = count_->text().toULong(); }
