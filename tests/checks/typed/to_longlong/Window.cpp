#include <QLineEdit>
// A count box read as a long long by the toolkit.
void Window::save() { const qint64 n = count_->text().toLongLong(); }
