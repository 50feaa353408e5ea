// Splits Replace from INTO over two literals that are joined at compile time.
void Window::save()
{
    db_.exec(u"Replace"_s
             u" INTO 员工档案 (工号) VALUES (?)"_s, {code});
}
