// Runs a stored procedure through EXEC with code as its bound parameter.
void Window::run()
{
    db_.exec(u"EXEC 清理档案 ?"_s, {code});
}
