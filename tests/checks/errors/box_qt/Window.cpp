// Qt's static warning box holds the handler until the user closes it.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        QMessageBox::warning(this, u"提示"_s, u"保存失败"_s);
    }
}
