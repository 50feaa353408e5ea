#include <QString>
// The caption of a column.
#define CAPTION(text) QStringLiteral(text)
void Window::load() {}
