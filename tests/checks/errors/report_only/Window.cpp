bool Window::save()
{
    try {
        service_.save();
        return true;
    } catch (const platform::AppError& e) {
        errors_.show(e);   // the window's report, and nothing more
        return false;
    }
}
