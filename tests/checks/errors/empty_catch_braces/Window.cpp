// An AppError ends here without a message, and save() returns normally.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::AppError&)
    {
    }
}
