void Window::build()
{
    connect(list_, &QListWidget :: itemClicked, this, &Window::open);
}
