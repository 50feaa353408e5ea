// Passes the failure to platform::showError in its Numbered form.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::AppError& e) {
        platform::showError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}
