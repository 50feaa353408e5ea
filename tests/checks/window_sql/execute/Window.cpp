// Runs the procedure with a lower-case execute behind two leading blanks.
void Window::run()
{
    db_.exec(u"  execute 清理档案 ?"_s, {code});
}
