// The static box blocks until closed, and its answer is not used.
void Window::pick()
{
    QMessageBox::information(this, u"提示"_s, u"已保存"_s);
}
