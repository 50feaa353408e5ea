// Each yes calls save() again from inside the handler, so retries nest.
void Window::save()
{
    auto& box = s_.messages();
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        if (box.question(this, u"保存失败，再试一次？"_s))
            save();
    }
}
