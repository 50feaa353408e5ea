// Work held by another station gets a plain try-later notice; any other AppError goes to the
// report.
void Window::publish()
{
    platform::MessageService& box = s_.messages();
    try {
        service_.publish();
    } catch (const platform::AppError& e) {
        if (platform::heldByAnotherStation(e))
            box.plain(this, u"其他工作站正在处理，请稍后再试"_s);
        else
            errors_.show(e);
    }
}
