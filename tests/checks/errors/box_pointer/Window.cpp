// Warns of a database error through a borrowed pointer, which is not freed here.
void Window::save()
{
    platform::MessageService* box = &s_.messages();
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        box->warning(this, u"保存失败"_s);
    }
}
