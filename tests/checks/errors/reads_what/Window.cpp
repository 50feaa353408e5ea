// Shows a standard exception's what() bytes, decoded as UTF-8.
void Window::save()
{
    try {
        service_.save();
    } catch (const std::exception& failure) {
        label_->setText(QString::fromUtf8(failure.what()));
    }
}
