// Sets 作废 to 1 instead of deleting; SET stands in the second literal.
void Window::cancel()
{
    db_.exec(u"UPDATE 签报情况表"_s
             u" SET 作废 = 1 WHERE ID = ?"_s, {id});
}
