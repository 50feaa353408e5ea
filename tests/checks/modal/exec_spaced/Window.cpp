// use() runs after exec() has returned, with its result as the answer.
void Window::pick()
{
    const int answer = picker
        . exec ( );
    use(answer);
}
