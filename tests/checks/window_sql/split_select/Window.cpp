// Reads with a lower-case select after two blanks, its from in the second literal.
void Window::load()
{
    const auto rows = db_.query(u"  select 姓名, 工号"_s
                                " from 员工档案"_s);
}
