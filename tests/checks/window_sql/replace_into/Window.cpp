// Writes with REPLACE INTO, which displaces a row holding the same unique key.
void Window::save()
{
    db_.exec(u"REPLACE INTO 员工档案 (工号) VALUES (?)"_s, {code});
}
