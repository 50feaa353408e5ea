void Window::build()
{
    connect(view_, SIGNAL( doubleClicked(const QModelIndex&) ),
            this, SLOT(open()));
}
