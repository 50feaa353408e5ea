void Window::build()
{
    connect(tree_, & QTreeWidget
                       ::itemDoubleClicked,
            this, &Window::open);
}
