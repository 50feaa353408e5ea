// If service_.rows() throws, rows_ keeps its earlier value and the error is shown.
void Window::load()
{
    try {
        rows_ = service_.rows();
    } catch (platform::AppError const& e) {
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s))
            .show(e);
    }
}
