// Puts the error's short text after the 保存 prefix, in a box without an icon.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::AppError& e) {
        s_.messages().show(this, {u"保存 "_s + platform::errorText(e, platform::ErrorForm::Short),
                                  platform::Icon::None, platform::Buttons::Ok, {}});
    }
}
