void Window::build()
{
    connect(view_, &platform::FlexGrid::clicked, this, &Window::show);
}
