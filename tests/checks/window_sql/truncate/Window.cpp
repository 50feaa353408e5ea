// Empties the whole table with TRUNCATE, which takes no WHERE.
void Window::clear()
{
    db_.exec(u"TRUNCATE TABLE 员工档案"_s);
}
