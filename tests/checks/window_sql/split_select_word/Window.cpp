// Opens with a bracket before SELECT and leaves FROM to the second literal.
void Window::load()
{
    const auto n = db_.scalar(u"(SELECT"_s
                              u" COUNT(*) FROM 员工档案)"_s);
}
