// Takes the box's address before the try so that the handler can use it.
void Window::save()
{
    auto box = &s_.messages();
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        box->error(this, u"保存失败"_s);
    }
}
