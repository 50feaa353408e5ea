/*
 * The using directive lets AppError, showError and ErrorForm stand unqualified below.
 */
using namespace platform;

void Window::save()
{
    try {
        service_.save();
    } catch (const AppError& e) { showError(s_.messages(), this, e, ErrorForm::Numbered); }
}
