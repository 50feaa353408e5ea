// A failed copy gives a plain notice first, then the error's own report.
void Window::copy()
{
    try {
        service_.copy();
    } catch (const platform::AppError& e) {
        s_.messages().plain(this, u"复制失败"_s);
        errors_.show(e);
    }
}
