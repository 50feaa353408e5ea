#include <QLineEdit>
// A count box read by the toolkit, spaced out.
void Window::save() { const int n = count_ -> text ( ) . toInt ( ); }
