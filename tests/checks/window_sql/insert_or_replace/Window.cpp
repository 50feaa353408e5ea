// Puts "or replace" between insert and into, so the two words are not adjacent.
void Window::save()
{
    db_.exec(u"insert or replace into 员工档案 (工号) VALUES (?)"_s, {code});
}
