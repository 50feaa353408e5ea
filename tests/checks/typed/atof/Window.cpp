#include <QLineEdit>
// The C library's reading of a box.
void Window::save() { const double d = atof(amount_->text().toLatin1().constData()); }
