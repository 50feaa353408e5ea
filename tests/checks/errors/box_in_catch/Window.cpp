// One failure gives two messages: a fixed notice, then the error's report.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::AppError& e) {
        s_.messages().info(this, u"保存失败"_s);
        errors_.show(e);
    }
}
