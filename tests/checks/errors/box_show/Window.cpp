// One braced value describes the box: text, critical icon, OK button, empty last field.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        s_.messages().show(this, {u"保存失败"_s, platform::Icon::Critical, platform::Buttons::Ok, {}});
    }
}
