// Joins a u-prefixed and a plain literal, leaving two blanks before INTO.
void Window::save()
{
    db_.exec(u"INSERT "_s
             " INTO 员工档案 (工号) VALUES (?)"_s, {code});
}
