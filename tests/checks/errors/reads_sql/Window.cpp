// Retries if the failed statement contains INSERT, matched in upper case alone.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::DbError& e) {
        if (e.sql().contains(u"INSERT"_s))
            retry();
    }
}
