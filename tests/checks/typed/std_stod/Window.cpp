#include <QLineEdit>
// The standard library's reading of a box.
void Window::save() { const double d = std::stod(amount_->text().toStdString()); }
