#include <QLineEdit>
// An area's leading-number reader of a box's text.
void Window::save() { count = leadingNumber(Text1[countBox]->text().trimmed()); }
