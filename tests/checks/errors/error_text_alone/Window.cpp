// The error's short text goes to status_, and no box is asked for.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::AppError& e) {
        status_->setText(platform::errorText(e, platform::ErrorForm::Short));
    }
}
