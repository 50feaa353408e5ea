// Shows a standard exception's what() bytes, decoded in the local 8-bit encoding.
void Window::save()
{
    try {
        service_.save();
    } catch (std::exception const& e) {
        label_->setText(QString::fromLocal8Bit(e.what()));
    }
}
