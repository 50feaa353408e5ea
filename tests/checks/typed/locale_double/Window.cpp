#include <QLineEdit>
// A locale's reading of a box: "1,000" is 1000 in one locale and nothing in another.
void Window::save() { bool ok = false; const double d = QLocale().toDouble(amount_->text(), &ok); }
