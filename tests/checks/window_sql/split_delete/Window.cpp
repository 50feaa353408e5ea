// Joins two adjacent literals into one DELETE FROM; neither holds both words.
void Window::remove()
{
    db_.exec(u"DELETE"_s
             u" FROM 员工档案 WHERE 工号 = ?"_s, {code});
}
