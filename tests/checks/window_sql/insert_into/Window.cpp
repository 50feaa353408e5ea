// Inserts a bound text; the mixed case and double blank are still valid SQL.
void Window::save()
{
    db_.exec(QStringLiteral("Insert  Into 日志 (内容) VALUES (?)"), {text});
}
