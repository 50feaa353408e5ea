// Deletes one row by bound ID, the statement written in the window's method.
void Window::remove()
{
    db_.exec(u"DELETE FROM 签报附件情况表 WHERE ID = ?"_s, {id});
}
