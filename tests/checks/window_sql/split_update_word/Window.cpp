// Leaves update alone in its literal; the table name follows in the next.
void Window::cancel()
{
    db_.exec(u"update "_s
             u"签报情况表 SET 作废 = 1 WHERE ID = ?"_s, {id});
}
