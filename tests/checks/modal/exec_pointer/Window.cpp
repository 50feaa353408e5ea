// Stays in exec() until the loop given by waitFor() is told to quit.
void Window::pick()
{
    QEventLoop* loop = waitFor(picker);
    loop->exec();
}
